#include "GraphemeClusters.h"

#include <QString>
#include <QTextBoundaryFinder>

#include <limits>

namespace huestrand {
namespace {

// How a code point behaves at a cluster boundary, as far as the fast path
// needs to know. Simple: never combines with a Simple or Control neighbour
// (Grapheme_Cluster_Break=Other). Control: breaks on both sides, except CR LF.
// Complex: anything else; the full rules decide.
enum class Kind : unsigned char { Simple, Control, Complex };

struct CodePoint {
    char32_t value;
    int length; // bytes
    Kind kind;
};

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

bool isAsciiControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// Byte length of the Simple code point at p, or 0 when it is not one of the
// common Simple code points this inline check knows. Covers printable ASCII,
// Latin-1 letters and Latin Extended (U+00A0-U+02FF but the soft hyphen),
// Greek and Cyrillic (U+0380-U+047F) and U+04C0-U+04FF.
inline int simpleLength(const unsigned char* p, const unsigned char* end) {
    const unsigned char b0 = p[0];
    if (b0 < 0x80)
        return isAsciiControl(b0) ? 0 : 1;
    if (end - p < 2 || (p[1] & 0xC0) != 0x80)
        return 0;
    if (b0 == 0xC2)
        return (p[1] >= 0xA0 && p[1] != 0xAD) ? 2 : 0;
    if ((b0 >= 0xC3 && b0 <= 0xCB) || (b0 >= 0xCE && b0 <= 0xD1) || b0 == 0xD3)
        return 2;
    return 0;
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

qsizetype GraphemeCursor::next() {
    if (m_pendingAt < m_pending.size()) {
        const qsizetype len = m_pending[m_pendingAt++];
        m_pos += len;
        return len;
    }
    if (m_pos == m_end)
        return 0;
    // Most text is plain letters followed by plain letters or a line break.
    if (const int len = simpleLength(m_pos, m_end)) {
        const unsigned char* next = m_pos + len;
        if (next == m_end || isAsciiControl(*next) || simpleLength(next, m_end)) {
            m_pos = next;
            return len;
        }
    } else if (isAsciiControl(m_pos[0])) {
        const int len = (m_pos[0] == '\r' && m_pos + 1 != m_end && m_pos[1] == '\n') ? 2 : 1;
        m_pos += len;
        return len;
    }
    return nextSlow();
}

qsizetype GraphemeCursor::nextSlow() {
    const CodePoint a = decode(m_pos, m_end);
    const unsigned char* q = m_pos + a.length;
    if (q == m_end) {
        m_pos = q;
        return a.length;
    }
    const CodePoint b = decode(q, m_end);
    if (certainBoundary(a, b)) {
        m_pos = q;
        return a.length;
    }
    if (a.value == '\r' && b.value == '\n') { // GB3; a control always ends its cluster
        m_pos = q + 1;
        return a.length + 1;
    }

    // Find the end of the stretch that needs the full rules: the first place
    // where a boundary is certain. Segmentation restarts cleanly there.
    const unsigned char* stretchEnd = q + b.length;
    CodePoint prev = b;
    while (stretchEnd != m_end) {
        const CodePoint c = decode(stretchEnd, m_end);
        if (certainBoundary(prev, c))
            break;
        stretchEnd += c.length;
        prev = c;
    }

    // The stretch is valid UTF-8 (an invalid byte is a Control and ends any
    // stretch), so UTF-16 positions map back to byte offsets exactly.
    const QString stretch =
        QString::fromUtf8(reinterpret_cast<const char*>(m_pos), stretchEnd - m_pos);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, stretch);
    m_pending.clear();
    m_pendingAt = 0;
    qsizetype from = 0;
    for (qsizetype to = finder.toNextBoundary(); to > 0; to = finder.toNextBoundary()) {
        qsizetype bytes = 0;
        for (qsizetype i = from; i < to; ++i)
            bytes += stretch.at(i).isSurrogate() ? 2 : utf8Length(stretch.at(i).unicode());
        m_pending.push_back(bytes);
        from = to;
    }
    return next();
}

qsizetype CountGraphemeClusters(QByteArrayView utf8, qsizetype limit) {
    GraphemeCursor cursor(utf8);
    qsizetype n = 0;
    while (n < limit && cursor.next() > 0)
        ++n;
    return n;
}

qsizetype CountGraphemeClusters(QByteArrayView utf8) {
    return CountGraphemeClusters(utf8, std::numeric_limits<qsizetype>::max());
}

} // namespace huestrand
