// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "unicode/GraphemeClusters.h"
#include "parallel/ForEachPart.h"
#include "unicode/Utf8.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON) && defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace huestrand {
namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Stretches closer than this are joined, so that the ranges stay few.
constexpr qsizetype kJoinGap = 64;

class Scanner {
public:
    explicit Scanner(QByteArrayView utf8)
        : m_p(reinterpret_cast<const unsigned char*>(utf8.data())), m_size(utf8.size()) {}

    TextScan run() {
        m_scan.hasEscape = m_size > 0 && std::memchr(m_p, 0x1B, std::size_t(m_size));
        qsizetype i = 0;
        while (i < m_size) {
            i = blocks(i);
            // At least the rest of a block that was not plain, one code point at a time.
            const qsizetype until = std::min(m_size, i + 16);
            while (i < until)
                i = codePoint(i);
        }
        m_units += m_blockUnits.total();
        countRanges();
        return std::move(m_scan);
    }

private:
    enum Class { Control, Simple, Hard };

    // A code point at i; returns the offset after it.
    qsizetype codePoint(qsizetype i) {
        const unsigned char* p = m_p + i;
        const unsigned char* end = m_p + m_size;
        Class c = Simple;
        int len = SimpleCodePointLength(p, end);
        if (len == 0) {
            if (IsAsciiControl(p[0])) {
                c = Control;
                len = 1;
                m_units += !(p[0] == '\n' && i > 0 && p[-1] == '\r');
            } else if ((len = Utf8SequenceLength(p, end)) != 0) {
                c = Hard;
            } else { // a cluster of its own, in a range so that the cursor takes it apart
                if (m_scan.firstInvalid < 0)
                    m_scan.firstInvalid = i;
                mark(i, i + 1);
                m_prev = Control;
                ++m_units;
                return i + 1;
            }
        }
        if (c != Control) {
            ++m_units;
            // Only between two code points that may join is a boundary in doubt.
            if (m_prev != Control && (c == Hard || m_prev == Hard))
                mark(m_prevAt, i + len);
        }
        m_prev = c;
        m_prevAt = i;
        return i + len;
    }

    // [from, to) needs the full rules.
    void mark(qsizetype from, qsizetype to) {
        std::vector<TextScan::Range>& ranges = m_scan.fullRules;
        if (!ranges.empty() && from - ranges.back().end < kJoinGap)
            ranges.back().end = std::max(ranges.back().end, to);
        else
            ranges.push_back({from, to});
    }

    // Clusters outside the ranges were counted as units; inside them the cursor
    // counts again.
    void countRanges() {
        GraphemeCursor cursor(QByteArrayView(m_p, m_size), m_scan);
        for (const TextScan::Range& r : m_scan.fullRules) {
            cursor.skipTo(r.begin);
            qsizetype clusters = 0;
            while (cursor.position() < r.end && cursor.next() > 0)
                ++clusters;
            m_units += clusters - unitsIn(r.begin, r.end);
        }
        m_scan.clusters = m_units;
    }

    // What codePoint() counted over [from, to).
    qsizetype unitsIn(qsizetype from, qsizetype to) const {
        qsizetype units = 0;
        for (qsizetype i = from; i < to;) {
            const unsigned char* p = m_p + i;
            const int len = Utf8SequenceLength(p, m_p + to);
            units += !(p[0] == '\n' && i > 0 && p[-1] == '\r');
            i += std::max(len, 1);
        }
        return units;
    }

    // 16-byte blocks of ASCII, plain two-byte letters and General
    // Punctuation from i, while there are; returns where they stop.
    qsizetype blocks(qsizetype i);

