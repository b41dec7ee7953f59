// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fitting/RunFitting.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace huestrand;

namespace {

using Targets = std::vector<Oklab>;

Oklab lerp(Oklab a, Oklab b, double t) {
    return {a.L + (b.L - a.L) * t, a.a + (b.a - a.a) * t, a.b + (b.b - a.b) * t};
}

Oklab randomColor(std::mt19937& rng) {
    std::uniform_int_distribution<int> byte(0, 255);
    return OklabOf(RgbColor(byte(rng), byte(rng), byte(rng)));
}

// n clusters on a gradient of 2 to 4 random stops interpolated in OKLab, or, one time
// in four, n unrelated random colours.
Targets randomInput(std::mt19937& rng, int n) {
    Targets targets;
    if (std::uniform_int_distribution<int>(0, 3)(rng) == 0) {
        for (int i = 0; i < n; ++i)
            targets.push_back(randomColor(rng));
        return targets;
    }
    const int stops = std::uniform_int_distribution<int>(2, 4)(rng);
    std::vector<Oklab> stop;
    for (int i = 0; i < stops; ++i)
        stop.push_back(randomColor(rng));
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / double(n - 1) * double(stops - 1);
        const int seg = std::min(int(t), stops - 2);
        targets.push_back(lerp(stop[std::size_t(seg)], stop[std::size_t(seg + 1)], t - seg));
    }
    return targets;
}

// The largest ΔE_OK from the clusters of a run to the colour it is drawn in, by a plain
// loop: what every reported error must agree with.
double drawnError(const Targets& targets, const ColorRun& run) {
    double worst = 0;
    for (qsizetype i = run.first; i < run.first + run.count; ++i)
        worst = std::max(worst, DeltaEOK(targets[std::size_t(i)], OklabOf(run.color)));
    return worst;
}

// The runs tile the clusters in order and each reports the error it is drawn with.
bool checkTiling(const Targets& targets, const std::vector<ColorRun>& runs, QString* why) {
    qsizetype next = 0;
    for (const ColorRun& run : runs) {
        if (run.first != next || run.count < 1) {
            *why =
                QStringLiteral("run at %1 of %2 after %3").arg(run.first).arg(run.count).arg(next);
            return false;
        }
        const double e = drawnError(targets, run);
        if (std::abs(e - run.maxError) > 1e-12) {
            *why = QStringLiteral("run at %1 reports %2, drawn %3")
                       .arg(run.first)
                       .arg(run.maxError)
                       .arg(e);
            return false;
        }
        next += run.count;
    }
    if (next != qsizetype(targets.size())) {
        *why = QStringLiteral("runs end at %1 of %2").arg(next).arg(targets.size());
        return false;
    }
    return true;
}

// error[i][j]: the error of one run over clusters [i, j), as BestRunColor draws it.
std::vector<std::vector<double>> runErrors(const Targets& targets) {
    const std::size_t n = targets.size();
    std::vector<std::vector<double>> error(n + 1, std::vector<double>(n + 1, 0));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j <= n; ++j)
            BestRunColor(targets.data() + i, qsizetype(j - i), &error[i][j]);
    return error;
}

// The true optimum over every split into at most maxRuns contiguous runs.
double optimalError(const std::vector<std::vector<double>>& error, int maxRuns) {
    const std::size_t n = error.size() - 1;
    const double inf = std::numeric_limits<double>::infinity();
    // best[j]: the smallest largest error of [0, j) with the runs used so far.
    std::vector<double> best(n + 1, inf);
    best[0] = 0;
    double answer = inf;
    for (int k = 1; k <= maxRuns; ++k) {
        std::vector<double> next(n + 1, inf);
        for (std::size_t j = 1; j <= n; ++j)
            for (std::size_t i = 0; i < j; ++i)
                next[j] = std::min(next[j], std::max(best[i], error[i][j]));
        best = next;
        answer = std::min(answer, best[n]);
    }
    return answer;
}

// The fewest runs that keep every cluster within limit (a lone cluster always allowed).
int fewestRuns(const std::vector<std::vector<double>>& error, double limit) {
    const std::size_t n = error.size() - 1;
    std::vector<int> runs(n + 1, std::numeric_limits<int>::max());
    runs[0] = 0;
    for (std::size_t j = 1; j <= n; ++j)
        for (std::size_t i = 0; i < j; ++i)
            if (j - i == 1 || error[i][j] <= limit)
                runs[j] = std::min(runs[j], runs[i] + 1);
    return runs[n];
}

