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

// Turns the raw argv bytes into a CliSettings, or into one message that says why they cannot be
// used. A single option table drives the Qt parser, the help text, the dashed names in messages
// and the names handed out to callers. ParseCliArguments checks the bytes, lets Arguments parse
// them, picks a mode and, when code is to be written, runs parseCode and then parseGradient on the
// same settings. Helpers that return an optional string return the problem, so an empty optional
// means success and the first problem ends the parse. A text file named by --file is not opened
// here; its name is just stored.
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
    CharsPerColour,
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

// One row of the option table. shortName is dereferenced without a null check, so a row with no
// short form must hold "" there, while valueName is compared with null and marks a switch that
// way.
struct OptionRow {
    Opt id;
    const char* shortName; // empty for none
    const char* name;
    const char* valueName; // null for a switch
    const char* help;
};

// The order of the rows is visible to users: it is the order of the help, and it decides which of
// several refused options onlyWith names. Arguments also builds its own list in this order and
// looks options up by index. The texts are only marked for translation here; helpText translates
// them when it runs.
constexpr OptionRow kOptions[] = {
    {Opt::Code, "c", "code", QT_TRANSLATE_NOOP("Cli", "вид"),
     QT_TRANSLATE_NOOP(
         "Cli", "Вид кода: html-dq (по умолчанию), html-sq, html-unquoted, bbcode, ansi (24-битный "
                "цвет терминала), ansi256, term (ansi, когда COLORTERM равен truecolor или 24bit, "
                "иначе ansi256; простой текст, когда задан NO_COLOR или TERM равен dumb); для игр "
                "и чатов mc-hex (&#rrggbb), mc-section (§x§r§r§g§g§b§b), mc-ampersand "
                "(&x&r&r&g&g&b&b), minimessage, mc-json, discord (восемь цветов блока ansi), irc "
                "(шестнадцать цветов); latex (xcolor) или pango.")},
    {Opt::Tag, "", "tag", QT_TRANSLATE_NOOP("Cli", "тег"),
     QT_TRANSLATE_NOOP("Cli", "Тег HTML: span (по умолчанию) или font; только для видов HTML.")},
    {Opt::Template, "", "template", QT_TRANSLATE_NOOP("Cli", "текст"),
     QT_TRANSLATE_NOOP("Cli",
                       "Своя разметка для каждого отрезка: {text} — его знаки, {hex}, {HEX}, {r}, "
                       "{g}, {b} — его цвет, {digits:P} и {DIGITS:P} — шесть шестнадцатеричных "
                       "цифр, каждая после P, {{ и }} — фигурные скобки.")},
    {Opt::From, "", "from", QT_TRANSLATE_NOOP("Cli", "цвет"),
     QT_TRANSLATE_NOOP(
         "Cli", "Начальный цвет (по умолчанию чёрный): любой непрозрачный цвет CSS — #rgb, "
                "#rrggbb, rrggbb, имя, rgb(), hsl(), hwb(), lab(), lch(), oklab() или oklch().")},
    {Opt::To, "", "to", QT_TRANSLATE_NOOP("Cli", "цвет"),
     QT_TRANSLATE_NOOP("Cli", "Конечный цвет (по умолчанию белый), как для --from.")},
    {Opt::Stops, "s", "stops", QT_TRANSLATE_NOOP("Cli", "список"),
     QT_TRANSLATE_NOOP(
         "Cli",
         "Два цвета или больше, у каждого может быть место: 'ЦВЕТ [МЕСТО%], ЦВЕТ [МЕСТО%], ...'.")},
    {Opt::Preset, "p", "preset", QT_TRANSLATE_NOOP("Cli", "имя"),
     QT_TRANSLATE_NOOP("Cli", "Набор цветов окна по короткому имени или названию, или один из "
                              "своих (см. --list-presets).")},
    {Opt::Space, "", "space", QT_TRANSLATE_NOOP("Cli", "пространство"),
     QT_TRANSLATE_NOOP(
         "Cli",
         "Пространство смешения: srgb (по умолчанию), srgb-linear, oklab, oklch, hsl или hsv.")},
    {Opt::Hue, "", "hue", QT_TRANSLATE_NOOP("Cli", "путь"),
     QT_TRANSLATE_NOOP("Cli", "Путь по кругу тонов в oklch, hsl и hsv: shorter (по умолчанию), "
                              "longer, increasing или decreasing.")},
    {Opt::Reverse, "r", "reverse", nullptr,
     QT_TRANSLATE_NOOP(
         "Cli",
         "Отразить градиент: опорные цвета в обратном порядке, место p становится 100 - p.")},
    {Opt::SkipSpaces, "", "skip-spaces", nullptr,
     QT_TRANSLATE_NOOP("Cli", "Пробелы выводятся без тега и не берут шаг цвета.")},
    {Opt::Escape, "", "escape", nullptr,
     QT_TRANSLATE_NOOP("Cli", "Писать & < > \" ' мнемониками HTML (виды HTML и шаблоны).")},
    {Opt::Merge, "", "merge", "D",
     QT_TRANSLATE_NOOP("Cli", "Соседи делят один тег, пока каждый в пределах этого цветового "
                              "расстояния (ΔE OK; 0,02 едва заметно).")},
    {Opt::MaxLength, "", "max-length", "N",
     QT_TRANSLATE_NOOP("Cli", "Код не длиннее N знаков; чтобы уложиться, знаки делят цвета.")},
    {Opt::CharsPerColour, "", "chars-per-colour", "N",
     QT_TRANSLATE_NOOP("Cli", "Один цвет на каждые N знаков; --merge и --max-length объединяют "
                              "такие группы целиком.")},
    {Opt::Bold, "", "bold", nullptr, QT_TRANSLATE_NOOP("Cli", "Жирный текст.")},
    {Opt::Italic, "", "italic", nullptr, QT_TRANSLATE_NOOP("Cli", "Курсив (не для discord).")},
    {Opt::Underline, "", "underline", nullptr, QT_TRANSLATE_NOOP("Cli", "Подчёркнутый текст.")},
    {Opt::Strike, "", "strike", nullptr,
     QT_TRANSLATE_NOOP("Cli", "Зачёркнутый текст (не для discord; latex нужен пакет ulem).")},
    {Opt::Compact, "", "compact", nullptr,
     QT_TRANSLATE_NOOP(
         "Cli", "minimessage: один тег <gradient> из опорных цветов, цвета распределяет сервер.")},
    {Opt::Page, "", "page", QT_TRANSLATE_NOOP("Cli", "цвет"),
     QT_TRANSLATE_NOOP(
         "Cli",
         "Цвет, на котором читают текст, как для --from (белый, чёрный для ansi и ansi256).")},
    {Opt::MinContrast, "", "min-contrast", "R",
     QT_TRANSLATE_NOOP("Cli", "Каждый знак с контрастом WCAG на странице ниже этого (от 1 до 21) "
                              "меняет светлоту, пока не достигнет его; тон сохраняется.")},
    {Opt::Simulate, "", "simulate", QT_TRANSLATE_NOOP("Cli", "зрение"),
     QT_TRANSLATE_NOOP("Cli", "Вывести цвета так, как их видят при протанопии, дейтеранопии, "
                              "тританопии или ахроматопсии (для проверки, не для публикации).")},
    {Opt::File, "f", "file", QT_TRANSLATE_NOOP("Cli", "файл"),
     QT_TRANSLATE_NOOP("Cli", "Читать текст из файла; - — стандартный ввод.")},
    {Opt::NoNewline, "n", "no-newline", nullptr,
     QT_TRANSLATE_NOOP("Cli", "Не заканчивать вывод переводом строки.")},
    {Opt::Stats, "", "stats", nullptr,
     QT_TRANSLATE_NOOP("Cli", "Одна строка с цифрами о коде в стандартный поток ошибок.")},
    {Opt::Decode, "", "decode", nullptr,
     QT_TRANSLATE_NOOP("Cli", "Прочитать код градиента и вывести его простой текст; с --stats — "
                              "вид, отрезки и опорные цвета (с пространством и направлением "
                              "тона), дающие те же цвета (до 64), а где таких нет — ближайшие "
                              "(не больше восьми) и их наибольшая ошибка error=: расстояние "
                              "OKLab (0–1) между цветом знака в коде и тем, что дают опорные "
                              "цвета (для ansi256 — цветом палитры).")},
    {Opt::ListPresets, "", "list-presets", nullptr,
     QT_TRANSLATE_NOOP("Cli", "Перечислить наборы цветов, по одному в строке: имя, название и "
                              "градиент через табуляцию.")},
    {Opt::Help, "h", "help", nullptr, QT_TRANSLATE_NOOP("Cli", "Показать эту справку.")},
    {Opt::Version, "v", "version", nullptr, QT_TRANSLATE_NOOP("Cli", "Показать версию.")},
};

