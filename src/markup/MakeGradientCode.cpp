// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/MakeGradientCode.h"

#include "color/WebColor.h"
#include "markup/PieceFormat.h"
#include "markup/RunShape.h"
#include "text/HexDigit.h"
#include "unicode/SimpleClusterStarts.h"
#include "unicode/WhiteSpace.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace huestrand {
namespace {

template <int F> constexpr PieceFormat kFormat = kPieceFormats[F];

template <int F> constexpr qsizetype overheadOf() {
    return kFormat<F>.overhead();
}

// Pieces are written with a few fixed-size stores that may run up to
// kSlack bytes past the piece; the next piece, or the final size, covers them.
constexpr qsizetype kSlack = 16;

// A fixed part of the format; its size is a constant, so this is a few stores.
template <int F, std::string_view PieceFormat::*Part> inline char* put(char* out) {
    constexpr std::string_view text = kFormat<F>.*Part;
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// A closing tag padded to eight bytes, so it goes out as one store.
struct Padded8 {
    char bytes[8];
};
constexpr Padded8 padded(std::string_view text) {
    Padded8 p{};
    for (std::size_t i = 0; i < text.size(); ++i)
        p.bytes[i] = text[i];
    return p;
}
template <int F> inline constexpr Padded8 kPaddedClose = padded(kFormat<F>.close);

template <int F> inline char* putClose(char* out) {
    static_assert(kFormat<F>.close.size() <= 8, "closing tags fit one 8-byte store");
    std::memcpy(out, kPaddedClose<F>.bytes, 8);
    return out + kFormat<F>.close.size();
}

// One piece: open tag, the colour's six digits, the character, close tag.
template <int F>
inline char* putPiece(char* out, const char* hex, const char* cluster, qsizetype length) {
    out = put<F, &PieceFormat::open>(out);
    std::memcpy(out, hex, 8); // six digits and padding that the middle overwrites
    out += 6;
    out = put<F, &PieceFormat::middle>(out);
    if (length <= 3) { // three stores that overlap for the shorter ones
        out[0] = cluster[0];
        out[length >> 1] = cluster[length >> 1];
        out[length - 1] = cluster[length - 1];
    } else {
        std::memcpy(out, cluster, std::size_t(length));
    }
    out += length;
    return putClose<F>(out);
}

// The part of a piece before its character, for the colour of a batch:
// open tag, six digits and middle, padded to two 16-byte stores.
template <int F> struct PieceHead {
    static constexpr qsizetype kSize =
        qsizetype(kFormat<F>.open.size() + 6 + kFormat<F>.middle.size());
    static_assert(kSize <= 32, "a piece's head fits two 16-byte stores");
    static_assert(32 - kSize - 1 - qsizetype(kFormat<F>.close.size()) <= kSlack,
                  "the padded head of the shortest piece stays within the slack");
    char bytes[32] = {};
    explicit PieceHead(const char* hex) {
        char* out = put<F, &PieceFormat::open>(bytes);
        std::memcpy(out, hex, 6);
        put<F, &PieceFormat::middle>(out + 6);
    }
};

// The pieces of the simple clusters that start where ends has bits, the
// first at text, written from out: fixed-size stores only, at places that
// follow from the bits and not from the piece before. Returns out plus the
// pieces' overhead; took is the text they took, so the pieces end that much
// further.
template <int F>
inline char* putSimplePieces(char* out, const PieceHead<F>& head, const char* text,
                             std::uint64_t ends, qsizetype& took) {
    constexpr std::size_t kHead = PieceHead<F>::kSize;
    std::size_t from = 0;
    do {
        const std::size_t to = unsigned(__builtin_ctzll(ends));
        std::memcpy(out + from, head.bytes, 32);
        std::memcpy(out + from + kHead, text + from, 4);
        std::memcpy(out + to + kHead, kPaddedClose<F>.bytes, 8);
        out += overheadOf<F>();
        from = to;
        ends &= ends - 1;
    } while (ends != 0);
    took = qsizetype(from);
    return out;
}

// The bytes [from, to) of text, white space, at out + from: stores of 16
// bytes that may read and write 16 bytes past them.
inline void putSpaces(char* out, const char* text, std::size_t from, std::size_t to) {
    do {
        std::memcpy(out + from, text + from, 16);
        from += 16;
    } while (from < to);
}

// The same where the clusters that start at the bits of pieces take a piece
// each and the others, white space, go out as they are: the clusters that
// start in the 64 bytes at text before last, which start where starts has
// bits. Each piece is written in the same stores, after the white space
// before it; the bytes read lie within the 80 at text.
template <int F>
inline char* putPiecesAmongSpaces(char* out, const PieceHead<F>& head, const char* text,
                                  std::uint64_t starts, std::uint64_t pieces, std::size_t last) {
    constexpr std::size_t kHead = PieceHead<F>::kSize;
    std::size_t from = 0; // where the white space before the next piece begins
    while (pieces != 0) {
        const std::size_t at = unsigned(__builtin_ctzll(pieces));
        pieces &= pieces - 1;
        putSpaces(out, text, from, at);
        // The piece's cluster ends where the next one starts, before last.
        const std::size_t to = unsigned(__builtin_ctzll(starts & (~std::uint64_t(1) << at)));
        std::memcpy(out + at, head.bytes, 32);
        std::memcpy(out + at + kHead, text + at, 4);
        std::memcpy(out + to + kHead, kPaddedClose<F>.bytes, 8);
        out += overheadOf<F>();
        from = to;
    }
    putSpaces(out, text, from, last);
    return out;
}

// A piece whose character takes HTML's entities.
template <int F>
inline char* putEscapedPiece(char* out, const char* hex, const char* cluster, qsizetype length) {
    out = put<F, &PieceFormat::open>(out);
    std::memcpy(out, hex, 8);
    out += 6;
    out = put<F, &PieceFormat::middle>(out);
    out = TextEscaper(TextEscape::Html).put(out, cluster, length);
    return putClose<F>(out);
}

// Bit k set where p[k] is one of HTML's special characters, for 64 bytes.
inline std::uint64_t htmlSpecialBytes64(const char* p) {
    std::uint64_t special = 0;
#if defined(__SSE2__)
    for (int k = 0; k < 4; ++k) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const auto is = [b](char c) { return _mm_cmpeq_epi8(b, _mm_set1_epi8(c)); };
        const __m128i any = _mm_or_si128(_mm_or_si128(is('&'), is('<')),
                                         _mm_or_si128(_mm_or_si128(is('>'), is('"')), is('\'')));
        special |= std::uint64_t(unsigned(_mm_movemask_epi8(any))) << (16 * k);
    }
#else
    for (int k = 0; k < 64; ++k)
        special |= std::uint64_t(TextEscaper::isHtmlSpecial(p[k])) << k;
#endif
    return special;
}

} // namespace

