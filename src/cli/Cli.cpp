// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/Cli.h"

#include "choices/CodeSettings.h"
#include "cli/LegibilityFigures.h"
#include "color/CssColor.h"
#include "color/WebColor.h"
#include "gradient/Gradient.h"
#include "markup/DecodeCode.h"
#include "markup/RunShape.h"
#include "unicode/Utf8.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileDevice>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <cmath>

namespace huestrand {
namespace {

constexpr char kProgram[] = "huestrand-cli";

// Output goes out in chunks of this size, so memory stays at the input plus
// this buffer however long the code is.
constexpr qsizetype kChunkSize = 64 * 1024;

template <typename Kind> struct NamedKind {
    const char* name;
    Kind kind;
};

constexpr NamedKind<TagKind> kTagKinds[] = {
    {"font", TagKind::FontTag},
    {"span", TagKind::SpanTag},
};

template <typename Kind, std::size_t N>
std::optional<Kind> kindByName(const NamedKind<Kind> (&table)[N], const QString& name) {
    for (const NamedKind<Kind>& row : table) {
        if (name == QLatin1String(row.name))
            return row.kind;
    }
    return std::nullopt;
}

// Quoted for a message, so an empty or blank value is still visible.
QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

void report(QIODevice& err, const QString& message) {
    // A message must stay one line whatever the value it quotes.
    QString line = QLatin1String(kProgram) + QLatin1String(": ") + message;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    err.write(line.toUtf8() + '\n');
}

bool writeAll(QIODevice& out, const char* data, qsizetype size) {
    while (size > 0) {
        const qint64 written = out.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= qsizetype(written);
    }
    return true;
}

bool flushed(QIODevice& out) {
    auto* file = qobject_cast<QFileDevice*>(&out);
    return !file || file->flush();
}

int outputFailed(QIODevice& out, QIODevice& err) {
    report(err, QStringLiteral("cannot write to standard output: %1").arg(out.errorString()));
    return CliOutputFailed;
}

// The end of every output: what is still buffered must reach it too.
int finishOutput(QIODevice& out, QIODevice& err) {
    return flushed(out) ? CliSuccess : outputFailed(out, err);
}

// A line of figures on standard error; it is output asked for, so losing it
// fails the run like losing the code (there is nowhere to say so).
int writeFigures(QIODevice& err, const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    return writeAll(err, bytes.constData(), bytes.size()) && flushed(err) ? CliSuccess
                                                                          : CliOutputFailed;
}

int writeWhole(QIODevice& out, QIODevice& err, const QByteArray& bytes) {
    if (!writeAll(out, bytes.constData(), bytes.size()))
        return outputFailed(out, err);
    return finishOutput(out, err);
}

// What the command line asks for, every value checked.
struct Settings {
    enum class Mode { Code, Help, Version, Decode } mode = Mode::Code;
    QString help;
    CodeSettings code;
    bool stats = false;
    bool fromArguments = false;
    QString words; // the text when it comes from the arguments
};

struct Parsed {
    std::optional<Settings> settings;
    QString error; // one line naming the fault when settings is empty
};

Parsed fail(const QString& message) {
    return Parsed{std::nullopt, message};
}

const char kExamples[] =
    "\nExamples:\n"
    "  huestrand-cli --from '#f00' --to '#00f' Hello\n"
    "  huestrand-cli --stops '#ff0000, #00ff00 30%, #0000ff' --space oklch Hello\n"
    "  huestrand-cli --space hsl --hue longer --from '#f00' --to '#00f' Hello\n"
    "  huestrand-cli --code ansi 'Hello, terminal'\n"
    "  huestrand-cli --code ansi256 'Hello, terminal'\n"
    "  huestrand-cli --template '&#{hex}{text}' Hello\n"
    "  huestrand-cli --template '§x{digits:§}{text}' Hello\n"
    "  huestrand-cli --code mc-section --bold 'Server news'\n"
    "  huestrand-cli --code minimessage --compact --stops '#ff5555, #5555ff' Hello\n"
    "  huestrand-cli --code discord --underline 'Hello, chat'\n"
    "  huestrand-cli --code irc --italic 'Hello, channel'\n"
    "  huestrand-cli --code latex --strike Hello\n"
    "  huestrand-cli --skip-spaces 'Hello, world'\n"
    "  huestrand-cli --escape 'a <b> & c'\n"
    "  huestrand-cli --merge 0.02 'A long line of text'\n"
    "  huestrand-cli --max-length 500 --stats < post.txt\n"
    "  huestrand-cli --page '#1e1f22' --min-contrast 4.5 --stats 'Dark forum'\n"
    "  huestrand-cli --simulate deuteranopia --stops '#f00, #0f0' 'Red to green'\n"
    "  huestrand-cli --decode --stats < code.html\n";

QString helpText(const QCommandLineParser& parser) {
    // Qt names the program by its path; the usage line shows the plain name.
    QString text = parser.helpText();
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    const QString usage =
        QStringLiteral("Usage: %1 [options] [TEXT...]").arg(QLatin1String(kProgram));
    text = lineEnd < 0 ? usage + QLatin1Char('\n') : usage + text.mid(lineEnd);
    return text + QLatin1String(kExamples);
}

struct Options {
    QCommandLineOption code{
        QStringLiteral("code"),
        QStringLiteral("Markup to write: html-dq, html-sq, html-unquoted, bbcode, ansi (24-bit "
                       "terminal colour), ansi256; for games and chat mc-hex (&#rrggbb), "
                       "mc-section (§x§r§r§g§g§b§b), mc-ampersand (&x&r&r&g&g&b&b), minimessage, "
                       "mc-json, discord (an ansi block's eight colours), irc (sixteen colours); "
                       "latex (xcolor) or pango."),
        QStringLiteral("kind"), QStringLiteral("html-dq")};
    QCommandLineOption tag{QStringLiteral("tag"),
                           QStringLiteral("HTML tag: font or span (bbcode has none)."),
                           QStringLiteral("tag"), QStringLiteral("span")};
    QCommandLineOption templateText{
        QStringLiteral("template"),
        QStringLiteral("Own markup for each run: {text} for its characters, {hex}, {HEX}, {r}, "
                       "{g}, {b} for its colour, {digits:P} and {DIGITS:P} for its six hex "
                       "digits each after P, {{ and }} for braces."),
        QStringLiteral("text")};
    QCommandLineOption from{
        QStringLiteral("from"),
        QStringLiteral("Begin colour: any opaque CSS colour (#rrggbb, rrggbb, #rgb, a name, "
                       "rgb(), hsl(), hwb(), lab(), lch(), oklab(), oklch())."),
        QStringLiteral("colour"), QStringLiteral("#000000")};
    QCommandLineOption to{QStringLiteral("to"), QStringLiteral("End colour, as for --from."),
                          QStringLiteral("colour"), QStringLiteral("#ffffff")};
    QCommandLineOption stops{QStringLiteral("stops"),
                             QStringLiteral("Two or more colours, each with an optional "
                                            "position: 'COLOUR [POS%], COLOUR [POS%], ...'."),
                             QStringLiteral("list")};
    QCommandLineOption space{QStringLiteral("space"),
                             QStringLiteral("Interpolation space: srgb, srgb-linear, oklab, "
                                            "oklch, hsl or hsv."),
                             QStringLiteral("space"), QStringLiteral("srgb")};
    QCommandLineOption hue{QStringLiteral("hue"),
                           QStringLiteral("Way round the hue wheel in oklch, hsl and hsv: "
                                          "shorter, longer, increasing or decreasing."),
                           QStringLiteral("direction"), QStringLiteral("shorter")};
    QCommandLineOption skipSpaces{
        QStringLiteral("skip-spaces"),
        QStringLiteral("White space goes out without a tag and takes no colour step.")};
    QCommandLineOption escape{
        QStringLiteral("escape"),
        QStringLiteral("Write & < > \" ' as HTML entities (HTML kinds and templates).")};
    QCommandLineOption merge{QStringLiteral("merge"),
                             QStringLiteral("Neighbours share one tag while each stays within "
                                            "this colour distance (ΔE OK; 0.02 is barely seen)."),
                             QStringLiteral("D")};
    QCommandLineOption maxLength{
        QStringLiteral("max-length"),
        QStringLiteral("The code is at most N characters; colours are shared to fit."),
        QStringLiteral("N")};
    QCommandLineOption page{QStringLiteral("page"),
                            QStringLiteral("The colour the text is read on, as --from takes "
                                           "it (white, black for ansi and ansi256)."),
                            QStringLiteral("colour")};
    QCommandLineOption minContrast{
        QStringLiteral("min-contrast"),
        QStringLiteral("Each character under this WCAG contrast on the page (1 to 21) moves "
                       "in lightness until it reaches it; hue is kept."),
        QStringLiteral("R")};
    QCommandLineOption simulate{
        QStringLiteral("simulate"),
        QStringLiteral("Write the colours as seen with protanopia, deuteranopia, tritanopia "
                       "or achromatopsia (to check, not to publish)."),
        QStringLiteral("vision")};
    QCommandLineOption stats{QStringLiteral("stats"),
                             QStringLiteral("One line of figures about the code on standard "
                                            "error.")};
    QCommandLineOption bold{QStringLiteral("bold"), QStringLiteral("Bold text.")};
    QCommandLineOption italic{QStringLiteral("italic"),
                              QStringLiteral("Italic text (not discord).")};
    QCommandLineOption underline{QStringLiteral("underline"), QStringLiteral("Underlined text.")};
    QCommandLineOption strike{QStringLiteral("strike"),
                              QStringLiteral("Struck-through text (not discord; latex needs the "
                                             "ulem package).")};
    QCommandLineOption compact{
        QStringLiteral("compact"),
        QStringLiteral("minimessage: one <gradient> tag from the stops, the server spreading the "
                       "colours.")};
    QCommandLineOption decode{QStringLiteral("decode"),
                              QStringLiteral("Read gradient code on standard input and write "
                                             "its plain text.")};

