// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace huestrand {

// A text's terminal escape sequences taken out of it: CSI (ESC [ ... final
// byte), the string sequences OSC, DCS, SOS, PM and APC (up to BEL or ESC \),
// and two-byte ESC x (intermediate bytes allowed). Each is zero-width: it is
// never split, never coloured, and takes no colour step.
struct EscapedText {
    struct Sequence {
        qsizetype at; // its place in plain: before the byte at this offset
        QByteArray bytes;
    };
    QByteArray plain; // the text without its sequences
    std::vector<Sequence> sequences;
};

// Whether the text holds an ESC at all; cheap, for the common case.
bool HasTerminalEscapes(QByteArrayView utf8Text);

EscapedText SplitTerminalEscapes(QByteArrayView utf8Text);

// Puts the sequences back into terminal code written for the plain text:
// each in its place, followed by the code's colour at that point so that a
// bold stays bold and a reset cannot end the gradient. Sequences after the
// last character go before the code's final reset. Fed the code chunk by
// chunk; the writer's own sequences are all CSI.
class EscapeReinserter {
public:
    explicit EscapeReinserter(const EscapedText& text) : m_text(text) {}

    // The code of one chunk with the sequences that belong in it.
    QByteArray feed(QByteArrayView code);
    // What is left at the end of the code.
    QByteArray finish();

private:
    void putSequencesAt(qsizetype at, QByteArrayView colour, QByteArray& out);

    const EscapedText& m_text;
    std::size_t m_next = 0; // the next sequence to put back
    qsizetype m_textAt = 0; // bytes of plain text passed
    QByteArray m_own;       // the writer's sequence begun in the last chunk, from its ESC
    QByteArray m_colour;    // the writer's colour in force, empty after a reset
};

} // namespace huestrand
