// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "choices/CodeSettings.h"

#include "choices/TerminalEscapes.h"
#include "color/Contrast.h"
#include "color/ReadableColor.h"
#include "color/Xterm256.h"
#include "markup/PieceFormat.h"
#include "markup/RunShape.h"
#include "markup/TargetPalettes.h"
#include "unicode/Utf8.h"

namespace huestrand {

// Turns the user's choices into a request for the writer, then runs it and hands the code to a
// sink. MakeCodeRequest settles the kind, the page and the legibility rule. WriteCode takes the
// text's own terminal escapes out where there are any, and writeText drives the writer and gathers
// the figures. For the two ANSI kinds the escapes are put back on the way to the sink.
bool TakesEntities(const CodeSettings& settings) {
    return settings.templateText || TakesHtmlEscape(settings.target.value_or(settings.kind));
}

bool HasTagChoice(CodeKind kind) {
    const int index = PieceFormatIndex(kind, TagKind::SpanTag);
    // A negative index has no row in the table, so it must be ruled out before the row is read.
    return index >= 0 && kPieceFormats[index].hasTagChoice;
}

namespace {

// The few colours of a kind that has them (beside the terminal's 256).
const TargetPalette* paletteOf(CodeKind kind) {
    switch (kind) {
    case CodeKind::Discord:
        return &DiscordPalette();
    case CodeKind::Irc:
        return &IrcPalette();
    default:
        return nullptr;
    }
}

} // namespace

CodeRequest MakeCodeRequest(const CodeSettings& settings) {
    CodeRequest request{settings.gradient, CodeOptions{}, LegibilityRule{}};
    CodeOptions& options = request.options;
    // The target outweighs the kind, and a template below outweighs both: with target Irc and a
    // templateText set, the request ends up as Template.
    options.kind = settings.target.value_or(settings.kind);
    options.tag = settings.tag;
    if (settings.templateText) {
        options.kind = CodeKind::Template;
        options.templateText = *settings.templateText;
    }
    options.skipSpaces = settings.skipSpaces;
    options.escape = settings.escape && TakesEntities(settings);
    options.merge = settings.merge;
    options.maxLength = settings.maxLength;
    options.charsPerColour = settings.charsPerColour;
    options.measure = settings.measure;
    options.styles = settings.styles;
    options.compact = settings.compact;
    LegibilityRule& rule = request.legibility;
    // Has to come after options.kind is settled, because the usual page is that of the target or
    // template, not of settings.kind.
    rule.page = settings.page.value_or(DefaultPage(options.kind));
    rule.minContrast = settings.minContrast;
    rule.vision = settings.vision;
    // Where the kind draws only a few colours, readable means what it draws.
    if (options.kind == CodeKind::Ansi256) {
        // Colours 0 to 15 are left out because terminals let the user redefine them; 16 to 255
        // leave 240 fixed ones.
        for (int i = 16; i < 256; ++i)
            rule.palette.push_back(Xterm256Color(i));
        rule.drawn = [](ColorValue c) { return Xterm256Color(NearestAnsi256(c)); };
    } else if (const TargetPalette* palette = paletteOf(options.kind)) {
        rule.palette.assign(palette->colors, palette->colors + palette->size);
        // The lambda keeps only the pointer, so the palette has to outlive the request.
        rule.drawn = [palette](ColorValue c) { return palette->colors[palette->nearest(c)]; };
    }
    // Made last, from the finished rule. A page alone sets no recolor, so the gradient's colours
    // then go to the writer unchanged.
    if (rule.minContrast || rule.vision)
        options.recolor = LegibilityTransform(rule);
    return request;
}

ColorValue DefaultPage(CodeKind kind) {
    return IsTerminalKind(kind) ? colors::clBlack : colors::clWhite;
}

std::optional<double> UnreachableContrast(const CodeSettings& settings) {
    if (!settings.minContrast)
        return std::nullopt;
    // The page is read from a whole request, so that target, template and default page are
    // resolved just as they are for writing.
    const ColorValue page = MakeCodeRequest(settings).legibility.page;
    const double best = BestContrastOn(page);
    // A ratio equal to the best counts as met: with a best of 21, asking for 21 gives none and
    // asking for 22 gives 21.
    if (*settings.minContrast <= best)
        return std::nullopt;
    return best;
}

namespace {

// Runs one CodeWriter over the text and fills the report. A scan, if given, must be of this same
// text. Bad options and a limit that cannot be met return before the sink is called. When the sink
// refuses a chunk the report goes back without figures and with measured still false.
CodeReport writeText(QByteArrayView utf8Text, const CodeRequest& request, const CodeSink& sink,
                     const TextScan* scan = nullptr) {
    CodeReport report;
    CodeOptions options = request.options;
    // The contrast counts what a reader sees: white space has no ink.
    ContrastTally tally(request.legibility.page,
                        request.legibility.minContrast.value_or(kReadableContrast));
    if (options.measure) {
        options.observe = [&](ColorValue drawn, const InkedClusters& inked) {
            // If minRatioAt moves, this piece holds the new lowest ratio, and its first inked
            // character is copied into the report.
            const qsizetype weakestBefore = tally.figures().minRatioAt;
            tally.add(drawn, inked.count);
            if (tally.figures().minRatioAt != weakestBefore) {
                report.weakest = inked.first.toByteArray();
                report.weakestAt = inked.firstAt;
            }
        };
    }
    // One plain piece a character takes the writer's fast path by itself.
    CodeWriter writer(utf8Text, request.gradient, options, scan);
    report.status = writer.status();
    switch (report.status) {
    case CodeWriter::Status::BadOptions:
        report.error = writer.error();
        return report;
    case CodeWriter::Status::TooLong:
        report.shortestLength = writer.shortestLength();
        return report;
    case CodeWriter::Status::Ok:
        break;
    }
    while (!writer.atEnd()) {
        if (!sink(writer.nextChunk())) {
            report.sinkFailed = true;
            return report;
        }
    }
    report.stats = writer.stats();
    report.measured = request.options.measure;
    report.contrast = tally.figures();
    return report;
}

} // namespace

CodeReport WriteCode(QByteArrayView utf8Text, const CodeRequest& request, const CodeSink& sink,
                     const TextScan* scan) {
    // A scan already knows whether there is an ESC, which spares another pass over the text.
    if (scan ? !scan->hasEscape : !HasTerminalEscapes(utf8Text))
        return writeText(utf8Text, request, sink, scan);
    // The text's own escape sequences take no place in the gradient: the
    // terminal kinds put them back where they were, the markup leaves them out.
    const EscapedText escaped = SplitTerminalEscapes(utf8Text);
    const CodeKind kind = request.options.kind;
    // Neither call from here on passes the scan along: it was made of the original text, not of
    // escaped.plain.
    if (kind != CodeKind::Ansi && kind != CodeKind::Ansi256)
        return writeText(escaped.plain, request, sink);
    // Holds a reference to escaped, which must therefore stay alive until finish() has run.
    EscapeReinserter reinserter(escaped);
    // The figures count the code as written, the sequences put back included.
    qsizetype bytes = 0, codePoints = 0;
    const auto put = [&](const QByteArray& code) {
        bytes += code.size();
        codePoints += CountCodePoints(code);
        // An empty piece counts as success without calling the sink; finish() returns one when no
        // sequence is left.
        return code.isEmpty() || sink(code);
    };
    CodeReport report = writeText(
        escaped.plain, request, [&](QByteArrayView chunk) { return put(reinserter.feed(chunk)); });
    // Only a complete run is finished: a sink that has refused a chunk must not be called again.
    if (report.status == CodeWriter::Status::Ok && !report.sinkFailed)
        report.sinkFailed = !put(reinserter.finish());
    // The writer counted only its own code. One ESC [ 1 m put back adds 4 bytes and 4 code points,
    // plus the colour repeated after it.
    if (report.measured) {
        report.stats.bytes = bytes;
        report.stats.codePoints = codePoints;
    }
    return report;
}

} // namespace huestrand