// Searches by id instead of indexing with the enum value, so the table and the enum need not be in
// the same order.
const OptionRow& rowOf(Opt id) {
    for (const OptionRow& row : kOptions) {
        if (row.id == id)
            return row;
    }
    // Reaching this is undefined behaviour, and the compiler does not check for it: an Opt used
    // without a row in kOptions breaks here and in Arguments::option.
    Q_UNREACHABLE();
}

// Gives the long spelling even when the user typed the short one, so a message about -p says
// --preset.
QString dashed(Opt id) {
    return QStringLiteral("--") + QLatin1String(rowOf(id).name);
}

// The writers' kinds, and term, which picks one for the terminal at hand.
constexpr char kTerm[] = "term";
// Takes the writers' names and puts term right after ansi256, next to the kinds it chooses
// between. CodeKindFromName is asked first in parseCode, and term is recognised there only when it
// finds no kind.
QStringList codeNames() {
    QStringList names = CodeKindNames();
    names.insert(names.indexOf(QLatin1String("ansi256")) + 1, QLatin1String(kTerm));
    return names;
}
// The order matters: parseCode reads index 0 as the font tag and any other index as span.
const char* const kTagNames[] = {"font", "span"};
// These names and the hue names below serve messages and CliValueNames only. Parsing goes through
// ColorSpaceFromName and HueDirectionFromName, so a new space or direction has to be added in both
// places.
const char* const kSpaceNames[] = {"srgb", "srgb-linear", "oklab", "oklch", "hsl", "hsv"};
const char* const kHueNames[] = {"shorter", "longer", "increasing", "decreasing"};