    // Cluster starts, summed a byte lane at a time and folded before a lane
    // can overflow.
    struct BlockUnits {
#if defined(__SSE2__)
        __m128i lanes = _mm_setzero_si128();
        __m128i sums = _mm_setzero_si128();
        void add(__m128i starts) {
            lanes = _mm_add_epi8(lanes, starts);
        }
        void fold() {
            sums = _mm_add_epi64(sums, _mm_sad_epu8(lanes, _mm_setzero_si128()));
            lanes = _mm_setzero_si128();
        }
        qsizetype total() {
            fold();
            return qsizetype(_mm_cvtsi128_si64(sums) +
                             _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
        }
#elif defined(__ARM_NEON) && defined(__aarch64__)
        uint8x16_t lanes = vdupq_n_u8(0);
        uint64x2_t sums = vdupq_n_u64(0);
        void add(uint8x16_t starts) {
            lanes = vaddq_u8(lanes, starts);
        }
        void fold() {
            sums = vpadalq_u32(sums, vpaddlq_u16(vpaddlq_u8(lanes)));
            lanes = vdupq_n_u8(0);
        }
        qsizetype total() {
            fold();
            return qsizetype(vgetq_lane_u64(sums, 0) + vgetq_lane_u64(sums, 1));
        }
#else
        qsizetype total() const {
            return 0;
        }
#endif
        int pending = 0; // blocks added since the last fold
    };

