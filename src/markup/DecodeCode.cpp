// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/DecodeCode.h"

#include "color/CssColor.h"
#include "color/WebColor.h"
#include "color/Xterm256.h"
#include "fitting/StopsFit.h"
#include "markup/PieceFormat.h"
#include "text/Ascii.h"
#include "text/HexDigit.h"
#include "unicode/GraphemeClusters.h"
#include "unicode/Utf8.h"
#include "unicode/WhiteSpace.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace huestrand {
namespace {

enum class Family { None, Html, BBCode, Ansi };

// How a colour tag is written: the three forms the generator writes, or
// anything else.
enum Form { kFormDq, kFormSq, kFormUnquoted, kFormOther, kFormCount };

constexpr char kEsc = '\x1b';

// A tag longer than this is not taken for one: its '<' stays text. Keeps a
// stray '<' before a long quoted stretch from being rescanned at every '<'.
constexpr qsizetype kMaxTagBytes = 4096;
constexpr qsizetype kMaxBBTagBytes = 256;

constexpr bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool isTagNameChar(char c) {
    return isAlpha(c) || isDigit(c) || c == '-' || c == ':' || c == '_' || c == '.';
}

// Tag names are compared by a hash of their lowercase letters.
constexpr quint64 nameKey(const char* s, qsizetype n) {
    quint64 h = 14695981039346656037ull;
    for (qsizetype i = 0; i < n; ++i) {
        h ^= quint64(static_cast<unsigned char>(AsciiLower(s[i])));
        h *= 1099511628211ull;
    }
    return h;
}
template <std::size_t N> constexpr quint64 nameKey(const char (&s)[N]) {
    return nameKey(s, qsizetype(N - 1));
}

constexpr quint64 kFont = nameKey("font");
constexpr quint64 kSpan = nameKey("span");
constexpr quint64 kBr = nameKey("br");
constexpr quint64 kScript = nameKey("script");
constexpr quint64 kStyle = nameKey("style");

// Elements that never have content, so they are never closed.
bool isVoidElement(quint64 key) {
    static constexpr quint64 kVoid[] = {
        nameKey("br"),    nameKey("hr"),     nameKey("img"),   nameKey("input"), nameKey("meta"),
        nameKey("link"),  nameKey("wbr"),    nameKey("area"),  nameKey("base"),  nameKey("col"),
        nameKey("embed"), nameKey("source"), nameKey("track"), nameKey("param")};
    return std::find(std::begin(kVoid), std::end(kVoid), key) != std::end(kVoid);
}

// Six hex digits at p as a colour, or nothing.
std::optional<ColorValue> hex6(const char* p) {
    return ParseHexColor(QByteArrayView(p, 6));
}

// The colour of a style attribute's value: its last valid "color:" property.
std::optional<ColorValue> styleColor(QByteArrayView style) {
    std::optional<ColorValue> color;
    while (!style.isEmpty()) {
        const qsizetype semicolon = style.indexOf(';');
        const QByteArrayView declaration = semicolon < 0 ? style : style.first(semicolon);
        style = semicolon < 0 ? QByteArrayView() : style.sliced(semicolon + 1);
        const qsizetype colon = declaration.indexOf(':');
        if (colon < 0 || !EqualsNoCase(TrimAsciiSpace(declaration.first(colon)), "color"))
            continue;
        QByteArrayView value = TrimAsciiSpace(declaration.sliced(colon + 1));
        if (value.size() >= 10 && EqualsNoCase(value.last(10), "!important"))
            value = TrimAsciiSpace(value.first(value.size() - 10));
        if (const std::optional<ColorValue> c = ParseCssColor(value))
            color = c;
    }
    return color;
}

enum class Parse { NotATag, Tag, Unterminated };

struct HtmlTag {
    const char* end = nullptr; // past the tag
    quint64 name = 0;          // 0: a comment, doctype or processing instruction
    bool close = false;
    bool selfClosing = false;
    std::optional<ColorValue> color;
    Form form = kFormOther;
};

// The generator's own tag forms, e.g. <font color="#rrggbb">, quote q or none.
Form formOf(const char* begin, const char* end, quint64 name, int attributes, char quote,
            QByteArrayView value) {
    if (attributes != 1)
        return kFormOther;
    const qsizetype quotes = quote ? 2 : 0;
    const qsizetype length = end - begin;
    bool ours = false;
    if (name == kFont)
        ours = length == 12 + quotes + 7 + 1 && value.size() == 7 && value[0] == '#';
    else if (name == kSpan)
        ours = length == 12 + quotes + 13 + 1 && value.size() == 13 &&
               EqualsNoCase(value.first(7), "color:#");
    if (!ours || !hex6(value.data() + value.size() - 6))
        return kFormOther;
    return quote == '"' ? kFormDq : quote == '\'' ? kFormSq : kFormUnquoted;
}

// A tag at p ('<'). A '<' not followed by a letter, '/' and a letter, or '!'
// or '?', and a '<' inside the tag before its '>', make it text.
Parse parseHtmlTag(const char* p, const char* end, HtmlTag& tag) {
    tag = HtmlTag();
    const char* q = p + 1;
    if (q == end)
        return Parse::NotATag;
    if (*q == '!' || *q == '?') {
        const QByteArrayView rest(q, end - q);
        qsizetype close;
        if (rest.startsWith("!--")) {
            close = rest.indexOf("-->", 3);
            tag.end = close < 0 ? end : q + close + 3;
        } else {
            close = rest.indexOf('>');
            tag.end = close < 0 ? end : q + close + 1;
        }
        return Parse::Tag;
    }
    if (*q == '/') {
        tag.close = true;
        ++q;
    }
    if (q == end || !isAlpha(*q))
        return Parse::NotATag;
    const char* nameBegin = q;
    while (q != end && isTagNameChar(*q))
        ++q;
    tag.name = nameKey(nameBegin, q - nameBegin);
    const char* const limit = end - p > kMaxTagBytes ? p + kMaxTagBytes : end;
    const Parse cutOff = limit == end ? Parse::Unterminated : Parse::NotATag;

    int attributes = 0;
    char colorQuote = 0;
    QByteArrayView colorValue;
    std::optional<ColorValue> attributeColor, styleColorValue;
    for (;;) {
        while (q != limit && (IsAsciiSpace(*q) || *q == '/')) {
            tag.selfClosing = *q == '/';
            ++q;
        }
        if (q == limit)
            return cutOff;
        if (*q == '>')
            break;
        if (*q == '<')
            return Parse::NotATag;
        tag.selfClosing = false;
        const char* attrBegin = q;
        while (q != limit && !IsAsciiSpace(*q) && *q != '=' && *q != '>' && *q != '<' && *q != '/')
            ++q;
        const QByteArrayView attrName(attrBegin, q - attrBegin);
        const char* afterName = q;
        while (q != limit && IsAsciiSpace(*q))
            ++q;
        QByteArrayView value;
        char quote = 0;
        if (q != limit && *q == '=') {
            ++q;
            while (q != limit && IsAsciiSpace(*q))
                ++q;
            if (q == limit)
                return cutOff;
            if (*q == '"' || *q == '\'') {
                quote = *q;
                const char* valueBegin = ++q;
                while (q != limit && *q != quote)
                    ++q;
                if (q == limit)
                    return cutOff;
                value = QByteArrayView(valueBegin, q - valueBegin);
                ++q;
            } else {
                const char* valueBegin = q;
                while (q != limit && !IsAsciiSpace(*q) && *q != '>') {
                    if (*q == '<')
                        return Parse::NotATag;
                    ++q;
                }
                value = QByteArrayView(valueBegin, q - valueBegin);
            }
        } else {
            q = afterName; // an attribute without a value
        }
        ++attributes;
        if (tag.close)
            continue;
        if (tag.name == kFont && EqualsNoCase(attrName, "color")) {
            attributeColor = ParseCssColor(value);
            colorQuote = quote;
            colorValue = value;
        } else if (EqualsNoCase(attrName, "style")) {
            if (const std::optional<ColorValue> c = styleColor(value))
                styleColorValue = c;
            colorQuote = quote;
            colorValue = value;
        }
    }
    tag.end = q + 1;
    // A style's colour beats the old colour attribute, as in a browser.
    tag.color = styleColorValue ? styleColorValue : attributeColor;
    if (tag.color)
        tag.form = formOf(p, tag.end, tag.name, attributes, colorQuote, colorValue);
    return Parse::Tag;
}

// The generator's exact lowercase tags, read without the general parser.
// Returns the tag's length, or 0 when p is not one of them.
qsizetype fastHtmlOpen(const char* p, const char* end, HtmlTag& tag) {
    static constexpr char kFontOpen[] = "<font color=";
    static constexpr char kSpanOpen[] = "<span style=";
    constexpr qsizetype prefix = 12;
    if (end - p < prefix + 2 + 7 + 6 + 1)
        return 0;
    bool span;
    if (std::memcmp(p, kFontOpen, prefix) == 0)
        span = false;
    else if (std::memcmp(p, kSpanOpen, prefix) == 0)
        span = true;
    else
        return 0;
    const char* q = p + prefix;
    const char quote = (*q == '"' || *q == '\'') ? *q : 0;
    if (quote)
        ++q;
    if (span) {
        if (std::memcmp(q, "color:", 6) != 0)
            return 0;
        q += 6;
    }
    if (*q != '#')
        return 0;
    const std::optional<ColorValue> color = hex6(q + 1);
    if (!color)
        return 0;
    q += 7;
    if (quote && *q++ != quote)
        return 0;
    if (*q != '>')
        return 0;
    tag = HtmlTag();
    tag.end = q + 1;
    tag.name = span ? kSpan : kFont;
    tag.color = color;
    tag.form = quote == '"' ? kFormDq : quote == '\'' ? kFormSq : kFormUnquoted;
    return tag.end - p;
}

struct BBTag {
    const char* end = nullptr;
    bool color = false; // [color] or [/color]; other known tags are dropped
    bool close = false;
    std::optional<ColorValue> value;
};

bool isKnownBBTag(QByteArrayView name) {
    static constexpr const char* kNames[] = {
        "b",     "i",      "u",         "s",       "size",   "font",    "url",  "quote", "code",
        "img",   "sup",    "sub",       "center",  "left",   "right",   "list", "*",     "spoiler",
        "email", "strike", "highlight", "justify", "indent", "noparse", "hr"};
    for (const char* known : kNames) {
        if (EqualsNoCase(name, known))
            return true;
    }
    return false;
}

// A BB tag at p ('['): [color=X], [/color] or another known tag; anything
// else in brackets is text.
Parse parseBBTag(const char* p, const char* end, BBTag& tag) {
    tag = BBTag();
    const char* q = p + 1;
    if (q != end && *q == '/') {
        tag.close = true;
        ++q;
    }
    const char* nameBegin = q;
    while (q != end && (isAlpha(*q) || *q == '*'))
        ++q;
    const QByteArrayView name(nameBegin, q - nameBegin);
    tag.color = EqualsNoCase(name, "color");
    if (!tag.color && !isKnownBBTag(name))
        return Parse::NotATag;
    const char* const limit = end - p > kMaxBBTagBytes ? p + kMaxBBTagBytes : end;
    const char* valueBegin = q;
    while (q != limit && *q != ']') {
        if (*q == '[' || *q == '\n')
            return Parse::NotATag;
        ++q;
    }
    if (q == limit)
        return limit == end && tag.color ? Parse::Unterminated : Parse::NotATag;
    tag.end = q + 1;
    if (tag.color && !tag.close) {
        QByteArrayView value = TrimAsciiSpace(QByteArrayView(valueBegin, q - valueBegin));
        if (value.isEmpty() || value.front() != '=')
            return Parse::NotATag;
        value = TrimAsciiSpace(value.sliced(1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.sliced(1, value.size() - 2);
        tag.value = ParseCssColor(value);
    }
    return Parse::Tag;
}

// What one escape sequence does to the foreground colour.
struct AnsiSequence {
    const char* end = nullptr;
    bool sets = false; // the foreground changed (to a colour or to the default)
    std::optional<ColorValue> color;
    bool trueColor = false; // the colour came from a 24-bit code
    bool paletteColor = false;
};

int clampChannel(int v) {
    return std::clamp(v, 0, 255);
}

// SGR parameters: numbers split by ';', a ':' joining sub-parameters.
void applySgr(const char* p, const char* end, AnsiSequence& seq) {
    constexpr int kMax = 64;
    int values[kMax];
    bool joinedToNext[kMax];
    int count = 0;
    int value = 0;
    while (count < kMax) {
        if (p == end || *p == ';' || *p == ':') {
            joinedToNext[count] = p != end && *p == ':';
            values[count++] = value;
            value = 0;
            if (p == end)
                break;
        } else if (isDigit(*p)) {
            value = std::min(value * 10 + (*p - '0'), 1000000);
        }
        ++p;
    }
    for (int i = 0; i < count;) {
        const int code = values[i];
        if (code == 38 || code == 48 || code == 58) {
            int group[8];
            int size = 0;
            int next = i;
            if (joinedToNext[i]) { // 38:2:[space]:r:g:b or 38:5:n
                while (next < count && size < 8) {
                    group[size++] = values[next];
                    if (!joinedToNext[next++])
                        break;
                }
            } else { // 38;2;r;g;b or 38;5;n
                const int mode = i + 1 < count ? values[i + 1] : -1;
                const int need = mode == 2 ? 5 : mode == 5 ? 3 : 2;
                while (next < count && size < need)
                    group[size++] = values[next++];
            }
            std::optional<ColorValue> color;
            bool trueColor = false;
            if (size >= 5 && group[1] == 2) {
                const int at = size >= 6 ? size - 3 : 2;
                color = RgbColor(clampChannel(group[at]), clampChannel(group[at + 1]),
                                 clampChannel(group[at + 2]));
                trueColor = true;
            } else if (size >= 3 && group[1] == 5) {
                color = Xterm256Color(clampChannel(group[2]));
            }
            if (code == 38 && color) {
                seq.sets = true;
                seq.color = color;
                seq.trueColor = trueColor;
                seq.paletteColor = !trueColor;
            }
            i = std::max(next, i + 1);
            continue;
        }
        if (code == 0 || code == 39) {
            seq.sets = true;
            seq.color.reset();
        } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
            seq.sets = true;
            seq.color = Xterm256Color(code >= 90 ? code - 90 + 8 : code - 30);
            seq.trueColor = false;
            seq.paletteColor = true;
        }
        ++i;
    }
}

// An escape sequence at p (ESC). CSI sequences ending in 'm' set colours;
// every other sequence is read past and dropped.
Parse parseEscape(const char* p, const char* end, AnsiSequence& seq) {
    seq = AnsiSequence();
    const char* q = p + 1;
    if (q == end) {
        seq.end = q;
        return Parse::Tag;
    }
    if (*q == '[') {
        const char* params = ++q;
        while (q != end && *q >= 0x30 && *q <= 0x3F)
            ++q;
        const char* paramsEnd = q;
        while (q != end && *q >= 0x20 && *q <= 0x2F)
            ++q;
        if (q == end)
            return Parse::Unterminated;
        if (*q < 0x40 || *q > 0x7E) { // broken off: drop what was read
            seq.end = q;
            return Parse::Tag;
        }
        if (*q == 'm' && q == paramsEnd)
            applySgr(params, paramsEnd, seq);
        seq.end = q + 1;
        return Parse::Tag;
    }
    if (*q == ']') { // operating system command: up to BEL or ESC '\'
        while (++q != end) {
            if (*q == '\a') {
                ++q;
                break;
            }
            if (*q == kEsc && q + 1 != end && q[1] == '\\') {
                q += 2;
                break;
            }
        }
        seq.end = q;
        return Parse::Tag;
    }
    // ESC, intermediate bytes, one final byte (a character set choice...).
    while (q != end && *q >= 0x20 && *q <= 0x2F)
        ++q;
    seq.end = q == end ? q : q + 1;
    return Parse::Tag;
}

qsizetype putUtf8(char* out, char32_t cp) {
    if (cp < 0x80) {
        out[0] = char(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = char(0xC0 | (cp >> 6));
        out[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = char(0xE0 | (cp >> 12));
        out[1] = char(0x80 | ((cp >> 6) & 0x3F));
        out[2] = char(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (cp >> 18));
    out[1] = char(0x80 | ((cp >> 12) & 0x3F));
    out[2] = char(0x80 | ((cp >> 6) & 0x3F));
    out[3] = char(0x80 | (cp & 0x3F));
    return 4;
}

// The named character references commonly found in pasted markup. Each one's
// UTF-8 is shorter than the reference, so decoding never grows the text.
struct NamedEntity {
    const char* name;
    char32_t cp;
};
constexpr NamedEntity kEntities[] = {
    {"amp", U'&'},        {"lt", U'<'},          {"gt", U'>'},          {"quot", U'"'},
    {"apos", U'\''},      {"nbsp", U'\u00A0'},   {"copy", U'\u00A9'},   {"reg", U'\u00AE'},
    {"trade", U'\u2122'}, {"hellip", U'\u2026'}, {"mdash", U'\u2014'},  {"ndash", U'\u2013'},
    {"laquo", U'\u00AB'}, {"raquo", U'\u00BB'},  {"lsquo", U'\u2018'},  {"rsquo", U'\u2019'},
    {"ldquo", U'\u201C'}, {"rdquo", U'\u201D'},  {"bull", U'\u2022'},   {"middot", U'\u00B7'},
    {"deg", U'\u00B0'},   {"times", U'\u00D7'},  {"divide", U'\u00F7'}, {"euro", U'\u20AC'},
    {"sect", U'\u00A7'},  {"para", U'\u00B6'},   {"shy", U'\u00AD'},    {"thinsp", U'\u2009'},
    {"ensp", U'\u2002'},  {"emsp", U'\u2003'},   {"zwj", U'\u200D'},    {"zwnj", U'\u200C'},
};

// A character reference at p ('&'): writes its UTF-8 to out and returns the
// reference's length, or 0 when p does not start one (the '&' is then text).
qsizetype decodeEntity(const char* p, const char* end, char* out, qsizetype& written) {
    const char* q = p + 1;
    if (q != end && *q == '#') {
        ++q;
        const bool hex = q != end && (*q == 'x' || *q == 'X');
        if (hex)
            ++q;
        const char* digits = q;
        char32_t cp = 0;
        for (; q != end; ++q) {
            const int d = hex ? HexDigit(*q) : (isDigit(*q) ? *q - '0' : -1);
            if (d < 0)
                break;
            cp = std::min<char32_t>(cp * (hex ? 16 : 10) + char32_t(d), 0x110000);
        }
        if (q == digits || q == end || *q != ';')
            return 0;
        if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = 0xFFFD;
        written = putUtf8(out, cp);
        return q + 1 - p;
    }
    const char* nameBegin = q;
    while (q != end && q - nameBegin < 8 && (isAlpha(*q) || isDigit(*q)))
        ++q;
    if (q == end || *q != ';' || q == nameBegin)
        return 0;
    const QByteArrayView name(nameBegin, q - nameBegin);
    for (const NamedEntity& entity : kEntities) {
        if (name == QByteArrayView(entity.name)) {
            written = putUtf8(out, entity.cp);
            return q + 1 - p;
        }
    }
    return 0;
}

// The family of the first colour construct in the code, or None. An error
// (a colour tag cut off by the end) leaves a message and returns None.
Family detectFamily(QByteArrayView code, QString* error) {
    const char* p = code.data();
    const char* const end = p + code.size();
    while (p != end) {
        const char c = *p;
        if (c == '<') {
            HtmlTag tag;
            const Parse parsed = parseHtmlTag(p, end, tag);
            if (parsed == Parse::Tag && !tag.close && tag.color)
                return Family::Html;
            if (parsed == Parse::Unterminated && (tag.name == kFont || tag.name == kSpan)) {
                if (error)
                    *error = QStringLiteral("unterminated tag at byte %1").arg(p - code.data());
                return Family::None;
            }
            p = parsed == Parse::Tag ? tag.end : p + 1;
        } else if (c == '[') {
            BBTag tag;
            const Parse parsed = parseBBTag(p, end, tag);
            if (parsed == Parse::Tag && !tag.close && tag.value)
                return Family::BBCode;
            if (parsed == Parse::Unterminated) {
                if (error)
                    *error =
                        QStringLiteral("unterminated [color] tag at byte %1").arg(p - code.data());
                return Family::None;
            }
            p = parsed == Parse::Tag ? tag.end : p + 1;
        } else if (c == kEsc) {
            AnsiSequence seq;
            if (parseEscape(p, end, seq) == Parse::Unterminated) {
                if (error)
                    *error = QStringLiteral("unterminated escape sequence at byte %1")
                                 .arg(p - code.data());
                return Family::None;
            }
            if (seq.color)
                return Family::Ansi;
            p = seq.end;
        } else {
            ++p;
        }
    }
    if (error)
        *error = QStringLiteral("no colour tags or colour codes found");
    return Family::None;
}

class Decoder {
public:
    Decoder(QByteArrayView code, DecodeResult& result)
        : m_code(code), m_result(result), m_runs(result.runs) {
        // Nothing decodes longer than it was written.
        m_result.text.resize(code.size());
        m_out = m_outBegin = m_result.text.data();
    }

    bool decode(Family family, QString* error);

private:
    // Plain text up to the next byte this family treats specially.
    template <Family F> const char* copyText(const char* p, const char* end);
    bool decodeHtml(QString* error);
    bool decodeBBCode(QString* error);
    bool decodeAnsi(QString* error);

    void put(const char* s, qsizetype n) {
        std::memcpy(m_out, s, std::size_t(n));
        colorText(n);
        m_out += n;
    }
    // The n bytes about to be written at m_out take the current colour.
    void colorText(qsizetype n) {
        if (!m_hasColor) {
            m_runOpen = false;
            return;
        }
        if (!m_runOpen) {
            m_runs.push_back(DecodedRun{m_out - m_outBegin, 0, m_color});
            m_runOpen = true;
        }
        m_runs.back().textLength += n;
    }
    void setColor(bool has, ColorValue color) {
        m_hasColor = has;
        m_color = color;
        m_runOpen = false; // every colour tag starts a run of its own
    }

    void openHtml(const HtmlTag& tag);
    void closeHtml(quint64 name);
    const char* skipRawText(const char* p, const char* end, const char* closeTag);

    bool fail(QString* error, const char* what, const char* at) {
        if (error)
            *error =
                QStringLiteral("%1 at byte %2").arg(QLatin1String(what)).arg(at - m_code.data());
        return false;
    }

    struct Element {
        quint64 name;
        bool ownColor;
        bool hasColor; // the colour in effect inside it
        ColorValue color;
    };

    QByteArrayView m_code;
    DecodeResult& m_result;
    std::vector<DecodedRun>& m_runs;
    char* m_out = nullptr;
    char* m_outBegin = nullptr;
    bool m_hasColor = false;
    ColorValue m_color;
    bool m_runOpen = false;
    std::vector<Element> m_elements;
    qsizetype m_forms[kFormCount] = {};
    qsizetype m_trueColorCodes = 0;
};

template <Family F> const char* Decoder::copyText(const char* p, const char* end) {
    struct Specials {
        bool is[256] = {};
        constexpr Specials() {
            if (F == Family::Html) {
                is[int('<')] = is[int('&')] = true;
            } else if (F == Family::BBCode) {
                is[int('[')] = true;
            } else {
                is[int(kEsc)] = true;
            }
        }
    };
    static constexpr Specials kSpecials;
    const char* q = p;
    while (q != end && !kSpecials.is[static_cast<unsigned char>(*q)])
        ++q;
    if (q != p)
        put(p, q - p);
    return q;
}

void Decoder::openHtml(const HtmlTag& tag) {
    if (tag.name == kBr) {
        put("\n", 1);
        return;
    }
    if (tag.color)
        ++m_forms[tag.form];
    if (tag.selfClosing || isVoidElement(tag.name))
        return;
    if (tag.color)
        setColor(true, *tag.color);
    m_elements.push_back(Element{tag.name, bool(tag.color), m_hasColor, m_color});
}

void Decoder::closeHtml(quint64 name) {
    // A closing tag matches one of the innermost open elements; looking no
    // deeper keeps stray closing tags after many unclosed ones cheap.
    constexpr std::size_t kDepth = 256;
    const auto last = m_elements.rbegin() + qsizetype(std::min(kDepth, m_elements.size()));
    auto it = std::find_if(m_elements.rbegin(), last,
                           [name](const Element& e) { return e.name == name; });
    if (it == last)
        return; // a stray closing tag
    const auto from = it.base() - 1;
    const bool colorChanges =
        std::any_of(from, m_elements.end(), [](const Element& e) { return e.ownColor; });
    m_elements.erase(from, m_elements.end());
    if (colorChanges) {
        if (m_elements.empty())
            setColor(false, ColorValue());
        else
            setColor(m_elements.back().hasColor, m_elements.back().color);
    }
}

// The content of <script> and <style> is not text: skips to its closing tag.
const char* Decoder::skipRawText(const char* p, const char* end, const char* closeTag) {
    const qsizetype n = qsizetype(std::strlen(closeTag));
    for (const char* q = p; end - q >= n; ++q) {
        if (*q == '<' && EqualsNoCase(QByteArrayView(q, n), closeTag))
            return q;
    }
    return end;
}

bool Decoder::decodeHtml(QString* error) {
    const char* p = m_code.data();
    const char* const end = p + m_code.size();
    HtmlTag tag;
    while ((p = copyText<Family::Html>(p, end)) != end) {
        if (*p == '&') {
            qsizetype written = 0;
            if (const qsizetype length = decodeEntity(p, end, m_out, written)) {
                colorText(written);
                m_out += written;
                p += length;
            } else {
                put(p++, 1);
            }
            continue;
        }
        if (end - p >= 7 && p[1] == '/' &&
            (std::memcmp(p, "</span>", 7) == 0 || std::memcmp(p, "</font>", 7) == 0)) {
            closeHtml(p[2] == 's' ? kSpan : kFont);
            p += 7;
            continue;
        }
        if (const qsizetype length = fastHtmlOpen(p, end, tag)) {
            openHtml(tag);
            p += length;
            continue;
        }
        switch (parseHtmlTag(p, end, tag)) {
        case Parse::NotATag:
            put(p++, 1);
            break;
        case Parse::Unterminated:
            if (tag.name == kFont || tag.name == kSpan)
                return fail(error, "unterminated tag", p);
            put(p++, 1);
            break;
        case Parse::Tag:
            p = tag.end;
            if (tag.name == 0)
                break;
            if (tag.close) {
                closeHtml(tag.name);
            } else {
                openHtml(tag);
                if (tag.name == kScript && !tag.selfClosing)
                    p = skipRawText(p, end, "</script");
                else if (tag.name == kStyle && !tag.selfClosing)
                    p = skipRawText(p, end, "</style");
            }
            break;
        }
    }
    qsizetype forms = 0;
    Form only = kFormOther;
    for (int f = 0; f < kFormCount; ++f) {
        if (m_forms[f] != 0) {
            ++forms;
            only = Form(f);
        }
    }
    m_result.kind = forms != 1              ? DecodedKind::Html
                    : only == kFormDq       ? DecodedKind::HtmlDoubleQuoted
                    : only == kFormSq       ? DecodedKind::HtmlSingleQuoted
                    : only == kFormUnquoted ? DecodedKind::HtmlUnquoted
                                            : DecodedKind::Html;
    return true;
}

bool Decoder::decodeBBCode(QString* error) {
    const char* p = m_code.data();
    const char* const end = p + m_code.size();
    std::vector<std::optional<ColorValue>> colors; // the open [color] tags
    BBTag tag;
    while ((p = copyText<Family::BBCode>(p, end)) != end) {
        switch (parseBBTag(p, end, tag)) {
        case Parse::NotATag:
            put(p++, 1);
            break;
        case Parse::Unterminated:
            return fail(error, "unterminated [color] tag", p);
        case Parse::Tag:
            p = tag.end;
            if (!tag.color)
                break;
            if (!tag.close) {
                colors.push_back(tag.value);
            } else if (!colors.empty()) {
                colors.pop_back();
            } else {
                break; // a stray [/color]
            }
            // The innermost open tag with a colour gives it.
            auto it = std::find_if(colors.rbegin(), colors.rend(),
                                   [](const std::optional<ColorValue>& c) { return bool(c); });
            setColor(it != colors.rend(), it != colors.rend() ? **it : ColorValue());
            break;
        }
    }
    m_result.kind = DecodedKind::BBCode;
    return true;
}

bool Decoder::decodeAnsi(QString* error) {
    const char* p = m_code.data();
    const char* const end = p + m_code.size();
    AnsiSequence seq;
    while ((p = copyText<Family::Ansi>(p, end)) != end) {
        if (parseEscape(p, end, seq) == Parse::Unterminated)
            return fail(error, "unterminated escape sequence", p);
        p = seq.end;
        if (!seq.sets)
            continue;
        if (seq.trueColor)
            ++m_trueColorCodes;
        setColor(bool(seq.color), seq.color.value_or(ColorValue()));
    }
    m_result.kind = m_trueColorCodes > 0 ? DecodedKind::Ansi24 : DecodedKind::Ansi256;
    return true;
}

bool Decoder::decode(Family family, QString* error) {
    bool ok = false;
    switch (family) {
    case Family::Html:
        ok = decodeHtml(error);
        break;
    case Family::BBCode:
        ok = decodeBBCode(error);
        break;
    case Family::Ansi:
        ok = decodeAnsi(error);
        break;
    case Family::None:
        break;
    }
    m_result.text.truncate(m_out - m_outBegin);
    return ok;
}

// Calls f(colour) for each cluster of the text that carries a colour.
template <typename F> void forEachColoredCluster(const DecodeResult& result, F&& f) {
    const std::vector<DecodedRun>& runs = result.runs;
    if (runs.empty())
        return;
    GraphemeCursor cursor(result.text);
    std::size_t run = 0;
    qsizetype pos = 0;
    while (const qsizetype length = cursor.next()) {
        while (run < runs.size() && runs[run].textBegin + runs[run].textLength <= pos)
            ++run;
        if (run == runs.size())
            break;
        if (runs[run].textBegin < pos + length)
            f(runs[run].color);
        pos += length;
    }
}

// The decoder's name for the code a piece format belongs to (the table holds
// the three HTML quotings and BB-code only).
DecodedKind decodedKindOf(CodeKind code) {
    switch (code) {
    case CodeKind::HtmlSingleQuoted:
        return DecodedKind::HtmlSingleQuoted;
    case CodeKind::HtmlUnquoted:
        return DecodedKind::HtmlUnquoted;
    case CodeKind::BBCode:
        return DecodedKind::BBCode;
    default:
        return DecodedKind::HtmlDoubleQuoted;
    }
}

bool startsWith(const char* p, const char* end, std::string_view text) {
    return end - p >= qsizetype(text.size()) && std::memcmp(p, text.data(), text.size()) == 0;
}

// Length of the white space at p that the generator leaves untagged (Unicode
// White_Space, the writer's own test), or 0.
qsizetype whiteSpaceAt(const char* p, const char* end) {
    const int n = Utf8SequenceLength(reinterpret_cast<const unsigned char*>(p),
                                     reinterpret_cast<const unsigned char*>(end));
    return n > 0 && IsWhiteSpaceCluster(QByteArrayView(p, n)) ? n : 0;
}

// Code the generator wrote, read strictly: nothing but its pieces of one
// format, with untagged white space between them. There a run's text is
// everything up to its closing tag, markup characters included, which keeps
// merged runs of text like "<b>" or "[b]" exact. HTML text is unescaped only
// when all of it reads as escaped: no raw markup character, and every '&'
// one of the five references the writer escapes with.
std::optional<DecodeResult> decodeGeneratorForm(QByteArrayView code) {
    const char* p = code.data();
    const char* const end = p + code.size();
    while (p != end && whiteSpaceAt(p, end))
        p += whiteSpaceAt(p, end);
    const PieceFormat* format = nullptr;
    for (const PieceFormat& f : kPieceFormats) {
        if (startsWith(p, end, f.open))
            format = &f;
    }
    if (!format)
        return std::nullopt;
    const qsizetype openLength = qsizetype(format->open.size());
    const qsizetype middleLength = qsizetype(format->middle.size());
    const QByteArrayView close(format->close.data(), qsizetype(format->close.size()));
    const bool html = format->code != CodeKind::BBCode;

    DecodeResult result;
    result.kind = decodedKindOf(format->code);
    if (html)
        result.tag = format->tag;
    result.text.reserve(code.size() / 4);
    bool escaped = html;
    p = code.data();
    while (p != end) {
        if (const qsizetype space = whiteSpaceAt(p, end)) {
            result.text.append(p, space);
            p += space;
            continue;
        }
        if (!startsWith(p, end, format->open) || end - p < openLength + 6)
            return std::nullopt;
        const std::optional<ColorValue> color = hex6(p + openLength);
        p += openLength + 6;
        if (!color || !startsWith(p, end, format->middle))
            return std::nullopt;
        p += middleLength;
        const qsizetype closeAt = QByteArrayView(p, end - p).indexOf(close);
        if (closeAt <= 0)
            return std::nullopt;
        const QByteArrayView text(p, closeAt);
        if (escaped) {
            for (qsizetype i = 0; escaped && i < text.size(); ++i) {
                const char c = text[i];
                if (c == '<' || c == '>' || c == '"' || c == '\'')
                    escaped = false;
                else if (c == '&') {
                    const QByteArrayView rest = text.sliced(i);
                    escaped = rest.startsWith("&amp;") || rest.startsWith("&lt;") ||
                              rest.startsWith("&gt;") || rest.startsWith("&quot;") ||
                              rest.startsWith("&#39;");
                }
            }
        }
        result.runs.push_back(DecodedRun{result.text.size(), text.size(), *color});
        result.text.append(text.data(), text.size());
        p += closeAt + close.size();
    }
    if (!escaped || result.text.indexOf('&') < 0)
        return result;
    // Unescape in place, moving the runs with their text.
    QByteArray text(result.text.size(), Qt::Uninitialized);
    char* out = text.data();
    const char* in = result.text.constData();
    for (DecodedRun& r : result.runs) {
        const char* from = result.text.constData() + r.textBegin;
        for (; in != from; ++in) // white space between runs
            *out++ = *in;
        r.textBegin = out - text.data();
        for (const char* to = from + r.textLength; in != to;) {
            qsizetype written = 0;
            if (*in == '&') {
                in += decodeEntity(in, to, out, written);
                out += written;
            } else {
                *out++ = *in++;
            }
        }
        r.textLength = out - text.data() - r.textBegin;
    }
    for (const char* textEnd = result.text.constData() + result.text.size(); in != textEnd; ++in)
        *out++ = *in;
    text.truncate(out - text.data());
    result.text = text;
    return result;
}

} // namespace

QString DecodedKindName(DecodedKind kind) {
    switch (kind) {
    case DecodedKind::HtmlDoubleQuoted:
        return QStringLiteral("html-dq");
    case DecodedKind::HtmlSingleQuoted:
        return QStringLiteral("html-sq");
    case DecodedKind::HtmlUnquoted:
        return QStringLiteral("html-unquoted");
    case DecodedKind::Html:
        return QStringLiteral("html");
    case DecodedKind::BBCode:
        return QStringLiteral("bbcode");
    case DecodedKind::Ansi24:
        return QStringLiteral("ansi");
    case DecodedKind::Ansi256:
        return QStringLiteral("ansi256");
    }
    return QString();
}

std::optional<DecodeResult> DecodeGradientCode(QByteArrayView code, QString* error) {
    std::optional<DecodeResult> strict = decodeGeneratorForm(code);
    if (strict) {
        qsizetype clusters = 0;
        forEachColoredCluster(*strict, [&clusters](ColorValue) { ++clusters; });
        strict->clusters = clusters;
        return strict;
    }
    const Family family = detectFamily(code, error);
    if (family == Family::None)
        return std::nullopt;
    DecodeResult result;
    Decoder decoder(code, result);
    if (!decoder.decode(family, error))
        return std::nullopt;
    qsizetype clusters = 0;
    forEachColoredCluster(result, [&clusters](ColorValue) { ++clusters; });
    result.clusters = clusters;
    return result;
}

std::vector<ColorValue> DecodedClusterColors(const DecodeResult& result) {
    std::vector<ColorValue> colors;
    colors.reserve(std::size_t(result.clusters));
    forEachColoredCluster(result, [&colors](ColorValue c) { colors.push_back(c); });
    return colors;
}

Gradient StopsForDecoded(const DecodeResult& result) {
    if (result.clusters == 0 && !result.runs.empty()) {
        const ColorValue c = result.runs.front().color;
        return Gradient::TwoColor(c, c);
    }
    return StopsForColors(DecodedClusterColors(result));
}

} // namespace huestrand
