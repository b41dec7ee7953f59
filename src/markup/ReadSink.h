// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "markup/DecodeCode.h"

#include <QByteArrayView>
#include <QString>

#include <cstring>

namespace huestrand {

// A reader's fault, what marked by QT_TRANSLATE_NOOP in the context
// "DecodeCode", at a byte of the code, in the catalogue's language.
QString FaultAtByte(const char* what, qsizetype offset);

} // namespace huestrand

namespace huestrand {

// What a reader of one kind finds at a byte that may start its markup.
enum class Probe {
    Text,         // the byte is text
    Markup,       // markup that sets no colour, ending at next
    Colour,       // markup that opens a colour
    Unterminated, // markup of a colour cut off by the end of the input
    Rest,         // markup that takes the rest of the input (an unclosed tag)
};

// Where the code a reader reads lies in a longer input that began with
// pieces of our own code (a stream read strictly up to there).
struct ReadStart {
    qsizetype offset = 0; // bytes before the code, for messages
    int ownForm = -1;     // the HTML code kind of those pieces (CodeKind order), or -1
    qsizetype ownPieces = 0;
};

// The plain text and its runs of colour as a reader writes them. Each
// colour tag starts a run of its own; text outside every colour is no run.
class ReadSink {
public:
    ReadSink(QByteArrayView code, DecodeResult& result, qsizetype capacity,
             ReadStart start = ReadStart())
        : m_code(code), m_result(result), m_start(start) {
        m_result.text.resize(capacity);
        m_out = m_outBegin = m_result.text.data();
    }
    ~ReadSink() { m_result.text.truncate(m_out - m_outBegin); }
    ReadSink(const ReadSink&) = delete;
    ReadSink& operator=(const ReadSink&) = delete;

    void put(const char* s, qsizetype n) {
        std::memcpy(m_out, s, std::size_t(n));
        colorText(n);
        m_out += n;
    }
    void setColor(bool has, ColorValue color) {
        m_hasColor = has;
        m_color = color;
        m_runOpen = false;
        if (has && !m_result.firstColor)
            m_result.firstColor = color;
    }
    bool hasColor() const { return m_hasColor; }
    ColorValue color() const { return m_color; }
    void setKind(DecodedKind kind) { m_result.kind = kind; }

    const ReadStart& start() const { return m_start; }

    bool fail(QString* error, const char* what, const char* at) const {
        if (error)
            *error = FaultAtByte(what, m_start.offset + (at - m_code.data()));
        return false;
    }

private:
    // The n bytes about to be written at m_out take the current colour.
    void colorText(qsizetype n) {
        if (!m_hasColor) {
            m_runOpen = false;
            return;
        }
        if (!m_runOpen) {
            m_result.runs.push_back(DecodedRun{m_out - m_outBegin, 0, m_color});
            m_runOpen = true;
        }
        m_result.runs.back().textLength += n;
    }

    QByteArrayView m_code;
    DecodeResult& m_result;
    ReadStart m_start;
    char* m_out = nullptr;
    char* m_outBegin = nullptr;
    bool m_hasColor = false;
    ColorValue m_color;
    bool m_runOpen = false;
};

// A reader of one kind of pasted markup. Readers are tried in the order of
// the table in DecodeCode.cpp; the kind of the first colour found reads the
// whole code, and the markup of the other kinds is then text.
struct KindReader {
    char starts; // the byte that starts its markup of colour
    // What the markup at p (== starts) is; next is past it for Markup.
    Probe (*probe)(const char* p, const char* end, const char** next);
    const char* unterminated; // the message for Probe::Unterminated
    bool (*read)(QByteArrayView code, ReadSink& sink, QString* error);
};

// Plain text from p up to the first byte that special marks, or end.
template <typename Specials>
const char* CopyText(const char* p, const char* end, const Specials& special, ReadSink& sink) {
    const char* q = p;
    while (q != end && !special[static_cast<unsigned char>(*q)])
        ++q;
    if (q != p)
        sink.put(p, q - p);
    return q;
}

} // namespace huestrand