// A colour anywhere in the OKLab box round sRGB, mostly outside it: what a caller may
// ask for, though no 8-bit colour draws it.
Oklab wildColor(std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(0, 1), axis(-0.6, 0.6);
    return {unit(rng), axis(rng), axis(rng)};
}

// The largest ΔE_OK from the targets to one colour.
double errorOf(const Targets& targets, ColorValue color) {
    double worst = 0;
    for (const Oklab& t : targets)
        worst = std::max(worst, DeltaEOK(t, OklabOf(color)));
    return worst;
}

} // namespace

Q_DECLARE_METATYPE(Targets)

class TestRunFitting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bestRunColor_data();
    void bestRunColor();
    void bestRunColorAgainstExhaustiveSearch();
    void bestRunColorOutsideGamut();
    void fitWithinTenPercentOfOptimum();
    void fitBeginsRunsAtStarts();
    void fitBudgetEdges_data();
    void fitBudgetEdges();
    void mergeKeepsLimitWithFewestRuns();
    void mergeKeepsLimitOutsideGamut();
    void mergeAtRoundingLevel_data();
    void mergeAtRoundingLevel();
    void longInputs();
};

void TestRunFitting::bestRunColor_data() {
    QTest::addColumn<QList<uint>>("colors"); // 0xRRGGBB, exact
    QTest::addColumn<uint>("expected");      // 0xRRGGBB; give or take a step unless exact
    QTest::addColumn<double>("error");
    QTest::newRow("one exact colour") << QList<uint>{0x336699u} << 0x336699u << 0.0;
    QTest::newRow("the same colour twice") << QList<uint>{0xFF8000u, 0xFF8000u} << 0xFF8000u << 0.0;
    // Black and white are L = 0 and 1 in OKLab: the middle is L = 0.5, sRGB about
    // 0x636363 (0.5³ = 0.125 linear), half the distance away from each.
    QTest::newRow("black and white") << QList<uint>{0x000000u, 0xFFFFFFu} << 0x636363u << 0.5;
    // A third colour inside the ball of the other two changes nothing.
    QTest::newRow("a grey between")
        << QList<uint>{0x000000u, 0x777777u, 0xFFFFFFu} << 0x636363u << 0.5;
}

void TestRunFitting::bestRunColor() {
    QFETCH(QList<uint>, colors);
    QFETCH(uint, expected);
    QFETCH(double, error);
    Targets targets;
    for (const uint rgb : colors)
        targets.push_back(
            OklabOf(RgbColor(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF))));
    double maxError = -1;
    const ColorValue color = BestRunColor(targets.data(), qsizetype(targets.size()), &maxError);
    const ColorValue near =
        RgbColor(int(expected >> 16), int((expected >> 8) & 0xFF), int(expected & 0xFF));
    if (error == 0) {
        QCOMPARE(color, near);
        QCOMPARE(maxError, 0.0);
    } else {
        QVERIFY2(std::abs(RedOf(color) - RedOf(near)) <= 1 &&
                     std::abs(GreenOf(color) - GreenOf(near)) <= 1 &&
                     std::abs(BlueOf(color) - BlueOf(near)) <= 1,
                 qPrintable(QString::number(color.bits(), 16)));
        QVERIFY2(std::abs(maxError - error) < 1e-3, qPrintable(QString::number(maxError)));
    }

    double none = -1;
    QCOMPARE(BestRunColor(nullptr, 0, &none), colors::clBlack);
    QCOMPARE(none, 0.0);
}

