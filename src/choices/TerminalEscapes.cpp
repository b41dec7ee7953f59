// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "choices/TerminalEscapes.h"

#include "markup/TerminalSequence.h"

#include <cstring>

namespace huestrand {
namespace {

constexpr char kEsc = '\x1b';

bool isFinal(char c) {
    return c >= 0x40 && c <= 0x7E;
}

bool isReset(QByteArrayView sgr) {
    return sgr == "\x1b[0m" || sgr == "\x1b[m" || sgr == "\x1b[39m";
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

void EscapeReinserter::putSequencesAt(qsizetype at, QByteArray& out) {
    bool put = false;
    while (m_next < m_text.sequences.size() && m_text.sequences[m_next].at == at) {
        out += m_text.sequences[m_next++].bytes;
        put = true;
    }
    if (put)
        out += m_colour;
}

QByteArray EscapeReinserter::feed(QByteArrayView code) {
    QByteArray out;
    out.reserve(code.size() + 64);
    for (const char c : code) {
        if (!m_own.isEmpty()) {
            m_own += c;
            if (m_own.size() > 2 && isFinal(c)) {
                if (m_own.startsWith("\x1b[38;"))
                    m_colour = m_own;
                else if (isReset(m_own))
                    m_colour.clear();
                out += m_own;
                m_own.clear();
            }
            continue;
        }
        if (c == kEsc) {
            // What the input held after its last character goes before the final reset.
            if (m_textAt == m_text.plain.size() && m_textAt > 0)
                putSequencesAt(m_textAt, out);
            m_own += c;
            continue;
        }
        putSequencesAt(m_textAt, out);
        out += c;
        ++m_textAt;
    }
    return out;
}

QByteArray EscapeReinserter::finish() {
    QByteArray out = m_own;
    m_own.clear();
    if (m_textAt > 0)
        putSequencesAt(m_textAt, out);
    return out;
}

} // namespace huestrand