// Taking the array by reference lets the compiler deduce its length N, so a name added to an array
// needs no count changed elsewhere.
template <std::size_t N> QStringList namesOf(const char* const (&names)[N]) {
    QStringList list;
    for (const char* name : names)
        list.append(QLatin1String(name));
    return list;
}

// "a, b or c" for a message.
QString listed(const QStringList& names) {
    // The last name is taken out of the comma list and joined by the word for "or": font and span
    // give "font или span". The list must not be empty, since last() needs an element.
    return names.mid(0, names.size() - 1).join(QLatin1String(", ")) + CliWords::tr(" или ") +
           names.last();
}

// Quoted for a message, so an empty or blank value is still visible.
QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The failing half of CliParsed: no settings, just the message. Success is the reverse, settings
// with an empty message.
CliParsed fail(const QString& message) {
    return CliParsed{std::nullopt, message};
}

// The parsed command line, read by option.
class Arguments {
public:
    // Registers each table row with Qt's parser and keeps a copy of the option, because the parser
    // is later asked about options by QCommandLineOption object.
    Arguments() {
        for (const OptionRow& row : kOptions) {
            QStringList names;
            // An empty short name must not reach QCommandLineOption, which does not accept an
            // empty name.
            if (*row.shortName)
                names.append(QLatin1String(row.shortName));
            names.append(QLatin1String(row.name));
            QCommandLineOption option(names);
            // A value name is what makes Qt require a value after the option; without one the
            // option is a switch and "--bold=1" is an error.
            if (row.valueName) {
                option.setValueName(QString::fromUtf8(row.valueName));
            }
            // Appended once per row with nothing skipped, so m_options[i] always belongs to
            // kOptions[i]. option() depends on that.
            m_options.append(option);
            m_parser.addOption(option);
        }
    }
    // parse() has to be called through this before isSet, value or positional give meaningful
    // answers.
    QCommandLineParser& parser() { return m_parser; }
    bool isSet(Opt id) const { return m_parser.isSet(option(id)); }
    // Gives the last value when an option is repeated, so "--from red --from blue" means blue, and
    // an empty string when the option is absent. Since "--from ''" is also empty, callers ask
    // isSet first.
    QString value(Opt id) const { return m_parser.value(option(id)); }
    QStringList positional() const { return m_parser.positionalArguments(); }
    // The result follows the table, not the command line, and holds an option once however often
    // it was given.
    QList<Opt> setOptions() const {
        QList<Opt> set;
        for (const OptionRow& row : kOptions) {
            if (isSet(row.id))
                set.append(row.id);
        }
        return set;
    }

private:
    // Finds the index in kOptions and uses it in m_options, which the constructor filled in the
    // same order.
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

// Checks the bytes before decoding, so a broken argument is reported and not silently altered. On
// failure the message is in *error and the result is empty.
std::optional<QStringList> decodeArguments(const QList<QByteArray>& argv, QString* error) {
    // Starts at 1 because argv[0] is the program's own name, which the user did not type as an
    // argument. The number in the message is therefore the argument's place after the program
    // name: 1 is the first.
    for (qsizetype i = 1; i < argv.size(); ++i) {
        if (FindInvalidUtf8(argv[i]) >= 0) {
            *error = CliWords::tr("аргумент %1 — не правильный UTF-8").arg(i);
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
    // Unknown names are handled before errorText, because only here can the message repeat the
    // option in the form the user typed.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString& name = unknown.first();
        // Qt reports the name without its dashes, so this first guess goes by length: one letter
        // gets one dash, a longer name two.
        QString spelt = (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        // Corrects the guess when the name was typed with two dashes. For "--x=1" the name is "x"
        // and the guess "-x"; the argument without "=1" is "--x", whose rest equals the name, so
        // "--x" is shown.
        for (const QString& arg : args.mid(1)) {
            // Whatever follows a bare "--" is text, so a word there that looks like the option
            // must not be taken for it.
            if (arg == QLatin1String("--"))
                break;
            const QString bare = arg.section(QLatin1Char('='), 0, 0);
            if (bare.startsWith(QLatin1String("--")) && bare.mid(2) == name)
                spelt = bare;
        }
        return CliWords::tr("неизвестный ключ '%1' (см. --help)").arg(spelt);
    }
    const QString qt = parser.errorText();
    // These patterns match Qt's English wording. If Qt's messages are translated or reworded,
    // neither matches and the last line shows Qt's own text with the hint to --help added. Being
    // static, they are compiled once.
    static const QRegularExpression missing(QStringLiteral("^Missing value after '([^']*)'"));
    // The capture stops at "=" as well as at the quote, so a value attached to the switch never
    // ends up in the option's name.
    static const QRegularExpression unexpected(QStringLiteral("^Unexpected value after '([^'=]*)"));
    if (const auto m = missing.match(qt); m.hasMatch())
        return CliWords::tr("ключу '%1' нужно значение (см. --help)").arg(m.captured(1));
    if (const auto m = unexpected.match(qt); m.hasMatch())
        return CliWords::tr("ключ '%1' не берёт значения (см. --help)").arg(m.captured(1));
    return qt + CliWords::tr(" (см. --help)");
}

const char kDescription[] = QT_TRANSLATE_NOOP(
    "Cli", "Выводит текст разметкой с градиентом, по тегу цвета на знак, в стандартный вывод.");
const char kTextHelp[] = QT_TRANSLATE_NOOP(
    "Cli", "Текст: аргументы через один пробел, после кода перевод строки. Без них — весь "
           "стандартный ввод (UTF-8); последний перевод строки в нём заканчивает и вывод. Перед "
           "текстом, что начинается с дефиса, ставьте --.");

// Printed in the help as they stand, without translation. A change to an option's name or value
// has to be carried over here by hand.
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
    "huestrand-cli --code mc-hex --chars-per-colour 2 'Player name'",
    "huestrand-cli --page '#1e1f22' --min-contrast 4.5 --stats 'Dark forum'",
    "huestrand-cli --simulate deuteranopia --stops '#f00, #0f0' 'Red to green'",
    "huestrand-cli --decode --stats < code.html",
};

// Wraps text to lines of at most width characters, each after indent.
QString wrapped(const QString& text, int indent, int width) {
    QString result;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Counts the indent, the line so far, a space and the new word. With indent 26 and width
        // 79 a line holds up to 53 characters. A word longer than that is not split: the isEmpty
        // test lets it stand alone on its line and keeps an empty line from being written before
        // it.
        if (!line.isEmpty() && indent + line.size() + 1 + word.size() > width) {
            result += line + QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return result + line + QLatin1Char('\n');
}

QString helpText() {
    // Help texts start after 26 columns and lines end by column 79, which keeps them within a
    // terminal 80 columns wide.
    constexpr int kColumn = 26, kWidth = 79;
    QString text = CliWords::tr("Запуск: %1 [ключи] [ТЕКСТ...]").arg(QLatin1String(kProgram)) +
                   QLatin1Char('\n') + CliWords::tr(kDescription) + QStringLiteral("\n\n") +
                   CliWords::tr("Ключи:") + QLatin1Char('\n');
    for (const OptionRow& row : kOptions) {
        // Both branches are six characters wide, so long names line up whether or not there is a
        // short one.
        QString left = *row.shortName ? QStringLiteral("  -%1, ").arg(QLatin1String(row.shortName))
                                      : QStringLiteral("      ");
        left += QStringLiteral("--") + QLatin1String(row.name);
        if (row.valueName)
            left += QStringLiteral(" <%1>").arg(CliWords::tr(row.valueName));
        // Keeps at least two spaces between an option and its help. "  -c, --code <вид>" is 18
        // characters and is padded to 26; "      --chars-per-colour <N>" is 28, so its help begins
        // on the next line, indented by 26 spaces.
        left = left.size() + 2 > kColumn ? left + QLatin1Char('\n') + QString(kColumn, ' ')
                                         : left.leftJustified(kColumn);
        text += left + wrapped(CliWords::tr(row.help), kColumn, kWidth);
    }
    text += QLatin1Char('\n') + CliWords::tr("Аргументы:") + QLatin1Char('\n') +
            QStringLiteral("  TEXT").leftJustified(kColumn) +
            wrapped(CliWords::tr(kTextHelp), kColumn, kWidth);
    text += QLatin1Char('\n') + CliWords::tr("Примеры:") + QLatin1Char('\n');
    // Read as UTF-8 and not Latin-1 because one of the templates contains "§".
    for (const char* example : kExamples)
        text += QStringLiteral("  ") + QString::fromUtf8(example) + QLatin1Char('\n');
    return text;
}

// A variable that exists but is empty counts as not set, so "NO_COLOR=" leaves colours on.
bool envSet(const char* name) {
    return !qEnvironmentVariable(name).isEmpty();
}

// The page and what is done to the colours on it.
std::optional<QString> parseLegibility(const Arguments& a, CodeSettings& code) {
    if (a.isSet(Opt::Page)) {
        const QString value = a.value(Opt::Page);
        code.page = ParseOpaqueCssColor(value);
        if (!code.page)
            return CliWords::tr("неверный цвет %1 для --page (нужен непрозрачный цвет CSS: "
                                "#rrggbb, имя, rgb(), oklch() ...)")
                .arg(quoted(value));
    }
    if (a.isSet(Opt::MinContrast)) {
        bool ok = false;
        const QString value = a.value(Opt::MinContrast);
        const double r = value.toDouble(&ok);
        if (!ok || !(r >= 1 && r <= 21))
            return CliWords::
                tr("плохое отношение %1 для --min-contrast (нужно число от 1 до 21, например 4.5)")
                    .arg(quoted(value));
        code.minContrast = r;
    }
    if (a.isSet(Opt::Simulate)) {
        const QString value = a.value(Opt::Simulate);
        code.vision = ColorVisionFromName(value);
        if (!code.vision)
            return CliWords::tr("неизвестное зрение %1 для --simulate (нужно protanopia, "
                                "deuteranopia, tritanopia или achromatopsia)")
                .arg(quoted(value));
    }
    return std::nullopt;
}

// A whole number from least up for the option, or the message saying so.
std::optional<QString> wholeNumber(const Arguments& a, Opt id, qlonglong least, qsizetype& into) {
    bool ok = false;
    const QString value = a.value(id);
    const qlonglong n = value.toLongLong(&ok);
    if (!ok || n < least)
        return CliWords::tr("плохое число %1 для %2 (нужно целое от %3)")
            .arg(quoted(value), dashed(id))
            .arg(least);
    into = qsizetype(n);
    return std::nullopt;
}

// The markup and what shapes it.
std::optional<QString> parseCode(const Arguments& a, CliSettings& settings) {
    CodeSettings& code = settings.code;
    const QString codeName = a.isSet(Opt::Code) ? a.value(Opt::Code) : QStringLiteral("html-dq");
    const std::optional<CodeKind> kind = CodeKindFromName(codeName);
    // An empty kind gets past this test only for term, which is why the next branch can take !kind
    // to mean term.
    if (!kind && codeName != QLatin1String(kTerm))
        return CliWords::tr("неизвестный вид кода %1 (нужен %2)")
            .arg(quoted(codeName), listed(codeNames()));
    if (!kind) {
        const QString colorTerm = qEnvironmentVariable("COLORTERM");
        // Compared exactly, so any other COLORTERM, or none, falls back to 256 colours.
        code.kind = colorTerm == QLatin1String("truecolor") || colorTerm == QLatin1String("24bit")
                        ? CodeKind::Ansi
                        : CodeKind::Ansi256;
        // Set beside the kind, not instead of it: even when plain text is asked for, code.kind
        // holds a real kind for the checks below. An explicit "--code ansi" never comes here, so
        // NO_COLOR has no effect on it in this function.
        settings.plainText =
            envSet("NO_COLOR") || qEnvironmentVariable("TERM") == QLatin1String("dumb");
    } else {
        code.kind = *kind;
    }
    if (a.isSet(Opt::Tag)) {
        const QString tagName = a.value(Opt::Tag);
        const qsizetype tagIndex = namesOf(kTagNames).indexOf(tagName);
        if (tagIndex < 0)
            return CliWords::tr("неизвестный тег %1 (нужен %2)")
                .arg(quoted(tagName), listed(namesOf(kTagNames)));
        code.tag = tagIndex == 0 ? TagKind::FontTag : TagKind::SpanTag;
        // Tested before the kind: with --template the kind is still the html-dq default, which
        // would otherwise be judged although the template replaces it.
        if (a.isSet(Opt::Template))
            return CliWords::tr("--tag нельзя вместе с --template");
        if (!HasTagChoice(code.kind))
            return CliWords::tr("--tag — для видов HTML, не для %1").arg(quoted(codeName));
    }
    if (a.isSet(Opt::Template)) {
        // Asks whether --code was typed, not what it says, so even "--code html-dq", equal to the
        // default, is refused with a template.
        if (a.isSet(Opt::Code))
            return CliWords::tr("--template нельзя вместе с --code");
        code.templateText = a.value(Opt::Template);
    }
    code.skipSpaces = a.isSet(Opt::SkipSpaces);
    code.escape = a.isSet(Opt::Escape);
    code.styles = CodeStyles{a.isSet(Opt::Bold), a.isSet(Opt::Italic), a.isSet(Opt::Underline),
                             a.isSet(Opt::Strike)};
    code.compact = a.isSet(Opt::Compact);
    if (std::optional<QString> problem = parseLegibility(a, code))
        return problem;
    // Must come after templateText is stored, because the question is put to the whole
    // CodeSettings and templates may be escaped as well.
    if (code.escape && !TakesEntities(code))
        return CliWords::tr("--escape — для видов HTML и шаблонов, не для %1")
            .arg(quoted(codeName));
    if (a.isSet(Opt::Merge)) {
        bool ok = false;
        const QString value = a.value(Opt::Merge);
        const double d = value.toDouble(&ok);
        if (!ok || !std::isfinite(d) || d < 0)
            return CliWords::tr(
                       "плохое число %1 для --merge (нужно расстояние от 0, например 0.02)")
                .arg(quoted(value));
        code.merge = d;
    }
    if (a.isSet(Opt::MaxLength)) {
        // Read into a local first, so code.maxLength is assigned only when --max-length was given
        // and valid. A limit of 0 is accepted here; --chars-per-colour starts at 1, as a group
        // needs at least one character.
        qsizetype n = 0;
        if (std::optional<QString> problem = wholeNumber(a, Opt::MaxLength, 0, n))
            return problem;
        code.maxLength = n;
    }
    if (a.isSet(Opt::CharsPerColour)) {
        if (std::optional<QString> problem =
                wholeNumber(a, Opt::CharsPerColour, 1, code.charsPerColour))
            return problem;
    }
    // Checks the options against each other as the writer will receive them. parseGradient has not
    // run yet, so the gradient in code is not the user's and nothing here may rely on it.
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
        // A preset is a whole gradient with its own space and hue direction, so options that would
        // change a part of it are refused. --reverse is not in the list and works with a preset.
        for (Opt other : {Opt::Stops, Opt::From, Opt::To, Opt::Space, Opt::Hue}) {
            if (a.isSet(other))
                return CliWords::tr("%1 нельзя вместе с --preset").arg(dashed(other));
        }
        QString error;
        std::optional<Gradient> preset = FindPreset(a.value(Opt::Preset), &error);
        if (!preset)
            return error;
        gradient = *preset;
    } else if (a.isSet(Opt::Stops)) {
        if (fromTo)
            return CliWords::tr("--stops нельзя вместе с --from или --to");
        QString error;
        std::optional<Gradient> parsed = ParseStops(a.value(Opt::Stops), &error);
        if (!parsed)
            return CliWords::tr("ошибка в --stops: %1").arg(error);
        // Only the stops are taken over; the space and hue direction come from their own options
        // below.
        gradient.stops = parsed->stops;
    } else {
        // Either end may be given alone: "--from red" runs from red to white, "--to red" from
        // black to red. The two arrays share their index, so the order must stay from, then to.
        ColorValue colors[2] = {colors::clBlack, colors::clWhite};
        const Opt colorOptions[2] = {Opt::From, Opt::To};
        for (int i = 0; i < 2; ++i) {
            if (!a.isSet(colorOptions[i]))
                continue;
            const QString value = a.value(colorOptions[i]);
            const std::optional<ColorValue> color = ParseOpaqueCssColor(value);
            if (!color)
                return CliWords::tr("неверный цвет %1 для %2 (нужен непрозрачный цвет CSS: "
                                    "#rrggbb, имя, rgb(), oklch() ...)")
                    .arg(quoted(value), dashed(colorOptions[i]));
            colors[i] = *color;
        }
        gradient.stops = Gradient::TwoColor(colors[0], colors[1]).stops;
    }
    // Skipped for a preset, because the srgb default would overwrite the preset's own space.
    if (!a.isSet(Opt::Preset)) {
        const QString spaceName =
            a.isSet(Opt::Space) ? a.value(Opt::Space) : QStringLiteral("srgb");
        const std::optional<ColorSpace> space = ColorSpaceFromName(spaceName);
        if (!space)
            return CliWords::tr("неизвестное пространство %1 (нужно %2)")
                .arg(quoted(spaceName), listed(namesOf(kSpaceNames)));
        gradient.space = *space;
        if (a.isSet(Opt::Hue)) {
            const QString hueName = a.value(Opt::Hue);
            const std::optional<HueDirection> hue = HueDirectionFromName(hueName);
            if (!hue)
                return CliWords::tr("неизвестный путь по тонам %1 (нужен %2)")
                    .arg(quoted(hueName), listed(namesOf(kHueNames)));
            // The direction's name is checked before this, so a misspelt direction is reported as
            // such even in a space without hue. As srgb is the default, --hue alone ends up here.
            if (!HasHue(*space))
                return CliWords::tr("--hue нужно пространство с тоном (oklch, hsl или hsv), не %1")
                    .arg(quoted(spaceName));
            gradient.hue = *hue;
        }
    }
    // Comes last so that it applies to whichever source gave the stops.
    if (a.isSet(Opt::Reverse))
        reverse(gradient);
    return std::nullopt;
}

// Options that a mode has no use for are refused, each by name.
std::optional<QString> onlyWith(const Arguments& a, Opt mode, std::initializer_list<Opt> allowed) {
    for (Opt id : a.setOptions()) {
        if (id != mode && std::find(allowed.begin(), allowed.end(), id) == allowed.end())
            return CliWords::tr("%1 нельзя вместе с %2").arg(dashed(id), dashed(mode));
    }
    return std::nullopt;
}

} // namespace

// The order of the steps is the order of precedence. Byte and syntax errors come first, then
// --help, --version, --list-presets, --decode, and at last the writing of code, which is the only
// mode to look at the colour and markup options.
CliParsed ParseCliArguments(const QList<QByteArray>& argv) {
    QString error;
    const std::optional<QStringList> args = decodeArguments(argv, &error);
    if (!args)
        return fail(error);

    Arguments a;
    a.parser().addPositionalArgument(QStringLiteral("TEXT"), QString(),
                                     QStringLiteral("[TEXT...]"));
    // parse() only reports failure, while Qt's process() would print a message and end the program
    // itself. An unknown option therefore wins over --help.
    if (!a.parser().parse(*args))
        return fail(parserError(a.parser(), *args));

    CliSettings settings;
    // Returns before any value is looked at, so "--help --code nonsense" still shows the help.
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
            return fail(CliWords::tr("--list-presets не берёт ТЕКСТ"));
        settings.mode = CliSettings::Mode::ListPresets;
        return CliParsed{settings, {}};
    }
    // Read before the --decode branch because decoding uses both the statistics and the file.
    settings.stats = a.isSet(Opt::Stats);
    if (a.isSet(Opt::File)) {
        if (!words.isEmpty())
            return fail(CliWords::tr("--file нельзя вместе с ТЕКСТОМ"));
        settings.file = a.value(Opt::File);
    }
    if (a.isSet(Opt::Decode)) {
        // Decoding reads code and has no choices of its own.
        if (std::optional<QString> problem = onlyWith(a, Opt::Decode, {Opt::Stats, Opt::File}))
            return fail(*problem);
        if (!words.isEmpty())
            return fail(CliWords::tr("--decode читает стандартный ввод и не берёт ТЕКСТ"));
        settings.mode = CliSettings::Mode::Decode;
        return CliParsed{settings, {}};
    }
    // Both calls fill the same settings, and a message from either discards them.
    if (std::optional<QString> problem = parseCode(a, settings))
        return fail(*problem);
    if (std::optional<QString> problem = parseGradient(a, settings.code.gradient))
        return fail(*problem);
    settings.code.measure = settings.stats;
    settings.lineEnd = !a.isSet(Opt::NoNewline);
    // Kept apart from the joined words because an empty argument is still text: with '' as the
    // only word, words is empty but this is true, which tells it from no text at all.
    settings.fromArguments = !words.isEmpty();
    settings.words = words.join(QLatin1Char(' '));
    return CliParsed{settings, {}};
}

// Derived from the table, with the dashes added and the short form before the long one: "-c",
// "--code", "--tag" and so on.
QStringList CliOptionNames() {
    QStringList names;
    for (const OptionRow& row : kOptions) {
        if (*row.shortName)
            names.append(QStringLiteral("-") + QLatin1String(row.shortName));
        names.append(QStringLiteral("--") + QLatin1String(row.name));
    }
    return names;
}

// Matches the long spelling with its dashes; "-c", a switch or an option with free values gives an
// empty list.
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
        // Lists the short names of the built-in presets only, while --preset itself is resolved by
        // FindPreset.
        for (const BuiltInPreset& p : BuiltInPresets())
            names.append(QLatin1String(p.name));
        return names;
    }
    return {};
}

} // namespace huestrand
