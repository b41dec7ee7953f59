#include "GraphemeClusters.h"

#include <QString>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace huestrand {
namespace {

// How a code point behaves at a cluster boundary, as far as the fast path
// needs to know. Simple: never combines with a Simple or Control neighbour
// (Grapheme_Cluster_Break=Other). Control: breaks on both sides, except CR LF.
// Complex: anything else; the full rules decide.
enum class Kind : unsigned char { Simple, Control, Complex };

} // namespace

struct GraphemeCursor::CodePoint {
    char32_t value;
    int length; // bytes
    Kind kind;
};

namespace {

using CodePoint = GraphemeCursor::CodePoint;

constexpr char32_t kInvalid = 0xFFFFFFFF;

Kind kindOf(char32_t cp) {
    if (cp < 0x80)
        return (cp < 0x20 || cp == 0x7F) ? Kind::Control : Kind::Simple;
    if (cp < 0xA0)
        return Kind::Control;
    if (cp < 0x300) // Latin-1 and Latin Extended; the soft hyphen is a format character
        return cp == 0xAD ? Kind::Complex : Kind::Simple;
    if (cp >= 0x370 && cp <= 0x482) // Greek, Cyrillic letters
        return Kind::Simple;
    if (cp >= 0x48A && cp <= 0x52F) // Cyrillic letters after the combining marks
        return Kind::Simple;
    return Kind::Complex;
}

// Decodes one code point; an invalid or truncated sequence yields one byte
// that behaves like a control (it stands alone).
CodePoint decode(const unsigned char* p, const unsigned char* end) {
    const unsigned char b0 = p[0];
    if (b0 < 0x80)
        return {b0, 1, kindOf(b0)};
    int len;
    char32_t cp;
    char32_t min;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return {kInvalid, 1, Kind::Control};
    }
    if (end - p < len)
        return {kInvalid, 1, Kind::Control};
    for (int i = 1; i < len; ++i) {
        const unsigned char b = p[i];
        if ((b & 0xC0) != 0x80)
            return {kInvalid, 1, Kind::Control};
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {kInvalid, 1, Kind::Control};
    return {cp, len, kindOf(cp)};
}

// True when the rules surely put a boundary between a and b without looking
// further (GB4, GB5, GB999 between two Other code points).
bool certainBoundary(const CodePoint& a, const CodePoint& b) {
    if (a.kind == Kind::Control)
        return !(a.value == '\r' && b.value == '\n');
    if (b.kind == Kind::Control)
        return true;
    return a.kind == Kind::Simple && b.kind == Kind::Simple;
}

int utf8Length(char16_t unit) {
    if (unit < 0x80)
        return 1;
    if (unit < 0x800)
        return 2;
    return 3; // a surrogate pair counts 2 + 2 = 4
}

} // namespace

GraphemeCursor::GraphemeCursor(QByteArrayView utf8)
    : m_begin(reinterpret_cast<const unsigned char*>(utf8.data())), m_pos(m_begin),
      m_end(m_begin + utf8.size()) {}

qsizetype GraphemeCursor::nextSlow() {
    if (m_pendingAt < m_pending.size())
        return advance(m_pos + m_pending[m_pendingAt++]);
    if (m_pos == m_end)
        return 0;
    const CodePoint a = decode(m_pos, m_end);
    const unsigned char* q = m_pos + a.length;
    if (q == m_end)
        return advance(q);
    const CodePoint b = decode(q, m_end);
    if (certainBoundary(a, b))
        return advance(q);
    if (a.value == '\r' && b.value == '\n') // GB3; a control always ends its cluster
        return advance(q + 1);
    segment(q + b.length, b);
    return nextSlow();
}

void GraphemeCursor::segment(const unsigned char* scanFrom, const CodePoint& prev) {
    // The stretch that needs the full rules runs to the first place where a
    // boundary is certain, where segmentation restarts cleanly. A longer
    // stretch is taken a window at a time, so memory stays bounded: the
    // window is cut at a code point, a few code points past the cut are
    // shown to Qt so the boundaries before the cut are final, and the rest
    // is left for the next window, which starts at the last boundary found.
    qsizetype window = kWindowBytes;
    for (;;) {
        const unsigned char* stretchEnd = scanFrom;
        const unsigned char* cut = nullptr;
        CodePoint last = prev;
        while (stretchEnd != m_end) {
            const CodePoint c = decode(stretchEnd, m_end);
            if (certainBoundary(last, c))
                break;
            if (stretchEnd - m_pos >= window) {
                cut = stretchEnd;
                break;
            }
            stretchEnd += c.length;
            last = c;
        }
        const unsigned char* segmentEnd = stretchEnd;
        for (int i = 0; cut && i < kLookahead && segmentEnd != m_end; ++i)
            segmentEnd += decode(segmentEnd, m_end).length;

        // Qt can misjudge the first pair of a string (a space before a
        // spacing mark), so the previous cluster goes in too when it is short
        // and valid, and its boundaries are dropped.
        const unsigned char* segmentStart = m_pos;
        if (m_prevStart && m_pos - m_prevStart <= 64) {
            bool valid = true;
            for (const unsigned char* p = m_prevStart; p < m_pos && valid;) {
                const CodePoint c = decode(p, m_end);
                valid = c.value != kInvalid;
                p += c.length;
            }
            if (valid)
                segmentStart = m_prevStart;
        }

        // Valid UTF-8 throughout (an invalid byte is a Control and ends any
        // stretch), so UTF-16 positions map back to byte offsets exactly.
        const QString text = DecodeUtf8(
            QByteArrayView(reinterpret_cast<const char*>(segmentStart), segmentEnd - segmentStart));
        const qsizetype startByte = m_pos - segmentStart;
        const qsizetype acceptUpTo = (cut ? cut : segmentEnd) - segmentStart;

        m_pending.clear();
        m_pendingAt = 0;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        qsizetype unit = 0; // UTF-16 position walked so far
        qsizetype byte = 0; // its byte offset
        qsizetype clusterStart = startByte;
        for (qsizetype to = finder.toNextBoundary(); to > 0; to = finder.toNextBoundary()) {
            // Qt may report a boundary inside a surrogate pair next to a
            // control; a code point is never split.
            if (to < text.size() && text.at(to).isLowSurrogate() &&
                text.at(to - 1).isHighSurrogate())
                continue;
            for (; unit < to; ++unit)
                byte += text.at(unit).isSurrogate() ? 2 : utf8Length(text.at(unit).unicode());
            if (byte <= clusterStart)
                continue;
            if (byte > acceptUpTo)
                break;
            m_pending.push_back(byte - clusterStart);
            clusterStart = byte;
        }
        if (!m_pending.empty())
            return;
        // One cluster longer than the window: look further.
        window *= 2;
    }
}