// The colour found must be the best 8-bit colour anywhere near the run, checked
// against every colour in a box round the found one.
void TestRunFitting::bestRunColorAgainstExhaustiveSearch() {
    std::mt19937 rng(7);
    int beaten = 0;
    for (int round = 0; round < 120; ++round) {
        const int n = std::uniform_int_distribution<int>(1, 6)(rng);
        Targets targets = randomInput(rng, std::max(n, 2));
        // Short pieces of a gradient: a few exact colours close together.
        targets.resize(std::size_t(n));
        double error = 0;
        const ColorValue found = BestRunColor(targets.data(), n, &error);
        double best = std::numeric_limits<double>::infinity();
        for (int dr = -4; dr <= 4; ++dr)
            for (int dg = -4; dg <= 4; ++dg)
                for (int db = -4; db <= 4; ++db) {
                    const int r = RedOf(found) + dr, g = GreenOf(found) + dg,
                              b = BlueOf(found) + db;
                    if (r < 0 || g < 0 || b < 0 || r > 255 || g > 255 || b > 255)
                        continue;
                    double e = 0;
                    for (const Oklab& t : targets)
                        e = std::max(e, DeltaEOK(t, OklabOf(RgbColor(r, g, b))));
                    best = std::min(best, e);
                }
        if (best < error - 1e-12)
            ++beaten;
        QVERIFY2(
            error <= best * 1.02 + 1e-12,
            qPrintable(QStringLiteral("round %1: %2 against %3").arg(round).arg(error).arg(best)));
    }
    qInfo("exhaustive search beat the found colour in %d of 120 runs", beaten);
}

// Outside sRGB the best colour lies on the gamut's surface, often far from the cell
// round the centre: the walk must go on while the error falls, so that no neighbour
// of the colour found does better.
void TestRunFitting::bestRunColorOutsideGamut() {
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        const Oklab from = wildColor(rng), to = wildColor(rng);
        const int n = std::uniform_int_distribution<int>(1, 6)(rng);
        Targets targets;
        for (int i = 0; i < n; ++i)
            targets.push_back(lerp(from, to, n == 1 ? 0.0 : double(i) / (n - 1)));
        double error = 0;
        const ColorValue found = BestRunColor(targets.data(), n, &error);
        QCOMPARE(error, errorOf(targets, found));
        for (int dr = -1; dr <= 1; ++dr)
            for (int dg = -1; dg <= 1; ++dg)
                for (int db = -1; db <= 1; ++db) {
                    const int r = RedOf(found) + dr, g = GreenOf(found) + dg,
                              b = BlueOf(found) + db;
                    if (r < 0 || g < 0 || b < 0 || r > 255 || g > 255 || b > 255)
                        continue;
                    const double e = errorOf(targets, RgbColor(r, g, b));
                    QVERIFY2(e >= error - 1e-12,
                             qPrintable(QStringLiteral("round %1: (%2) has %3, (%4, %5, %6) %7")
                                            .arg(round)
                                            .arg(QStringLiteral("%1, %2, %3")
                                                     .arg(RedOf(found))
                                                     .arg(GreenOf(found))
                                                     .arg(BlueOf(found)))
                                            .arg(error)
                                            .arg(r)
                                            .arg(g)
                                            .arg(b)
                                            .arg(e)));
                }
    }
}

// The fitted split against the optimum over every contiguous split, with run errors
// computed the same way: within 10 %, and the budget always holds.
void TestRunFitting::fitWithinTenPercentOfOptimum() {
    std::mt19937 rng(2024);
    double worstRatio = 1;
    int optimal = 0, cases = 0;
    for (int round = 0; round < 168; ++round) {
        // The last few are long enough for the range tree to answer inside runs.
        const int n = round < 160 ? std::uniform_int_distribution<int>(12, 40)(rng)
                                  : std::uniform_int_distribution<int>(70, 110)(rng);
        const Targets targets = randomInput(rng, n);
        const auto error = runErrors(targets);
        for (int maxRuns :
             {2, 3, std::uniform_int_distribution<int>(2, n - 1)(rng), n / 3, n - 1}) {
            const std::vector<ColorRun> runs = FitRuns(targets, maxRuns);
            QString why;
            QVERIFY2(checkTiling(targets, runs, &why), qPrintable(why));
            QVERIFY(qsizetype(runs.size()) <= maxRuns);
            const double best = optimalError(error, maxRuns);
            const double ratio = LargestError(runs) / best;
            QVERIFY2(ratio <= 1.10,
                     qPrintable(QStringLiteral("round %1, n %2, %3 runs: %4 against %5")
                                    .arg(round)
                                    .arg(n)
                                    .arg(maxRuns)
                                    .arg(LargestError(runs))
                                    .arg(best)));
            worstRatio = std::max(worstRatio, ratio);
            optimal += ratio <= 1.001;
            ++cases;
        }
    }
    qInfo("worst ratio to the optimum %.5f; within 0.1 %% in %d of %d cases", worstRatio, optimal,
          cases);
}

