// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/ReadBBCode.h"

#include "color/CssColor.h"
#include "text/Ascii.h"

#include <optional>
#include <vector>

namespace huestrand {
namespace {

constexpr const char* kUnterminated = QT_TRANSLATE_NOOP("DecodeCode", "незакрытый тег [color]");

// A [color] tag not closed within this many bytes is cut off.
constexpr qsizetype kMaxBBTagBytes = 256;

enum class Parse { NotATag, Tag, Unterminated };

struct BBTag {
    const char* end = nullptr;
    bool color = false; // [color] or [/color]; other known tags are dropped
    bool close = false;
    std::optional<ColorValue> value;
};

constexpr bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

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

// The colour of a [color=X] tag's value, "=X" with X quoted or not.
std::optional<ColorValue> colorValue(QByteArrayView value, bool& wellFormed) {
    value = TrimAsciiSpace(value);
    wellFormed = !value.isEmpty() && value.front() == '=';
    if (!wellFormed)
        return std::nullopt;
    value = TrimAsciiSpace(value.sliced(1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return ParseCssColor(value);
}

// A BB tag at p ('['): [color=X], [/color] or another known tag; anything
// else in brackets, and a tag broken by a line break or a '[', is text.
Parse parseBBTag(const char* p, const char* end, BBTag& tag) {
    tag = BBTag();
    const char* q = p + 1;
    if (q != end && *q == '/') {
        tag.close = true;
        ++q;
    }
    const char* const nameBegin = q;
    while (q != end && (isAlpha(*q) || *q == '*'))
        ++q;
    const QByteArrayView name(nameBegin, q - nameBegin);
    tag.color = EqualsNoCase(name, "color");
    if (!tag.color && !isKnownBBTag(name))
        return Parse::NotATag;
    const char* const limit = end - p > kMaxBBTagBytes ? p + kMaxBBTagBytes : end;
    const char* const valueBegin = q;
    while (q != limit && *q != ']') {
        if (*q == '[' || *q == '\n' || *q == '\r')
            return Parse::NotATag;
        ++q;
    }
    if (q == limit)
        return tag.color ? Parse::Unterminated : Parse::NotATag;
    tag.end = q + 1;
    if (tag.color && !tag.close) {
        bool wellFormed = false;
        tag.value = colorValue(QByteArrayView(valueBegin, q - valueBegin), wellFormed);
        if (!wellFormed)
            return Parse::NotATag;
    }
    return Parse::Tag;
}

Probe probeBBCode(const char* p, const char* end, const char** next) {
    BBTag tag;
    switch (parseBBTag(p, end, tag)) {
    case Parse::NotATag:
        return Probe::Text;
    case Parse::Unterminated:
        return Probe::Unterminated;
    case Parse::Tag:
        break;
    }
    *next = tag.end;
    return !tag.close && tag.value ? Probe::Colour : Probe::Markup;
}

struct BBSpecials {
    constexpr bool operator[](unsigned char c) const { return c == '['; }
};

bool readBBCode(QByteArrayView code, ReadSink& sink, QString* error) {
    struct Open { // an open [color] tag and the colour in force inside it
        bool hasColor;
        ColorValue color;
    };
    std::vector<Open> open;
    const char* p = code.data();
    const char* const end = p + code.size();
    BBTag tag;
    while ((p = CopyText(p, end, BBSpecials(), sink)) != end) {
        switch (parseBBTag(p, end, tag)) {
        case Parse::NotATag:
            sink.put(p++, 1);
            continue;
        case Parse::Unterminated:
            return sink.fail(error, kUnterminated, p);
        case Parse::Tag:
            break;
        }
        p = tag.end;
        if (!tag.color)
            continue;
        if (!tag.close) {
            // A colour that does not parse leaves the one around it in force.
            open.push_back(tag.value      ? Open{true, *tag.value}
                           : open.empty() ? Open{false, {}}
                                          : open.back());
        } else if (!open.empty()) {
            open.pop_back();
        } else {
            continue; // a stray [/color]
        }
        sink.setColor(!open.empty() && open.back().hasColor,
                      open.empty() ? ColorValue() : open.back().color);
    }
    sink.setKind(DecodedKind::BBCode);
    return true;
}

} // namespace

const KindReader kBBCodeReader = {'[', probeBBCode, kUnterminated, readBBCode};

bool StartsBBMarkup(const char* p, const char* end) {
    BBTag tag;
    return parseBBTag(p, end, tag) != Parse::NotATag;
}

} // namespace huestrand
