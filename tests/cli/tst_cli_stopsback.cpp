// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The stops that --decode --stats reports for our own code write that code
// again, byte for byte.

#include "CliRun.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace {

struct Figures {
    QString stops, space, hue;
    bool exact = false;
};

Figures figuresOf(const QByteArray& stats) {
    static const QRegularExpression kLine(
        QStringLiteral("stops=(.*?)(?: space=(\\S+))?(?: hue=(\\S+))?( error=\\S+)?\\n?$"));
    const QRegularExpressionMatch m = kLine.match(QString::fromUtf8(stats));
    Figures f;
    if (!m.hasMatch())
        return f;
    f.stops = m.captured(1);
    f.space = m.captured(2);
    f.hue = m.captured(3);
    f.exact = m.captured(4).isEmpty();
    return f;
}

// Writes the text, reads the code back, and writes it again from the stops
// reported: the second code, and whether the stats called the stops exact.
QByteArray writtenAgain(const QStringList& options, const QString& text, Figures* figures) {
    const Run first = runCode(options + QStringList{QStringLiteral("--"), text});
    if (first.status != 0)
        return "first run failed: " + first.err;
    const Run read = runCli({QStringLiteral("--decode"), QStringLiteral("--stats")}, first.out);
    if (read.status != 0)
        return "decode failed: " + read.err;
    *figures = figuresOf(read.err);
    QStringList again = options;
    for (int i = 0; i + 1 < again.size(); ++i) {
        if (again[i] == QLatin1String("--stops") || again[i] == QLatin1String("--space") ||
            again[i] == QLatin1String("--hue"))
            again.remove(i--, 2);
    }
    again << QStringLiteral("--stops") << figures->stops;
    if (!figures->space.isEmpty())
        again << QStringLiteral("--space") << figures->space;
    if (!figures->hue.isEmpty())
        again << QStringLiteral("--hue") << figures->hue;
    const Run second = runCode(again + QStringList{QStringLiteral("--"), text});
    return second.out == first.out ? QByteArray("same") : "differs: " + read.err;
}

QString randomStops(QRandomGenerator& random, int count) {
    QStringList stops;
    for (int k = 0; k < count; ++k)
        stops << QStringLiteral("#%1").arg(random.bounded(1 << 24), 6, 16, QLatin1Char('0'));
    return stops.join(QStringLiteral(", "));
}

} // namespace

class TestCliStopsBack : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everySpaceComesBack_data();
    void everySpaceComesBack();
    void stopsBetweenClusters();
    void stopsBetweenClustersInEverySpace_data();
    void stopsBetweenClustersInEverySpace();
    void terminalLineBreaks_data();
    void terminalLineBreaks();
};

void TestCliStopsBack::everySpaceComesBack_data() {
    QTest::addColumn<QString>("space");
    QTest::addColumn<QString>("hue");
    QTest::addColumn<int>("stops");
    const char* const kSpaces[] = {"srgb", "srgb-linear", "oklab", "oklch", "hsl", "hsv"};
    const char* const kHues[] = {"shorter", "longer", "increasing", "decreasing"};
    for (const char* space : kSpaces) {
        const bool polar = QByteArray(space) == "oklch" || QByteArray(space).startsWith("hs");
        for (const char* hue : kHues) {
            if (!polar && QByteArray(hue) != "shorter")
                continue;
            for (int stops = 2; stops <= 8; ++stops)
                QTest::addRow("%s %s %d", space, hue, stops)
                    << QString::fromLatin1(space) << QString::fromLatin1(hue) << stops;
        }
    }
}

// Random stops, evenly spread (no positions) and at positions on clusters,
// on texts whose clusters fall on them.
void TestCliStopsBack::everySpaceComesBack() {
    QFETCH(QString, space);
    QFETCH(QString, hue);
    QFETCH(int, stops);
    QRandomGenerator random(uint(qHash(space) ^ qHash(hue) ^ uint(stops)));
    for (int round = 0; round < 3; ++round) {
        const int n = (stops - 1) * random.bounded(1, 6) + 1;
        QString text;
        for (int i = 0; i < n; ++i)
            text += QChar(u"aé1!]?✓&cЖ"[random.bounded(10)]);
        QString given = randomStops(random, stops);
        // Breakpoints at any cluster are searched in srgb; elsewhere stops
        // are found where the colours show them, and evenly spread.
        if (round == 2 && stops > 2 && n > stops && space == QLatin1String("srgb")) {
            // Explicit positions on clusters of their own instead of the
            // even spread: the millionth of a percent at or below each.
            QList<int> at;
            while (at.size() < stops - 2) {
                const int c = random.bounded(1, n - 1);
                if (!at.contains(c))
                    at.append(c);
            }
            std::sort(at.begin(), at.end());
            QStringList parts = given.split(QStringLiteral(", "));
            for (int k = 0; k < at.size(); ++k) {
                const qint64 units = qint64(at[k]) * 100'000'000 / (n - 1);
                parts[k + 1] += QStringLiteral(" %1.%2%")
                                    .arg(units / 1'000'000)
                                    .arg(units % 1'000'000, 6, 10, QLatin1Char('0'));
            }
            given = parts.join(QStringLiteral(", "));
        }
        Figures f;
        QStringList options{QStringLiteral("--stops"), given, QStringLiteral("--space"), space};
        if (space == QLatin1String("oklch") || space.startsWith(QLatin1String("hs")))
            options << QStringLiteral("--hue") << hue;
        QCOMPARE(writtenAgain(options, text, &f), QByteArray("same"));
        QVERIFY(f.exact);
    }
}

