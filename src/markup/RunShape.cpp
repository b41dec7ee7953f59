// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/RunShape.h"

#include "markup/PieceFormat.h"

#include <QCoreApplication>

#include <cstring>
#include <iterator>

namespace huestrand {
namespace {

// Turns a code kind, a tag and styles into a RunShape, and then fills that shape's parts with a
// colour. RunShapeOf first refuses a style the kind cannot show, then hands over to one builder
// for each family of kinds. A builder only describes the code, as fixed text, colour fields and an
// escape mode; RenderParts later makes bytes of the open or close parts for one colour.
// TextEscaper writes the text between them and carries state from call to call, so text has to be
// fed in order, with interrupt() called when other markup comes between. The name table at the top
// ties the kinds to their names in both directions.
Part literal(const char* text) {
    return Part{Part::Literal, QByteArray(text)};
}

// The text matters only to the two Digits kinds, where RenderParts repeats it before each digit;
// the other fields ignore it.
Part field(Part::Kind kind, const char* text = "") {
    return Part{kind, QByteArray(text)};
}

struct NamedCodeKind {
    const char* name;
    CodeKind kind;
};
// Searched by kind and by name, so both have to stay unique for a name to come back as the same
// kind. CodeKindNames returns the rows in this order. Template has no row, which is why its name
// is empty.
constexpr NamedCodeKind kCodeKindNames[] = {
    {"html-dq", CodeKind::HtmlDoubleQuoted},
    {"html-sq", CodeKind::HtmlSingleQuoted},
    {"html-unquoted", CodeKind::HtmlUnquoted},
    {"bbcode", CodeKind::BBCode},
    {"ansi", CodeKind::Ansi},
    {"ansi256", CodeKind::Ansi256},
    {"mc-hex", CodeKind::McHex},
    {"mc-section", CodeKind::McSection},
    {"mc-ampersand", CodeKind::McAmpersand},
    {"minimessage", CodeKind::MiniMessage},
    {"mc-json", CodeKind::McJson},
    {"discord", CodeKind::Discord},
    {"irc", CodeKind::Irc},
    {"latex", CodeKind::Latex},
    {"pango", CodeKind::Pango},
};

// The styles the kind cannot show, by the options' names.
QString missingStyle(CodeKind kind, CodeStyles styles) {
    // Discord is the one kind that refuses a style. Italic is tested first, so a request for both
    // italic and strike reports just "italic".
    if (kind == CodeKind::Discord) {
        if (styles.italic)
            return QStringLiteral("italic");
        if (styles.strike)
            return QStringLiteral("strike");
    }
    // Empty means the kind can show everything asked for; RunShapeOf tests for that.
    return QString();
}

// Codes joined into one sequence: "1;3" for bold and italic.
QByteArray sgrList(CodeStyles styles, bool italicAndStrike) {
    // Stays empty when no style is on, and callers have to check for that before they add brackets
    // or a separator.
    QByteArray list;
    const auto add = [&list](bool on, const char* code) {
        if (!on)
            return;
        if (!list.isEmpty())
            list += ';';
        list += code;
    };
    add(styles.bold, "1");
    // The flag is false for Discord alone, whose italic and strike missingStyle has already
    // refused, so nothing asked for is dropped silently here.
    add(italicAndStrike && styles.italic, "3");
    add(styles.underline, "4");
    add(italicAndStrike && styles.strike, "9");
    return list;
}

// The game's format codes after every colour code: a colour code resets them.
QByteArray formatCodes(CodeStyles styles, const char* sign) {
    // Bold and underline with "&" give "&l&n". The sign is a string and not a char because the
    // section sign takes two bytes in UTF-8.
    QByteArray codes;
    const auto add = [&](bool on, char code) {
        if (on)
            codes += QByteArray(sign) + code;
    };
    add(styles.bold, 'l');
    add(styles.italic, 'o');
    add(styles.underline, 'n');
    add(styles.strike, 'm');
    return codes;
}

// Tags around the whole code and their closing in reverse.
void wrap(RunShape& shape, const std::vector<std::pair<bool, const char*>>& tags, char lt,
          char gt) {
    // Opening tags are appended and closing tags prepended, so they nest: bold and italic give
    // "<b><i>" before the code and "</i></b>" after it. The same holds for the shape's own prefix
    // and suffix, so a second call would nest inside the first.
    QByteArray open, close;
    for (const auto& [on, name] : tags) {
        if (!on)
            continue;
        open += lt + QByteArray(name) + gt;
        close.prepend(lt + QByteArray("/") + name + gt);
    }
    shape.prefix += open;
    shape.suffix.prepend(close);
}

RunShape htmlShape(CodeKind kind, TagKind tag, bool escape, CodeStyles styles) {
    const PieceFormat& f = kPieceFormats[PieceFormatIndex(kind, tag)];
    RunShape shape;
    // Joined, these read as the text before the colour, six lowercase digits, then the text up to
    // the run's own. Lengths are passed explicitly, so the copies do not depend on a terminating
    // null.
    shape.open = {Part{Part::Literal, QByteArray(f.open.data(), qsizetype(f.open.size()))},
                  field(Part::Hex),
                  Part{Part::Literal, QByteArray(f.middle.data(), qsizetype(f.middle.size()))}};
    shape.close = {Part{Part::Literal, QByteArray(f.close.data(), qsizetype(f.close.size()))}};
    // Leaves before the escape is chosen: BBCode text stays unescaped even when escaping was asked
    // for. All four styles go once around the whole.
    if (kind == CodeKind::BBCode) {
        wrap(shape,
             {{styles.bold, "b"},
              {styles.italic, "i"},
              {styles.underline, "u"},
              {styles.strike, "s"}},
             '[', ']');
        return shape;
    }
    shape.escape = escape ? TextEscape::Html : TextEscape::None;
    // Bold and italic once around the whole; the lines inside every tag, so
    // each is drawn in its characters' colour and not the page's text colour.
    wrap(shape, {{styles.bold, "b"}, {styles.italic, "i"}}, '<', '>');
    // With both on, lines is "<u><s>" and linesEnd is "</s></u>". The first goes last in open and
    // the second first in close, so the pair sits directly around the text, inside the colour tag.
    QByteArray lines, linesEnd;
    if (styles.underline) {
        lines += "<u>";
        linesEnd.prepend("</u>");
    }
    if (styles.strike) {
        lines += "<s>";
        linesEnd.prepend("</s>");
    }
    if (!lines.isEmpty()) {
        shape.open.push_back(Part{Part::Literal, lines});
        shape.close.insert(shape.close.begin(), Part{Part::Literal, linesEnd});
    }
    return shape;
}

// Colour 255, 128, 0 opens as ESC[38;2;255;128;0m, while the 256-colour form carries one xterm
// index instead. There are no close parts: a colour lasts until the next one or the line's reset.
RunShape ansiShape(CodeKind kind, CodeStyles styles) {
    RunShape shape;
    if (kind == CodeKind::Ansi)
        shape.open = {literal("\x1b[38;2;"), field(Part::Red),  literal(";"), field(Part::Green),
                      literal(";"),          field(Part::Blue), literal("m")};
    else
        shape.open = {literal("\x1b[38;5;"), field(Part::Ansi256Index), literal("m")};
    // Makes lineReset and lineStyles below take effect.
    shape.terminal = true;
    // The colour's own reset leaves the styles alone: with styles, all goes.
    shape.lineReset = styles.any() ? "\x1b[0m" : "\x1b[39m";
    // Bold and underline give ESC[1;4m. Without the test an empty list would give ESC[m, which
    // terminals take as a full reset.
    if (styles.any())
        shape.lineStyles = "\x1b[" + sgrList(styles, true) + "m";
    return shape;
}

// Colour ff8000 opens as "&#ff8000" for mc-hex and as "&x&f&f&8&0&0&0" for mc-ampersand;
// mc-section has the section sign in place of each "&".
RunShape gameShape(CodeKind kind, CodeStyles styles) {
    RunShape shape;
    switch (kind) {
    case CodeKind::McHex:
        shape.open = {literal("&#"), field(Part::Hex)};
        break;
    case CodeKind::McSection:
        shape.open = {literal("\u00a7x"), field(Part::Digits, "\u00a7")};
        break;
    // Only McAmpersand gets here, since RunShapeOf sends this builder three kinds and the other
    // two have their own cases.
    default:
        shape.open = {literal("&x"), field(Part::Digits, "&")};
        break;
    }
    // These join the open parts and not the prefix, because they have to be repeated after each
    // colour.
    const QByteArray codes = formatCodes(styles, kind == CodeKind::McSection ? "\u00a7" : "&");
    if (!codes.isEmpty())
        shape.open.push_back(Part{Part::Literal, codes});
    return shape;
}

RunShape miniMessageShape(CodeStyles styles) {
    RunShape shape;
    // No close part either: the next run's colour tag takes over from this one.
    shape.open = {literal("<#"), field(Part::Hex), literal(">")};
    shape.escape = TextEscape::MiniMessage;
    // Tags left open end with the message.
    for (const auto& [on, tag] : {std::pair{styles.bold, "<b>"},
                                  {styles.italic, "<i>"},
                                  {styles.underline, "<u>"},
                                  {styles.strike, "<st>"}}) {
        if (on)
            shape.prefix += tag;
    }
    return shape;
}

RunShape jsonShape(CodeStyles styles) {
    RunShape shape;
    // The first element is the parent the others inherit from: the styles
    // go there once, and an empty one keeps the first run's colour its own.
    QByteArray parent;
    for (const auto& [on, key] : {std::pair{styles.bold, "bold"},
                                  {styles.italic, "italic"},
                                  {styles.underline, "underlined"},
                                  {styles.strike, "strikethrough"}}) {
        if (on)
            parent += QByteArray(",\"") + key + "\":true";
    }
    // Bold text "A" in ff8000 comes out as
    // [{"text":"","bold":true},{"text":"A","color":"#ff8000"}]. The prefix always supplies a first
    // element, so every later one can begin with a comma, and the array is still valid JSON when
    // no run follows.
    shape.prefix = parent.isEmpty() ? QByteArray("[\"\"") : "[{\"text\":\"\"" + parent + "}";
    shape.suffix = "]";
    shape.open = {literal(",{\"text\":\"")};
    // The colour comes after the text here, so the close parts have to be rendered for each colour
    // as well as the open ones.
    shape.close = {literal("\",\"color\":\"#"), field(Part::Hex), literal("\"}")};
    // White space without a tag still has to be an element of the array, so it becomes a bare
    // string.
    shape.rawOpen = ",\"";
    shape.rawClose = "\"";
    shape.escape = TextEscape::Json;
    return shape;
}

RunShape discordShape(CodeStyles styles) {
    RunShape shape;
    // The styles share one sequence with the colour: bold and underline make "1;4;", and the
    // palette's code follows. With no style the ';' is left out, or the sequence would start with
    // an empty parameter.
    QByteArray sgr = sgrList(styles, false);
    if (!sgr.isEmpty())
        sgr += ';';
    shape.open = {Part{Part::Literal, "\x1b[" + sgr}, field(Part::PaletteCode), literal("m")};
    // The fence marks need lines of their own. Backticks in the text are kept from closing the
    // block by the Fence escape.
    shape.prefix = "```ansi\n";
    shape.suffix = "\n```";
    shape.escape = TextEscape::Fence;
    // Only a pointer is kept, so the palette has to outlive the shape.
    shape.palette = &DiscordPalette();
    return shape;
}

RunShape ircShape(CodeStyles styles) {
    RunShape shape;
    shape.open = {literal("\x03"), field(Part::PaletteCode)};
    // A line is a message of its own, and every message starts plain.
    shape.terminal = true;
    for (const auto& [on, code] : {std::pair{styles.bold, "\x02"},
                                   {styles.italic, "\x1d"},
                                   {styles.underline, "\x1f"},
                                   {styles.strike, "\x1e"}}) {
        if (on)
            shape.lineStyles += code;
    }
    // Ends the colour and every style at once, so no closing codes are needed one by one.
    shape.suffix = "\x0f";
    shape.palette = &IrcPalette();
    shape.guardComma = true;
    return shape;
}

RunShape latexShape(CodeStyles styles) {
    RunShape shape;
    QByteArray lines, linesEnd;
    if (styles.underline) {
        lines += "\\underline{";
        linesEnd += '}';
    }
    if (styles.strike) {
        lines += "\\sout{";
        linesEnd += '}';
    }
    shape.open = {literal("\\textcolor[HTML]{"), field(Part::HexUpper),
                  Part{Part::Literal, "}{" + lines}};
    // One brace for each line style opened, and one more for \textcolor's own argument.
    shape.close = {Part{Part::Literal, linesEnd + "}"}};
    if (styles.bold) {
        shape.prefix += "\\textbf{";
        shape.suffix += '}';
    }
    // Nests inside \textbf. Every closing is the same '}', so appending to the suffix is enough
    // and no reverse order is needed.
    if (styles.italic) {
        shape.prefix += "\\textit{";
        shape.suffix += '}';
    }
    shape.escape = TextEscape::Latex;
    return shape;
}

RunShape pangoShape(CodeStyles styles) {
    // Each attribute starts with a space, as they follow the colour's closing quote directly:
    // <span foreground="#ff8000" weight="bold">. The styles are repeated in each span and nothing
    // goes around the whole.
    QByteArray attributes;
    if (styles.bold)
        attributes += " weight=\"bold\"";
    if (styles.italic)
        attributes += " style=\"italic\"";
    if (styles.underline)
        attributes += " underline=\"single\"";
    if (styles.strike)
        attributes += " strikethrough=\"true\"";
    RunShape shape;
    shape.open = {literal("<span foreground=\"#"), field(Part::Hex),
                  Part{Part::Literal, "\"" + attributes + ">"}};
    shape.close = {literal("</span>")};
    shape.escape = TextEscape::Html; // the markup parser needs it whatever was asked
    return shape;
}

// What a special HTML character is written as, or null.
const char* entityOf(char c) {
    // These five have to stay the same set as in TextEscaper::isHtmlSpecial. putEntity passes the
    // result on without a test, so a character found there but not here would hand it a null
    // pointer.
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&#39;";
    default:
        return nullptr;
    }
}

// What a character LaTeX would not print as itself is written as, or null.
const char* latexOf(char c) {
    // The named commands end in "{}" so that a letter or space after them is neither read as part
    // of the name nor swallowed. The braces are not escaped again, since each input byte is looked
    // up once.
    switch (c) {
    case '\\':
        return "\\textbackslash{}";
    case '{':
        return "\\{";
    case '}':
        return "\\}";
    case '%':
        return "\\%";
    case '&':
        return "\\&";
    case '_':
        return "\\_";
    case '#':
        return "\\#";
    case '^':
        // \^ and \~ are accent commands that would act on the next character, so these two need
        // names and not just a backslash.
        return "\\textasciicircum{}";
    case '~':
        return "\\textasciitilde{}";
    case '$':
        return "\\$";
    // Not special, but the default font encoding draws them as other signs.
    case '<':
        return "\\textless{}";
    case '>':
        return "\\textgreater{}";
    case '|':
        return "\\textbar{}";
    default:
        return nullptr;
    }
}

} // namespace

