// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/CliOptions.h"

#include "choices/BuiltInPresets.h"
#include "cli/CliPresets.h"
#include "cli/CliWords.h"
#include "color/CssColor.h"
#include "markup/RunShape.h"
#include "unicode/Utf8.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRegularExpression>

#include <cmath>

namespace huestrand {
namespace {

constexpr char kProgram[] = "huestrand-cli";

// Each option once: its names, its value and its help. A new option is a row
// here and a few lines in the parse below that read it into CliSettings.
enum class Opt {
    Code,
    Tag,
    Template,
    From,
    To,
    Stops,
    Preset,
    Space,
    Hue,
    Reverse,
    SkipSpaces,
    Escape,
    Merge,
    MaxLength,
    Bold,
    Italic,
    Underline,
    Strike,
    Compact,
    Page,
    MinContrast,
    Simulate,
    File,
    NoNewline,
    Stats,
    Decode,
    ListPresets,
    Help,
    Version,
};

struct OptionRow {
    Opt id;
    const char* shortName; // empty for none
    const char* name;
    const char* valueName; // null for a switch
    const char* help;
};

constexpr OptionRow kOptions[] = {
    {Opt::Code, "c", "code", QT_TRANSLATE_NOOP("Cli", "kind"),
     QT_TRANSLATE_NOOP("Cli", "Markup to write: html-dq (the default), html-sq, html-unquoted, "
                              "bbcode, ansi (24-bit terminal colour), ansi256, term (ansi when "
                              "COLORTERM is truecolor or 24bit, else ansi256; plain text when "
                              "NO_COLOR is set or TERM is dumb); for games and chat mc-hex "
                              "(&#rrggbb), mc-section (§x§r§r§g§g§b§b), mc-ampersand "
                              "(&x&r&r&g&g&b&b), minimessage, mc-json, discord (an ansi block's "
                              "eight colours), irc (sixteen colours); latex (xcolor) or pango.")},
    {Opt::Tag, "", "tag", QT_TRANSLATE_NOOP("Cli", "tag"),
     QT_TRANSLATE_NOOP("Cli", "HTML tag: span (the default) or font; for the HTML kinds only.")},
    {Opt::Template, "", "template", QT_TRANSLATE_NOOP("Cli", "text"),
     QT_TRANSLATE_NOOP("Cli", "Own markup for each run: {text} for its characters, {hex}, {HEX}, "
                              "{r}, {g}, {b} for its colour, {digits:P} and {DIGITS:P} for its "
                              "six hex digits each after P, {{ and }} for braces.")},
    {Opt::From, "", "from", QT_TRANSLATE_NOOP("Cli", "colour"),
     QT_TRANSLATE_NOOP("Cli", "Begin colour (black by default): any opaque CSS colour, as #rgb, "
                              "#rrggbb, rrggbb, a name, rgb(), hsl(), hwb(), lab(), lch(), "
                              "oklab() or oklch().")},
    {Opt::To, "", "to", QT_TRANSLATE_NOOP("Cli", "colour"),
     QT_TRANSLATE_NOOP("Cli", "End colour (white by default), as for --from.")},
    {Opt::Stops, "s", "stops", QT_TRANSLATE_NOOP("Cli", "list"),
     QT_TRANSLATE_NOOP("Cli", "Two or more colours, each with an optional position: 'COLOUR "
                              "[POS%], COLOUR [POS%], ...'.")},
    {Opt::Preset, "p", "preset", QT_TRANSLATE_NOOP("Cli", "name"),
     QT_TRANSLATE_NOOP("Cli", "A preset of the window's, by its short name or caption, or one of "
                              "your own (see --list-presets).")},
    {Opt::Space, "", "space", QT_TRANSLATE_NOOP("Cli", "space"),
     QT_TRANSLATE_NOOP("Cli", "Interpolation space: srgb (the default), srgb-linear, oklab, "
                              "oklch, hsl or hsv.")},
    {Opt::Hue, "", "hue", QT_TRANSLATE_NOOP("Cli", "direction"),
     QT_TRANSLATE_NOOP("Cli", "Way round the hue wheel in oklch, hsl and hsv: shorter (the "
                              "default), longer, increasing or decreasing.")},
    {Opt::Reverse, "r", "reverse", nullptr,
     QT_TRANSLATE_NOOP("Cli", "Mirror the gradient: the stops in reverse order, each position p "
                              "becoming 100 - p.")},
    {Opt::SkipSpaces, "", "skip-spaces", nullptr,
     QT_TRANSLATE_NOOP("Cli", "White space goes out without a tag and takes no colour step.")},
    {Opt::Escape, "", "escape", nullptr,
     QT_TRANSLATE_NOOP("Cli", "Write & < > \" ' as HTML entities (HTML kinds and templates).")},
    {Opt::Merge, "", "merge", "D",
     QT_TRANSLATE_NOOP("Cli", "Neighbours share one tag while each stays within this colour "
                              "distance (ΔE OK; 0.02 is barely seen).")},
    {Opt::MaxLength, "", "max-length", "N",
     QT_TRANSLATE_NOOP("Cli", "The code is at most N characters; colours are shared to fit.")},
    {Opt::Bold, "", "bold", nullptr, QT_TRANSLATE_NOOP("Cli", "Bold text.")},
    {Opt::Italic, "", "italic", nullptr, QT_TRANSLATE_NOOP("Cli", "Italic text (not discord).")},
    {Opt::Underline, "", "underline", nullptr, QT_TRANSLATE_NOOP("Cli", "Underlined text.")},
    {Opt::Strike, "", "strike", nullptr,
     QT_TRANSLATE_NOOP("Cli", "Struck-through text (not discord; latex needs the ulem package).")},
    {Opt::Compact, "", "compact", nullptr,
     QT_TRANSLATE_NOOP("Cli", "minimessage: one <gradient> tag from the stops, the server "
                              "spreading the colours.")},
    {Opt::Page, "", "page", QT_TRANSLATE_NOOP("Cli", "colour"),
     QT_TRANSLATE_NOOP("Cli", "The colour the text is read on, as --from takes it (white, black "
                              "for ansi and ansi256).")},
    {Opt::MinContrast, "", "min-contrast", "R",
     QT_TRANSLATE_NOOP("Cli", "Each character under this WCAG contrast on the page (1 to 21) "
                              "moves in lightness until it reaches it; hue is kept.")},
    {Opt::Simulate, "", "simulate", QT_TRANSLATE_NOOP("Cli", "vision"),
     QT_TRANSLATE_NOOP("Cli", "Write the colours as seen with protanopia, deuteranopia, "
                              "tritanopia or achromatopsia (to check, not to publish).")},
    {Opt::File, "f", "file", QT_TRANSLATE_NOOP("Cli", "file"),
     QT_TRANSLATE_NOOP("Cli", "Read the text from a file; - is standard input.")},
    {Opt::NoNewline, "n", "no-newline", nullptr,
     QT_TRANSLATE_NOOP("Cli", "Do not end the output with a line break.")},
    {Opt::Stats, "", "stats", nullptr,
     QT_TRANSLATE_NOOP("Cli", "One line of figures about the code on standard error.")},
    {Opt::Decode, "", "decode", nullptr,
     QT_TRANSLATE_NOOP("Cli", "Read gradient code and write its plain text; with --stats, the "
                              "kind, the runs and stops fitted to its colours.")},
    {Opt::ListPresets, "", "list-presets", nullptr,
     QT_TRANSLATE_NOOP("Cli", "List the presets, one a line: name, caption and gradient, apart "
                              "by tabs.")},
    {Opt::Help, "h", "help", nullptr, QT_TRANSLATE_NOOP("Cli", "Show this help.")},
    {Opt::Version, "v", "version", nullptr, QT_TRANSLATE_NOOP("Cli", "Show the version.")},
};

const OptionRow& rowOf(Opt id) {
    for (const OptionRow& row : kOptions) {
        if (row.id == id)
            return row;
    }
    Q_UNREACHABLE();
}

QString dashed(Opt id) {
    return QStringLiteral("--") + QLatin1String(rowOf(id).name);
}

// The writers' kinds, and term, which picks one for the terminal at hand.
constexpr char kTerm[] = "term";
QStringList codeNames() {
    QStringList names = CodeKindNames();
    names.insert(names.indexOf(QLatin1String("ansi256")) + 1, QLatin1String(kTerm));
    return names;
}
const char* const kTagNames[] = {"font", "span"};
const char* const kSpaceNames[] = {"srgb", "srgb-linear", "oklab", "oklch", "hsl", "hsv"};
const char* const kHueNames[] = {"shorter", "longer", "increasing", "decreasing"};

template <std::size_t N> QStringList namesOf(const char* const (&names)[N]) {
    QStringList list;
    for (const char* name : names)
        list.append(QLatin1String(name));
    return list;
}

// "a, b or c" for a message.
QString listed(const QStringList& names) {
    return names.mid(0, names.size() - 1).join(QLatin1String(", ")) + CliWords::tr(" or ") +
           names.last();
}

// Quoted for a message, so an empty or blank value is still visible.
QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

CliParsed fail(const QString& message) {
    return CliParsed{std::nullopt, message};
}

// The parsed command line, read by option.
class Arguments {
public:
    Arguments() {
        for (const OptionRow& row : kOptions) {
            QStringList names;
            if (*row.shortName)
                names.append(QLatin1String(row.shortName));
            names.append(QLatin1String(row.name));
            QCommandLineOption option(names);
            if (row.valueName) {
                option.setValueName(QString::fromUtf8(row.valueName));
            }
            m_options.append(option);
            m_parser.addOption(option);
        }
    }
    QCommandLineParser& parser() { return m_parser; }
    bool isSet(Opt id) const { return m_parser.isSet(option(id)); }
    QString value(Opt id) const { return m_parser.value(option(id)); }
    QStringList positional() const { return m_parser.positionalArguments(); }
    QList<Opt> setOptions() const {
        QList<Opt> set;
        for (const OptionRow& row : kOptions) {
            if (isSet(row.id))
                set.append(row.id);
        }
        return set;
    }

private:
    const QCommandLineOption& option(Opt id) const {
        for (qsizetype i = 0; i < m_options.size(); ++i) {
            if (kOptions[i].id == id)
                return m_options[i];
        }
        Q_UNREACHABLE();
    }
    QCommandLineParser m_parser;
    QList<QCommandLineOption> m_options;
};

std::optional<QStringList> decodeArguments(const QList<QByteArray>& argv, QString* error) {
    for (qsizetype i = 1; i < argv.size(); ++i) {
        if (FindInvalidUtf8(argv[i]) >= 0) {
            *error = CliWords::tr("argument %1 is not valid UTF-8").arg(i);
            return std::nullopt;
        }
    }
    QStringList args;
    args.reserve(argv.size());
    for (const QByteArray& arg : argv)
        args.append(DecodeUtf8(arg));
    if (args.isEmpty())
        args.append(QLatin1String(kProgram));
    return args;
}

// Qt's parser's messages in our own words; an unknown option as it was spelt.
QString parserError(const QCommandLineParser& parser, const QStringList& args) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString& name = unknown.first();
        QString spelt = (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        for (const QString& arg : args.mid(1)) {
            if (arg == QLatin1String("--"))
                break;
            const QString bare = arg.section(QLatin1Char('='), 0, 0);
            if (bare.startsWith(QLatin1String("--")) && bare.mid(2) == name)
                spelt = bare;
        }
        return CliWords::tr("unknown option '%1' (see --help)").arg(spelt);
    }
    const QString qt = parser.errorText();
    static const QRegularExpression missing(QStringLiteral("^Missing value after '([^']*)'"));
    static const QRegularExpression unexpected(QStringLiteral("^Unexpected value after '([^'=]*)"));
    if (const auto m = missing.match(qt); m.hasMatch())
        return CliWords::tr("option '%1' needs a value (see --help)").arg(m.captured(1));
    if (const auto m = unexpected.match(qt); m.hasMatch())
        return CliWords::tr("option '%1' takes no value (see --help)").arg(m.captured(1));
    return qt + CliWords::tr(" (see --help)");
}

const char kDescription[] =
    QT_TRANSLATE_NOOP("Cli", "Writes the text as gradient-coloured markup, one colour tag per "
                             "character, to standard output.");
const char kTextHelp[] = QT_TRANSLATE_NOOP(
    "Cli", "The text, its arguments joined by single spaces, and a line break after the code. "
           "Without any, all of standard input (UTF-8); a final line break there ends the output "
           "too. Put -- before a text that starts with a dash.");

const char* const kExamples[] = {
    "huestrand-cli --from '#f00' --to '#00f' Hello",
    "huestrand-cli --from navy --to 'oklch(70% 0.15 150)' Hello",
    "huestrand-cli -s '#ff0000, #00ff00 30%, #0000ff' --space oklch Hello",
    "huestrand-cli --space hsl --hue longer --from '#f00' --to '#00f' Hello",
    "huestrand-cli -p rainbow -r 'Hello, world'",
    "huestrand-cli --list-presets",
    "huestrand-cli -c ansi 'Hello, terminal'",
    "huestrand-cli --code ansi256 'Hello, terminal'",
    "huestrand-cli -c term -f motd.txt",
    "huestrand-cli --code html-sq --tag font Hello",
    "huestrand-cli --template '&#{hex}{text}' Hello",
    "huestrand-cli --template '§x{digits:§}{text}' Hello",
    "huestrand-cli --code mc-section --bold 'Server news'",
    "huestrand-cli --code minimessage --compact --stops '#ff5555, #5555ff' Hello",
    "huestrand-cli --code discord --underline 'Hello, chat'",
    "huestrand-cli --code irc --italic 'Hello, channel'",
    "huestrand-cli --code latex --strike Hello",
    "huestrand-cli --skip-spaces 'Hello, world'",
    "huestrand-cli --escape 'a <b> & c'",
    "huestrand-cli --merge 0.02 'A long line of text'",
    "huestrand-cli -n --max-length 500 --stats < post.txt",
    "huestrand-cli --page '#1e1f22' --min-contrast 4.5 --stats 'Dark forum'",
    "huestrand-cli --simulate deuteranopia --stops '#f00, #0f0' 'Red to green'",
    "huestrand-cli --decode --stats < code.html",
};

// Wraps text to lines of at most width characters, each after indent.
QString wrapped(const QString& text, int indent, int width) {
    QString result;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && indent + line.size() + 1 + word.size() > width) {
            result += line + QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return result + line + QLatin1Char('\n');
}

QString helpText() {
    constexpr int kColumn = 26, kWidth = 79;
    QString text = CliWords::tr("Usage: %1 [options] [TEXT...]").arg(QLatin1String(kProgram)) +
                   QLatin1Char('\n') + CliWords::tr(kDescription) + QStringLiteral("\n\n") +
                   CliWords::tr("Options:") + QLatin1Char('\n');
    for (const OptionRow& row : kOptions) {
        QString left = *row.shortName ? QStringLiteral("  -%1, ").arg(QLatin1String(row.shortName))
                                      : QStringLiteral("      ");
        left += QStringLiteral("--") + QLatin1String(row.name);
        if (row.valueName)
            left += QStringLiteral(" <%1>").arg(CliWords::tr(row.valueName));
        left = left.size() + 2 > kColumn ? left + QLatin1Char('\n') + QString(kColumn, ' ')
                                         : left.leftJustified(kColumn);
        text += left + wrapped(CliWords::tr(row.help), kColumn, kWidth);
    }
    text += QLatin1Char('\n') + CliWords::tr("Arguments:") + QLatin1Char('\n') +
            QStringLiteral("  TEXT").leftJustified(kColumn) +
            wrapped(CliWords::tr(kTextHelp), kColumn, kWidth);
    text += QLatin1Char('\n') + CliWords::tr("Examples:") + QLatin1Char('\n');
    for (const char* example : kExamples)
        text += QStringLiteral("  ") + QString::fromUtf8(example) + QLatin1Char('\n');
    return text;
}

bool envSet(const char* name) {
    return !qEnvironmentVariable(name).isEmpty();
}

// The page and what is done to the colours on it.
std::optional<QString> parseLegibility(const Arguments& a, CodeSettings& code) {
    if (a.isSet(Opt::Page)) {
        const QString value = a.value(Opt::Page);
        code.page = ParseOpaqueCssColor(value);
        if (!code.page)
            return CliWords::tr("malformed colour %1 for --page (use an opaque CSS colour: "
                                "#rrggbb, a name, rgb(), oklch() ...)")
                .arg(quoted(value));
    }
    if (a.isSet(Opt::MinContrast)) {
        bool ok = false;
        const QString value = a.value(Opt::MinContrast);
        const double r = value.toDouble(&ok);
        if (!ok || !(r >= 1 && r <= 21))
            return CliWords::tr("bad ratio %1 for --min-contrast (use a number from 1 to 21, "
                                "such as 4.5)")
                .arg(quoted(value));
        code.minContrast = r;
    }
    if (a.isSet(Opt::Simulate)) {
        const QString value = a.value(Opt::Simulate);
        code.vision = ColorVisionFromName(value);
        if (!code.vision)
            return CliWords::tr("unknown vision %1 for --simulate (use protanopia, "
                                "deuteranopia, tritanopia or achromatopsia)")
                .arg(quoted(value));
    }
    return std::nullopt;
}

// The markup and what shapes it.
std::optional<QString> parseCode(const Arguments& a, CliSettings& settings) {
    CodeSettings& code = settings.code;
    const QString codeName = a.isSet(Opt::Code) ? a.value(Opt::Code) : QStringLiteral("html-dq");
    const std::optional<CodeKind> kind = CodeKindFromName(codeName);
    if (!kind && codeName != QLatin1String(kTerm))
        return CliWords::tr("unknown code %1 (use %2)").arg(quoted(codeName), listed(codeNames()));
    if (!kind) {
        const QString colorTerm = qEnvironmentVariable("COLORTERM");
        code.kind = colorTerm == QLatin1String("truecolor") || colorTerm == QLatin1String("24bit")
                        ? CodeKind::Ansi
                        : CodeKind::Ansi256;
        settings.plainText =
            envSet("NO_COLOR") || qEnvironmentVariable("TERM") == QLatin1String("dumb");
    } else {
        code.kind = *kind;
    }
    if (a.isSet(Opt::Tag)) {
        const QString tagName = a.value(Opt::Tag);
        const qsizetype tagIndex = namesOf(kTagNames).indexOf(tagName);
        if (tagIndex < 0)
            return CliWords::tr("unknown tag %1 (use %2)")
                .arg(quoted(tagName), listed(namesOf(kTagNames)));
        code.tag = tagIndex == 0 ? TagKind::FontTag : TagKind::SpanTag;
        if (a.isSet(Opt::Template))
            return CliWords::tr("--tag cannot go with --template");
        if (!HasTagChoice(code.kind))
            return CliWords::tr("--tag is for the HTML kinds, not %1").arg(quoted(codeName));
    }
    if (a.isSet(Opt::Template)) {
        if (a.isSet(Opt::Code))
            return CliWords::tr("--template cannot go with --code");
        code.templateText = a.value(Opt::Template);
    }
    code.skipSpaces = a.isSet(Opt::SkipSpaces);
    code.escape = a.isSet(Opt::Escape);
    code.styles = CodeStyles{a.isSet(Opt::Bold), a.isSet(Opt::Italic), a.isSet(Opt::Underline),
                             a.isSet(Opt::Strike)};
    code.compact = a.isSet(Opt::Compact);
    if (std::optional<QString> problem = parseLegibility(a, code))
        return problem;
    if (code.escape && !TakesEntities(code))
        return CliWords::tr("--escape is for the HTML kinds and templates, not %1")
            .arg(quoted(codeName));
    if (a.isSet(Opt::Merge)) {
        bool ok = false;
        const QString value = a.value(Opt::Merge);
        const double d = value.toDouble(&ok);
        if (!ok || !std::isfinite(d) || d < 0)
            return CliWords::tr("bad number %1 for --merge (use a distance from 0 up, such as "
                                "0.02)")
                .arg(quoted(value));
        code.merge = d;
    }
    if (a.isSet(Opt::MaxLength)) {
        bool ok = false;
        const QString value = a.value(Opt::MaxLength);
        const qlonglong n = value.toLongLong(&ok);
        if (!ok || n < 0)
            return CliWords::tr("bad number %1 for --max-length (use a whole number from 0 up)")
                .arg(quoted(value));
        code.maxLength = qsizetype(n);
    }
    const QString problem = CheckCodeOptions(MakeCodeRequest(code).options);
    if (!problem.isEmpty())
        return problem;
    return std::nullopt;
}

// Each stop at the mirrored place: the order reversed, a position p at 100 - p.
void reverse(Gradient& gradient) {
    QList<GradientStop> stops;
    for (qsizetype i = gradient.stops.size() - 1; i >= 0; --i) {
        GradientStop stop = gradient.stops[i];
        if (stop.position)
            stop.position = 100 - *stop.position;
        stops.append(stop);
    }
    gradient.stops = stops;
}

// The colours: --preset, --stops, or --from and --to; then the space.
std::optional<QString> parseGradient(const Arguments& a, Gradient& gradient) {
    const bool fromTo = a.isSet(Opt::From) || a.isSet(Opt::To);
    if (a.isSet(Opt::Preset)) {
        for (Opt other : {Opt::Stops, Opt::From, Opt::To, Opt::Space, Opt::Hue}) {
            if (a.isSet(other))
                return CliWords::tr("%1 cannot go with --preset").arg(dashed(other));
        }
        QString error;
        std::optional<Gradient> preset = FindPreset(a.value(Opt::Preset), &error);
        if (!preset)
            return error;
        gradient = *preset;
    } else if (a.isSet(Opt::Stops)) {
        if (fromTo)
            return CliWords::tr("--stops cannot go with --from or --to");
        QString error;
        std::optional<Gradient> parsed = ParseStops(a.value(Opt::Stops), &error);
        if (!parsed)
            return CliWords::tr("bad --stops: %1").arg(error);
        gradient.stops = parsed->stops;
    } else {
        ColorValue colors[2] = {colors::clBlack, colors::clWhite};
        const Opt colorOptions[2] = {Opt::From, Opt::To};
        for (int i = 0; i < 2; ++i) {
            if (!a.isSet(colorOptions[i]))
                continue;
            const QString value = a.value(colorOptions[i]);
            const std::optional<ColorValue> color = ParseOpaqueCssColor(value);
            if (!color)
                return CliWords::tr("malformed colour %1 for %2 (use an opaque CSS colour: "
                                    "#rrggbb, a name, rgb(), oklch() ...)")
                    .arg(quoted(value), dashed(colorOptions[i]));
            colors[i] = *color;
        }
        gradient.stops = Gradient::TwoColor(colors[0], colors[1]).stops;
    }
    if (!a.isSet(Opt::Preset)) {
        const QString spaceName =
            a.isSet(Opt::Space) ? a.value(Opt::Space) : QStringLiteral("srgb");
        const std::optional<ColorSpace> space = ColorSpaceFromName(spaceName);
        if (!space)
            return CliWords::tr("unknown space %1 (use %2)")
                .arg(quoted(spaceName), listed(namesOf(kSpaceNames)));
        gradient.space = *space;
        if (a.isSet(Opt::Hue)) {
            const QString hueName = a.value(Opt::Hue);
            const std::optional<HueDirection> hue = HueDirectionFromName(hueName);
            if (!hue)
                return CliWords::tr("unknown hue direction %1 (use %2)")
                    .arg(quoted(hueName), listed(namesOf(kHueNames)));
            if (!HasHue(*space))
                return CliWords::tr("--hue needs a space with a hue (oklch, hsl or hsv), not %1")
                    .arg(quoted(spaceName));
            gradient.hue = *hue;
        }
    }
    if (a.isSet(Opt::Reverse))
        reverse(gradient);
    return std::nullopt;
}

// Options that a mode has no use for are refused, each by name.
std::optional<QString> onlyWith(const Arguments& a, Opt mode, std::initializer_list<Opt> allowed) {
    for (Opt id : a.setOptions()) {
        if (id != mode && std::find(allowed.begin(), allowed.end(), id) == allowed.end())
            return CliWords::tr("%1 cannot go with %2").arg(dashed(id), dashed(mode));
    }
    return std::nullopt;
}

} // namespace