// Five hsv stops evenly spread over ten characters fall between them.
void TestCliStopsBack::stopsBetweenClusters() {
    Figures f;
    QCOMPARE(
        writtenAgain({QStringLiteral("--space"), QStringLiteral("hsv"), QStringLiteral("--stops"),
                      QStringLiteral("#123456, #fe0a33, #00ff99, #ffffff, #7700aa")},
                     QStringLiteral("Xé1!é]?✓&c"), &f),
        QByteArray("same"));
    QVERIFY(f.exact);
    QCOMPARE(f.stops, QStringLiteral("#123456, #fe0a33, #00ff99, #ffffff, #7700aa"));
    QCOMPARE(f.space, QStringLiteral("hsv"));
}

void TestCliStopsBack::stopsBetweenClustersInEverySpace_data() {
    QTest::addColumn<QString>("space");
    QTest::addColumn<QString>("hue");
    const char* const kSpaces[] = {"srgb", "srgb-linear", "oklab", "oklch", "hsl", "hsv"};
    const char* const kHues[] = {"shorter", "longer", "increasing", "decreasing"};
    for (const char* space : kSpaces) {
        const bool polar = QByteArray(space) == "oklch" || QByteArray(space).startsWith("hs");
        for (const char* hue : kHues) {
            if (polar || QByteArray(hue) == "shorter")
                QTest::addRow("%s %s", space, hue)
                    << QString::fromLatin1(space) << QString::fromLatin1(hue);
        }
    }
}

// Three random stops evenly spread over texts of an even length, which puts
// the middle one between two clusters.
void TestCliStopsBack::stopsBetweenClustersInEverySpace() {
    QFETCH(QString, space);
    QFETCH(QString, hue);
    const int stops = 3;
    QRandomGenerator random(uint(qHash(space) ^ qHash(hue) ^ 0x5a5au));
    for (int round = 0; round < 2; ++round) {
        const int n = 2 * random.bounded(3, 15);
        QString text;
        for (int i = 0; i < n; ++i)
            text += QChar(u"aé1!]?✓&cЖ"[random.bounded(10)]);
        QStringList options{QStringLiteral("--stops"), randomStops(random, stops),
                            QStringLiteral("--space"), space};
        if (space == QLatin1String("oklch") || space.startsWith(QLatin1String("hs")))
            options << QStringLiteral("--hue") << hue;
        Figures f;
        QCOMPARE(writtenAgain(options, text, &f), QByteArray("same"));
        QVERIFY(f.exact);
    }
}

void TestCliStopsBack::terminalLineBreaks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("skipSpaces");
    const char* const kTexts[] = {"ab\ncd",
                                  "abcd\nefgh",
                                  "abcdefgh\nijklmnop",
                                  "abc\n\ndefg",
                                  "ab\ncd\nef\ngh",
                                  "  abcd\nefgh",
                                  "a\nb",
                                  "one two\nthree four",
                                  "abc\r\ndefg\r\nhij",
                                  "\tab cd\n  ef gh",
                                  "  ab\n\tcd  x"};
    for (const char* text : kTexts) {
        for (const bool skip : {false, true})
            QTest::addRow("%s%s", QByteArray(text).replace('\n', "\\n").constData(),
                          skip ? ", skip spaces" : "")
                << QString::fromUtf8(text) << skip;
    }
}

// Our own terminal code of three stops over line breaks (a line break takes
// a step that shows no colour, and may fall on a stop). A line break before
// the first colour or after the last reads as the line end the command line
// writes after its code, so the texts keep them inside.
void TestCliStopsBack::terminalLineBreaks() {
    QFETCH(QString, text);
    QFETCH(bool, skipSpaces);
    QStringList options{QStringLiteral("--code"), QStringLiteral("ansi"), QStringLiteral("--stops"),
                        QStringLiteral("#ff0000, #00ff00, #0000ff")};
    if (skipSpaces)
        options << QStringLiteral("--skip-spaces");
    Figures f;
    QCOMPARE(writtenAgain(options, text, &f), QByteArray("same"));
    QVERIFY(f.exact);
}

QTEST_GUILESS_MAIN(TestCliStopsBack)
#include "tst_cli_stopsback.moc"