void GradientCodeWriter::computeColor(qsizetype index) {
    if (m_sampler) {
        PutHexColor(m_sampler->colorAt(index), m_hex);
        m_nextColorChange = m_sampler->sameColorUntil(index);
        return;
    }
    // Channel k at piece i is begin + trunc((end - begin) * i / (n - 1)), in
    // 64 bits. Over a long text the colour stays the same for many pieces, so
    // it is recomputed only where some channel's quotient next changes.
    qint64 nextChange = std::numeric_limits<qint64>::max();
    for (int k = 0; k < 3; ++k) {
        const qint64 quotient = m_magnitude[k] * index / m_divisor;
        const int value = m_channelBegin[k] + m_sign[k] * int(quotient);
        PutHexPair(m_hex + 2 * k, value);
        if (m_magnitude[k] != 0) {
            const qint64 change =
                ((quotient + 1) * m_divisor + m_magnitude[k] - 1) / m_magnitude[k];
            nextChange = std::min(nextChange, change);
        }
    }
    m_nextColorChange = nextChange;
}

void GradientCodeWriter::countPieces(CodeKind codeKind, TagKind tagKind) {
    m_format = PieceFormatIndex(codeKind, tagKind);
    if (m_format < 0)
        return;
    qsizetype count = m_scan->clusters;
    if (m_mode.skipSpaces && count > 1) {
        if (!m_mode.white) {
            m_ownWhite = CountWhiteSpaceClusters(m_text, *m_scan);
            m_mode.white = &m_ownWhite;
        }
        count -= m_mode.white->total;
    }
    if (count <= 1)
        return;
    m_count = count;
    m_stop = m_count;
    m_endOffset = m_text.size();
    if (!m_mode.escape)
        m_totalSize = m_count * kPieceFormats[m_format].overhead() + m_text.size();
}