    QList<QCommandLineOption> all() const {
        return {code,   tag,    templateText, from,    to,      stops,
                space,  hue,    skipSpaces,   escape,  merge,   maxLength,
                bold,   italic, underline,    strike,  compact, stats,
                decode, page,   minContrast,  simulate};
    }
};

std::optional<QStringList> decodeArguments(const QList<QByteArray>& argv, QString* error) {
    for (qsizetype i = 1; i < argv.size(); ++i) {
        if (FindInvalidUtf8(argv[i]) >= 0) {
            *error = QStringLiteral("argument %1 is not valid UTF-8").arg(i);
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

// The colours: --stops, or --from and --to.
std::optional<QString> parseGradient(const QCommandLineParser& parser, const Options& o,
                                     Gradient& gradient) {
    if (parser.isSet(o.stops)) {
        if (parser.isSet(o.from) || parser.isSet(o.to))
            return QStringLiteral("--stops cannot go with --from or --to");
        QString error;
        std::optional<Gradient> parsed = ParseStops(parser.value(o.stops), &error);
        if (!parsed)
            return QStringLiteral("bad --stops: %1").arg(error);
        gradient.stops = parsed->stops;
    } else {
        ColorValue colors[2] = {};
        const QCommandLineOption* colorOptions[2] = {&o.from, &o.to};
        for (int i = 0; i < 2; ++i) {
            const QString value = parser.value(*colorOptions[i]);
            const std::optional<ColorValue> color = ParseOpaqueCssColor(value);
            if (!color)
                return QStringLiteral("malformed colour %1 for --%2 (use an opaque CSS colour: "
                                      "#rrggbb, a name, rgb(), oklch() ...)")
                    .arg(quoted(value), colorOptions[i]->names().constFirst());
            colors[i] = *color;
        }
        gradient.stops = Gradient::TwoColor(colors[0], colors[1]).stops;
    }
    const QString spaceName = parser.value(o.space);
    const std::optional<ColorSpace> space = ColorSpaceFromName(spaceName);
    if (!space)
        return QStringLiteral("unknown space %1 (use srgb, srgb-linear, oklab, oklch, hsl or hsv)")
            .arg(quoted(spaceName));
    gradient.space = *space;
    const QString hueName = parser.value(o.hue);
    const std::optional<HueDirection> hue = HueDirectionFromName(hueName);
    if (!hue)
        return QStringLiteral("unknown hue direction %1 (use shorter, longer, increasing or "
                              "decreasing)")
            .arg(quoted(hueName));
    if (parser.isSet(o.hue) && !HasHue(*space))
        return QStringLiteral("--hue needs a space with a hue (oklch, hsl or hsv), not %1")
            .arg(quoted(spaceName));
    gradient.hue = *hue;
    return std::nullopt;
}

// The page and what is done to the colours on it.
std::optional<QString> parseLegibility(const QCommandLineParser& parser, const Options& o,
                                       CodeSettings& options) {
    if (parser.isSet(o.page)) {
        const QString value = parser.value(o.page);
        options.page = ParseOpaqueCssColor(value);
        if (!options.page)
            return QStringLiteral("malformed colour %1 for --page (use an opaque CSS colour: "
                                  "#rrggbb, a name, rgb(), oklch() ...)")
                .arg(quoted(value));
    }
    if (parser.isSet(o.minContrast)) {
        bool ok = false;
        const QString value = parser.value(o.minContrast);
        const double r = value.toDouble(&ok);
        if (!ok || !(r >= 1 && r <= 21))
            return QStringLiteral("bad ratio %1 for --min-contrast (use a number from 1 to 21, "
                                  "such as 4.5)")
                .arg(quoted(value));
        options.minContrast = r;
    }
    if (parser.isSet(o.simulate)) {
        const QString value = parser.value(o.simulate);
        options.vision = ColorVisionFromName(value);
        if (!options.vision)
            return QStringLiteral("unknown vision %1 for --simulate (use protanopia, "
                                  "deuteranopia, tritanopia or achromatopsia)")
                .arg(quoted(value));
    }
    return std::nullopt;
}

// The markup and what shapes it.
std::optional<QString> parseCodeOptions(const QCommandLineParser& parser, const Options& o,
                                        CodeSettings& options) {
    const QString codeName = parser.value(o.code);
    const std::optional<CodeKind> codeKind = CodeKindFromName(codeName);
    if (!codeKind)
        return QStringLiteral("unknown code %1 (use %2)")
            .arg(quoted(codeName), CodeKindNames().join(QLatin1String(", ")));
    options.kind = *codeKind;
    const QString tagName = parser.value(o.tag);
    const std::optional<TagKind> tagKind = kindByName(kTagKinds, tagName);
    if (!tagKind)
        return QStringLiteral("unknown tag %1 (use font or span)").arg(quoted(tagName));
    options.tag = *tagKind;
    if (parser.isSet(o.templateText)) {
        if (parser.isSet(o.code))
            return QStringLiteral("--template cannot go with --code");
        options.templateText = parser.value(o.templateText);
    }
    options.skipSpaces = parser.isSet(o.skipSpaces);
    options.escape = parser.isSet(o.escape);
    options.styles = CodeStyles{parser.isSet(o.bold), parser.isSet(o.italic),
                                parser.isSet(o.underline), parser.isSet(o.strike)};
    options.compact = parser.isSet(o.compact);
    if (parser.isSet(o.merge)) {
        bool ok = false;
        const QString value = parser.value(o.merge);
        const double d = value.toDouble(&ok);
        if (!ok || !std::isfinite(d) || d < 0)
            return QStringLiteral("bad number %1 for --merge (use a distance from 0 up, such as "
                                  "0.02)")
                .arg(quoted(value));
        options.merge = d;
    }
    if (parser.isSet(o.maxLength)) {
        bool ok = false;
        const QString value = parser.value(o.maxLength);
        const qlonglong n = value.toLongLong(&ok);
        if (!ok || n < 0)
            return QStringLiteral("bad number %1 for --max-length (use a whole number from 0 up)")
                .arg(quoted(value));
        options.maxLength = qsizetype(n);
    }
    if (std::optional<QString> problem = parseLegibility(parser, o, options))
        return problem;
    if (options.escape && !TakesEntities(options))
        return QStringLiteral("--escape is for the HTML kinds and templates, not %1")
            .arg(quoted(codeName));
    const QString problem = CheckCodeOptions(MakeCodeRequest(options).options);
    if (!problem.isEmpty())
        return problem;
    return std::nullopt;
}

Parsed parseSettings(const QList<QByteArray>& argv) {
    QString error;
    const std::optional<QStringList> args = decodeArguments(argv, &error);
    if (!args)
        return fail(error);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes the text as gradient-coloured markup, one colour tag per "
                       "character, to standard output."));
    const Options o;
    parser.addOptions(o.all());
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("TEXT"),
        QStringLiteral("The text, its arguments joined by single spaces. Without any, all of "
                       "standard input exactly as it is (UTF-8). Put -- before a text that "
                       "starts with a dash."),
        QStringLiteral("[TEXT...]"));
    if (!parser.parse(*args))
        return fail(parser.errorText() + QStringLiteral(" (see --help)"));

    Settings settings;
    // Qt adds --help-all beside --help; there are no Qt options to add here.
    if (parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"))) {
        settings.mode = Settings::Mode::Help;
        settings.help = helpText(parser);
        return Parsed{settings, {}};
    }
    if (parser.isSet(versionOption)) {
        settings.mode = Settings::Mode::Version;
        return Parsed{settings, {}};
    }
    settings.stats = parser.isSet(o.stats);
    const QStringList words = parser.positionalArguments();
    if (parser.isSet(o.decode)) {
        // Decoding reads standard input and has no choices of its own.
        for (const QCommandLineOption& option : o.all()) {
            const QString name = option.names().constFirst();
            if (name != QLatin1String("decode") && name != QLatin1String("stats") &&
                parser.isSet(option))
                return fail(QStringLiteral("--%1 cannot go with --decode").arg(name));
        }
        if (!words.isEmpty())
            return fail(QStringLiteral("--decode reads standard input and takes no TEXT"));
        settings.mode = Settings::Mode::Decode;
        return Parsed{settings, {}};
    }
    if (std::optional<QString> problem = parseCodeOptions(parser, o, settings.code))
        return fail(*problem);
    if (std::optional<QString> problem = parseGradient(parser, o, settings.code.gradient))
        return fail(*problem);
    settings.code.measure = settings.stats;
    settings.fromArguments = !words.isEmpty();
    settings.words = words.join(QLatin1Char(' '));
    return Parsed{settings, {}};
}

// All of a device, or nothing when reading fails.
std::optional<QByteArray> readAllOf(QIODevice& in) {
    QByteArray data;
    for (;;) {
        const qsizetype room = qMax<qsizetype>(kChunkSize, data.size() / 2);
        const qsizetype at = data.size();
        data.resize(at + room);
        const qint64 n = in.read(data.data() + at, room);
        if (n < 0)
            return std::nullopt;
        data.resize(at + qsizetype(n));
        if (n == 0)
            break;
    }
    data.squeeze();
    return data;
}

// The text, from the arguments or standard input; a status on failure.
// With scan, the one pass over the text that validates it also counts what
// the writer needs.
int readText(const Settings& settings, QIODevice& in, QIODevice& err, QByteArray& text,
             TextScan* scan = nullptr) {
    if (settings.fromArguments) {
        text = settings.words.toUtf8();
        if (scan)
            *scan = ScanText(text);
        return CliSuccess;
    }
    std::optional<QByteArray> data = readAllOf(in);
    if (!data) {
        report(err, QStringLiteral("cannot read standard input: %1").arg(in.errorString()));
        return CliOutputFailed;
    }
    text = std::move(*data);
    // Qt's validator is the fast one; ours only finds the offset to name.
    if (scan)
        *scan = ScanText(text);
    const qsizetype bad = scan                                 ? scan->firstInvalid
                          : QByteArrayView(text).isValidUtf8() ? -1
                                                               : FindInvalidUtf8(text);
    if (bad >= 0) {
        report(err, QStringLiteral("standard input is not valid UTF-8 (byte 0x%1 at offset %2)")
                        .arg(uchar(text[bad]), 2, 16, QLatin1Char('0'))
                        .arg(bad));
        return CliBadInput;
    }
    return CliSuccess;
}

int writeRequest(const Settings& settings, const QByteArray& text, const TextScan& scan,
                 QIODevice& out, QIODevice& err) {
    if (const std::optional<double> best = UnreachableContrast(settings.code)) {
        report(err, QStringLiteral("--min-contrast %1 cannot be met on the page %2: no colour "
                                   "reaches more than %3:1 there")
                        .arg(*settings.code.minContrast)
                        .arg(FormatWebColor(MakeCodeRequest(settings.code).legibility.page))
                        .arg(std::floor(*best * 100) / 100, 0, 'f', 2));
        return CliTooLong;
    }
    const CodeReport written = WriteCode(
        text, MakeCodeRequest(settings.code),
        [&out](QByteArrayView chunk) { return writeAll(out, chunk.data(), chunk.size()); }, &scan);
    switch (written.status) {
    case CodeWriter::Status::Ok:
        break;
    case CodeWriter::Status::BadOptions:
        report(err, written.error);
        return CliBadInput;
    case CodeWriter::Status::TooLong:
        report(err, QStringLiteral("the code does not fit --max-length %1: the shortest possible "
                                   "is %2 characters")
                        .arg(*settings.code.maxLength)
                        .arg(written.shortestLength));
        return CliTooLong;
    }
    if (written.sinkFailed)
        return outputFailed(out, err);
    if (const int status = finishOutput(out, err); status != CliSuccess)
        return status;
    if (!settings.stats)
        return CliSuccess;
    const CodeStats& s = written.stats;
    const int status = writeFigures(err, QStringLiteral("code_points=%1 bytes=%2 clusters=%3 "
                                                        "runs=%4 max_error=%5")
                                                 .arg(s.codePoints)
                                                 .arg(s.bytes)
                                                 .arg(s.clusters)
                                                 .arg(s.runs)
                                                 .arg(s.maxError, 0, 'f', 4) +
                                             LegibilityFigures(settings.code, written));
    for (const QString& warning : MergedStopsWarnings(settings.code))
        report(err, warning);
    return status;
}

// Gradient code on standard input back to its plain text.
int decodeCode(const Settings& settings, QIODevice& in, QIODevice& out, QIODevice& err) {
    QByteArray code;
    if (const int status = readText(settings, in, err, code); status != CliSuccess)
        return status;
    QString error;
    const std::optional<DecodeResult> result = DecodeGradientCode(code, &error);
    if (!result) {
        report(err, QStringLiteral("standard input is not gradient code: %1").arg(error));
        return CliBadInput;
    }
    if (const int status = writeWhole(out, err, result->text); status != CliSuccess)
        return status;
    if (!settings.stats)
        return CliSuccess;
    // The tag too, so that the figures are the options that write the code again.
    QString kind = DecodedKindName(result->kind);
    if (result->tag)
        kind += *result->tag == TagKind::FontTag ? QLatin1String(" tag=font")
                                                 : QLatin1String(" tag=span");
    if (result->styles.any()) {
        QStringList styles;
        for (const auto& [on, name] : {std::pair{result->styles.bold, "bold"},
                                       {result->styles.italic, "italic"},
                                       {result->styles.underline, "underline"},
                                       {result->styles.strike, "strike"}}) {
            if (on)
                styles << QLatin1String(name);
        }
        kind += QLatin1String(" styles=") + styles.join(QLatin1Char(','));
    }
    if (result->compactStops)
        kind += QLatin1String(" compact");
    return writeFigures(err, QStringLiteral("kind=%1 runs=%2 clusters=%3 stops=%4")
                                 .arg(kind)
                                 .arg(result->runs.size())
                                 .arg(result->clusters)
                                 .arg(FormatStops(StopsForDecoded(*result))));
}

int writeCode(const Settings& settings, QIODevice& in, QIODevice& out, QIODevice& err) {
    QByteArray text;
    TextScan scan;
    if (const int status = readText(settings, in, err, text, &scan); status != CliSuccess)
        return status;
    return writeRequest(settings, text, scan, out, err);
}

} // namespace

int RunCli(const QList<QByteArray>& argv, QIODevice& in, QIODevice& out, QIODevice& err) {
    const Parsed parsed = parseSettings(argv);
    if (!parsed.settings) {
        report(err, parsed.error);
        return CliBadInput;
    }
    const Settings& settings = *parsed.settings;
    switch (settings.mode) {
    case Settings::Mode::Help:
        return writeWhole(out, err, settings.help.toUtf8());
    case Settings::Mode::Version:
        return writeWhole(out, err, QByteArray(kProgram) + ' ' + HUESTRAND_VERSION + '\n');
    case Settings::Mode::Decode:
        return decodeCode(settings, in, out, err);
    case Settings::Mode::Code:
        break;
    }
    return writeCode(settings, in, out, err);
}

} // namespace huestrand