// Starts where a run costs nothing more (a terminal's line breaks): with room for
// them, a run begins at each, no run crosses one, and the error is within 10 % of the
// best split that keeps them; without room, they are let go and the budget holds.
void TestRunFitting::fitBeginsRunsAtStarts() {
    std::mt19937 rng(31);
    for (int round = 0; round < 80; ++round) {
        const int n = std::uniform_int_distribution<int>(12, 40)(rng);
        const Targets targets = randomInput(rng, n);
        std::vector<qsizetype> starts;
        for (int i = 1; i < n; ++i)
            if (std::uniform_int_distribution<int>(0, 5)(rng) == 0)
                starts.push_back(i);
        auto error = runErrors(targets);
        for (std::size_t i = 0; i < error.size(); ++i)
            for (std::size_t j = i + 1; j < error.size(); ++j)
                for (const qsizetype start : starts)
                    if (qsizetype(i) < start && start < qsizetype(j))
                        error[i][j] = std::numeric_limits<double>::infinity();
        const int forced = int(starts.size()) + 1;
        for (const int extra : {0, 1, 4}) {
            const int maxRuns = forced + extra;
            const std::vector<ColorRun> runs = FitRuns(targets, maxRuns, starts);
            QString why;
            QVERIFY2(checkTiling(targets, runs, &why), qPrintable(why));
            QVERIFY(qsizetype(runs.size()) <= maxRuns);
            std::vector<qsizetype> firsts;
            for (const ColorRun& run : runs)
                firsts.push_back(run.first);
            for (const qsizetype start : starts)
                QVERIFY2(
                    std::find(firsts.begin(), firsts.end(), start) != firsts.end(),
                    qPrintable(
                        QStringLiteral("round %1: no run begins at %2").arg(round).arg(start)));
            const double best = optimalError(error, maxRuns);
            QVERIFY2(LargestError(runs) <= best * 1.10 + 1e-12,
                     qPrintable(QStringLiteral("round %1, %2 runs: %3 against %4")
                                    .arg(round)
                                    .arg(maxRuns)
                                    .arg(LargestError(runs))
                                    .arg(best)));
        }
        if (forced > 2) {
            const std::vector<ColorRun> few = FitRuns(targets, forced - 1, starts);
            QString why;
            QVERIFY2(checkTiling(targets, few, &why), qPrintable(why));
            QVERIFY(qsizetype(few.size()) <= forced - 1);
        }
    }
}

void TestRunFitting::fitBudgetEdges_data() {
    QTest::addColumn<int>("clusters");
    QTest::addColumn<int>("maxRuns");
    QTest::addColumn<int>("runs");
    QTest::newRow("nothing") << 0 << 5 << 0;
    QTest::newRow("one run") << 20 << 1 << 1;
    QTest::newRow("no budget is one run") << 20 << 0 << 1;
    QTest::newRow("room for each") << 20 << 20 << 20;
    QTest::newRow("more than room") << 20 << 100 << 20;
    QTest::newRow("one cluster") << 1 << 3 << 1;
}

void TestRunFitting::fitBudgetEdges() {
    QFETCH(int, clusters);
    QFETCH(int, maxRuns);
    QFETCH(int, runs);
    std::mt19937 rng(11);
    const Targets targets = clusters > 1 ? randomInput(rng, clusters)
                                         : Targets(std::size_t(clusters), randomColor(rng));
    const std::vector<ColorRun> fitted = FitRuns(targets, maxRuns);
    QCOMPARE(int(fitted.size()), runs);
    QString why;
    QVERIFY2(checkTiling(targets, fitted, &why), qPrintable(why));
    for (const ColorRun& run : fitted) {
        // Every run is drawn in its own best colour: for one cluster, just rounding.
        double best = 0;
        const ColorValue color = BestRunColor(targets.data() + run.first, run.count, &best);
        QCOMPARE(run.color, color);
        QCOMPARE(run.maxError, best);
    }
}

