// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/ReadStrict.h"

#include "markup/HtmlEntities.h"
#include "markup/PieceFormat.h"
#include "markup/ReadBBCode.h"
#include "markup/ReadHtml.h"
#include "unicode/Utf8.h"
#include "unicode/WhiteSpace.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace huestrand {
namespace {

// Decodes code made up wholly of pieces in one format of kPieceFormats with white space between
// them, and gives up on the whole input at the first byte that fits neither. ReadGeneratorCode
// takes the format from the first piece, and StrictReader then walks the bytes: white space joins
// the text without a run, and each piece adds its text and one run. PlainPieceScanner is tried
// first, and ScanOwnPiece decides on what that turns down. Character references stay as written
// until the end, because whether they are decoded depends on every piece.
bool startsWith(const char* p, const char* end, std::string_view text) {
    return end - p >= qsizetype(text.size()) && std::memcmp(p, text.data(), text.size()) == 0;
}

} // namespace

// The length in bytes of the one white space character at p, or 0, so the result serves both as
// the test and as the distance to advance. A sequence without a positive length counts as no white
// space.
qsizetype OwnWhiteSpaceAt(const char* p, const char* end) {
    const int n = Utf8SequenceLength(reinterpret_cast<const unsigned char*>(p),
                                     reinterpret_cast<const unsigned char*>(end));
    return n > 0 && IsWhiteSpaceCluster(QByteArrayView(p, n)) ? n : 0;
}

