// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/ReadSteps.h"

#include "unicode/WhiteSpace.h"

namespace huestrand {
namespace {

// Turns decoded text and its runs of colour into the sequence of gradient steps behind it, and
// tests what the white space in that text says about how the steps were taken. ForEachStep passes
// on HTML and BB-code one coloured cluster at a time, and hands terminal code to terminalSteps,
// which also has to place the uncoloured line breaks. Apart from the last test, which compares
// byte positions, all of it rests on one front-to-back walk by ForEachCluster, with the state kept
// in captured locals.
bool isLineBreak(QByteArrayView cluster) {
    return cluster == "\n" || cluster == "\r\n" || cluster == "\r" || cluster == "\f" ||
           cluster == "\v";
}

void terminalSteps(const DecodeResult& result,
                   const std::function<void(std::optional<ColorValue>)>& step,
                   TerminalSpaces spaces, TerminalEnd end) {
    const bool skipped = spaces == TerminalSpaces::TakeNone;
    qsizetype pendingBreaks = 0; // uncoloured line breaks since the last colour or the start
    bool open = true;            // at the start or after a colour
    bool colored = false;
    QByteArrayView lastBreak;
    ForEachCluster(result, [&](QByteArrayView cluster, const DecodedRun* run, bool) {
        if (!run) {
            // An uncoloured cluster that is no line break drops the breaks counted so far and
            // stops the count until the next colour. Breaks thus count only in an unbroken row
            // from the start or from a coloured cluster.
            const bool takesStep = !skipped && open && isLineBreak(cluster);
            pendingBreaks = takesStep ? pendingBreaks + 1 : 0;
            open = takesStep;
            lastBreak = cluster;
            return;
        }
        // Nothing is pending here: breaks are never counted while white space is skipped.
        if (skipped && IsWhiteSpaceCluster(cluster))
            return;
        // Breaks are held back until a colour confirms them. Red "a", two bare "\n" and blue "b"
        // give red, nothing, nothing, blue.
        for (; pendingBreaks > 0; --pendingBreaks)
            step(std::nullopt);
        step(run->color);
        colored = open = true;
    });
    if (!colored)
        return;
    // At most one break is dropped, and only if the text's last cluster is a newline: a final
    // "\r", "\f" or "\v" keeps its step.
    if (end == TerminalEnd::LineEnd && pendingBreaks > 0 &&
        (lastBreak == "\n" || lastBreak == "\r\n"))
        --pendingBreaks;
    for (; pendingBreaks > 0; --pendingBreaks)
        step(std::nullopt);
}

} // namespace

void ForEachStep(const DecodeResult& result,
                 const std::function<void(std::optional<ColorValue>)>& step, TerminalSpaces spaces,
                 TerminalEnd end) {
    if (result.runs.empty())
        return;
    if (result.kind == DecodedKind::Ansi24 || result.kind == DecodedKind::Ansi256) {
        terminalSteps(result, step, spaces, end);
        return;
    }
    ForEachCluster(result, [&](QByteArrayView, const DecodedRun* run, bool) {
        if (run)
            step(run->color);
    });
}

bool MaySkipSpaces(const DecodeResult& result) {
    bool may = true;
    std::optional<ColorValue> before;
    ForEachCluster(result, [&](QByteArrayView cluster, const DecodedRun* run, bool first) {
        if (!run || !may)
            return;
        // A colour set again after an escape sequence of the text opens a
        // run too; 256-colour code sets every character's own.
        if (first && (before != run->color || result.kind == DecodedKind::Ansi256) &&
            IsWhiteSpaceCluster(cluster))
            may = false;
        // Updated at every coloured cluster, so a run that merely repeats the colour before it
        // does not count as a new one. It is empty at first, so white space opening the first run
        // always rules skipping out.
        before = run->color;
    });
    return may;
}

bool LeavesSpacesUncoloured(const DecodeResult& result) {
    bool space = false;
    bool ink = false;
    ForEachCluster(result, [&](QByteArrayView cluster, const DecodedRun* run, bool) {
        if (run)
            return;
        if (!IsWhiteSpaceCluster(cluster))
            ink = true;
        else if (!isLineBreak(cluster))
            space = true;
    });
    // Uncoloured line breaks set neither flag, so they alone give false.
    return space && !ink;
}

bool MayTakeSteps(const DecodeResult& result) {
    bool may = true;
    ForEachCluster(result, [&](QByteArrayView cluster, const DecodedRun* run, bool) {
        may = may && (run || isLineBreak(cluster));
    });
    return may;
}

bool EndsInUncolouredLineBreak(const DecodeResult& result) {
    const QByteArray& text = result.text;
    if (result.runs.empty() || !text.endsWith('\n'))
        return false;
    // With "ab\r\n" the line end takes 2 of 4 bytes, so the last run must end at byte 2 or
    // earlier.
    const qsizetype lineEnd = text.endsWith("\r\n") ? 2 : 1;
    const DecodedRun& last = result.runs.back();
    return last.textBegin + last.textLength <= text.size() - lineEnd;
}

} // namespace huestrand