CliParsed ParseCliArguments(const QList<QByteArray>& argv) {
    QString error;
    const std::optional<QStringList> args = decodeArguments(argv, &error);
    if (!args)
        return fail(error);

    Arguments a;
    a.parser().addPositionalArgument(QStringLiteral("TEXT"), QString(),
                                     QStringLiteral("[TEXT...]"));
    if (!a.parser().parse(*args))
        return fail(parserError(a.parser(), *args));

    CliSettings settings;
    if (a.isSet(Opt::Help)) {
        settings.mode = CliSettings::Mode::Help;
        settings.help = helpText();
        return CliParsed{settings, {}};
    }
    if (a.isSet(Opt::Version)) {
        settings.mode = CliSettings::Mode::Version;
        return CliParsed{settings, {}};
    }
    const QStringList words = a.positional();
    if (a.isSet(Opt::ListPresets)) {
        if (std::optional<QString> problem = onlyWith(a, Opt::ListPresets, {}))
            return fail(*problem);
        if (!words.isEmpty())
            return fail(CliWords::tr("--list-presets takes no TEXT"));
        settings.mode = CliSettings::Mode::ListPresets;
        return CliParsed{settings, {}};
    }
    settings.stats = a.isSet(Opt::Stats);
    if (a.isSet(Opt::File)) {
        if (!words.isEmpty())
            return fail(CliWords::tr("--file cannot go with TEXT"));
        settings.file = a.value(Opt::File);
    }
    if (a.isSet(Opt::Decode)) {
        // Decoding reads code and has no choices of its own.
        if (std::optional<QString> problem = onlyWith(a, Opt::Decode, {Opt::Stats, Opt::File}))
            return fail(*problem);
        if (!words.isEmpty())
            return fail(CliWords::tr("--decode reads standard input and takes no TEXT"));
        settings.mode = CliSettings::Mode::Decode;
        return CliParsed{settings, {}};
    }
    if (std::optional<QString> problem = parseCode(a, settings))
        return fail(*problem);
    if (std::optional<QString> problem = parseGradient(a, settings.code.gradient))
        return fail(*problem);
    settings.code.measure = settings.stats;
    settings.lineEnd = !a.isSet(Opt::NoNewline);
    settings.fromArguments = !words.isEmpty();
    settings.words = words.join(QLatin1Char(' '));
    return CliParsed{settings, {}};
}

QStringList CliOptionNames() {
    QStringList names;
    for (const OptionRow& row : kOptions) {
        if (*row.shortName)
            names.append(QStringLiteral("-") + QLatin1String(row.shortName));
        names.append(QStringLiteral("--") + QLatin1String(row.name));
    }
    return names;
}

QStringList CliValueNames(const QString& option) {
    if (option == QLatin1String("--code"))
        return codeNames();
    if (option == QLatin1String("--tag"))
        return namesOf(kTagNames);
    if (option == QLatin1String("--simulate"))
        return {QStringLiteral("protanopia"), QStringLiteral("deuteranopia"),
                QStringLiteral("tritanopia"), QStringLiteral("achromatopsia")};
    if (option == QLatin1String("--space"))
        return namesOf(kSpaceNames);
    if (option == QLatin1String("--hue"))
        return namesOf(kHueNames);
    if (option == QLatin1String("--preset")) {
        QStringList names;
        for (const BuiltInPreset& p : BuiltInPresets())
            names.append(QLatin1String(p.name));
        return names;
    }
    return {};
}

} // namespace huestrand
