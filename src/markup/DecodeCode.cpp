// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/DecodeCode.h"

#include "fitting/OpenEndsFit.h"
#include "fitting/StopsFit.h"
#include "markup/DecodeTargets.h"
#include "markup/HtmlEntities.h"
#include "markup/PaletteFit.h"
#include "markup/ReadAnsi.h"
#include "markup/ReadBBCode.h"
#include "markup/ReadHtml.h"
#include "markup/ReadSink.h"
#include "markup/ReadSteps.h"
#include "markup/ReadStrict.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace huestrand {

QString FaultAtByte(const char* what, qsizetype offset) {
    return QCoreApplication::translate("DecodeCode", "%1 с байта %2")
        .arg(QCoreApplication::translate("DecodeCode", what))
        .arg(offset);
}

namespace {

// The readers of pasted markup, one a kind.
const KindReader* const kReaders[] = {&kHtmlReader, &kBBCodeReader, &kAnsiReader};

// The reader of the first colour in the code, or nothing. An error (a colour
// cut off) leaves a message.
const KindReader* detectKind(QByteArrayView code, QString* error) {
    const KindReader* byStart[256] = {};
    for (const KindReader* reader : kReaders)
        byStart[static_cast<unsigned char>(reader->starts)] = reader;
    const char* p = code.data();
    const char* const end = p + code.size();
    while (p != end) {
        const KindReader* reader = byStart[static_cast<unsigned char>(*p)];
        if (!reader) {
            ++p;
            continue;
        }
        const char* next = p + 1;
        switch (reader->probe(p, end, &next)) {
        case Probe::Colour:
            return reader;
        case Probe::Unterminated:
            if (error)
                *error = FaultAtByte(reader->unterminated, p - code.data());
            return nullptr;
        case Probe::Rest:
            p = end;
            break;
        case Probe::Markup:
            p = next;
            break;
        case Probe::Text:
            ++p;
            break;
        }
    }
    if (error)
        *error = QCoreApplication::translate("DecodeCode", "нет ни тегов, ни кодов цвета");
    return nullptr;
}

void countClusters(DecodeResult& result) {
    qsizetype clusters = 0;
    ForEachCluster(result, [&clusters](QByteArrayView, const DecodedRun* run, bool) {
        clusters += run ? 1 : 0;
    });
    result.clusters = clusters;
}

qsizetype mismatchesOf(const Gradient& stops, const std::vector<ColorValue>& colors,
                       const std::vector<bool>& known) {
    const GradientSampler sampler(stops, qsizetype(colors.size()));
    qsizetype mismatches = 0;
    for (std::size_t i = 0; i < colors.size(); ++i)
        mismatches += known[i] && sampler.colorAt(qsizetype(i)) != colors[i] ? 1 : 0;
    return mismatches;
}

// Steps that show no colour take, in turn, the colours of the stops fitted
// so far, starting from a straight line between their neighbours; the known
// colours alone decide each fit.
Gradient stopsWithUnknownSteps(std::vector<ColorValue>& colors,
                               const std::vector<std::size_t>& unknown,
                               const std::vector<bool>& known) {
    for (const std::size_t i : unknown) {
        std::size_t before = i, after = i;
        while (before > 0 && !known[before])
            --before;
        while (after + 1 < colors.size() && !known[after])
            ++after;
        const double w = after == before ? 0 : double(i - before) / double(after - before);
        const ColorValue a = colors[before], b = colors[after];
        const auto mix = [w](int x, int y) { return int(std::lround(x + (y - x) * w)); };
        colors[i] = RgbColor(mix(RedOf(a), RedOf(b)), mix(GreenOf(a), GreenOf(b)),
                             mix(BlueOf(a), BlueOf(b)));
    }
    Gradient stops = StopsForColors(colors);
    for (int round = 0; round < 3; ++round) {
        const GradientSampler sampler(stops, qsizetype(colors.size()));
        bool changed = false;
        for (const std::size_t i : unknown) {
            const ColorValue c = sampler.colorAt(qsizetype(i));
            changed = changed || c != colors[i];
            colors[i] = c;
        }
        if (!changed)
            break;
        stops = StopsForColors(colors);
    }
    return stops;
}

struct StepFit {
    Gradient stops;
    qsizetype mismatches = 0; // steps of a known colour that the stops give otherwise
    bool unknownSteps = false;
};

ColorRuns stepRuns(const DecodeResult& result, TerminalSpaces spaces,
                   TerminalEnd end = TerminalEnd::LineEnd) {
    ColorRuns runs;
    ForEachStep(
        result,
        [&](std::optional<ColorValue> c) {
            if (c)
                runs.append(*c);
            else
                runs.appendUnknown();
        },
        spaces, end);
    return runs;
}

// With fewest, the fewest stops that give the colours: terminal code read
// two ways is told apart by them.
StepFit rgbStopsFor(const DecodeResult& result, TerminalSpaces spaces, TerminalEnd end,
                    bool fewest) {
    std::vector<ColorValue> colors;
    std::vector<bool> known;
    std::vector<std::size_t> unknown;
    colors.reserve(std::size_t(result.clusters));
    ForEachStep(
        result,
        [&](std::optional<ColorValue> c) {
            if (!c)
                unknown.push_back(colors.size());
            colors.push_back(c.value_or(ColorValue()));
            known.push_back(bool(c));
        },
        spaces, end);
    StepFit fit;
    fit.unknownSteps = !unknown.empty();
    if (fit.unknownSteps && (!known.front() || !known.back())) {
        // Line breaks at the text's ends: no colour to put a stop there.
        fit.stops = FitStopsOpenEnds(stepRuns(result, spaces, end), true).gradient;
        fit.mismatches = mismatchesOf(fit.stops, colors, known);
        return fit;
    }
    if (unknown.empty()) {
        fit.stops =
            fewest ? FitStops(stepRuns(result, spaces), true).gradient : StopsForColors(colors);
        fit.mismatches = mismatchesOf(fit.stops, colors, known);
        return fit;
    }
    // The steps without a colour lie between known ones: the ends are known.
    fit.stops = Gradient::TwoColor(colors.front(), colors.back());
    fit.mismatches = mismatchesOf(fit.stops, colors, known);
    if (fit.mismatches == 0)
        return fit;
    const std::vector<ColorValue> given = colors;
    fit.stops = stopsWithUnknownSteps(colors, unknown, known);
    fit.mismatches = mismatchesOf(fit.stops, given, known);
    // A step without a colour may be where a stop lies: any colour fits it,
    // and fewer stops may give the rest.
    if (const StopsFit exact = FitStops(stepRuns(result, spaces), true);
        exact.exact &&
        (fit.mismatches > 0 || exact.gradient.stops.size() < fit.stops.stops.size())) {
        fit.stops = exact.gradient;
        fit.mismatches = 0;
    }
    return fit;
}

// A palette search's stops, kept for another reading of the same steps and
// fit (a text without white space reads the same with and without steps
// for it); kept for few runs only, as our own code has.
struct PaletteAnswer {
    std::vector<StepRun> runs;
    Gradient fit, stops;
};
using PaletteAnswers = std::vector<PaletteAnswer>;
constexpr std::size_t kMostKeptRuns = 1 << 16;

bool sameRuns(const std::vector<StepRun>& a, const std::vector<StepRun>& b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const StepRun& x, const StepRun& y) {
            return x.known == y.known && x.count == y.count && (!x.known || x.color == y.color);
        });
}