void GradientCodeWriter::setEnds(ColorValue beginColor, ColorValue endColor) {
    const int begins[3] = {RedOf(beginColor), GreenOf(beginColor), BlueOf(beginColor)};
    const int ends[3] = {RedOf(endColor), GreenOf(endColor), BlueOf(endColor)};
    for (int k = 0; k < 3; ++k) {
        m_channelBegin[k] = begins[k];
        m_sign[k] = ends[k] < begins[k] ? -1 : 1;
        m_magnitude[k] = ends[k] < begins[k] ? begins[k] - ends[k] : ends[k] - begins[k];
    }
    m_divisor = m_count - 1;
}

GradientCodeWriter::GradientCodeWriter(QByteArrayView utf8Text, ColorValue beginColor,
                                       ColorValue endColor, CodeKind codeKind, TagKind tagKind)
    : m_text(utf8Text), m_ownScan(ScanText(utf8Text)), m_scan(&m_ownScan),
      m_cursor(utf8Text, *m_scan) {
    countPieces(codeKind, tagKind);
    if (m_count == 0)
        return;
    setEnds(beginColor, endColor);
    computeColor(0);
}

GradientCodeWriter::GradientCodeWriter(QByteArrayView utf8Text, const Gradient& gradient,
                                       CodeKind codeKind, TagKind tagKind, const TextScan* scan,
                                       PieceText text)
    : m_text(utf8Text), m_mode(text), m_ownScan(scan ? TextScan() : ScanText(utf8Text)),
      m_scan(scan ? scan : &m_ownScan), m_cursor(utf8Text, *m_scan) {
    countPieces(codeKind, tagKind);
    if (m_count == 0)
        return;
    if (IsPlainTwoColor(gradient))
        setEnds(gradient.stops[0].color, gradient.stops[1].color);
    else
        m_sampler = std::make_unique<GradientSampler>(gradient, m_count);
    computeColor(0);
}

GradientCodeWriter::~GradientCodeWriter() = default;

bool IsPlainTwoColor(const Gradient& g) {
    return g.space == ColorSpace::Srgb && g.stops.size() == 2 &&
           (!g.stops[0].position || *g.stops[0].position == 0) &&
           (!g.stops[1].position || *g.stops[1].position == 100);
}

void GradientCodeWriter::restart(qsizetype offset, qsizetype index, qsizetype endOffset,
                                 qsizetype stop) {
    m_cursor.seek(offset);
    m_clusterLength = -1;
    m_index = index;
    m_stop = std::min(stop, m_count);
    m_endOffset = m_count > 0 ? endOffset : offset;
    if (m_index < m_stop)
        computeColor(m_index);
}

PieceText GradientCodeWriter::pieceText() const {
    return m_mode;
}

qsizetype GradientCodeWriter::pieceOverhead() const {
    return m_format < 0 ? 0 : kPieceFormats[m_format].overhead();
}

void GradientCodeWriter::readCluster() {
    if (m_clusterLength >= 0)
        return;
    m_clusterOffset = m_cursor.position();
    m_clusterLength = m_cursor.next();
}

qsizetype GradientCodeWriter::nextPieceSize() {
    if (atEnd())
        return 0;
    readCluster();
    return kPieceFormats[m_format].overhead() + m_clusterLength * widestPerByte() + kSlack;
}

