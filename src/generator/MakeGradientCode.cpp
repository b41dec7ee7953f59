/*
 * Turns text into gradient markup, one coloured piece per grapheme cluster. The constructor counts
 * the clusters, fixes the exact output size and sets up the three colour channels. After that
 * write() picks the writeAs instantiation for the chosen format, which fills the caller's buffer
 * with whole pieces and keeps its place in members, so the next call resumes there. The size and
 * the final colour both rest on the cluster count, so the counting function and the cursor must
 * split the text alike.
 */
#include "MakeGradientCode.h"

#include <cstring>

namespace huestrand {
namespace {

// One piece is Open + "rrggbb" + Middle + character + Close.
#define HUESTRAND_PIECE_FORMAT(Name, OpenText, MiddleText, CloseText)                              \
    struct Name {                                                                                  \
        static constexpr char open[] = OpenText;                                                   \
        static constexpr char middle[] = MiddleText;                                               \
        static constexpr char close[] = CloseText;                                                 \
    };

HUESTRAND_PIECE_FORMAT(FontDouble, "<font color=\"#", "\">", "</font>")
HUESTRAND_PIECE_FORMAT(SpanDouble, "<span style=\"color:#", "\">", "</span>")
HUESTRAND_PIECE_FORMAT(FontSingle, "<font color='#", "'>", "</font>")
HUESTRAND_PIECE_FORMAT(SpanSingle, "<span style='color:#", "'>", "</span>")
HUESTRAND_PIECE_FORMAT(FontBare, "<font color=#", ">", "</font>")
HUESTRAND_PIECE_FORMAT(SpanBare, "<span style=color:#", ">", "</span>")
HUESTRAND_PIECE_FORMAT(BBColor, "[color=#", "]", "[/color]")
#undef HUESTRAND_PIECE_FORMAT

template <typename F> constexpr qsizetype overheadOf() {
    // Each sizeof counts the terminating NUL, hence the - 1; the 6 is the hex digits. FontDouble
    // gives 14 + 6 + 2 + 7 = 29 bytes.
    return qsizetype(sizeof(F::open) - 1 + 6 + sizeof(F::middle) - 1 + sizeof(F::close) - 1);
}

// The order is shared with formatIndex and the switch in write(); a new format must take the same
// index in all three.
constexpr qsizetype kOverhead[] = {overheadOf<FontDouble>(), overheadOf<SpanDouble>(),
                                   overheadOf<FontSingle>(), overheadOf<SpanSingle>(),
                                   overheadOf<FontBare>(),   overheadOf<SpanBare>(),
                                   overheadOf<BBColor>()};

// Index into kOverhead, or -1 when the code kind produces nothing.
int formatIndex(int codeKind, int tagKind) {
    // Within each HTML pair the span form follows the font form, so adding 0 or 1 selects it.
    // BBCode ignores the tag kind.
    const int span = tagKind != 0 ? 1 : 0;
    switch (codeKind) {
    case HtmlDoubleQuoted:
        return 0 + span;
    case HtmlSingleQuoted:
        return 2 + span;
    case HtmlUnquoted:
        return 4 + span;
    case BBCode:
        return 6;
    default:
        return -1;
    }
}

// Two digits for each byte value, built at compile time: 171 (0xab) has 'a' at index 342 and 'b'
// at 343.
struct HexTable {
    char digits[512];
    constexpr HexTable() : digits() {
        constexpr char hex[] = "0123456789abcdef";
        for (int i = 0; i < 256; ++i) {
            digits[2 * i] = hex[i >> 4];
            digits[2 * i + 1] = hex[i & 15];
        }
    }
};
constexpr HexTable kHex;

// Copies the text without its NUL and returns the new end. There is no bounds check here; writeAs
// makes sure the whole piece fits first.
template <std::size_t N> inline char* put(char* out, const char (&text)[N]) {
    std::memcpy(out, text, N - 1);
    return out + N - 1;
}

// The value indexes the table directly, so it must lie in 0 to 255.
inline char* putHex(char* out, int value) {
    std::memcpy(out, kHex.digits + 2 * value, 2);
    return out + 2;
}

} // namespace

// The divisor must not be zero; the constructor passes n - 1 only once n is at least 2. From 0 to
// 255 over three clusters the divisor is 2 and the step is 127 remainder 1, giving 0, 127, 255.
GradientCodeWriter::Channel GradientCodeWriter::makeChannel(int begin, int end, qint64 divisor) {
    // c(i) = begin + trunc((end - begin) * i / divisor), kept as a running
    // quotient and remainder of |end - begin| * i so no piece divides.
    Channel c;
    c.begin = begin;
    const qint64 delta = end - begin;
    c.sign = delta < 0 ? -1 : 1;
    // Working on the magnitude makes falling channels truncate toward the begin colour too: 255
    // down to 0 in three clusters gives 255, 128, 0.
    const qint64 magnitude = delta < 0 ? -delta : delta;
    c.divisor = divisor;
    c.stepQuotient = magnitude / divisor;
    c.stepRemainder = magnitude % divisor;
    return c;
}

void GradientCodeWriter::advance(Channel& c) {
    c.quotient += c.stepQuotient;
    c.remainder += c.stepRemainder;
    // One correction is enough: both remainders were below the divisor, so their sum is below
    // twice the divisor.
    if (c.remainder >= c.divisor) {
        c.remainder -= c.divisor;
        ++c.quotient;
    }
}

GradientCodeWriter::GradientCodeWriter(QByteArrayView utf8Text, TColor beginColor, TColor endColor,
                                       int codeKind, int tagKind)
    : m_text(utf8Text), m_cursor(utf8Text), m_format(formatIndex(codeKind, tagKind)) {
    if (m_format < 0)
        return;
    const qsizetype n = CountGraphemeClusters(utf8Text);
    if (n <= 1)
        return;
    m_count = n;
    // Every cluster is copied unescaped exactly once, so together they add just the text's own
    // size.
    m_totalSize = n * kOverhead[m_format] + utf8Text.size();
    m_red = makeChannel(RedOf(beginColor), RedOf(endColor), n - 1);
    m_green = makeChannel(GreenOf(beginColor), GreenOf(endColor), n - 1);
    m_blue = makeChannel(BlueOf(beginColor), BlueOf(endColor), n - 1);
}

qsizetype GradientCodeWriter::nextPieceSize() {
    if (atEnd())
        return 0;
    // The cluster read here stays cached for writeAs, so asking for the size does not skip a
    // piece.
    if (m_clusterLength < 0) {
        m_clusterOffset = m_cursor.position();
        m_clusterLength = m_cursor.next();
    }
    return kOverhead[m_format] + m_clusterLength;
}

template <typename F> char* GradientCodeWriter::writeAs(char* out, char* end) {
    constexpr qsizetype overhead = overheadOf<F>();
    const char* const text = m_text.data();
    while (m_index < m_count) {
        if (m_clusterLength < 0) {
            // The position has to be taken before next(), which moves the cursor past the cluster.
            m_clusterOffset = m_cursor.position();
            m_clusterLength = m_cursor.next();
        }
        // Stopping here leaves the cluster length set, so the next call writes this same cluster
        // instead of reading another.
        if (end - out < overhead + m_clusterLength)
            break;
        out = put(out, F::open);
        out = putHex(out, valueOf(m_red));
        out = putHex(out, valueOf(m_green));
        out = putHex(out, valueOf(m_blue));
        out = put(out, F::middle);
        if (m_clusterLength == 1) {
            *out++ = text[m_clusterOffset];
        } else {
            std::memcpy(out, text + m_clusterOffset, std::size_t(m_clusterLength));
            out += m_clusterLength;
        }
        out = put(out, F::close);
        m_clusterLength = -1;
        ++m_index;
        advance(m_red);
        advance(m_green);
        advance(m_blue);
    }
    return out;
}

char* GradientCodeWriter::write(char* out, char* end) {
    switch (m_format) {
    case 0:
        return writeAs<FontDouble>(out, end);
    case 1:
        return writeAs<SpanDouble>(out, end);
    case 2:
        return writeAs<FontSingle>(out, end);
    case 3:
        return writeAs<SpanSingle>(out, end);
    case 4:
        return writeAs<FontBare>(out, end);
    case 5:
        return writeAs<SpanBare>(out, end);
    case 6:
        return writeAs<BBColor>(out, end);
    default:
        return out;
    }
}

QByteArray MakeGradientCode(QByteArrayView utf8Text, TColor beginColor, TColor endColor,
                            int codeKind, int tagKind) {
    GradientCodeWriter writer(utf8Text, beginColor, endColor, codeKind, tagKind);
    // The buffer starts uninitialized, which works because totalSize() is exactly what write()
    // fills; with no code both are zero.
    QByteArray code(writer.totalSize(), Qt::Uninitialized);
    char* const begin = code.data();
    char* const end = writer.write(begin, begin + code.size());
    Q_ASSERT(end == begin + code.size() && writer.atEnd());
    Q_UNUSED(end);
    return code;
}

} // namespace huestrand