    const unsigned char* m_p;
    qsizetype m_size;
    TextScan m_scan;
    qsizetype m_units = 0; // clusters if every code point were one, CR LF aside
    BlockUnits m_blockUnits;
    Class m_prev = Control; // the start of the text is a boundary
    qsizetype m_prevAt = 0;
};

// The vector types take & | ^ as the compilers' vector extensions.
#if defined(__SSE2__)
using Bytes = __m128i;
inline Bytes load(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline Bytes splat(unsigned char c) {
    return _mm_set1_epi8(char(c));
}
inline Bytes equal(Bytes a, Bytes b) {
    return _mm_cmpeq_epi8(a, b);
}
inline Bytes andNot(Bytes a, Bytes b) { // ~a & b
    return _mm_andnot_si128(a, b);
}
// Lanes (all ones or zero) where x - lo <= span, unsigned: moved so that
// lo is the smallest signed byte, one signed comparison.
inline Bytes inRange(Bytes x, unsigned char lo, unsigned char span) {
    return _mm_cmplt_epi8(_mm_add_epi8(x, splat(static_cast<unsigned char>(0x80 - lo))),
                          splat(static_cast<unsigned char>(0x80 + span + 1)));
}
// Lanes of bytes in 80-BF, the signed bytes below -64.
inline Bytes continuation(Bytes x) {
    return _mm_cmplt_epi8(x, _mm_set1_epi8(-64));
}
// One bit a lane, lane k as bit k.
inline unsigned lanes(Bytes x) {
    return unsigned(_mm_movemask_epi8(x));
}
#elif defined(__ARM_NEON) && defined(__aarch64__)
using Bytes = uint8x16_t;
inline Bytes load(const unsigned char* p) {
    return vld1q_u8(p);
}
inline Bytes splat(unsigned char c) {
    return vdupq_n_u8(c);
}
inline Bytes equal(Bytes a, Bytes b) {
    return vceqq_u8(a, b);
}
inline Bytes andNot(Bytes a, Bytes b) {
    return vbicq_u8(b, a);
}
inline Bytes inRange(Bytes x, unsigned char lo, unsigned char span) {
    return vcleq_u8(vsubq_u8(x, splat(lo)), splat(span));
}
inline Bytes continuation(Bytes x) {
    return inRange(x, 0x80, 0x3F);
}
inline unsigned lanes(Bytes x) {
    static const uint8_t kBits[16] = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
    const uint8x16_t bits = vandq_u8(x, vld1q_u8(kBits));
    return unsigned(vaddv_u8(vget_low_u8(bits))) | unsigned(vaddv_u8(vget_high_u8(bits))) << 8;
}
#endif

} // namespace

qsizetype Scanner::blocks(qsizetype i) {
#if defined(__SSE2__) || (defined(__ARM_NEON) && defined(__aarch64__))
    // Each lane is read with the two bytes before it, which a block before
    // or the scalar path has taken: after a code point that may join, the
    // next is the scalar path's; so is one after a lead the scalar path found
    // cut short, or an LF whose CR it took.
    if (m_prev == Hard || i < 2 || i + 16 > m_size || m_p[i - 1] >= 0xC0 || m_p[i - 2] == 0xE2 ||
        (m_p[i] == '\n' && m_p[i - 1] == '\r'))
        return i;
    const qsizetype from = i;
    BlockUnits units = m_blockUnits; // a local, so that it stays in registers
    for (; i + 16 <= m_size; i += 16) {
        const unsigned char* const p = m_p + i;
        const Bytes c = load(p), c1 = load(p - 1), c2 = load(p - 2);
        const Bytes cont = continuation(c);
        // Leads of simple letters: C2-D5 but CC, CD (combining marks) and D2
        // (U+0483-U+0489 combine), and C2's controls and soft hyphen (a
        // second byte 80-9F or AD), found below; and E2 80 (General
        // Punctuation), but its controls, joiners and U+203C.
        const Bytes dash = equal(c, splat(0xE2));
        const Bytes letter =
            andNot(inRange(c, 0xCC, 1) | equal(c, splat(0xD2)), inRange(c, 0xC2, 0xD5 - 0xC2));
        const Bytes other = andNot(letter | dash, inRange(c, 0xC0, 0x3F));
        // Continuations stand exactly where a lead asks for one.
        const Bytes dash1 = equal(c1, splat(0xE2)), dash2 = equal(c2, splat(0xE2));
        const Bytes misplaced = cont ^ (inRange(c1, 0xC0, 0x3F) | dash2);
        const Bytes afterC2 =
            equal(c1, splat(0xC2)) & (inRange(c, 0x80, 0x1F) | equal(c, splat(0xAD)));
        const Bytes afterE2 = andNot(equal(c, splat(0x80)), dash1);
        const Bytes third =
            dash2 & (inRange(c, 0x8B, 4) | inRange(c, 0xA8, 6) | equal(c, splat(0xBC)));
        if (lanes(other | misplaced | afterC2 | afterE2 | third) != 0)
            break;
        const Bytes crlf = equal(c, splat('\n')) & equal(c1, splat('\r'));
        units.add(andNot(cont | crlf, splat(1)));
        if (++units.pending == 255) {
            units.fold();
            units.pending = 0;
        }
    }
    m_blockUnits = units;
    if (i == from)
        return i;
    // Back to the start of a sequence the last block began, which the scalar
    // path takes again whole.
    const qsizetype back = m_p[i - 1] >= 0xC0 ? 1 : m_p[i - 2] >= 0xE0 ? 2 : 0;
    i -= back;
    m_units -= back != 0;
    qsizetype last = i - 1; // the last code point before i, which the scalar path follows
    while (isContinuation(m_p[last]))
        --last;
    m_prevAt = last;
    m_prev = IsAsciiControl(m_p[last]) ? Control : Simple;
#endif
    return i;
}

namespace {

// A place near at where a boundary stands whatever is around it, so that
// the text's parts can be scanned each on its own: between two printable
// ASCII characters, or before a line feed that ends no CR; -1 if there is
// none close by.
qsizetype independentCut(QByteArrayView utf8, qsizetype at) {
    constexpr qsizetype kSearch = 64 * 1024;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const qsizetype end = std::min(utf8.size(), at + kSearch);
    const auto printable = [](unsigned char c) { return c >= 0x20 && c < 0x7F; };
    for (qsizetype i = std::max<qsizetype>(at, 1); i < end; ++i) {
        if ((printable(p[i - 1]) && printable(p[i])) || (p[i] == '\n' && p[i - 1] != '\r'))
            return i;
    }
    return -1;
}

} // namespace

TextScan ScanText(QByteArrayView utf8) {
    // A long text is scanned in parts on threads of their own, with starting
    // the threads small beside the work; the parts are small enough that a
    // writer may fill one part's code at a time on threads of its own.
    constexpr qsizetype kThreadBytes = qsizetype(2) << 20;
    constexpr qsizetype kPartBytes = 8 * 1024;
    const int threads =
        int(std::min<qsizetype>({utf8.size() / kThreadBytes, qsizetype(MostThreads())}));
    if (threads < 2)
        return Scanner(utf8).run();
    return ScanTextInParts(utf8, kPartBytes, threads);
}

TextScan ScanTextInParts(QByteArrayView utf8, qsizetype partBytes, int threads) {
    std::vector<qsizetype> cuts{0};
    for (qsizetype at = partBytes; at < utf8.size();) {
        const qsizetype cut = independentCut(utf8, at);
        if (cut > cuts.back() && cut < utf8.size())
            cuts.push_back(cut);
        at = std::max(at, cuts.back()) + partBytes;
    }
    cuts.push_back(utf8.size());
    const std::size_t n = cuts.size() - 1;
    std::vector<TextScan> scans(n);
    std::atomic<std::size_t> nextPart{0};
    const auto scanParts = [&] {
        for (std::size_t k; (k = nextPart.fetch_add(1)) < n;)
            scans[k] = Scanner(utf8.sliced(cuts[k], cuts[k + 1] - cuts[k])).run();
    };
    ForEachPart(std::size_t(std::clamp<qsizetype>(threads, 1, qsizetype(n))),
                [&](std::size_t) { scanParts(); });
    TextScan whole = std::move(scans[0]);
    for (std::size_t k = 1; k < n; ++k) {
        whole.marks.push_back({cuts[k], whole.clusters});
        whole.clusters += scans[k].clusters;
        whole.hasEscape = whole.hasEscape || scans[k].hasEscape;
        if (whole.firstInvalid < 0 && scans[k].firstInvalid >= 0)
            whole.firstInvalid = cuts[k] + scans[k].firstInvalid;
        for (const TextScan::Range& r : scans[k].fullRules)
            whole.fullRules.push_back({cuts[k] + r.begin, cuts[k] + r.end});
    }
    return whole;
}

GraphemeCursor::GraphemeCursor(QByteArrayView utf8) : GraphemeCursor(utf8, m_ownScan) {
    // The whole text by the full rules, checked as it is walked.
    m_ownScan.firstInvalid = 0;
    m_ownScan.fullRules.push_back({0, utf8.size()});
    m_simpleEnd = m_begin;
}

GraphemeCursor::GraphemeCursor(QByteArrayView utf8, const TextScan& scan)
    : m_scan(&scan), m_begin(reinterpret_cast<const unsigned char*>(utf8.data())), m_pos(m_begin),
      m_end(m_begin + utf8.size()), m_rangeEnd(m_begin), m_stretchBegin(m_begin) {
    m_simpleEnd =
        scan.fullRules.empty() ? m_end : std::min(m_end, m_begin + scan.fullRules.front().begin);
}

GraphemeCursor::~GraphemeCursor() {
    if (m_breaks)
        ubrk_close(m_breaks);
}

void GraphemeCursor::startStretch() {
    // The stretch runs to the next invalid byte. ICU counts in 32 bits, so a
    // longer stretch is cut at a code point, and one that the inline path
    // walked most of restarts here (it left a boundary no rule looks across).
    constexpr qsizetype kMaxStretch = std::numeric_limits<std::int32_t>::max();
    if (m_pos - m_stretchBegin > kMaxStretch / 2)
        m_stretchBegin = m_pos;
    if (m_scan->firstInvalid < 0) {
        m_stretchEnd = m_rangeEnd;
    } else {
        const qsizetype invalid = FindInvalidUtf8(QByteArrayView(m_pos, m_rangeEnd - m_pos));
        m_stretchEnd = invalid < 0 ? m_rangeEnd : m_pos + invalid;
    }
    if (m_stretchEnd - m_stretchBegin > kMaxStretch) {
        m_stretchEnd = m_stretchBegin + kMaxStretch;
        while (isContinuation(*m_stretchEnd))
            --m_stretchEnd;
    }
    if (m_stretchEnd == m_pos)
        return; // an invalid byte, on its own

    UErrorCode status = U_ZERO_ERROR;
    if (!m_breaks) {
        m_breaks = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
        if (U_FAILURE(status)) {
            m_breaks = nullptr;
            return;
        }
    }
    // The iterator keeps a shallow clone of the UText: the bytes are read in
    // place and this UText may go.
    UText text = UTEXT_INITIALIZER;
    utext_openUTF8(&text, reinterpret_cast<const char*>(m_stretchBegin),
                   std::int64_t(m_stretchEnd - m_stretchBegin), &status);
    ubrk_setUText(m_breaks, &text, &status);
    utext_close(&text);
    if (U_FAILURE(status)) {
        ubrk_close(m_breaks);
        m_breaks = nullptr;
        return;
    }
    m_breakAt = 0;
}

void GraphemeCursor::seek(qsizetype position) {
    const std::vector<TextScan::Range>& ranges = m_scan->fullRules;
    m_nextRange = std::size_t(
        std::lower_bound(ranges.begin(), ranges.end(), position,
                         [](const TextScan::Range& r, qsizetype at) { return r.begin < at; }) -
        ranges.begin());
    m_pos = m_begin + position;
    m_rangeEnd = m_pos;
    m_simpleEnd =
        m_nextRange < ranges.size() ? std::min(m_end, m_begin + ranges[m_nextRange].begin) : m_end;
    m_stretchBegin = m_pos;
    m_stretchEnd = nullptr;
    m_breakAt = -1;
}

qsizetype GraphemeCursor::nextSlow() {
    if (m_pos == m_end)
        return 0;
    if (m_pos >= m_rangeEnd) {
        const std::vector<TextScan::Range>& ranges = m_scan->fullRules;
        const bool inRange = m_nextRange < ranges.size() && ranges[m_nextRange].begin == position();
        if (!inRange) { // just past a range: simple code points up to the next
            m_simpleEnd = m_nextRange < ranges.size()
                              ? std::min(m_end, m_begin + ranges[m_nextRange].begin)
                              : m_end;
            return next();
        }
        m_rangeEnd = m_begin + ranges[m_nextRange++].end;
        m_stretchBegin = m_pos;
        m_stretchEnd = nullptr;
        m_breakAt = -1;
    }
    if (const int inlined = inlineLength())
        return advance(m_pos + inlined);
    if (m_pos == m_stretchEnd) { // the stretch ICU saw is done
        m_stretchBegin = m_pos;
        m_stretchEnd = nullptr;
    }
    if (!m_stretchEnd)
        startStretch();
    if (m_pos == m_stretchEnd) {
        m_stretchBegin = m_pos + 1;
        m_stretchEnd = nullptr;
        return advance(m_pos + 1);
    }
    if (!m_breaks) // ICU could not be set up: one code point at a time
        return advance(m_pos + Utf8SequenceLength(m_pos, m_stretchEnd));
    const auto at = std::int32_t(m_pos - m_stretchBegin);
    const std::int32_t to = at == m_breakAt ? ubrk_next(m_breaks) : ubrk_following(m_breaks, at);
    if (to == UBRK_DONE || to <= at) { // not expected; never stall
        m_breakAt = -1;
        return advance(m_pos + Utf8SequenceLength(m_pos, m_stretchEnd));
    }
    m_breakAt = to;
    return advance(m_stretchBegin + to);
}

qsizetype CountGraphemeClusters(QByteArrayView utf8, qsizetype limit) {
    GraphemeCursor cursor(utf8);
    qsizetype n = 0;
    while (n < limit && cursor.next() > 0)
        ++n;
    return n;
}

qsizetype CountGraphemeClusters(QByteArrayView utf8) {
    return ScanText(utf8).clusters;
}

} // namespace huestrand