// Every cluster of a merged run within the limit, and no more runs than the fewest any
// split needs (by dynamic programming over all splits).
void TestRunFitting::mergeKeepsLimitWithFewestRuns() {
    std::mt19937 rng(99);
    int fewer = 0;
    for (int round = 0; round < 150; ++round) {
        const int n = std::uniform_int_distribution<int>(12, 40)(rng);
        const Targets targets = randomInput(rng, n);
        const auto error = runErrors(targets);
        for (const double limit : {0.005, 0.02, 0.05, 0.1, 0.3}) {
            const std::vector<ColorRun> runs = MergeRuns(targets, limit);
            QString why;
            QVERIFY2(checkTiling(targets, runs, &why), qPrintable(why));
            for (const ColorRun& run : runs) {
                QVERIFY2(run.count == 1 || run.maxError <= limit,
                         qPrintable(QStringLiteral("round %1: run at %2 of %3 has %4")
                                        .arg(round)
                                        .arg(run.first)
                                        .arg(run.count)
                                        .arg(run.maxError)));
                // Within the limit is not enough: the run is drawn in its best colour.
                const double best =
                    error[std::size_t(run.first)][std::size_t(run.first + run.count)];
                QVERIFY2(run.maxError <= best * (1 + 1e-9),
                         qPrintable(QStringLiteral("round %1, limit %2: run at %3 of %4 drawn "
                                                   "with %5, its best colour has %6")
                                        .arg(round)
                                        .arg(limit)
                                        .arg(run.first)
                                        .arg(run.count)
                                        .arg(run.maxError)
                                        .arg(best)));
            }
            const int least = fewestRuns(error, limit);
            QVERIFY2(int(runs.size()) <= least,
                     qPrintable(QStringLiteral("round %1, limit %2: %3 runs, %4 would do")
                                    .arg(round)
                                    .arg(limit)
                                    .arg(runs.size())
                                    .arg(least)));
            fewer += int(runs.size()) < least;
        }
    }
    qInfo("merge found fewer runs than the best-colour split in %d cases", fewer);
}

// Scattered colours far outside sRGB, where the search from a run's own centre can
// stop short of the colour that let the run grow this long: the run is drawn in that
// colour then, and keeps the limit. The first case is one where that happens.
void TestRunFitting::mergeKeepsLimitOutsideGamut() {
    const Targets pinned{{0.67654896574076506, 0.28923582594072533, -0.25229732966493673},
                         {0.64808266204497034, -0.39727048536545262, -0.32515169145765493},
                         {0.80211309780697482, 0.44060696935757743, -0.066831803910141027},
                         {0.60021923043310588, 0.52796718823234612, -0.14792147136926626},
                         {0.88748632363047186, -0.39203806439386607, 0.34926309555432022},
                         {0.82213227282062018, -0.19213879269383044, 0.062010119411974735},
                         {0.66089776444449821, 0.35897377178458462, -0.52974527695022933},
                         {0.19556602339720297, 0.4111624836663566, 0.40862412562999434},
                         {0.052656704225876427, -0.59453564796027181, -0.0032885971154703597},
                         {0.03725187376186101, -0.45707945175997433, -0.57793317482532258},
                         {0.63802525708523072, -0.021070283608171491, -0.18133903256673703},
                         {0.3177271650253024, -0.43899648541251773, 0.40939642415224869},
                         {0.14079610852519686, -0.30236279668051425, -0.12004514568812423},
                         {0.16510420283808791, -0.20386326265362692, -0.25827820887664987},
                         {0.71860943557690637, -0.0024473159373457954, -0.15606098057127418},
                         {0.19913895387309855, -0.51824095279654969, -0.37041063856258805},
                         {0.77059446405054988, -0.40989028208453127, -0.40266287955131874},
                         {0.94964020824497997, 0.50840341879554529, 0.047872523306963767},
                         {0.21604965127027043, 0.40761918198994962, 0.43181658693117242},
                         {0.83556411246417917, 0.38600934592733976, 0.28751515570803449},
                         {0.070257493230187928, 0.28533902603090089, -0.49027123923773391},
                         {0.54882874283706917, 0.21253421797034244, 0.30866517752633377},
                         {0.79516754429781611, -0.40133966263931703, 0.49240340984259889},
                         {0.39865849181366941, 0.0034676791535870333, -0.5992813734389989},
                         {0.98955790687337208, -0.26591268677291635, 0.24047818969435969},
                         {0.18821975464518448, -0.25897890539361074, -0.5256853234539125},
                         {0.13156684437992017, -0.34810343921218334, 0.22295757950355735},
                         {0.14433358361240733, -0.01912800818166116, -0.34068457945289921},
                         {0.42217063821956691, -0.57005254085356838, 0.14566554569449436}};
    std::mt19937 rng(5);
    for (int round = 0; round < 400; ++round) {
        Targets targets = pinned;
        double limit = 0.68174571148572838;
        if (round > 0) {
            targets.clear();
            const int n = std::uniform_int_distribution<int>(2, 30)(rng);
            for (int i = 0; i < n; ++i)
                targets.push_back(wildColor(rng));
            limit = std::uniform_real_distribution<double>(0.05, 0.8)(rng);
        }
        const std::vector<ColorRun> runs = MergeRuns(targets, limit);
        QString why;
        QVERIFY2(checkTiling(targets, runs, &why), qPrintable(why));
        for (const ColorRun& run : runs)
            QVERIFY2(run.count == 1 || run.maxError <= limit,
                     qPrintable(QStringLiteral("round %1: run at %2 of %3 has %4 over %5")
                                    .arg(round)
                                    .arg(run.first)
                                    .arg(run.count)
                                    .arg(run.maxError)
                                    .arg(limit)));
    }
}

