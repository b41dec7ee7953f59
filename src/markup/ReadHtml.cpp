// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/ReadHtml.h"

#include "color/CssColor.h"
#include "color/LegacyColor.h"
#include "color/WebColor.h"
#include "markup/HtmlEntities.h"
#include "text/Ascii.h"
#include "text/HexDigit.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace huestrand {
namespace {

constexpr const char* kUnterminated = QT_TRANSLATE_NOOP("DecodeCode", "незакрытый тег");

// How a colour tag is written: the three forms the generator writes, or
// anything else.
enum Form { kFormDq, kFormSq, kFormUnquoted, kFormOther, kFormCount };

enum class Parse { NotATag, Tag, Unterminated };

constexpr bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool isTagNameChar(char c) {
    return isAlpha(c) || (c >= '0' && c <= '9') || c == '-' || c == ':' || c == '_' || c == '.';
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

struct HtmlTag {
    const char* end = nullptr; // past the tag
    quint64 name = 0;          // 0: a comment, doctype or processing instruction
    bool close = false;
    std::optional<ColorValue> color;
    Form form = kFormOther;
};

struct Attribute {
    QByteArrayView name;
    QByteArrayView value;
    char quote = 0; // the value's quote, or 0
};

// The colour attributes of an opening tag; of two with one name the first
// counts, as in a browser.
struct ColorAttributes {
    int count = 0;
    std::optional<Attribute> color; // <font color>
    std::optional<Attribute> style;
};

// The generator's own tag forms, e.g. <font color="#rrggbb">, quote q or none.
Form formOf(const char* begin, const char* end, quint64 name, int attributes,
            const Attribute& colorAttribute) {
    if (attributes != 1)
        return kFormOther;
    const char quote = colorAttribute.quote;
    const QByteArrayView value = colorAttribute.value;
    const qsizetype quotes = quote ? 2 : 0;
    const qsizetype length = end - begin;
    bool ours = false;
    if (name == kFont)
        ours = length == 12 + quotes + 7 + 1 && value.size() == 7 && value[0] == '#';
    else if (name == kSpan)
        ours = length == 12 + quotes + 13 + 1 && value.size() == 13 &&
               EqualsNoCase(value.first(7), "color:#");
    if (!ours || !HexColorAt(value.data() + value.size() - 6))
        return kFormOther;
    return quote == '"' ? kFormDq : quote == '\'' ? kFormSq : kFormUnquoted;
}

// A comment, doctype or processing instruction at q ('!' or '?'): up to its
// end, or to the end of the input.
Parse parseDeclaration(const char* q, const char* end, HtmlTag& tag) {
    const QByteArrayView rest(q, end - q);
    if (rest.startsWith("!--")) {
        const qsizetype close = rest.indexOf("-->", 3);
        tag.end = close < 0 ? end : q + close + 3;
    } else {
        const qsizetype close = rest.indexOf('>');
        tag.end = close < 0 ? end : q + close + 1;
    }
    return Parse::Tag;
}

const char* skipSpace(const char* q, const char* end) {
    while (q != end && IsAsciiSpace(*q))
        ++q;
    return q;
}

// An attribute value at q (after '='), quoted or not.
Parse readValue(const char*& q, const char* end, Attribute& attribute) {
    if (*q == '"' || *q == '\'') {
        attribute.quote = *q;
        const char* const valueBegin = ++q;
        q = std::find(q, end, attribute.quote);
        if (q == end)
            return Parse::Unterminated;
        attribute.value = QByteArrayView(valueBegin, q - valueBegin);
        ++q;
        return Parse::Tag;
    }
    const char* const valueBegin = q;
    while (q != end && !IsAsciiSpace(*q) && *q != '>') {
        if (*q == '<')
            return Parse::NotATag;
        ++q;
    }
    attribute.value = QByteArrayView(valueBegin, q - valueBegin);
    return Parse::Tag;
}

// One attribute at q, with or without a value.
Parse readAttribute(const char*& q, const char* end, Attribute& attribute) {
    attribute = Attribute();
    const char* const nameBegin = q;
    while (q != end && !IsAsciiSpace(*q) && *q != '=' && *q != '>' && *q != '<' && *q != '/')
        ++q;
    attribute.name = QByteArrayView(nameBegin, q - nameBegin);
    const char* const afterName = q;
    q = skipSpace(q, end);
    if (q == end || *q != '=') {
        q = afterName; // an attribute without a value
        return Parse::Tag;
    }
    q = skipSpace(q + 1, end);
    if (q == end)
        return Parse::Unterminated;
    return readValue(q, end, attribute);
}

void noteAttribute(quint64 tagName, const Attribute& attribute, ColorAttributes& colors) {
    ++colors.count;
    if (tagName == kFont && !colors.color && EqualsNoCase(attribute.name, "color"))
        colors.color = attribute;
    else if (!colors.style && EqualsNoCase(attribute.name, "style"))
        colors.style = attribute;
}

// A style's colour beats the old colour attribute, as in a browser; that
// attribute is read by HTML's legacy rules, not as CSS.
void takeColor(const char* p, HtmlTag& tag, const ColorAttributes& colors) {
    std::optional<ColorValue> fromStyle =
        colors.style ? styleColor(colors.style->value) : std::optional<ColorValue>();
    const Attribute* from = fromStyle ? &*colors.style : nullptr;
    if (!fromStyle && colors.color) {
        fromStyle = ParseLegacyColor(colors.color->value);
        from = &*colors.color;
    }
    tag.color = fromStyle;
    if (tag.color)
        tag.form = formOf(p, tag.end, tag.name, colors.count, *from);
}

// A tag at p ('<'). A '<' not followed by a letter, '/' and a letter, or '!'
// or '?', and a '<' inside the tag before its '>', make it text.
Parse parseHtmlTag(const char* p, const char* end, HtmlTag& tag) {
    tag = HtmlTag();
    const char* q = p + 1;
    if (q == end)
        return Parse::NotATag;
    if (*q == '!' || *q == '?')
        return parseDeclaration(q, end, tag);
    if (*q == '/') {
        tag.close = true;
        ++q;
    }
    if (q == end || !isAlpha(*q))
        return Parse::NotATag;
    const char* const nameBegin = q;
    while (q != end && isTagNameChar(*q))
        ++q;
    tag.name = nameKey(nameBegin, q - nameBegin);
    ColorAttributes colors;
    for (;;) {
        while (q != end && (IsAsciiSpace(*q) || *q == '/'))
            ++q;
        if (q == end)
            return Parse::Unterminated;
        if (*q == '>')
            break;
        if (*q == '<')
            return Parse::NotATag;
        Attribute attribute;
        if (const Parse read = readAttribute(q, end, attribute); read != Parse::Tag)
            return read;
        if (!tag.close)
            noteAttribute(tag.name, attribute, colors);
    }
    tag.end = q + 1;
    takeColor(p, tag, colors);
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
    const std::optional<ColorValue> color = HexColorAt(q + 1);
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

bool isColorTagName(quint64 name) {
    return name == kFont || name == kSpan;
}

Probe probeHtml(const char* p, const char* end, const char** next) {
    HtmlTag tag;
    switch (parseHtmlTag(p, end, tag)) {
    case Parse::NotATag:
        return Probe::Text;
    case Parse::Unterminated:
        return isColorTagName(tag.name) ? Probe::Unterminated : Probe::Rest;
    case Parse::Tag:
        break;
    }
    *next = tag.end;
    return !tag.close && tag.color ? Probe::Colour : Probe::Markup;
}

// The HTML elements open at a point, each with the colour in force inside it.
class HtmlReader {
public:
    HtmlReader(QByteArrayView code, ReadSink& sink) : m_code(code), m_sink(sink) {
        const ReadStart& start = sink.start();
        if (start.ownForm >= 0 && start.ownForm < kFormOther)
            m_forms[start.ownForm] = start.ownPieces;
    }
    bool read(QString* error);

private:
    const char* readTag(const char* p, const char* end, QString* error);
    void openTag(const HtmlTag& tag);
    void closeTag(quint64 name);
    DecodedKind kind() const;

    struct Element {
        quint64 name;
        bool ownColor;
        bool hasColor; // the colour in force inside it
        ColorValue color;
    };

    QByteArrayView m_code;
    ReadSink& m_sink;
    std::vector<Element> m_elements;
    qsizetype m_forms[kFormCount] = {};
};

void HtmlReader::openTag(const HtmlTag& tag) {
    if (tag.name == kBr) {
        m_sink.put("\n", 1);
        return;
    }
    if (tag.color)
        ++m_forms[tag.form];
    if (isVoidElement(tag.name))
        return;
    if (tag.color)
        m_sink.setColor(true, *tag.color);
    m_elements.push_back(Element{tag.name, bool(tag.color), m_sink.hasColor(), m_sink.color()});
}

void HtmlReader::closeTag(quint64 name) {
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
            m_sink.setColor(false, ColorValue());
        else
            m_sink.setColor(m_elements.back().hasColor, m_elements.back().color);
    }
}

// The content of <script> and <style> is not text: skips to its closing tag.
const char* skipRawText(const char* p, const char* end, const char* closeTag) {
    const qsizetype n = qsizetype(std::strlen(closeTag));
    for (const char* q = p; end - q >= n; ++q) {
        if (*q == '<' && EqualsNoCase(QByteArrayView(q, n), closeTag))
            return q;
    }
    return end;
}

// The markup at p ('<'); returns where reading goes on, or nullptr on an
// error.
const char* HtmlReader::readTag(const char* p, const char* end, QString* error) {
    HtmlTag tag;
    if (end - p >= 7 && p[1] == '/' &&
        (std::memcmp(p, "</span>", 7) == 0 || std::memcmp(p, "</font>", 7) == 0)) {
        closeTag(p[2] == 's' ? kSpan : kFont);
        return p + 7;
    }
    if (const qsizetype length = fastHtmlOpen(p, end, tag)) {
        openTag(tag);
        return p + length;
    }
    switch (parseHtmlTag(p, end, tag)) {
    case Parse::NotATag:
        m_sink.put(p, 1);
        return p + 1;
    case Parse::Unterminated:
        if (isColorTagName(tag.name)) {
            m_sink.fail(error, kUnterminated, p);
            return nullptr;
        }
        return end; // the rest is inside the tag, as a browser reads it
    case Parse::Tag:
        break;
    }
    if (tag.name == 0)
        return tag.end;
    if (tag.close) {
        closeTag(tag.name);
        return tag.end;
    }
    openTag(tag);
    if (tag.name == kScript)
        return skipRawText(tag.end, end, "</script");
    if (tag.name == kStyle)
        return skipRawText(tag.end, end, "</style");
    return tag.end;
}

DecodedKind HtmlReader::kind() const {
    qsizetype forms = 0;
    Form only = kFormOther;
    for (int f = 0; f < kFormCount; ++f) {
        if (m_forms[f] != 0) {
            ++forms;
            only = Form(f);
        }
    }
    return forms != 1              ? DecodedKind::Html
           : only == kFormDq       ? DecodedKind::HtmlDoubleQuoted
           : only == kFormSq       ? DecodedKind::HtmlSingleQuoted
           : only == kFormUnquoted ? DecodedKind::HtmlUnquoted
                                   : DecodedKind::Html;
}

struct HtmlSpecials {
    bool is[256] = {};
    constexpr HtmlSpecials() { is[int('<')] = is[int('&')] = true; }
    constexpr bool operator[](unsigned char c) const { return is[c]; }
};

bool HtmlReader::read(QString* error) {
    static constexpr HtmlSpecials kSpecials;
    const char* p = m_code.data();
    const char* const end = p + m_code.size();
    while ((p = CopyText(p, end, kSpecials, m_sink)) != end) {
        if (*p == '&') {
            const CharacterReference ref = ReadCharacterReference(p, end);
            if (ref.length) {
                m_sink.put(ref.utf8, ref.utf8Length);
                p += ref.length;
            } else {
                m_sink.put(p++, 1);
            }
            continue;
        }
        p = readTag(p, end, error);
        if (!p)
            return false;
    }
    m_sink.setKind(kind());
    return true;
}

bool readHtml(QByteArrayView code, ReadSink& sink, QString* error) {
    return HtmlReader(code, sink).read(error);
}

} // namespace

const KindReader kHtmlReader = {'<', probeHtml, kUnterminated, readHtml};

bool StartsHtmlMarkup(const char* p, const char* end) {
    if (end - p < 2)
        return false;
    const char c = p[1];
    return isAlpha(c) || c == '!' || c == '?' || (c == '/' && end - p > 2 && isAlpha(p[2]));
}

} // namespace huestrand