// Every kind without a case of its own falls to HtmlDoubleQuoted, so a new kind needs a case here.
DecodedKind DecodedKindOf(CodeKind code) {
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

// The loop does not stop at a match: the last format in the table whose open fits wins. Where one
// open is the beginning of another, the order of the table therefore decides. Only the open is
// compared, so a format found here does not promise a whole piece.
const PieceFormat* OwnFormatAt(const char* p, const char* end) {
    while (p != end && OwnWhiteSpaceAt(p, end))
        p += OwnWhiteSpaceAt(p, end);
    const PieceFormat* format = nullptr;
    for (const PieceFormat& f : kPieceFormats) {
        if (startsWith(p, end, f.open))
            format = &f;
    }
    return format;
}

namespace {

// A piece's text holds markup that a browser or a forum would act on.
bool holdsMarkup(QByteArrayView text, bool html) {
    // A mark that starts no markup is passed by one byte and the search goes on, so text may hold
    // bare marks.
    const char* const end = text.data() + text.size();
    const char mark = html ? '<' : '[';
    for (const char* p = text.data();
         (p = static_cast<const char*>(std::memchr(p, mark, std::size_t(end - p)))); ++p) {
        if (html ? StartsHtmlMarkup(p, end) : StartsBBMarkup(p, end))
            return true;
    }
    return false;
}

} // namespace

// Whether the text could be the output of an escaper: no bare angle bracket or quote, and every
// ampersand begins a character reference. A single failing byte settles it for the whole text.
// Empty text passes.
bool ReadsAsEscaped(QByteArrayView text) {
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

// Short means the input ended before the piece could be decided: either too few bytes are left for
// the head, or no close follows it. NotAPiece means the bytes cannot be a piece of this format.
// The fields of piece may be filled in before the last check turns it down, so they count only
// when Piece is returned.
PieceScan ScanOwnPiece(const PieceFormat& format, const char* p, const char* end, OwnPiece& piece) {
    const qsizetype openLength = qsizetype(format.open.size());
    const qsizetype head = openLength + 6 + qsizetype(format.middle.size());
    if (end - p < head) {
        // Only the open is compared here, as far as the input reaches; digits or a middle cut
        // short are not looked at.
        const qsizetype n = std::min<qsizetype>(end - p, openLength);
        return std::memcmp(p, format.open.data(), std::size_t(n)) == 0 ? PieceScan::Short
                                                                       : PieceScan::NotAPiece;
    }
    if (!startsWith(p, end, format.open))
        return PieceScan::NotAPiece;
    const std::optional<ColorValue> color = HexColorAt(p + openLength);
    if (!color || !startsWith(p + openLength + 6, end, format.middle))
        return PieceScan::NotAPiece;
    const char* const text = p + head;
    // The text is mostly a character or two: a search of its own costs more.
    const char* closeAt = text;
    // Looks for the first byte of the close and then compares the rest, stepping one byte on after
    // a false match. The first full close ends the piece.
    while ((closeAt = static_cast<const char*>(
                std::memchr(closeAt, format.close.front(), std::size_t(end - closeAt)))) &&
           !startsWith(closeAt, end, format.close))
        ++closeAt;
    if (!closeAt)
        return PieceScan::Short;
    piece.color = *color;
    piece.text = QByteArrayView(text, closeAt - text);
    piece.end = closeAt + format.close.size();
    // Empty text is refused, which the reserve in StrictReader::read counts on: each run costs at
    // least the markup and one byte.
    if (closeAt == text || holdsMarkup(piece.text, format.code != CodeKind::BBCode))
        return PieceScan::NotAPiece;
    return PieceScan::Piece;
}

namespace {

// Every format's open, digits and middle fit the scanner's words, its close one.
constexpr bool formatsFitWords(qsizetype headBytes) {
    for (const PieceFormat& f : kPieceFormats) {
        if (qsizetype(f.open.size() + 6 + f.middle.size()) > headBytes || f.close.size() > 8)
            return false;
    }
    return true;
}

} // namespace

// Lays the fixed bytes of the format out as words, each with a mask that is 0xFF where the format
// fixes a byte and zero elsewhere. The six digits after the open and the bytes past the middle
// stay zero in both. The assertions keep place() from writing beyond its arrays.
PlainPieceScanner::PlainPieceScanner(const PieceFormat& format)
    : m_openLength(qsizetype(format.open.size())),
      m_headLength(m_openLength + 6 + qsizetype(format.middle.size())),
      m_closeLength(qsizetype(format.close.size())) {
    static_assert(formatsFitWords(8 * kHeadWords), "a piece's head is read in whole words");
    static_assert(kReach >= 8 * kHeadWords, "a scan reads the head's words whole");
    char head[8 * kHeadWords] = {};
    char mask[8 * kHeadWords] = {};
    const auto place = [](char* bytes, char* bytesMask, qsizetype at, std::string_view text) {
        std::memcpy(bytes + at, text.data(), text.size());
        std::memset(bytesMask + at, 0xFF, text.size());
    };
    place(head, mask, 0, format.open);
    place(head, mask, m_openLength + 6, format.middle);
    for (int i = 0; i < kHeadWords; ++i) {
        m_head[i] = wordAt(head + 8 * i);
        m_headMask[i] = wordAt(mask + 8 * i);
    }
    // Only the mask is kept: it covers the first six bytes of a word, and the zeros merely give
    // the length.
    char digits[8] = {}, digitsMask[8] = {};
    place(digits, digitsMask, 0, "000000");
    m_digitsMask = wordAt(digitsMask);
    char close[8] = {}, closeMask[8] = {};
    place(close, closeMask, 0, format.close);
    m_close = wordAt(close);
    m_closeMask = wordAt(closeMask);
}

// Decodes the character references inside the runs and moves the runs to match: "a&lt;b" in a run
// at 0 of length 6 becomes "a<b" of length 3. The runs must be in order and must not overlap,
// since the input pointer only moves forward to each run's begin. Text outside the runs is copied
// unchanged.
void UnescapeRuns(DecodeResult& result) {
    const QByteArray& from = result.text;
    // The writes below are not bounds-checked, so this size has to cover the largest growth:
    // kReferenceGrowth more bytes for every four of input.
    QByteArray text(from.size() + from.size() / 4 * kReferenceGrowth + 1, Qt::Uninitialized);
    char* out = text.data();
    const char* in = from.constData();
    for (DecodedRun& r : result.runs) {
        const char* const runBegin = from.constData() + r.textBegin;
        for (; in != runBegin; ++in) // white space between runs
            *out++ = *in;
        r.textBegin = out - text.data();
        // The end is fixed from the old length before that is overwritten. It also bounds each
        // reference, so none can reach into the next run.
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
    // Assigned last, because from and the input pointer refer to the old text until here.
    result.text = text;
}

namespace {

// Reads one input once: read() moves the result out. The format is held by reference and must
// outlive the reader.
class StrictReader {
public:
    StrictReader(QByteArrayView code, const PieceFormat& format)
        : m_code(code), m_format(format), m_plain(format), m_html(format.code != CodeKind::BBCode) {
    }
    std::optional<DecodeResult> read();

private:
    bool readPiece(const char*& p, const char* end);

    QByteArrayView m_code;
    const PieceFormat& m_format;
    PlainPieceScanner m_plain;
    bool m_html;
    bool m_escaped = true;
    DecodeResult m_result;
};

// One piece at p: open, six hex digits, middle, text, close.
bool StrictReader::readPiece(const char*& p, const char* end) {
    OwnPiece piece;
    // A plain piece reads as escaped.
    if (end - p < PlainPieceScanner::kReach || !m_plain.scan(p, end, piece)) {
        // Reached when fewer than kReach bytes remain, too few for the word-wise scan, or when
        // that scan declines. Declining is no failure yet; a piece cut off by the end of the input
        // is.
        if (ScanOwnPiece(m_format, p, end, piece) != PieceScan::Piece)
            return false;
        m_escaped = m_escaped && ReadsAsEscaped(piece.text);
    }
    m_result.runs.push_back(DecodedRun{m_result.text.size(), piece.text.size(), piece.color});
    m_result.text.append(piece.text.data(), piece.text.size());
    p = piece.end;
    return true;
}

std::optional<DecodeResult> StrictReader::read() {
    m_result.kind = DecodedKindOf(m_format.code);
    if (m_html)
        m_result.tag = m_format.tag;
    m_result.text.reserve(m_code.size() / 4);
    // No piece is shorter than its markup and one byte.
    m_result.runs.reserve(std::size_t(m_code.size() / (m_format.overhead() + 1) + 1));
    const char* p = m_code.data();
    const char* const end = p + m_code.size();
    while (p != end) {
        if (const qsizetype space = OwnWhiteSpaceAt(p, end)) {
            m_result.text.append(p, space);
            p += space;
        } else if (!readPiece(p, end)) {
            return std::nullopt;
        }
    }
    if (!m_result.runs.empty())
        m_result.firstColor = m_result.runs.front().color;
    // One piece that cannot be escaped text leaves the references of all pieces as they are:
    // "&amp;" in one piece and a bare quote in another keep "&amp;" literal. Without an ampersand
    // there is nothing to decode and the copy is saved.
    if (m_html && m_escaped && m_result.text.contains('&'))
        UnescapeRuns(m_result);
    // A member is not moved implicitly on return; without std::move the text and runs would be
    // copied.
    return std::move(m_result);
}

} // namespace

// Gives nothing when the first bytes after white space open no known format, or when a later piece
// uses a different one. Leading white space is skipped only to find the format; the reader starts
// at the beginning and keeps it in the text.
std::optional<DecodeResult> ReadGeneratorCode(QByteArrayView code) {
    const PieceFormat* format = OwnFormatAt(code.data(), code.data() + code.size());
    if (!format)
        return std::nullopt;
    return StrictReader(code, *format).read();
}

} // namespace huestrand