// Pieces of clusters of one code point (at most four bytes each) that share a colour
// and surely fit go without per-piece checks, up to where the full rules are
// needed.
template <int F> char* GradientCodeWriter::writeSimple(char* out, char* end) {
    constexpr qsizetype overhead = overheadOf<F>();
    const qsizetype at = m_cursor.position();
    const qsizetype simpleEnd = m_cursor.simpleEnd();
    if (simpleEnd == at)
        return out;
    if (m_index >= m_nextColorChange)
        computeColor(m_index);
    const qsizetype batch = std::min(
        {m_stop - m_index, m_nextColorChange - m_index, (end - out - kSlack) / (overhead + 4)});
    const char* const text = m_text.data();
    const char* p = text + at;
    const char* const stop = text + simpleEnd;
    qsizetype j = 0;
    // 64 bytes at a time from their cluster starts, while every piece of
    // them fits the batch and the stores' reads stay inside the stretch.
    constexpr int kWindow = 64;
    const PieceHead<F> head(m_hex);
    while (stop - p >= kWindow + 4 && batch - j >= kWindow) {
        // A window of simple clusters holds at least sixteen starts.
        qsizetype took = 0;
        char* const pieces =
            putSimplePieces<F>(out, head, p, SimpleClusterStarts64(p) & ~std::uint64_t(1), took);
        j += (pieces - out) / overhead;
        out = pieces + took;
        p += took;
    }
    char hex[8];
    std::memcpy(hex, m_hex, 8);
    for (; j < batch && p != stop; ++j) {
        const qsizetype len = SimpleClusterLength(p, stop);
        out = putPiece<F>(out, hex, p, len);
        p += len;
    }
    m_index += j;
    m_cursor.skipTo(p - text);
    return out;
}

// The same where white space takes no piece or the text takes entities:
// pieces of a colour, and the white space between them, as long as they
// surely fit.
template <int F, bool Skip, bool Escape>
char* GradientCodeWriter::writeSimpleText(char* out, char* end) {
    constexpr qsizetype overhead = overheadOf<F>();
    constexpr qsizetype widest = overhead + (Escape ? 6 : 4); // a simple cluster's piece
    const qsizetype at = m_cursor.position();
    const qsizetype simpleEnd =
        Skip ? std::min(m_cursor.simpleEnd(), m_endOffset) : m_cursor.simpleEnd();
    if (simpleEnd <= at)
        return out;
    if (m_index < m_stop && m_index >= m_nextColorChange)
        computeColor(m_index);
    const qsizetype batch = std::min(m_stop, m_nextColorChange) - m_index;
    const char* const text = m_text.data();
    const char* p = text + at;
    const char* const stop = text + simpleEnd;
    qsizetype j = 0;
    char hex[8];
    std::memcpy(hex, m_hex, 8);
    // The clusters up to limit one at a time, while they surely fit.
    const auto oneByOne = [&](const char* limit) {
        while (p != limit && end - out >= widest + kSlack) {
            const qsizetype len = SimpleClusterLength(p, stop);
            if (Skip && IsSimpleWhiteSpaceCluster(p, len)) {
                // Three bytes at most, in three stores that overlap for the shorter.
                out[0] = p[0];
                out[len >> 1] = p[len >> 1];
                out[len - 1] = p[len - 1];
                out += len;
                p += len;
                continue;
            }
            if (j == batch)
                break;
            out = Escape ? putEscapedPiece<F>(out, hex, p, len) : putPiece<F>(out, hex, p, len);
            ++j;
            p += len;
        }
    };
    // 64 bytes at a time, while each of them may take a piece in the batch
    // and the stores' reads stay inside the stretch; one at a time where
    // one is HTML's special character.
    constexpr int kWindow = 64;
    const PieceHead<F> head(m_hex);
    while (stop - p >= kWindow + (Skip ? 16 : 4) && batch - j >= kWindow &&
           end - out >= kWindow * widest + kWindow) {
        std::uint64_t starts = 0, white = 0;
        if constexpr (Skip)
            white = SimpleWhiteSpaceAndStarts64(p, stop, &starts);
        else
            starts = SimpleClusterStarts64(p);
        const std::uint64_t ends = starts & ~std::uint64_t(1);
        if (Escape) {
            const int last = 63 - __builtin_clzll(ends); // a window holds sixteen starts at least
            if ((htmlSpecialBytes64(p) & ((std::uint64_t(1) << last) - 1)) != 0) {
                oneByOne(p + last);
                continue;
            }
        }
        qsizetype took = 0;
        char* pieces = nullptr;
        if constexpr (Skip) {
            took = 63 - __builtin_clzll(ends);
            pieces = putPiecesAmongSpaces<F>(out, head, p, starts,
                                             starts & ~white & ((std::uint64_t(1) << took) - 1),
                                             std::size_t(took));
        } else {
            pieces = putSimplePieces<F>(out, head, p, ends, took);
        }
        j += (pieces - out) / overhead;
        out = pieces + took;
        p += took;
    }
    oneByOne(stop);
    m_index += j;
    m_cursor.skipTo(p - text);
    return out;
}

