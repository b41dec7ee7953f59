// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "choices/CodeSettings.h"

#include "color/Contrast.h"
#include "color/Oklab.h"
#include "common/GradientChecks.h"
#include "markup/DecodeCode.h"
#include "unicode/WhiteSpace.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <optional>
#include <vector>

using namespace huestrand;

namespace {

// Letters, spaces and their look-alikes, CR LF and clusters of several code
// points; no markup characters, so that the code reads back as it was.
QByteArray randomText(QRandomGenerator& random, int clusters) {
    static const char* const pool[] = {"a",
                                       "Z",
                                       " ",
                                       "  ",
                                       "\t",
                                       "\n",
                                       "\r\n",
                                       "Я",
                                       "ё",
                                       "«",
                                       "—",
                                       "e\xCC\x81",
                                       "\xC2\xA0" /* no-break space */,
                                       "\xE2\x80\x83" /* em space */,
                                       "\xE3\x80\x80",
                                       "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",
                                       "\xE2\x80\x8B" /* zero-width space */,
                                       "字"};
    QByteArray text;
    for (int i = 0; i < clusters; ++i)
        text += pool[random.bounded(int(std::size(pool)))];
    return text;
}

// The figures --stats gives, worked out cluster by cluster from the code
// read back: each cluster's colour is the one its tag has.
struct Figures {
    double maxError = 0;
    ContrastFigures contrast;
    QByteArray weakest;
    qsizetype weakestAt = -1;
};

Figures figuresOfCode(const QByteArray& text, const QByteArray& code, const CodeSettings& settings,
                      const CodeRequest& request) {
    const std::optional<DecodeResult> decoded = DecodeGradientCode(code);
    if (!decoded || decoded->text != text)
        return {};
    std::vector<std::optional<ColorValue>> colorAt(std::size_t(text.size()));
    for (const DecodedRun& run : decoded->runs)
        std::fill_n(colorAt.begin() + run.textBegin, run.textLength, run.color);
    struct Cluster {
        QByteArrayView bytes;
        bool white;
        std::optional<ColorValue> color;
    };
    std::vector<Cluster> clusters;
    qsizetype steps = 0;
    GraphemeCursor cursor(text);
    for (qsizetype at = 0, n; (n = cursor.next()) > 0; at += n) {
        const QByteArrayView bytes = QByteArrayView(text).sliced(at, n);
        clusters.push_back({bytes, IsWhiteSpaceCluster(bytes), colorAt[std::size_t(at)]});
        steps += !(settings.skipSpaces && clusters.back().white);
    }
    Figures f;
    const GradientSampler sampler(settings.gradient, steps);
    ContrastTally tally(request.legibility.page, settings.minContrast.value_or(kReadableContrast));
    qsizetype step = 0;
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        const Cluster& c = clusters[i];
        if (settings.skipSpaces && c.white)
            continue;
        if (!c.color)
            return {};
        f.maxError = std::max(f.maxError, DeltaEOK(sampler.exactAt(step++), OklabOf(*c.color)));
        if (c.white)
            continue;
        const qsizetype before = tally.figures().minRatioAt;
        tally.add(*c.color);
        if (tally.figures().minRatioAt != before) {
            f.weakest = c.bytes.toByteArray();
            f.weakestAt = qsizetype(i);
        }
    }
    f.contrast = tally.figures();
    return f;
}

} // namespace

class TestCodeSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void figuresAsTheCodeReadBack();
};

// The figures of every path (one piece a character, merged, fitted to a
// limit, in blocks, white space skipped, made readable, seen with another
// vision) against the same figures worked out from the code itself, one
// cluster at a time; some texts are long enough for pieces written on
// threads and the contrast counted on one.
void TestCodeSettings::figuresAsTheCodeReadBack() {
    QRandomGenerator random(31);
    int compared = 0;
    for (int round = 0; round < 400; ++round) {
        // Past a megabyte the contrast is counted on a thread of its own.
        const int clusters = round % 100 == 0 ? 500000 : round % 25 == 0 ? 60000 : 0;
        const QByteArray text = randomText(random, clusters ? clusters : random.bounded(2, 400));
        CodeSettings settings;
        settings.gradient = RandomGradient(random);
        settings.kind = random.bounded(2) ? CodeKind::HtmlDoubleQuoted : CodeKind::BBCode;
        settings.measure = true;
        settings.skipSpaces = random.bounded(4) == 0;
        if (random.bounded(4) == 0)
            settings.merge = random.bounded(1, 6) / 100.0;
        if (random.bounded(6) == 0)
            settings.maxLength = qsizetype(text.size()) * (random.bounded(2, 20));
        if (random.bounded(6) == 0)
            settings.charsPerColour = random.bounded(2, 5);
        if (random.bounded(3) == 0)
            settings.page = ColorValue(random.generate() & 0xFFFFFF);
        if (random.bounded(5) == 0)
            settings.minContrast = random.bounded(2, 8);
        if (random.bounded(5) == 0)
            settings.vision = ColorVision(random.bounded(4));
        if (round % 100 == 0) { // the figures on their thread, beside each way of writing
            settings.minContrast.reset();
            settings.vision.reset();
            settings.merge = round == 100 ? std::optional<double>(0.03) : std::nullopt;
            settings.maxLength =
                round == 200 ? std::optional<qsizetype>(text.size() * 4) : std::nullopt;
            settings.kind = round == 300 ? CodeKind::BBCode : settings.kind;
        }
        const CodeRequest request = MakeCodeRequest(settings);
        QByteArray code;
        const CodeReport report = WriteCode(text, request, [&code](QByteArrayView chunk) {
            code += chunk;
            return true;
        });
        if (report.status != CodeWriter::Status::Ok || UnreachableContrast(settings))
            continue;
        const Figures expected = figuresOfCode(text, code, settings, request);
        QVERIFY2(expected.contrast.pieces > 0, qPrintable(QString::number(round)));
        QCOMPARE(report.stats.maxError, expected.maxError);
        QCOMPARE(report.contrast.pieces, expected.contrast.pieces);
        QCOMPARE(report.contrast.minRatio, expected.contrast.minRatio);
        QCOMPARE(report.contrast.minLc, expected.contrast.minLc);
        QCOMPARE(report.contrast.below, expected.contrast.below);
        QCOMPARE(report.weakest, expected.weakest);
        QCOMPARE(report.weakestAt, expected.weakestAt);
        ++compared;
    }
    QVERIFY(compared > 300);
}

QTEST_GUILESS_MAIN(TestCodeSettings)
#include "tst_codesettings.moc"