// Writes error without testing it, so it must point to a string. It is set on both failing paths
// and left alone on success.
std::optional<RunShape> RunShapeOf(CodeKind kind, TagKind tag, bool escape, CodeStyles styles,
                                   QString* error) {
    if (const QString style = missingStyle(kind, styles); !style.isEmpty()) {
        *error = QCoreApplication::translate("CodeWriter", "%1 не показывает %2")
                     .arg(CodeKindName(kind), style);
        return std::nullopt;
    }
    // There is no default, so a compiler can warn about a kind without a case. Tag and escape
    // reach htmlShape only; the other builders fix their own escape.
    switch (kind) {
    case CodeKind::HtmlDoubleQuoted:
    case CodeKind::HtmlSingleQuoted:
    case CodeKind::HtmlUnquoted:
    case CodeKind::BBCode:
        return htmlShape(kind, tag, escape, styles);
    case CodeKind::Ansi:
    case CodeKind::Ansi256:
        return ansiShape(kind, styles);
    case CodeKind::McHex:
    case CodeKind::McSection:
    case CodeKind::McAmpersand:
        return gameShape(kind, styles);
    case CodeKind::MiniMessage:
        return miniMessageShape(styles);
    case CodeKind::McJson:
        return jsonShape(styles);
    case CodeKind::Discord:
        return discordShape(styles);
    case CodeKind::Irc:
        return ircShape(styles);
    case CodeKind::Latex:
        return latexShape(styles);
    case CodeKind::Pango:
        return pangoShape(styles);
    // A template has no fixed shape, so it ends in the same error as a value outside the enum.
    case CodeKind::Template:
        break;
    }
    *error = QStringLiteral("unknown code kind %1").arg(int(kind));
    return std::nullopt;
}