// 256-colour code: the writer draws each step's colour from the palette,
// and the stops are judged by the colours drawn.
StepFit stopsFor(const DecodeResult& result, TerminalSpaces spaces, TerminalEnd end,
                 PaletteAnswers& answers, bool fewest = false) {
    StepFit fit = rgbStopsFor(result, spaces, end, fewest);
    if (result.kind == DecodedKind::Ansi256) {
        const ColorRuns runs = stepRuns(result, spaces, end);
        const auto kept = std::find_if(answers.begin(), answers.end(), [&](const PaletteAnswer& a) {
            return a.fit == fit.stops && sameRuns(a.runs, runs.runs());
        });
        const Gradient given = fit.stops;
        fit.stops = kept != answers.end() ? kept->stops : PaletteStops(runs, fit.stops);
        fit.mismatches = PaletteMisses(fit.stops, runs);
        if (kept == answers.end() && runs.runs().size() <= kMostKeptRuns)
            answers.push_back({runs.runs(), given, fit.stops});
    }
    return fit;
}

DecodedStops terminalStops(const DecodeResult& result);

} // namespace

QString DecodedKindName(DecodedKind kind) {
    switch (kind) {
    case DecodedKind::HtmlDoubleQuoted:
        return QStringLiteral("html-dq");
    case DecodedKind::HtmlSingleQuoted:
        return QStringLiteral("html-sq");
    case DecodedKind::HtmlUnquoted:
        return QStringLiteral("html-unquoted");
    case DecodedKind::Html:
        return QStringLiteral("html");
    case DecodedKind::BBCode:
        return QStringLiteral("bbcode");
    case DecodedKind::Ansi24:
        return QStringLiteral("ansi");
    case DecodedKind::Ansi256:
        return QStringLiteral("ansi256");
    case DecodedKind::McHex:
        return QStringLiteral("mc-hex");
    case DecodedKind::McSection:
        return QStringLiteral("mc-section");
    case DecodedKind::McAmpersand:
        return QStringLiteral("mc-ampersand");
    case DecodedKind::MiniMessage:
        return QStringLiteral("minimessage");
    case DecodedKind::McJson:
        return QStringLiteral("mc-json");
    case DecodedKind::Discord:
        return QStringLiteral("discord");
    case DecodedKind::Irc:
        return QStringLiteral("irc");
    case DecodedKind::Latex:
        return QStringLiteral("latex");
    case DecodedKind::Pango:
        return QStringLiteral("pango");
    }
    return QString();
}

