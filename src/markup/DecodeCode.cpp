// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/DecodeCode.h"

#include "fitting/StopsFit.h"
#include "markup/DecodeTargets.h"
#include "markup/HtmlEntities.h"
#include "markup/ReadAnsi.h"
#include "markup/ReadBBCode.h"
#include "markup/ReadHtml.h"
#include "markup/ReadSink.h"
#include "markup/ReadSteps.h"
#include "markup/ReadStrict.h"

#include <QCoreApplication>

#include <cmath>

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

ColorRuns stepRuns(const DecodeResult& result, TerminalSpaces spaces) {
    ColorRuns runs;
    ForEachStep(
        result,
        [&](std::optional<ColorValue> c) {
            if (c)
                runs.append(*c);
            else
                runs.appendUnknown();
        },
        spaces);
    return runs;
}

// With fewest, the fewest stops that give the colours: terminal code read
// two ways is told apart by them.
StepFit stopsFor(const DecodeResult& result, TerminalSpaces spaces, bool fewest = false) {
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
        spaces);
    StepFit fit;
    fit.unknownSteps = !unknown.empty();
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
    if (result.compactStops)
        return *result.compactStops;
    if (result.clusters == 0 && result.firstColor)
        return Gradient::TwoColor(*result.firstColor, *result.firstColor);
    if (result.kind != DecodedKind::Ansi24 && result.kind != DecodedKind::Ansi256) {
        // Every step shows its colour: the runs alone, without a list.
        ColorRuns runs;
        ForEachCluster(result, [&runs](QByteArrayView, const DecodedRun* run, bool) {
            if (run)
                runs.append(run->color);
        });
        return FitStops(runs).gradient;
    }
    // Terminal code reads two ways where the writer's choice of white space
    // leaves no trace: the stops that give more colours back win.
    const StepFit withSteps = stopsFor(result, TerminalSpaces::TakeSteps);
    const StepFit without = stopsFor(result, TerminalSpaces::TakeNone, withSteps.unknownSteps);
    const auto score = [](const StepFit& f) {
        return std::make_pair(f.mismatches, f.stops.stops.size());
    };
    return score(without) < score(withSteps) ? without.stops : withSteps.stops;
}

double StopsErrorForDecoded(const DecodeResult& result, const Gradient& stops) {
    const double withSteps = StopsFitError(stops, stepRuns(result, TerminalSpaces::TakeSteps));
    if (result.kind != DecodedKind::Ansi24 && result.kind != DecodedKind::Ansi256)
        return withSteps;
    return std::min(withSteps, StopsFitError(stops, stepRuns(result, TerminalSpaces::TakeNone)));
}

} // namespace huestrand
