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
#include "markup/ReadStrict.h"
#include "unicode/GraphemeClusters.h"

namespace huestrand {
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
                *error = QStringLiteral("%1 at byte %2")
                             .arg(QLatin1String(reader->unterminated))
                             .arg(p - code.data());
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
        *error = QStringLiteral("no colour tags or colour codes found");
    return nullptr;
}

// Calls f(colour) for each cluster of the text that carries a colour.
template <typename F> void forEachColoredCluster(const DecodeResult& result, F&& f) {
    const std::vector<DecodedRun>& runs = result.runs;
    if (runs.empty())
        return;
    GraphemeCursor cursor(result.text);
    std::size_t run = 0;
    qsizetype pos = 0;
    while (const qsizetype length = cursor.next()) {
        while (run < runs.size() && runs[run].textBegin + runs[run].textLength <= pos)
            ++run;
        if (run == runs.size())
            break;
        if (runs[run].textBegin < pos + length)
            f(runs[run].color);
        pos += length;
    }
}

void countClusters(DecodeResult& result) {
    qsizetype clusters = 0;
    forEachColoredCluster(result, [&clusters](ColorValue) { ++clusters; });
    result.clusters = clusters;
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
    if (!reader)
        return std::nullopt;
    DecodeResult result;
    {
        // A reference may write a byte more than it took (at most one in five).
        ReadSink sink(code, result, code.size() + code.size() / 5 * kReferenceGrowth + 1);
        if (!reader->read(code, sink, error))
            return std::nullopt;
    }
    countClusters(result);
    return result;
}

std::vector<ColorValue> DecodedClusterColors(const DecodeResult& result) {
    std::vector<ColorValue> colors;
    colors.reserve(std::size_t(result.clusters));
    forEachColoredCluster(result, [&colors](ColorValue c) { colors.push_back(c); });
    return colors;
}

Gradient StopsForDecoded(const DecodeResult& result) {
    if (result.compactStops)
        return *result.compactStops;
    if (result.clusters == 0 && result.firstColor)
        return Gradient::TwoColor(*result.firstColor, *result.firstColor);
    return StopsForColors(DecodedClusterColors(result));
}

} // namespace huestrand
