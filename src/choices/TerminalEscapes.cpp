// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "choices/TerminalEscapes.h"

#include "markup/TerminalSequence.h"

#include <algorithm>
#include <cstring>

namespace huestrand {
namespace {

constexpr char kEsc = '\x1b';

bool isFinal(char c) {
    return c >= 0x40 && c <= 0x7E;
}

bool isReset(QByteArrayView sgr) {
    return sgr.size() <= 5 && (sgr == "\x1b[0m" || sgr == "\x1b[m" || sgr == "\x1b[39m");
}

// Asked of every sequence the writer writes, so not through memcmp.
bool isColour(QByteArrayView sgr) {
    return sgr.size() > 5 && sgr[0] == kEsc && sgr[1] == '[' && sgr[2] == '3' && sgr[3] == '8' &&
           sgr[4] == ';';
}

} // namespace

bool HasTerminalEscapes(QByteArrayView utf8Text) {
    return !utf8Text.isEmpty() && std::memchr(utf8Text.data(), kEsc, size_t(utf8Text.size()));
}

EscapedText SplitTerminalEscapes(QByteArrayView utf8Text) {
    EscapedText result;
    result.plain.reserve(utf8Text.size());
    const char* p = utf8Text.data();
    const char* const end = p + utf8Text.size();
    while (p != end) {
        const char* esc = static_cast<const char*>(std::memchr(p, kEsc, size_t(end - p)));
        if (!esc) {
            result.plain.append(p, end - p);
            break;
        }
        result.plain.append(p, esc - p);
        const qsizetype n = ReadTerminalSequence(esc, end).length;
        result.sequences.push_back({result.plain.size(), QByteArray(esc, n)});
        p = esc + n;
    }
    return result;
}

void EscapeReinserter::putSequencesAt(qsizetype at, QByteArrayView colour, QByteArray& out) {
    bool put = false;
    while (m_next < m_text.sequences.size() && m_text.sequences[m_next].at == at) {
        out += m_text.sequences[m_next++].bytes;
        put = true;
    }
    if (put)
        out += colour;
}

// The code is copied through in stretches: only the places where the text's
// sequences go back, and the writer's colour in force there, are looked for.
QByteArray EscapeReinserter::feed(QByteArrayView code) {
    QByteArray out;
    out.reserve(code.size() + 64);
    const char* p = code.data();
    const char* const end = p + code.size();
    const char* copied = p;       // the code before this is in out
    const char* colour = nullptr; // the colour in force when this chunk set it, else m_colour
    qsizetype colourSize = 0;
    // The text's sequences that go back before the code at `at`, if any.
    const auto putBack = [&](const char* at) {
        if (m_next >= m_text.sequences.size() || m_text.sequences[m_next].at != m_textAt)
            return;
        out.append(copied, at - copied);
        copied = at;
        putSequencesAt(m_textAt,
                       colour ? QByteArrayView(colour, colourSize) : QByteArrayView(m_colour), out);
    };
    while (p != end) {
        if (m_own.isEmpty() && *p != kEsc) {
            // Text up to the writer's next sequence or the next place where
            // one of the text's own goes back.
            putBack(p);
            const char* q = p;
            while (q != end && *q != kEsc)
                ++q;
            qsizetype take = q - p;
            if (m_next < m_text.sequences.size() && m_text.sequences[m_next].at > m_textAt)
                take = std::min(take, m_text.sequences[m_next].at - m_textAt);
            p += take;
            m_textAt += take;
            continue;
        }
        // What the input held after its last character goes before the final reset.
        if (m_own.isEmpty() && m_textAt == m_text.plain.size() && m_textAt > 0)
            putBack(p);
        // The writer's sequence ends at its first final byte from its third on.
        const char* const begin = p;
        for (qsizetype at = m_own.size(); p != end && !(at > 1 && isFinal(*p)); ++at)
            ++p;
        if (p == end) { // it goes on in the next chunk
            m_own.append(begin, end - begin);
            break;
        }
        ++p;
        QByteArrayView sequence(begin, p - begin);
        const bool begunBefore = !m_own.isEmpty();
        if (begunBefore)
            sequence = m_own.append(sequence);
        if (isColour(sequence)) {
            if (begunBefore)
                m_colour = m_own;
            colour = begunBefore ? nullptr : begin;
            colourSize = p - begin;
        } else if (isReset(sequence)) {
            colour = begin;
            colourSize = 0;
        }
        m_own.resize(0);
    }
    out.append(copied, end - copied);
    if (colour)
        m_colour = QByteArray(colour, colourSize);
    return out;
}

QByteArray EscapeReinserter::finish() {
    // An unfinished sequence of the writer's went out already.
    QByteArray out;
    m_own.clear();
    if (m_textAt > 0)
        putSequencesAt(m_textAt, m_colour, out);
    return out;
}

} // namespace huestrand