std::optional<DecodeResult> DecodeGradientCode(QByteArrayView code, QString* error) {
    std::optional<DecodeResult> strict = ReadGeneratorCode(code);
    if (!strict)
        strict = DecodeTargetCode(code);
    if (strict) {
        countClusters(*strict);
        return strict;
    }
    const KindReader* reader = detectKind(code, error);
    if (!reader) {
        // The game's codes are plain text to the other readers: read last,
        // so that markup holding "&#123456" stays theirs.
        std::optional<DecodeResult> game = ReadWithLineEnd(code, DecodeGameCode);
        if (game)
            countClusters(*game);
        return game;
    }
    DecodeResult result;
    {
        // A reference may write a byte more than it took (at most one in five).
        ReadSink sink(code, result, code.size() + code.size() / 5 * kReferenceGrowth + 1);
        if (!reader->read(code, sink, error))
            return std::nullopt;
    }
    countClusters(result);
    result.styles = ReadTodaysStyles(code, result.kind);
    return result;
}

std::vector<ColorValue> DecodedClusterColors(const DecodeResult& result) {
    std::vector<ColorValue> colors;
    colors.reserve(std::size_t(result.clusters));
    ForEachStep(
        result,
        [&colors](std::optional<ColorValue> c) {
            if (c)
                colors.push_back(*c);
        },
        TerminalSpaces::TakeSteps);
    return colors;
}

Gradient StopsForDecoded(const DecodeResult& result) {
    return ReadStopsForDecoded(result).gradient;
}

DecodedStops ReadStopsForDecoded(const DecodeResult& result) {
    if (result.compactStops)
        return {*result.compactStops};
    if (result.clusters == 0 && result.firstColor)
        return {Gradient::TwoColor(*result.firstColor, *result.firstColor)};
    if (result.kind != DecodedKind::Ansi24 && result.kind != DecodedKind::Ansi256) {
        // Every step shows its colour: the runs alone, without a list.
        ColorRuns runs;
        ForEachCluster(result, [&runs](QByteArrayView, const DecodedRun* run, bool) {
            if (run)
                runs.append(run->color);
        });
        return {FitStops(runs, true).gradient};
    }
    return terminalStops(result);
}

namespace {

DecodedStops terminalStops(const DecodeResult& result) {
    // Terminal code reads two ways where the writer's choice of white space
    // leaves no trace, and a final line break after the reset may be the
    // text's own or the command line's line end: the stops that give more
    // colours back win, then the fewest stops, then the fewest positions,
    // the writer's defaults on a tie.
    const auto score = [](const StepFit& f) {
        const auto positions = std::count_if(f.stops.stops.begin(), f.stops.stops.end(),
                                             [](const GradientStop& s) { return s.position; });
        return std::make_tuple(f.mismatches, f.stops.stops.size(), positions);
    };
    PaletteAnswers answers;
    // Where only one reading can be the writer's, it is taken.
    const bool maySkip = MaySkipSpaces(result);
    if (maySkip && !MayTakeSteps(result))
        return {
            stopsFor(result, TerminalSpaces::TakeNone, TerminalEnd::LineEnd, answers, true).stops,
            true};
    const StepFit lineEnd =
        stopsFor(result, TerminalSpaces::TakeSteps, TerminalEnd::LineEnd, answers);
    DecodedStops best{lineEnd.stops};
    auto bestScore = score(lineEnd);
    bool unknownSteps = lineEnd.unknownSteps;
    const auto fewest = std::make_tuple(qsizetype(0), qsizetype(2), qsizetype(0));
    if (EndsInUncolouredLineBreak(result) && bestScore != fewest) {
        const StepFit asStep =
            stopsFor(result, TerminalSpaces::TakeSteps, TerminalEnd::Step, answers);
        // Read so only where it gives every colour: a fit keeps the line end.
        if (asStep.mismatches == 0 && score(asStep) < bestScore) {
            best = {asStep.stops, false, true};
            bestScore = score(asStep);
        }
        unknownSteps = true;
    }
    if (!maySkip)
        return best;
    const StepFit without =
        stopsFor(result, TerminalSpaces::TakeNone, TerminalEnd::LineEnd, answers, unknownSteps);
    if (score(without) < bestScore)
        best = {without.stops, true, false};
    return best;
}

} // namespace

double StopsErrorForDecoded(const DecodeResult& result, const DecodedStops& stops) {
    if (result.kind != DecodedKind::Ansi24 && result.kind != DecodedKind::Ansi256)
        return StopsFitError(stops.gradient, stepRuns(result, TerminalSpaces::TakeSteps));
    // The steps as the stops read them.
    const ColorRuns runs =
        stepRuns(result, stops.skipSpaces ? TerminalSpaces::TakeNone : TerminalSpaces::TakeSteps,
                 stops.noNewline ? TerminalEnd::Step : TerminalEnd::LineEnd);
    return result.kind == DecodedKind::Ansi256 ? PaletteStopsError(stops.gradient, runs)
                                               : StopsFitError(stops.gradient, runs);
}

} // namespace huestrand
