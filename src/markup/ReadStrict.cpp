// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/ReadStrict.h"

#include "markup/HtmlEntities.h"
#include "markup/PieceFormat.h"
#include "markup/ReadBBCode.h"
#include "markup/ReadHtml.h"
#include "unicode/Utf8.h"
#include "unicode/WhiteSpace.h"

#include <cstring>
#include <string_view>

namespace huestrand {
namespace {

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

const PieceFormat* formatAt(const char* p, const char* end) {
    while (p != end && whiteSpaceAt(p, end))
        p += whiteSpaceAt(p, end);
    const PieceFormat* format = nullptr;
    for (const PieceFormat& f : kPieceFormats) {
        if (startsWith(p, end, f.open))
            format = &f;
    }
    return format;
}

// A piece's text holds markup that a browser or a forum would act on.
bool holdsMarkup(QByteArrayView text, bool html) {
    const char* const end = text.data() + text.size();
    const char mark = html ? '<' : '[';
    for (const char* p = text.data();
         (p = static_cast<const char*>(std::memchr(p, mark, std::size_t(end - p)))); ++p) {
        if (html ? StartsHtmlMarkup(p, end) : StartsBBMarkup(p, end))
            return true;
    }
    return false;
}

// Every markup character in the text is escaped.
bool readsAsEscaped(QByteArrayView text) {
    const char* const end = text.data() + text.size();
    for (const char* p = text.data(); p != end; ++p) {
        const char c = *p;
        if (c == '<' || c == '>' || c == '"' || c == '\'')
            return false;
        if (c == '&' && ReadCharacterReference(p, end).length == 0)
            return false;
    }
    return true;
}

class StrictReader {
public:
    StrictReader(QByteArrayView code, const PieceFormat& format)
        : m_code(code), m_format(format), m_html(format.code != CodeKind::BBCode) {}
    std::optional<DecodeResult> read();

private:
    bool readPiece(const char*& p, const char* end);
    void unescape();

    QByteArrayView m_code;
    const PieceFormat& m_format;
    bool m_html;
    bool m_escaped = true;
    DecodeResult m_result;
};

// One piece at p: open, six hex digits, middle, text, close.
bool StrictReader::readPiece(const char*& p, const char* end) {
    const qsizetype openLength = qsizetype(m_format.open.size());
    if (!startsWith(p, end, m_format.open) || end - p < openLength + 6)
        return false;
    const std::optional<ColorValue> color = HexColorAt(p + openLength);
    p += openLength + 6;
    if (!color || !startsWith(p, end, m_format.middle))
        return false;
    p += qsizetype(m_format.middle.size());
    const QByteArrayView close(m_format.close.data(), qsizetype(m_format.close.size()));
    const qsizetype closeAt = QByteArrayView(p, end - p).indexOf(close);
    if (closeAt <= 0)
        return false;
    const QByteArrayView text(p, closeAt);
    if (holdsMarkup(text, m_html))
        return false;
    m_escaped = m_escaped && readsAsEscaped(text);
    m_result.runs.push_back(DecodedRun{m_result.text.size(), text.size(), *color});
    m_result.text.append(text.data(), text.size());
    p += closeAt + close.size();
    return true;
}

std::optional<DecodeResult> StrictReader::read() {
    m_result.kind = decodedKindOf(m_format.code);
    if (m_html)
        m_result.tag = m_format.tag;
    m_result.text.reserve(m_code.size() / 4);
    // No piece is shorter than its markup and one byte.
    m_result.runs.reserve(std::size_t(m_code.size() / (m_format.overhead() + 1) + 1));
    const char* p = m_code.data();
    const char* const end = p + m_code.size();
    while (p != end) {
        if (const qsizetype space = whiteSpaceAt(p, end)) {
            m_result.text.append(p, space);
            p += space;
        } else if (!readPiece(p, end)) {
            return std::nullopt;
        }
    }
    if (!m_result.runs.empty())
        m_result.firstColor = m_result.runs.front().color;
    if (m_html && m_escaped && m_result.text.contains('&'))
        unescape();
    return std::move(m_result);
}

// Unescapes the runs' text, moving the runs with it.
void StrictReader::unescape() {
    const QByteArray& from = m_result.text;
    QByteArray text(from.size() + from.size() / 4 * kReferenceGrowth + 1, Qt::Uninitialized);
    char* out = text.data();
    const char* in = from.constData();
    for (DecodedRun& r : m_result.runs) {
        const char* const runBegin = from.constData() + r.textBegin;
        for (; in != runBegin; ++in) // white space between runs
            *out++ = *in;
        r.textBegin = out - text.data();
        for (const char* const runEnd = runBegin + r.textLength; in != runEnd;) {
            const CharacterReference ref =
                *in == '&' ? ReadCharacterReference(in, runEnd) : CharacterReference();
            if (ref.length == 0) {
                *out++ = *in++;
                continue;
            }
            std::memcpy(out, ref.utf8, std::size_t(ref.utf8Length));
            out += ref.utf8Length;
            in += ref.length;
        }
        r.textLength = out - text.data() - r.textBegin;
    }
    for (const char* const textEnd = from.constData() + from.size(); in != textEnd; ++in)
        *out++ = *in;
    text.truncate(out - text.data());
    m_result.text = text;
}

} // namespace

std::optional<DecodeResult> ReadGeneratorCode(QByteArrayView code) {
    const PieceFormat* format = formatAt(code.data(), code.data() + code.size());
    if (!format)
        return std::nullopt;
    return StrictReader(code, *format).read();
}

} // namespace huestrand