template <int F, bool Skip, bool Escape> char* GradientCodeWriter::writeAs(char* out, char* end) {
    constexpr qsizetype overhead = overheadOf<F>();
    constexpr qsizetype perByte = Escape ? 6 : 1;
    const char* const text = m_text.data();
    while (Skip ? !atEnd() : m_index < m_stop) {
        if (m_clusterLength < 0) {
            char* const was = out;
            if constexpr (Skip || Escape)
                out = writeSimpleText<F, Skip, Escape>(out, end);
            else
                out = writeSimple<F>(out, end);
            if (out != was)
                continue;
        }
        readCluster();
        const char* const cluster = text + m_clusterOffset;
        const qsizetype length = m_clusterLength;
        if (Skip && IsWhiteSpaceCluster(QByteArrayView(cluster, length))) {
            if (end - out < length + kSlack)
                break;
            std::memcpy(out, cluster, std::size_t(length));
            out += length;
            m_clusterLength = -1;
            continue;
        }
        if (Skip && m_index >= m_stop) { // more pieces than counted: none can be
            Q_ASSERT(false);
            m_clusterLength = -1;
            m_endOffset = 0;
            break;
        }
        if (end - out < overhead + length * perByte + kSlack)
            break;
        if (m_index >= m_nextColorChange)
            computeColor(m_index);
        out = Escape ? putEscapedPiece<F>(out, m_hex, cluster, length)
                     : putPiece<F>(out, m_hex, cluster, length);
        m_clusterLength = -1;
        ++m_index;
    }
    return out;
}

using PieceWrite = char* (GradientCodeWriter::*)(char*, char*);

template <bool Skip, bool Escape, std::size_t... F>
constexpr auto writerRow(std::index_sequence<F...>) {
    return std::array<PieceWrite, sizeof...(F)>{
        {&GradientCodeWriter::writeAs<int(F), Skip, Escape>...}};
}

char* GradientCodeWriter::write(char* out, char* end) {
    constexpr auto formats = std::make_index_sequence<std::size_t(kPieceFormatCount)>();
    static constexpr std::array<std::array<PieceWrite, std::size_t(kPieceFormatCount)>, 4> kWriters{
        {writerRow<false, false>(formats), writerRow<false, true>(formats),
         writerRow<true, false>(formats), writerRow<true, true>(formats)}};
    if (m_format < 0)
        return out;
    const std::size_t mode = std::size_t(m_mode.skipSpaces) * 2 + std::size_t(m_mode.escape);
    return (this->*kWriters[mode][std::size_t(m_format)])(out, end);
}

QByteArray MakeGradientCode(QByteArrayView utf8Text, ColorValue beginColor, ColorValue endColor,
                            CodeKind codeKind, TagKind tagKind) {
    GradientCodeWriter writer(utf8Text, beginColor, endColor, codeKind, tagKind);
    if (writer.totalSize() == 0)
        return QByteArray();
    QByteArray code(writer.totalSize() + kSlack, Qt::Uninitialized);
    char* const begin = code.data();
    char* const end = writer.write(begin, begin + code.size());
    Q_ASSERT(end == begin + writer.totalSize() && writer.atEnd());
    code.truncate(end - begin);
    return code;
}

} // namespace huestrand
