// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/WebColor.h"
#include "markup/DecodeTargets.h"

#include <algorithm>
#include <iterator>

namespace huestrand {
namespace {

// Decodes text whose coloured parts sit in span tags into a result of runs and plain text.
// DecodePango walks the code once with a byte position p that readText also advances, so each step
// begins where the last one stopped. Text outside a span gets no colour, text inside one becomes a
// run. Another tag, a malformed colour or an unlisted entity makes the whole input nothing rather
// than a partial result.
struct Entity {
    QByteArrayView code;
    char text;
};
constexpr Entity kEntities[] = {
    {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};

// Escaped text up to the next '<' or the end; false for a bare '&'.
bool readText(QByteArrayView code, qsizetype& p, QByteArray& out) {
    while (p < code.size() && code[p] != '<') {
        if (code[p] != '&') {
            out += code[p++];
            continue;
        }
        const QByteArrayView rest = code.sliced(p);
        const Entity* e = std::find_if(std::begin(kEntities), std::end(kEntities),
                                       [&](const Entity& x) { return rest.startsWith(x.code); });
        if (e == std::end(kEntities))
            return false;
        out += e->text;
        p += e->code.size();
    }
    return true;
}

} // namespace

std::optional<DecodeResult> DecodePango(QByteArrayView code) {
    constexpr QByteArrayView kOpen = "<span foreground=\"#", kClose = "</span>";
    if (!code.contains(kOpen)) // no run: spares reading other markup as text
        return std::nullopt;
    DecodeResult result;
    result.kind = DecodedKind::Pango;
    qsizetype p = 0;
    bool first = true;
    while (p < code.size()) {
        QByteArray text;
        if (!code.sliced(p).startsWith(kOpen)) {
            // readText leaves p in place at a '<', so empty text means a tag other than the span;
            // without this test the loop would never move on.
            if (!readText(code, p, text) || text.isEmpty())
                return std::nullopt;
            AddPlainText(result, text);
            continue;
        }
        p += kOpen.size();
        // Six digits and the closing quote must follow; the size test comes first so that p + 6
        // stays in range.
        if (code.size() - p < 7 || code[p + 6] != '"')
            return std::nullopt;
        const std::optional<ColorValue> color = ParseHexColor(code.sliced(p, 6));
        if (!color)
            return std::nullopt;
        p += 7;
        const qsizetype tagEnd = code.indexOf('>', p);
        if (tagEnd < 0)
            return std::nullopt;
        const QByteArrayView attributes = code.sliced(p, tagEnd - p);
        CodeStyles styles;
        styles.bold = attributes.contains(" weight=\"bold\"");
        styles.italic = attributes.contains(" style=\"italic\"");
        styles.underline = attributes.contains(" underline=\"single\"");
        styles.strike = attributes.contains(" strikethrough=\"true\"");
        // The result has one set of styles, and the first span gives it.
        if (first)
            result.styles = styles;
        first = false;
        p = tagEnd + 1;
        if (!readText(code, p, text) || !code.sliced(p).startsWith(kClose))
            return std::nullopt;
        p += kClose.size();
        AddRunText(result, text, *color);
    }
    if (result.runs.empty())
        return std::nullopt;
    return result;
}

} // namespace huestrand