namespace {

inline bool isPlainLead(unsigned char c) {
    return unsigned(c - 0xC3) <= 0xCB - 0xC3 || unsigned(c - 0xCE) <= 0xD1 - 0xCE || c == 0xD3;
}

} // namespace

qsizetype CountPlainClusters(QByteArrayView utf8) {
    // Every byte must be ASCII, a plain lead byte, or a continuation that
    // follows one; continuations and the LF of a CR LF start no cluster.
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const qsizetype size = utf8.size();
    qsizetype starts = 0;
    bool bad = false;
    qsizetype i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time; each byte's predecessor comes from a load one
    // byte earlier, so the first block is left to the scalar loop below.
    if (size > 16) {
        const __m128i contMask = _mm_set1_epi8(char(0xC0));
        const __m128i contValue = _mm_set1_epi8(char(0x80));
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        auto lead = [](__m128i v) {
            // unsigned range checks as min(x - lo, hi - lo) == x - lo
            const __m128i a = _mm_sub_epi8(v, _mm_set1_epi8(char(0xC3)));
            const __m128i b = _mm_sub_epi8(v, _mm_set1_epi8(char(0xCE)));
            const __m128i inA = _mm_cmpeq_epi8(_mm_min_epu8(a, _mm_set1_epi8(8)), a);
            const __m128i inB = _mm_cmpeq_epi8(_mm_min_epu8(b, _mm_set1_epi8(3)), b);
            return _mm_or_si128(_mm_or_si128(inA, inB),
                                _mm_cmpeq_epi8(v, _mm_set1_epi8(char(0xD3))));
        };
        __m128i badBits = _mm_setzero_si128();
        for (i = 1; i + 16 <= size; i += 16) {
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i prev = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
            const __m128i cont = _mm_cmpeq_epi8(_mm_and_si128(c, contMask), contValue);
            const __m128i high = _mm_cmpeq_epi8(_mm_and_si128(c, contMask), contMask);
            const __m128i leadNow = lead(c);
            const __m128i other = _mm_andnot_si128(leadNow, high);
            const __m128i misplaced = _mm_xor_si128(cont, lead(prev));
            badBits = _mm_or_si128(badBits, _mm_or_si128(other, misplaced));
            const __m128i crlf = _mm_and_si128(_mm_cmpeq_epi8(c, lf), _mm_cmpeq_epi8(prev, cr));
            const int noStart = _mm_movemask_epi8(_mm_or_si128(cont, crlf));
            starts += 16 - __builtin_popcount(unsigned(noStart));
        }
        bad = _mm_movemask_epi8(badBits) != 0;
        // The first byte has no predecessor.
        const unsigned char c0 = p[0];
        bad |= (c0 & 0xC0) == 0x80 || (c0 >= 0xC0 && !isPlainLead(c0));
        starts += 1;
    }
#endif
    for (; i < size; ++i) {
        const unsigned char c = p[i];
        const unsigned char prev = i > 0 ? p[i - 1] : 0;
        const bool continuation = (c & 0xC0) == 0x80;
        bad |= (c >= 0xC0 && !isPlainLead(c)) || continuation != isPlainLead(prev);
        starts += !continuation && !(c == '\n' && prev == '\r');
    }
    if (size > 0)
        bad |= isPlainLead(p[size - 1]);
    return bad ? -1 : starts;
}

qsizetype FindInvalidUtf8(QByteArrayView utf8) {
    const auto* const begin = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = begin + utf8.size();
    for (const unsigned char* p = begin; p != end;) {
        const CodePoint c = decode(p, end);
        if (c.value == kInvalid)
            return p - begin;
        p += c.length;
    }
    return -1;
}

QString DecodeUtf8(QByteArrayView utf8) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder(utf8);
}

qsizetype CountGraphemeClusters(QByteArrayView utf8, qsizetype limit) {
    GraphemeCursor cursor(utf8);
    qsizetype n = 0;
    while (n < limit && cursor.next() > 0)
        ++n;
    return n;
}

qsizetype CountGraphemeClusters(QByteArrayView utf8) {
    if (const qsizetype plain = CountPlainClusters(utf8); plain >= 0)
        return plain;
    return CountGraphemeClusters(utf8, std::numeric_limits<qsizetype>::max());
}

} // namespace huestrand
