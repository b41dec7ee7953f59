// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/DecodeTargets.h"

#include "unicode/GraphemeClusters.h"
#include "unicode/WhiteSpace.h"

#include <algorithm>

namespace huestrand {

// Builds decode results for the readers and chooses among those readers. A run holds a byte offset
// and length into the result's one text, so a run is recorded before its text is appended, while
// the text's size is still the run's start. DecodeTargetCode passes each reader through
// ReadWithLineEnd, drops the empty runs and returns the first result that still has a run.
// ReadTodaysStyles is separate: it reads only the styles, for a kind the caller already knows.
void AddRunText(DecodeResult& result, QByteArrayView text, ColorValue color) {
    if (!result.firstColor)
        result.firstColor = color;
    result.runs.push_back(DecodedRun{result.text.size(), text.size(), color});
    result.text.append(text.data(), text.size());
}

// The run grows in length only, so its text must still be the last in the result: with plain text
// added since, the longer run would cover that text instead.
void AddToLastRun(DecodeResult& result, QByteArrayView text) {
    if (result.runs.empty())
        return AddPlainText(result, text);
    result.runs.back().textLength += text.size();
    result.text.append(text.data(), text.size());
}

// The other runs' offsets stay right, as an empty run has no bytes in the text. firstColor stays
// too, even when the run that set it goes.
void DropEmptyRuns(DecodeResult& result) {
    result.runs.erase(std::remove_if(result.runs.begin(), result.runs.end(),
                                     [](const DecodedRun& run) { return run.textLength == 0; }),
                      result.runs.end());
}

void AddPlainText(DecodeResult& result, QByteArrayView text) {
    result.text.append(text.data(), text.size());
}

bool IsAllWhiteSpace(QByteArrayView text) {
    GraphemeCursor cursor(text);
    for (;;) {
        const qsizetype at = cursor.position();
        const qsizetype n = cursor.next();
        if (n == 0)
            return true;
        if (!IsWhiteSpaceCluster(text.sliced(at, n)))
            return false;
    }
}

namespace {

// Bytes of the line end that ends the code, 0 for none.
qsizetype finalLineEnd(QByteArrayView code) {
    // "\r\n" is tested first because it also ends in '\n'.
    return code.endsWith("\r\n") ? 2 : code.endsWith('\n') ? 1 : 0;
}

} // namespace

bool TakeText(QByteArrayView code, qsizetype& p, QByteArrayView what) {
    if (!code.sliced(p).startsWith(what))
        return false;
    p += what.size();
    return true;
}

namespace {

// Tags opened at the start, in this order, each closed at the end in the
// reverse: which of them the code has.
std::vector<bool> wrappers(QByteArrayView code, qsizetype& p, const char* const (&tags)[2][2]) {
    std::vector<bool> on;
    QByteArray closing;
    for (const auto& [open, close] : tags) {
        const bool here = code.sliced(p).startsWith(open);
        if (here) {
            p += qsizetype(qstrlen(open));
            closing.prepend(close);
        }
        on.push_back(here);
    }
    // Closing tags were prepended, so <b><i> needs "</i></b>" at the end. One missing tag drops
    // both styles, though p has already moved past the opening tags. With no tag opened, closing
    // is empty and the test passes.
    if (!code.endsWith(closing))
        return {false, false};
    return on;
}

} // namespace

CodeStyles ReadTodaysStyles(QByteArrayView code, DecodedKind kind) {
    CodeStyles styles;
    qsizetype p = 0;
    code.chop(finalLineEnd(code)); // the command line's, after the code, is none of it
    switch (kind) {
    case DecodedKind::HtmlDoubleQuoted:
    case DecodedKind::HtmlSingleQuoted:
    case DecodedKind::HtmlUnquoted: {
        static const char* const kOuter[2][2] = {{"<b>", "</b>"}, {"<i>", "</i>"}};
        const std::vector<bool> outer = wrappers(code, p, kOuter);
        styles.bold = outer[0];
        styles.italic = outer[1];
        // The lines are inside each colour tag, closed before it closes.
        const qsizetype open = code.indexOf('>', p);
        if (open < 0 || !(code.sliced(p).startsWith("<span") || code.sliced(p).startsWith("<font")))
            return CodeStyles{};
        const qsizetype close = code.indexOf("</", open);
        p = open + 1;
        styles.underline = TakeText(code, p, "<u>");
        styles.strike = TakeText(code, p, "<s>");
        // For <span ...><u><s>Hi</s></u></span> this is "</s></u>", which must stand at the first
        // "</" after the colour tag. If it doesn't, both line styles are dropped while bold and
        // italic stay.
        const QByteArray linesEnd =
            QByteArray(styles.strike ? "</s>" : "") + QByteArray(styles.underline ? "</u>" : "");
        if (!linesEnd.isEmpty() && (close < 0 || !code.sliced(close).startsWith(linesEnd)))
            styles.underline = styles.strike = false;
        return styles;
    }
    case DecodedKind::BBCode: {
        static const char* const kOuter[2][2] = {{"[b]", "[/b]"}, {"[i]", "[/i]"}};
        static const char* const kLines[2][2] = {{"[u]", "[/u]"}, {"[s]", "[/s]"}};
        const std::vector<bool> outer = wrappers(code, p, kOuter);
        // Each outer closing tag is 4 bytes, so "[b][u]x[/u][/b]" is cut by 4 to end in "[/u]",
        // where the inner tags are looked for. The front is not cut, so p still fits.
        const std::vector<bool> lines =
            wrappers(code.first(code.size() - (outer[0] ? 4 : 0) - (outer[1] ? 4 : 0)), p, kLines);
        return CodeStyles{outer[0], outer[1], lines[0], lines[1]};
    }
    case DecodedKind::Ansi24:
    case DecodedKind::Ansi256: {
        // Styles of ours go before the first colour, and a full reset ends them.
        if (!TakeText(code, p, "\x1b[") || !code.endsWith("\x1b[0m"))
            return styles;
        const qsizetype m = code.indexOf('m', p);
        if (m < 0)
            return styles;
        // "\x1b[1;4m" gives bold and underline; a part such as "38" gives no styles at all, even
        // after a "1".
        for (const QByteArrayView part : code.sliced(p, m - p).toByteArray().split(';')) {
            if (part == "1")
                styles.bold = true;
            else if (part == "3")
                styles.italic = true;
            else if (part == "4")
                styles.underline = true;
            else if (part == "9")
                styles.strike = true;
            else
                return CodeStyles{}; // a colour first: no styles of ours
        }
        return styles;
    }
    default:
        return styles;
    }
}

// Reads without the final line end first. If that finds no run, the line end may belong to the
// code, so the whole is read again; without a line end a second read would see the same bytes and
// is skipped.
std::optional<DecodeResult> ReadWithLineEnd(QByteArrayView code,
                                            std::optional<DecodeResult> (*read)(QByteArrayView)) {
    const qsizetype end = finalLineEnd(code);
    std::optional<DecodeResult> result = read(code.first(code.size() - end));
    if (!result || result->runs.empty())
        return end > 0 ? read(code) : std::nullopt;
    AddPlainText(*result, code.last(end));
    return result;
}

std::optional<DecodeResult> DecodeTargetCode(QByteArrayView code) {
    using Reader = std::optional<DecodeResult> (*)(QByteArrayView);
    static constexpr Reader kReaders[] = {DecodeDiscord,     DecodeIrc,   DecodeMcJson,
                                          DecodeMiniMessage, DecodeLatex, DecodePango};
    for (const Reader read : kReaders) {
        std::optional<DecodeResult> result = ReadWithLineEnd(code, read);
        if (result)
            DropEmptyRuns(*result);
        // Tested after the empty runs are dropped, so a reader that found colours but no coloured
        // text doesn't keep the later ones from trying.
        if (result && !result->runs.empty())
            return result;
    }
    return std::nullopt;
}

} // namespace huestrand
