// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/WebColor.h"
#include "markup/DecodeTargets.h"

#include <algorithm>
#include <iterator>

namespace huestrand {
namespace {

// Reads LaTeX in which runs are written as \textcolor[HTML]{rrggbb}{...}, with untagged text
// allowed between them. DecodeLatex takes off the bold and italic wrappers around the whole, then
// goes through the body piece by piece. The position p is shared with readText, which unescapes a
// piece and stops in front of its closing brace, leaving the brace to the caller. An unknown
// command or a stray brace refuses the whole input.
struct Escape {
    QByteArrayView code;
    char text;
};
// No code here is the start of another, so the order of the entries does not matter.
constexpr Escape kEscapes[] = {{"\\textbackslash{}", '\\'},
                               {"\\textasciicircum{}", '^'},
                               {"\\textasciitilde{}", '~'},
                               {"\\textless{}", '<'},
                               {"\\textgreater{}", '>'},
                               {"\\textbar{}", '|'},
                               {"\\{", '{'},
                               {"\\}", '}'},
                               {"\\%", '%'},
                               {"\\&", '&'},
                               {"\\_", '_'},
                               {"\\#", '#'},
                               {"\\$", '$'}};

// Escaped text at p up to a '}' of its own, or the end; false for anything
// the writer does not write.
bool readText(QByteArrayView code, qsizetype& p, QByteArray& out) {
    while (p < code.size() && code[p] != '}') {
        const QByteArrayView rest = code.sliced(p);
        // Inside a run this stops at a backslash where the caller expects a closing brace, so
        // nested colours are refused.
        if (rest.startsWith("\\textcolor["))
            break; // untagged white space ends where a run begins
        // Must come before the search in kEscapes, which has no entry for a double backslash and
        // would refuse it. The line break after it goes into the text with its own bytes, \r\n as
        // two.
        if (rest.startsWith("\\\\")) {
            p += 2;
            const qsizetype n = code.sliced(p).startsWith("\r\n")                         ? 2
                                : p < code.size() && (code[p] == '\n' || code[p] == '\r') ? 1
                                                                                          : 0;
            if (n == 0)
                return false;
            out += code.sliced(p, n);
            p += n;
            if (code.sliced(p).startsWith("{}")) // the guard before a [ or *
                p += 2;
            continue;
        }
        if (code[p] == '\\') {
            const Escape* e =
                std::find_if(std::begin(kEscapes), std::end(kEscapes),
                             [&](const Escape& x) { return rest.startsWith(x.code); });
            if (e == std::end(kEscapes))
                return false;
            out += e->text;
            p += e->code.size();
            continue;
        }
        if (code[p] == '{')
            return false;
        out += code[p++];
    }
    return true;
}

} // namespace

std::optional<DecodeResult> DecodeLatex(QByteArrayView code) {
    // Without a colour there is no run: one quick search spares reading all
    // of other markup as text.
    if (!code.contains("\\textcolor[HTML]{"))
        return std::nullopt;
    DecodeResult result;
    result.kind = DecodedKind::Latex;
    qsizetype p = 0;
    // Bold is looked for outside italic only; the other nesting leaves a \textbf that readText
    // refuses.
    result.styles.bold = TakeText(code, p, "\\textbf{");
    result.styles.italic = TakeText(code, p, "\\textit{");
    const qsizetype wrappers = qsizetype(result.styles.bold) + qsizetype(result.styles.italic);
    // Each wrapper taken off the front needs its brace at the end. The size test keeps p within
    // body, which starts at the same byte as code.
    if (code.size() - p < wrappers || !code.endsWith(QByteArray(wrappers, '}')))
        return std::nullopt;
    const QByteArrayView body = code.first(code.size() - wrappers);
    bool first = true;
    while (p < body.size()) {
        QByteArray text;
        if (!TakeText(body, p, "\\textcolor[HTML]{")) {
            // Untagged white space between runs.
            if (!readText(body, p, text) ||
                (p < body.size() && !body.sliced(p).startsWith("\\textcolor")))
                return std::nullopt;
            // At a \textcolor with another colour model, readText stops without moving p; going on
            // would loop forever.
            if (text.isEmpty())
                return std::nullopt;
            AddPlainText(result, text);
            continue;
        }
        // Six digits and the two braces between the arguments make the 8 bytes skipped below.
        if (body.size() - p < 8 || body[p + 6] != '}' || body[p + 7] != '{')
            return std::nullopt;
        const std::optional<ColorValue> color = ParseHexColor(body.sliced(p, 6));
        if (!color)
            return std::nullopt;
        p += 8;
        const bool underline = TakeText(body, p, "\\underline{");
        const bool strike = TakeText(body, p, "\\sout{");
        if (first) {
            result.styles.underline = underline;
            result.styles.strike = strike;
            first = false;
        }
        if (!readText(body, p, text))
            return std::nullopt;
        // One brace closes the colour and one each style: with underline and strike both there,
        // three.
        for (int i = 0; i < 1 + int(underline) + int(strike); ++i) {
            if (!TakeText(body, p, "}"))
                return std::nullopt;
        }
        AddRunText(result, text, *color);
    }
    if (result.runs.empty())
        return std::nullopt;
    return result;
}

} // namespace huestrand
