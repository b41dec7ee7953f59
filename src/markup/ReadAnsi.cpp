// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/ReadAnsi.h"

#include "color/Xterm256.h"
#include "markup/TerminalSequence.h"

#include <algorithm>
#include <optional>

namespace huestrand {
namespace {

constexpr const char* kUnterminated =
    QT_TRANSLATE_NOOP("DecodeCode", "незакрытая управляющая последовательность");

constexpr char kEsc = '\x1b';

enum class Parse { Tag, Unterminated };

// What one escape sequence does to the foreground colour.
struct AnsiSequence {
    const char* end = nullptr;
    bool sets = false; // the foreground changed (to a colour or to the default)
    std::optional<ColorValue> color;
    bool trueColor = false; // the colour came from a 24-bit code
};

int clampChannel(int v) {
    return std::clamp(v, 0, 255);
}

// SGR parameters one at a time: numbers split by ';', a ':' joining
// sub-parameters.
class SgrParameters {
public:
    SgrParameters(const char* p, const char* end) : m_p(p), m_end(end) {}
    bool atEnd() const { return m_done; }
    // The next number, and whether a ':' joins it to the one after.
    int next(bool& joinedToNext) {
        int value = 0;
        while (m_p != m_end && *m_p != ';' && *m_p != ':') {
            if (*m_p >= '0' && *m_p <= '9')
                value = std::min(value * 10 + (*m_p - '0'), 1000000);
            ++m_p;
        }
        joinedToNext = m_p != m_end && *m_p == ':';
        if (m_p == m_end)
            m_done = true;
        else
            ++m_p;
        return value;
    }

private:
    const char* m_p;
    const char* m_end;
    bool m_done = false;
};

// The colour of an extended colour code (38, 48 or 58) whose first number
// was read: 38:2:[space]:r:g:b, 38:5:n, 38;2;r;g;b or 38;5;n.
std::optional<ColorValue> extendedColor(SgrParameters& params, bool joined, bool& trueColor) {
    int group[8] = {};
    int size = 1;
    if (joined) {
        while (!params.atEnd() && joined) {
            const int value = params.next(joined);
            if (size < 8)
                group[size++] = value;
        }
    } else if (!params.atEnd()) {
        group[size++] = params.next(joined);
        const int need = group[1] == 2 ? 5 : group[1] == 5 ? 3 : 2;
        while (!params.atEnd() && size < need)
            group[size++] = params.next(joined);
    }
    trueColor = false;
    if (size >= 5 && group[1] == 2) {
        const int at = size >= 6 ? size - 3 : 2;
        trueColor = true;
        return RgbColor(clampChannel(group[at]), clampChannel(group[at + 1]),
                        clampChannel(group[at + 2]));
    }
    if (size >= 3 && group[1] == 5)
        return Xterm256Color(clampChannel(group[2]));
    return std::nullopt;
}

void applySgr(const char* p, const char* end, AnsiSequence& seq) {
    SgrParameters params(p, end);
    while (!params.atEnd()) {
        bool joined = false;
        const int code = params.next(joined);
        if (code == 38 || code == 48 || code == 58) {
            bool trueColor = false;
            const std::optional<ColorValue> color = extendedColor(params, joined, trueColor);
            if (code == 38 && color) {
                seq.sets = true;
                seq.color = color;
                seq.trueColor = trueColor;
            }
        } else if (code == 0 || code == 39) {
            seq.sets = true;
            seq.color.reset();
        } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
            seq.sets = true;
            seq.color = Xterm256Color(code >= 90 ? code - 90 + 8 : code - 30);
            seq.trueColor = false;
        }
    }
}

// An escape sequence at p (ESC); every sequence but SGR is read past and
// dropped. A control sequence cut off by the end of the code is an error.
Parse parseEscape(const char* p, const char* end, AnsiSequence& seq) {
    seq = AnsiSequence();
    const TerminalSequence read = ReadTerminalSequence(p, end);
    if (read.kind == TerminalSequence::Kind::Csi && read.cutOff)
        return Parse::Unterminated;
    seq.end = p + read.length;
    const bool noIntermediates = read.length == 2 + read.paramsLength + 1;
    if (read.final == 'm' && noIntermediates)
        applySgr(read.params, read.params + read.paramsLength, seq);
    return Parse::Tag;
}

Probe probeAnsi(const char* p, const char* end, const char** next) {
    AnsiSequence seq;
    if (parseEscape(p, end, seq) == Parse::Unterminated)
        return Probe::Unterminated;
    *next = seq.end;
    return seq.color ? Probe::Colour : Probe::Markup;
}

struct AnsiSpecials {
    constexpr bool operator[](unsigned char c) const { return c == kEsc; }
};

bool readAnsi(QByteArrayView code, ReadSink& sink, QString* error) {
    const char* p = code.data();
    const char* const end = p + code.size();
    AnsiSequence seq;
    qsizetype trueColorCodes = 0;
    while ((p = CopyText(p, end, AnsiSpecials(), sink)) != end) {
        if (parseEscape(p, end, seq) == Parse::Unterminated)
            return sink.fail(error, kUnterminated, p);
        p = seq.end;
        if (!seq.sets)
            continue;
        if (seq.trueColor)
            ++trueColorCodes;
        sink.setColor(bool(seq.color), seq.color.value_or(ColorValue()));
    }
    sink.setKind(trueColorCodes > 0 ? DecodedKind::Ansi24 : DecodedKind::Ansi256);
    return true;
}

} // namespace

const KindReader kAnsiReader = {kEsc, probeAnsi, kUnterminated, readAnsi};

} // namespace huestrand
