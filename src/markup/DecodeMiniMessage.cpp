// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/WebColor.h"
#include "markup/DecodeTargets.h"

namespace huestrand {
namespace {

// The text up to the next unescaped '<' (or the end), unescaped into out;
// returns where it stopped.
qsizetype readText(QByteArrayView code, qsizetype p, QByteArray& out) {
    while (p < code.size() && code[p] != '<') {
        if (code[p] == '\\' && p + 1 < code.size() && (code[p + 1] == '<' || code[p + 1] == '\\'))
            ++p;
        out += code[p++];
    }
    return p;
}

// Style tags at p, each once: <b>, <i>, <u>, <st>.
qsizetype readStyles(QByteArrayView code, qsizetype p, CodeStyles& styles) {
    for (;;) {
        const QByteArrayView rest = code.sliced(p);
        if (rest.startsWith("<b>") && !styles.bold) {
            styles.bold = true;
            p += 3;
        } else if (rest.startsWith("<i>") && !styles.italic) {
            styles.italic = true;
            p += 3;
        } else if (rest.startsWith("<u>") && !styles.underline) {
            styles.underline = true;
            p += 3;
        } else if (rest.startsWith("<st>") && !styles.strike) {
            styles.strike = true;
            p += 4;
        } else {
            return p;
        }
    }
}

std::optional<DecodeResult> decodeCompact(QByteArrayView code, qsizetype p, DecodeResult result) {
    const qsizetype close = code.indexOf('>', p);
    if (close < 0 || !code.endsWith("</gradient>"))
        return std::nullopt;
    Gradient gradient;
    for (const QByteArrayView part : code.sliced(p, close - p).toByteArray().split(':')) {
        if (part.isEmpty())
            continue;
        if (part.size() != 7 || part[0] != '#')
            return std::nullopt;
        const std::optional<ColorValue> color = ParseHexColor(part.sliced(1));
        if (!color)
            return std::nullopt;
        gradient.stops.append({*color, std::nullopt});
    }
    if (gradient.stops.size() < 2)
        return std::nullopt;
    QByteArray text;
    const qsizetype end = code.size() - qsizetype(sizeof "</gradient>" - 1);
    if (readText(code.first(end), close + 1, text) != end)
        return std::nullopt;
    result.compactStops = gradient;
    // The colours are the server's; the run carries the first.
    AddRunText(result, text, gradient.stops.front().color);
    return result;
}

} // namespace

std::optional<DecodeResult> DecodeMiniMessage(QByteArrayView code) {
    DecodeResult result;
    result.kind = DecodedKind::MiniMessage;
    qsizetype p = readStyles(code, 0, result.styles);
    if (code.sliced(p).startsWith("<gradient:"))
        return decodeCompact(code, p + 10, result);
    // Only white space goes before the first colour: an ASCII byte of
    // anything else there rules the kind out without reading on.
    for (qsizetype q = p; q < code.size() && code[q] != '<'; ++q) {
        const auto c = static_cast<unsigned char>(code[q]);
        if (c >= 0x80)
            break;
        if (c != ' ' && (c < '\t' || c > '\r'))
            return std::nullopt;
    }
    QByteArray text;
    p = readText(code, p, text);
    if (!IsAllWhiteSpace(text))
        return std::nullopt;
    AddPlainText(result, text);
    while (p < code.size()) {
        const QByteArrayView rest = code.sliced(p);
        if (rest.size() < 9 || !rest.startsWith("<#") || rest[8] != '>')
            return std::nullopt;
        const std::optional<ColorValue> color = ParseHexColor(rest.sliced(2, 6));
        if (!color)
            return std::nullopt;
        text.clear();
        p = readText(code, p + 9, text);
        AddRunText(result, text, *color);
    }
    if (result.runs.empty())
        return std::nullopt;
    return result;
}

} // namespace huestrand
