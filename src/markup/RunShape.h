// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"
#include "markup/CodeKind.h"
#include "markup/CodeStyle.h"
#include "markup/TargetPalettes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace huestrand {

// One part of a run's tags: fixed text or a field filled from the run's colour.
struct Part {
    // Up to DigitsUpper a part's length does not depend on the colour.
    enum Kind {
        Literal,
        Hex,         // rrggbb
        HexUpper,    // RRGGBB
        Digits,      // each of the six digits after the literal, lowercase
        DigitsUpper, // the same, uppercase
        Red,
        Green,
        Blue,
        Ansi256Index,
        PaletteCode, // the code of the palette's colour
    } kind = Literal;
    QByteArray literal;
};

// How the characters of the text are written.
enum class TextEscape {
    None,
    Html,        // & < > " ' as entities
    Json,        // inside a JSON string
    Latex,       // the ten special characters and < > |, line breaks as \\ and the break
    MiniMessage, // a backslash before < and backslash
    Fence,       // a zero-width joiner between two backticks, so no ``` ends the block
};

// U+200D in UTF-8, and whether the n bytes at p begin with it.
constexpr char kZeroWidthJoiner[] = "\xe2\x80\x8d";
inline bool IsZeroWidthJoinerAt(const char* p, qsizetype n) {
    return n >= 3 && p[0] == kZeroWidthJoiner[0] && p[1] == kZeroWidthJoiner[1] &&
           p[2] == kZeroWidthJoiner[2];
}

// How every run of one colour is written, and what goes around the whole.
struct RunShape {
    std::vector<Part> open;
    std::vector<Part> close;
    QByteArray prefix, suffix;
    QByteArray rawOpen, rawClose; // around white space that takes no tag
    TextEscape escape = TextEscape::None;
    // The colour is set at each line's first character, and a line break
    // resets it when something is shown.
    bool terminal = false;
    QByteArray lineReset;  // terminal: the reset, also written at the end
    QByteArray lineStyles; // terminal: the styles, set again before each line's first colour
    const TargetPalette* palette = nullptr; // the only colours the target shows
    bool guardComma = false; // a ',' right after a colour code would read as a background
};

// The shape of every named kind with its styles; nothing and the fault for
// a template, an unknown kind or a style the kind cannot show.
std::optional<RunShape> RunShapeOf(CodeKind kind, TagKind tag, bool escape, CodeStyles styles,
                                   QString* error);

// The parts filled from one colour; index is its xterm or palette index.
void RenderParts(const std::vector<Part>& parts, ColorValue color, int index,
                 const TargetPalette* palette, QByteArray& out);

// Code points of a part, at most (a number field may be shorter).
qsizetype WidestCodePoints(const std::vector<Part>& parts);

// Writes text escaped as the kind needs; keeps what LaTeX needs to know
// about the character before.
class TextEscaper {
public:
    explicit TextEscaper(TextEscape escape = TextEscape::None) : m_escape(escape) {}
    TextEscape kind() const { return m_escape; }
    void append(const char* p, qsizetype n, QByteArray& out);
    // The same into a buffer with room for n * widestPerByte() + 4 bytes;
    // returns the end of what was written.
    char* put(char* out, const char* p, qsizetype n) {
        return m_escape == TextEscape::Html ? putHtml(out, p, n) : putOther(out, p, n);
    }
    qsizetype widestPerByte() const;
    // Whether HTML's escaping writes the byte as an entity.
    static bool isHtmlSpecial(char c) {
        constexpr std::uint64_t kSpecial = std::uint64_t(1) << '&' | std::uint64_t(1) << '<' |
                                           std::uint64_t(1) << '>' | std::uint64_t(1) << '"' |
                                           std::uint64_t(1) << '\'';
        const auto u = static_cast<unsigned char>(c);
        return u < 64 && (kSpecial >> u) & 1;
    }
    // Markup other than text was written: a line break is no longer just before.
    void interrupt() { m_afterBreak = m_afterBacktick = false; }
    // Code points that append adds for these bytes, counted alone.
    qsizetype codePoints(const char* p, qsizetype n) const;

private:
    // HTML's, inline: it is the one a writer asks for each cluster of a long text.
    static char* putHtml(char* out, const char* p, qsizetype n) {
        for (qsizetype i = 0; i < n; ++i) {
            if (isHtmlSpecial(p[i]))
                out = putEntity(out, p[i]);
            else
                *out++ = p[i];
        }
        return out;
    }
    static char* putEntity(char* out, char c);
    char* putOther(char* out, const char* p, qsizetype n);

    TextEscape m_escape;
    bool m_afterBreak = false;
    bool m_afterBacktick = false;
};

// Whether the kind's text takes HTML's entities on request (the HTML kinds
// and templates; pango has them always, so asking changes nothing).
bool TakesHtmlEscape(CodeKind kind);

// The kind's name as --code takes it ("html-dq", "mc-json"...); empty for a template.
QString CodeKindName(CodeKind kind);
std::optional<CodeKind> CodeKindFromName(const QString& name);
// Every name CodeKindFromName takes, in the order --help lists them.
QStringList CodeKindNames();

} // namespace huestrand
