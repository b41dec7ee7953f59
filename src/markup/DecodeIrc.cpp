// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/DecodeTargets.h"
#include "markup/TargetPalettes.h"

namespace huestrand {

// Reads text closed by a reset byte, in which byte 3 and a two-character palette code start a
// colour. Other bytes gather in text until the next colour or the end, when flush hands them to
// the run opened last, or to the plain text before any colour. A colour is never switched off, so
// line breaks after it stay in its run.
std::optional<DecodeResult> DecodeIrc(QByteArrayView code) {
    if (!code.endsWith('\x0f'))
        return std::nullopt;
    const QByteArrayView body = code.first(code.size() - 1);
    const TargetPalette& palette = IrcPalette();
    DecodeResult result;
    result.kind = DecodedKind::Irc;
    QByteArray text;
    bool lineStart = true;
    std::optional<ColorValue> color;
    const auto flush = [&] {
        if (color)
            AddToLastRun(result, text);
        else
            AddPlainText(result, text);
        text.clear();
    };
    for (qsizetype p = 0; p < body.size(); ++p) {
        const char c = body[p];
        bool* style = nullptr;
        switch (c) {
        case '\x02':
            style = &result.styles.bold;
            break;
        case '\x1d':
            style = &result.styles.italic;
            break;
        case '\x1f':
            style = &result.styles.underline;
            break;
        case '\x1e':
            style = &result.styles.strike;
            break;
        case '\x03': {
            // Both characters of the code must lie before the reset byte; p + 2 is the index of
            // the second.
            if (p + 2 >= body.size())
                return std::nullopt;
            const int index =
                palette.indexOfCode(std::string_view(body.data() + p + 1, std::size_t(2)));
            if (index < 0)
                return std::nullopt;
            // Has to come before color changes, or the text gathered so far would go to the new
            // run.
            flush();
            color = palette.colors[index];
            AddRunText(result, QByteArrayView(), *color);
            // Skips the two characters; the loop's own step takes the control byte.
            p += 2;
            lineStart = false;
            continue;
        }
        default:
            if (c == '\n')
                lineStart = true;
            text += c;
            continue;
        }
        // The styles go before each line's first colour; a pair after a
        // colour code is the guard that keeps a comma text.
        if (lineStart)
            *style = true;
    }
    flush();
    if (result.runs.empty())
        return std::nullopt;
    return result;
}

} // namespace huestrand
