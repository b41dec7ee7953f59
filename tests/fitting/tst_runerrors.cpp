// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fitting/RunErrors.h"

#include <QtTest>

#include <algorithm>
#include <random>
#include <vector>

using namespace huestrand;

namespace {

// What measuring every piece gives.
double everyPiece(const GradientSampler& sampler, const std::vector<ColorRun>& runs,
                  const std::vector<Oklab>& drawn) {
    double largest = 0;
    for (std::size_t k = 0; k < runs.size(); ++k)
        for (qsizetype i = runs[k].first; i < runs[k].first + runs[k].count; ++i)
            largest = std::max(largest, DeltaEOK(sampler.exactAt(i), drawn[k]));
    return largest;
}

} // namespace

class TestRunErrors : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The same double as measuring every piece, for runs of random lengths
    // drawn in their own best colour, in a colour off the curve, or in the
    // colour of their first piece, on gradients with stops past the ends, a
    // hard edge and black, whose light changes fastest in OKLab.
    void sameAsEveryPiece_data() {
        QTest::addColumn<QString>("stops");
        QTest::addColumn<int>("pieces");
        QTest::newRow("black to white") << "#000000, #ffffff" << 200000;
        QTest::newRow("three stops") << "#ff0000, #00ff00 40%, #0000ff" << 100000;
        QTest::newRow("hard edge, ends held")
            << "#102030 10%, #f0e0d0 50%, #00ff00 50%, #000000 90%" << 50000;
        QTest::newRow("few pieces") << "#ff00ff, #00ffff" << 7;
    }
    void sameAsEveryPiece() {
        QFETCH(QString, stops);
        QFETCH(int, pieces);
        const std::optional<Gradient> gradient = ParseStops(stops);
        QVERIFY(gradient);
        QCOMPARE(gradient->space, ColorSpace::Srgb);
        const GradientSampler sampler(*gradient, pieces);
        std::mt19937 rng(7);
        for (int round = 0; round < 12; ++round) {
            const int longest = round % 3 == 0 ? pieces : round % 3 == 1 ? 300 : 5;
            std::vector<ColorRun> runs;
            std::vector<Oklab> drawn;
            for (qsizetype first = 0; first < pieces;) {
                const qsizetype count = std::min<qsizetype>(
                    pieces - first, std::uniform_int_distribution<int>(1, longest)(rng));
                const Oklab own = sampler.exactAt(first);
                switch (round % 4) {
                case 0:
                    drawn.push_back(OklabOf(BestRunColor(&own, 1, nullptr)));
                    break;
                case 1:
                    drawn.push_back({own.L + 0.01, own.a - 0.02, own.b});
                    break;
                default: {
                    std::vector<Oklab> targets;
                    for (qsizetype i = first; i < first + count; ++i)
                        targets.push_back(sampler.exactAt(i));
                    drawn.push_back(
                        OklabOf(BestRunColor(targets.data(), qsizetype(targets.size()), nullptr)));
                }
                }
                runs.push_back({first, count, {}, 0});
                first += count;
            }
            const double found = LargestSrgbRunError(sampler, runs, drawn);
            const double measured = everyPiece(sampler, runs, drawn);
            QVERIFY2(found == measured, qPrintable(QString::number(found, 'g', 17) +
                                                   " != " + QString::number(measured, 'g', 17)));
        }
    }
};

QTEST_GUILESS_MAIN(TestRunErrors)
#include "tst_runerrors.moc"