void TestRunFitting::mergeAtRoundingLevel_data() {
    QTest::addColumn<Targets>("targets");
    QTest::addColumn<double>("limit");
    QTest::addColumn<QList<int>>("counts");
    const Oklab teal = OklabOf(RgbColor(0, 128, 128));
    const Oklab plum = OklabOf(RgbColor(142, 69, 133));
    // Exact colours a little off teal: all round to teal, 0.001 away.
    const Oklab nearTeal{teal.L + 0.001, teal.a, teal.b};
    const Oklab otherSide{teal.L - 0.0006, teal.a + 0.0008, teal.b};
    QTest::newRow("8-bit colours merge at 0")
        << Targets{teal, teal, teal, plum, plum} << 0.0 << QList<int>{3, 2};
    QTest::newRow("rounded colours stay apart at 0")
        << Targets{nearTeal, otherSide, nearTeal} << 0.0 << QList<int>{1, 1, 1};
    QTest::newRow("rounded colours merge once the limit covers rounding")
        << Targets{nearTeal, otherSide, nearTeal} << 0.0011 << QList<int>{3};
    QTest::newRow("far colours stay apart")
        << Targets{teal, plum, teal} << 0.02 << QList<int>{1, 1, 1};
    QTest::newRow("a negative limit is 0") << Targets{teal, teal} << -1.0 << QList<int>{2};
    // A limit loose enough for one run over a grey ramp: the run is drawn in the
    // middle grey, 0.5 from black and white, not in a colour found for a shorter probe.
    Targets ramp;
    for (const int v : {0, 64, 128, 191, 255})
        ramp.push_back(OklabOf(RgbColor(v, v, v)));
    QTest::newRow("one run over a ramp") << ramp << 1.0 << QList<int>{5};
}

void TestRunFitting::mergeAtRoundingLevel() {
    QFETCH(Targets, targets);
    QFETCH(double, limit);
    QFETCH(QList<int>, counts);
    const std::vector<ColorRun> runs = MergeRuns(targets, limit);
    QList<int> got;
    for (const ColorRun& run : runs)
        got << int(run.count);
    QCOMPARE(got, counts);
    QString why;
    QVERIFY2(checkTiling(targets, runs, &why), qPrintable(why));
    for (const ColorRun& run : runs) {
        double best = 0;
        BestRunColor(targets.data() + run.first, run.count, &best);
        QCOMPARE(run.maxError, best);
    }
}

// Long inputs go through the range tree instead of plain loops: the runs must still
// tile, report what they draw, keep the limit and the budget.
void TestRunFitting::longInputs() {
    std::mt19937 rng(5);
    for (int round = 0; round < 4; ++round) {
        const Targets targets = randomInput(rng, 20000);
        const std::vector<ColorRun> merged = MergeRuns(targets, 0.02);
        QString why;
        QVERIFY2(checkTiling(targets, merged, &why), qPrintable(why));
        for (const ColorRun& run : merged)
            QVERIFY(run.count == 1 || run.maxError <= 0.02);
        for (const qsizetype maxRuns : {2, 17, 300}) {
            const std::vector<ColorRun> fitted = FitRuns(targets, maxRuns);
            QVERIFY2(checkTiling(targets, fitted, &why), qPrintable(why));
            QVERIFY(qsizetype(fitted.size()) <= maxRuns);
        }
        // A bigger budget never does worse.
        QVERIFY(LargestError(FitRuns(targets, 300)) <= LargestError(FitRuns(targets, 17)));
    }
}

QTEST_APPLESS_MAIN(TestRunFitting)
#include "tst_runfitting.moc"