void RenderParts(const std::vector<Part>& parts, ColorValue color, int index,
                 const TargetPalette* palette, QByteArray& out) {
    static constexpr char kLower[] = "0123456789abcdef";
    static constexpr char kUpper[] = "0123456789ABCDEF";
    // The result replaces what out held, so one buffer can serve many colours.
    out.clear();
    // In the order of Part::Red, Green and Blue, because the decimal fields find their channel by
    // subtracting Part::Red from the kind.
    const int channels[3] = {RedOf(color), GreenOf(color), BlueOf(color)};
    for (const Part& part : parts) {
        switch (part.kind) {
        case Part::Literal:
            out += part.literal;
            break;
        case Part::Hex:
        case Part::HexUpper:
        case Part::Digits:
        case Part::DigitsUpper: {
            const bool upper = part.kind == Part::HexUpper || part.kind == Part::DigitsUpper;
            const bool each = part.kind == Part::Digits || part.kind == Part::DigitsUpper;
            const char* digits = upper ? kUpper : kLower;
            // Two digits for each channel, high half first: 200 is 12 and 8, so "c8". Small values
            // keep their leading zero, so a colour always has six digits.
            for (int v : channels) {
                for (int digit : {v >> 4, v & 15}) {
                    if (each)
                        out += part.literal;
                    out += digits[digit];
                }
            }
            break;
        }
        case Part::Red:
        case Part::Green:
        case Part::Blue:
            // Decimal without padding, so the length varies with the colour: Green minus Red is 1,
            // which picks the second channel.
            out += QByteArray::number(channels[part.kind - Part::Red]);
            break;
        case Part::Ansi256Index:
            out += QByteArray::number(index);
            break;
        // The only part that reads the palette, which may therefore be null for shapes without
        // this part. Here index must be a valid position in its codes.
        case Part::PaletteCode: {
            const std::string_view code = palette->codes[index];
            out.append(code.data(), qsizetype(code.size()));
            break;
        }
        }
    }
}

