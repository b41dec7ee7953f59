// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/DecodeTargets.h"
#include "markup/RunShape.h"
#include "markup/TargetPalettes.h"

namespace huestrand {
namespace {

// The text with the writer's joiners between backticks taken away: one
// after a backtick, where a backtick or another joiner follows it.
QByteArray unbrokenFence(QByteArrayView text) {
    QByteArray out;
    out.reserve(text.size());
    const qsizetype joiner = qsizetype(sizeof kZeroWidthJoiner - 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] != '`' || !IsZeroWidthJoinerAt(text.data() + i + 1, text.size() - i - 1))
            continue;
        const qsizetype after = i + 1 + joiner;
        // Only one joiner goes for a backtick, even in a longer row: backtick, joiner, joiner,
        // backtick comes out as backtick, joiner, backtick. A single joiner with other text after
        // it stays in the text.
        if (after < text.size() &&
            (text[after] == '`' || IsZeroWidthJoinerAt(text.data() + after, text.size() - after)))
            i += joiner;
    }
    return out;
}

} // namespace

std::optional<DecodeResult> DecodeDiscord(QByteArrayView code) {
    constexpr QByteArrayView kOpen = "```ansi\n", kClose = "\n```";
    // The size test keeps the two fences from sharing one line break: an opening line followed at
    // once by three backticks is 11 bytes and passes both other tests, but is short of 8 + 4, and
    // the length of body would be -1.
    if (!code.startsWith(kOpen) || !code.endsWith(kClose) ||
        code.size() < kOpen.size() + kClose.size())
        return std::nullopt;
    const QByteArrayView body =
        code.sliced(kOpen.size(), code.size() - kOpen.size() - kClose.size());
    const TargetPalette& palette = DiscordPalette();
    DecodeResult result;
    result.kind = DecodedKind::Discord;
    qsizetype p = 0, textStart = 0;
    const auto flush = [&](qsizetype end) {
        AddToLastRun(result, unbrokenFence(body.sliced(textStart, end - textStart)));
    };
    while (p < body.size()) {
        if (body[p] != '\x1b' || !body.sliced(p).startsWith("\x1b[")) {
            ++p;
            continue;
        }
        const qsizetype m = body.indexOf('m', p);
        if (m < 0)
            return std::nullopt;
        CodeStyles styles;
        // Still -1 after a code that holds only 1 or 4, which refuses the whole input. Where a
        // code names several colours, the last one counts.
        int index = -1;
        for (const QByteArrayView part : body.sliced(p + 2, m - p - 2).toByteArray().split(';')) {
            if (part == "1")
                styles.bold = true;
            else if (part == "4")
                styles.underline = true;
            else if ((index = palette.indexOfCode(std::string_view(part.data(), part.size()))) < 0)
                return std::nullopt;
        }
        if (index < 0)
            return std::nullopt;
        // The first code sets the styles for the whole result; those of later codes are read but
        // not kept.
        if (result.runs.empty()) {
            if (!IsAllWhiteSpace(body.first(p)))
                return std::nullopt;
            AddPlainText(result, body.first(p));
            result.styles = styles;
        } else {
            // Text since the last code belongs to the run opened there, so it has to be added
            // before the next run opens.
            flush(p);
        }
        AddRunText(result, QByteArrayView(), palette.colors[index]);
        p = textStart = m + 1;
    }
    if (result.runs.empty())
        return std::nullopt;
    // The last run has no code after it to end it, so the end of the body does.
    flush(body.size());
    return result;
}

} // namespace huestrand