// Counts characters and not bytes, so the section sign is one. The open parts of mc-section come
// to 2 for the sign and "x" plus 6 * (1 + 1) for the digits, 14 in all.
qsizetype WidestCodePoints(const std::vector<Part>& parts) {
    qsizetype n = 0;
    for (const Part& part : parts) {
        switch (part.kind) {
        case Part::Literal:
            n += QString::fromUtf8(part.literal).toUcs4().size();
            break;
        case Part::Hex:
        case Part::HexUpper:
            n += 6;
            break;
        case Part::Digits:
        case Part::DigitsUpper:
            n += 6 * (1 + QString::fromUtf8(part.literal).toUcs4().size());
            break;
        // A channel or an xterm index goes up to 255, so three digits at most. Palette codes are
        // counted as three too, and must not be longer for this to stay an upper bound.
        default:
            n += 3;
            break;
        }
    }
    return n;
}

namespace {

char* putBytes(char* out, const char* p, qsizetype n) {
    std::memcpy(out, p, std::size_t(n));
    return out + n;
}

char* putString(char* out, const char* text) {
    return putBytes(out, text, qsizetype(std::strlen(text)));
}

char* putJsonEscaped(char* out, char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Unsigned, because the bytes of a multi-byte UTF-8 character may be negative as plain char
    // and would then look like control characters below. This way they are copied unchanged.
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
    case '"':
        return putString(out, "\\\"");
    case '\\':
        return putString(out, "\\\\");
    case '\n':
        return putString(out, "\\n");
    case '\r':
        return putString(out, "\\r");
    case '\t':
        return putString(out, "\\t");
    case '\b':
        return putString(out, "\\b");
    case '\f':
        return putString(out, "\\f");
    default:
        break;
    }
    if (u >= 0x20) {
        *out++ = c;
        return out;
    }
    out = putString(out, "\\u00");
    *out++ = kHex[u >> 4];
    *out++ = kHex[u & 15];
    return out;
}

} // namespace

qsizetype TextEscaper::widestPerByte() const {
    switch (m_escape) {
    case TextEscape::None:
        return 1;
    case TextEscape::Html:
    case TextEscape::Json:
        return 6;
    case TextEscape::MiniMessage:
        return 2;
    // The three bytes of a joiner and the byte itself.
    case TextEscape::Fence:
        return 4;
    case TextEscape::Latex:
        return 16; // \textbackslash{}
    }
    return 16;
}

// Only for a byte that isHtmlSpecial accepts; entityOf gives null for others.
char* TextEscaper::putEntity(char* out, char c) {
    return putString(out, entityOf(c));
}

char* TextEscaper::putOther(char* out, const char* p, qsizetype n) {
    switch (m_escape) {
    case TextEscape::None:
        return putBytes(out, p, n);
    case TextEscape::Html:
        return putHtml(out, p, n);
    case TextEscape::Json:
        for (qsizetype i = 0; i < n; ++i)
            out = putJsonEscaped(out, p[i]);
        return out;
    case TextEscape::MiniMessage:
        // "a<b" becomes "a\<b", and a backslash is doubled so that it does not escape what follows
        // it.
        for (qsizetype i = 0; i < n; ++i) {
            if (p[i] == '<' || p[i] == '\\')
                *out++ = '\\';
            *out++ = p[i];
        }
        return out;
    case TextEscape::Fence:
        // A joiner already after a backtick takes one more, so that the
        // reader can take exactly one away.
        for (qsizetype i = 0; i < n; ++i) {
            // Two backticks come out with a joiner between them, and backtick, joiner, backtick
            // with two joiners. The flag outlives the call, so backticks in separate calls are
            // parted too. A joiner must arrive whole in one call, as one cut in two is not
            // recognised.
            if (m_afterBacktick && (p[i] == '`' || IsZeroWidthJoinerAt(p + i, n - i)))
                out = putString(out, kZeroWidthJoiner);
            m_afterBacktick = p[i] == '`';
            *out++ = p[i];
        }
        return out;
    case TextEscape::Latex:
        break;
    }
    // Only a break at the start of the piece gets the \\, and the rest of that piece is then
    // copied unescaped. So a line break has to come in a call of its own, with "\r\n" kept
    // together.
    if (n > 0 && (p[0] == '\n' || p[0] == '\r')) {
        out = putString(out, "\\\\");
        m_afterBreak = true;
        return putBytes(out, p, n);
    }
    // \\ reads a following [ or * as its own argument, across the line break.
    if (m_afterBreak && n > 0 && (p[0] == '[' || p[0] == '*'))
        out = putString(out, "{}");
    m_afterBreak = false;
    // Going byte by byte is fine for UTF-8: latexOf matches ASCII only, and no byte of a
    // multi-byte character is ASCII.
    for (qsizetype i = 0; i < n; ++i) {
        if (const char* special = latexOf(p[i]))
            out = putString(out, special);
        else
            *out++ = p[i];
    }
    return out;
}

// Grows out first, writes in place, then cuts it back to the end that put returned. The old size
// is kept as an offset because resizing may move the buffer.
void TextEscaper::append(const char* p, qsizetype n, QByteArray& out) {
    const qsizetype at = out.size();
    out.resize(at + n * widestPerByte() + 4);
    char* const end = put(out.data() + at, p, n);
    out.truncate(end - out.constData());
}

qsizetype TextEscaper::codePoints(const char* p, qsizetype n) const {
    qsizetype count = 0;
    const auto countOf = [&count](const char* from, const char* to) {
        // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte letter
        // such as C3 A9 counts once.
        for (; from != to; ++from)
            count += (static_cast<unsigned char>(*from) & 0xC0) != 0x80;
    };
    if (m_escape == TextEscape::None) {
        countOf(p, p + n);
        return count;
    }
    // A fresh escaper does the writing, so this one's state is neither used nor changed. What the
    // text before could add is put on afterwards as the worst case, so the count may be higher
    // than what append really writes.
    TextEscaper alone(m_escape);
    QByteArray bytes(n * widestPerByte() + 4, Qt::Uninitialized);
    countOf(bytes.constData(), alone.put(bytes.data(), p, n));
    // A [ or * after a line break may cost "{}" more.
    if (m_escape == TextEscape::Latex && n > 0 && (p[0] == '[' || p[0] == '*'))
        count += 2;
    // A backtick or a joiner after a backtick, a joiner more.
    if (m_escape == TextEscape::Fence && n > 0 && (p[0] == '`' || IsZeroWidthJoinerAt(p, n)))
        count += 1;
    return count;
}

bool TakesHtmlEscape(CodeKind kind) {
    switch (kind) {
    case CodeKind::HtmlDoubleQuoted:
    case CodeKind::HtmlSingleQuoted:
    case CodeKind::HtmlUnquoted:
    case CodeKind::Template:
    case CodeKind::Pango:
        return true;
    // Includes BBCode, although htmlShape builds it, because its text is not escaped.
    default:
        return false;
    }
}

QString CodeKindName(CodeKind kind) {
    for (const NamedCodeKind& row : kCodeKindNames) {
        if (row.kind == kind)
            return QLatin1String(row.name);
    }
    // Reached for Template and for values outside the enum.
    return QString();
}

// The match is exact, case included: "Ansi" is not found.
std::optional<CodeKind> CodeKindFromName(const QString& name) {
    for (const NamedCodeKind& row : kCodeKindNames) {
        if (name == QLatin1String(row.name))
            return row.kind;
    }
    return std::nullopt;
}

QStringList CodeKindNames() {
    QStringList names;
    for (const NamedCodeKind& row : kCodeKindNames)
        names.append(QLatin1String(row.name));
    return names;
}

} // namespace huestrand
