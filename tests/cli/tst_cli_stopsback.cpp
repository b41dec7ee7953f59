// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The stops that --decode --stats reports for our own code write that code
// again, byte for byte.

#include "CliRun.h"

#include "color/Oklab.h"
#include "markup/DecodeCode.h"

#include <QFile>

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace {

struct Figures {
    QString stops, space, hue;
    bool exact = false;
    bool skipSpaces = false;
    bool noNewline = false;
    QString error; // as printed, when the stops are a fit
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
    f.error = m.captured(4).mid(QStringLiteral(" error=").size());
    f.skipSpaces = stats.contains(" skip-spaces ");
    f.noNewline = stats.contains(" no-newline ");
    return f;
}

// The text read back written again with the options: from standard input,
// or, where the figures say its final line break is its own, given whole
// with -n.
Run writtenBy(const QStringList& options, const Figures& figures, const QByteArray& text) {
    if (figures.noNewline)
        return runCode(options + QStringList{QStringLiteral("--"), QString::fromUtf8(text)});
    return runCli(options, text);
}

// The options with the stops, space and hue of the figures, and their
// white space where the options leave it out.
QStringList optionsAgain(const QStringList& options, const Figures& figures) {
    QStringList again = options;
    for (int i = 0; i + 1 < again.size(); ++i) {
        if (again[i] == QLatin1String("--stops") || again[i] == QLatin1String("--space") ||
            again[i] == QLatin1String("--hue"))
            again.remove(i--, 2);
    }
    if (again.removeAll(QStringLiteral("--skip-spaces")) > 0 || figures.skipSpaces)
        again << QStringLiteral("--skip-spaces");
    again << QStringLiteral("--stops") << figures.stops;
    if (!figures.space.isEmpty())
        again << QStringLiteral("--space") << figures.space;
    if (!figures.hue.isEmpty())
        again << QStringLiteral("--hue") << figures.hue;
    return again;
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
    const Run second =
        runCode(optionsAgain(options, *figures) + QStringList{QStringLiteral("--"), text});
    return second.out == first.out ? QByteArray("same") : "differs: " + read.err;
}

// The command line's code, with its line end unless noNewline, read back
// with --decode --stats, and the text read written again, from standard
// input, with the options the figures name.
QByteArray pipedAgain(const QStringList& options, const QString& text, bool noNewline,
                      Figures* figures) {
    const QStringList first = noNewline ? QStringList{QStringLiteral("-n")} + options : options;
    const Run code = runCli(first + QStringList{QStringLiteral("--"), text});
    if (code.status != 0)
        return "first run failed: " + code.err;
    const Run read = runCli({QStringLiteral("--decode"), QStringLiteral("--stats")}, code.out);
    if (read.status != 0)
        return "decode failed: " + read.err;
    *figures = figuresOf(read.err);
    if (read.out != text.toUtf8() + (noNewline ? "" : "\n"))
        return "text differs: " + read.out;
    // White space as the figures read it.
    QStringList given = options;
    given.removeAll(QStringLiteral("--skip-spaces"));
    const QStringList again = optionsAgain(given, *figures);
    const Run second = writtenBy(again, *figures, read.out);
    return second.out == code.out ? QByteArray("same") : "differs: " + read.err;
}

QString randomStops(QRandomGenerator& random, int count) {
    QStringList stops;
    for (int k = 0; k < count; ++k)
        stops << QStringLiteral("#%1").arg(random.bounded(1 << 24), 6, 16, QLatin1Char('0'));
    return stops.join(QStringLiteral(", "));
}

// Random stops evenly spread over the text in the space and hue direction:
// their code read back gives stops, said to be exact, that write it again.
void randomStopsComeBack(QRandomGenerator& random, int stops, const QString& space,
                         const QString& hue, const QString& text) {
    QStringList options{QStringLiteral("--stops"), randomStops(random, stops),
                        QStringLiteral("--space"), space};
    if (space == QLatin1String("oklch") || space.startsWith(QLatin1String("hs")))
        options << QStringLiteral("--hue") << hue;
    Figures f;
    QCOMPARE(writtenAgain(options, text, &f), QByteArray("same"));
    QVERIFY(f.exact);
}

// Calls f(space, hue) for every space, and every hue direction of those with
// a hue.
template <typename F> void forEverySpaceAndHue(F&& f) {
    const char* const kSpaces[] = {"srgb", "srgb-linear", "oklab", "oklch", "hsl", "hsv"};
    const char* const kHues[] = {"shorter", "longer", "increasing", "decreasing"};
    for (const char* space : kSpaces) {
        const bool polar = QByteArray(space) == "oklch" || QByteArray(space).startsWith("hs");
        for (const char* hue : kHues) {
            if (polar || QByteArray(hue) == "shorter")
                f(space, hue);
        }
    }
}

} // namespace

class TestCliStopsBack : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everySpaceComesBack_data();
    void everySpaceComesBack();
    void stopsBetweenClusters();
    void manyStopsComeBack_data();
    void manyStopsComeBack();
    void fewestStopsAtEveryLength_data();
    void fewestStopsAtEveryLength();
    void stopsBetweenClustersInEverySpace_data();
    void stopsBetweenClustersInEverySpace();
    void stopsBetweenClustersOnLongTexts_data();
    void stopsBetweenClustersOnLongTexts();
    void stopBesideGamutMappedColours_data();
    void stopBesideGamutMappedColours();
    void terminalLineBreaks_data();
    void terminalLineBreaks();
    void palette256ComesBack_data();
    void palette256ComesBack();
    void palette256NeverClaimsTooMuch();
    void palette256NeverClaimsTooMuchOnLongText();
    void foreignRainbowError_data();
    void foreignRainbowError();
};

void TestCliStopsBack::everySpaceComesBack_data() {
    QTest::addColumn<QString>("space");
    QTest::addColumn<QString>("hue");
    QTest::addColumn<int>("stops");
    forEverySpaceAndHue([](const char* space, const char* hue) {
        for (int stops = 2; stops <= 8; ++stops)
            QTest::addRow("%s %s %d", space, hue, stops)
                << QString::fromLatin1(space) << QString::fromLatin1(hue) << stops;
    });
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

void TestCliStopsBack::manyStopsComeBack_data() {
    QTest::addColumn<QString>("space");
    QTest::addColumn<QString>("hue");
    QTest::addColumn<QString>("stops");
    QTest::addColumn<int>("length");
    const QString corners = QStringLiteral("#ff0000, #ffff00, #00ff00, #00ffff, #0000ff, #ff00ff, "
                                           "#ffffff, #000000, #808080, #123456, #abcdef, #fedcba");
    QRandomGenerator random(20);
    forEverySpaceAndHue([&](const char* space, const char* hue) {
        // On 100 characters the twelve stops fall on clusters, on 1000 and
        // 20 001 between, beside colours gamut mapped in oklch.
        for (const int length : {100, 1000, 20001})
            QTest::addRow("%s %s, 12 corners over %d", space, hue, length)
                << QString::fromLatin1(space) << QString::fromLatin1(hue) << corners << length;
        QTest::addRow("%s %s, 20 random over 2000", space, hue)
            << QString::fromLatin1(space) << QString::fromLatin1(hue) << randomStops(random, 20)
            << 2000;
    });
}

// More stops than a nearest fit offers, evenly spread over texts whose
// segments are many clusters long: the same stops, or others as exact, come
// back and write the same code again.
void TestCliStopsBack::manyStopsComeBack() {
    QFETCH(QString, space);
    QFETCH(QString, hue);
    QFETCH(QString, stops);
    QFETCH(int, length);
    QStringList options{QStringLiteral("--code"),  QStringLiteral("bbcode"),
                        QStringLiteral("--stops"), stops,
                        QStringLiteral("--space"), space};
    if (space == QLatin1String("oklch") || space.startsWith(QLatin1String("hs")))
        options << QStringLiteral("--hue") << hue;
    Figures f;
    QCOMPARE(writtenAgain(options, QString(length, QLatin1Char('a')), &f), QByteArray("same"));
    QVERIFY(f.exact);
}

void TestCliStopsBack::stopsBetweenClustersInEverySpace_data() {
    QTest::addColumn<QString>("space");
    QTest::addColumn<QString>("hue");
    forEverySpaceAndHue([](const char* space, const char* hue) {
        QTest::addRow("%s %s", space, hue)
            << QString::fromLatin1(space) << QString::fromLatin1(hue);
    });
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
        randomStopsComeBack(random, stops, space, hue, text);
    }
}

void TestCliStopsBack::stopsBetweenClustersOnLongTexts_data() {
    stopsBetweenClustersInEverySpace_data();
}

// Four random stops evenly spread over fifty thousand letters, odd or even
// in number, which puts the inner two between clusters.
void TestCliStopsBack::stopsBetweenClustersOnLongTexts() {
    QFETCH(QString, space);
    QFETCH(QString, hue);
    QRandomGenerator random(uint(qHash(space) ^ qHash(hue) ^ 0x10a6u));
    QString text;
    for (int i = 50'000 + random.bounded(2); i > 0; --i)
        text += QChar(u'a' + random.bounded(26));
    randomStopsComeBack(random, 4, space, hue, text);
}

void TestCliStopsBack::stopBesideGamutMappedColours_data() {
    QTest::addColumn<QString>("stops");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("sameStops"); // else others that give the same colours
    // Every colour beside the middle stop is gamut mapped.
    QTest::addRow("mapped beside it") << QStringLiteral("#54864a, #1c3eec, #7bcf2c")
                                      << QStringLiteral("abcdefghijkl") << QString() << false;
    // Pure primaries: the middle stop between clusters 4 and 5 is a corner
    // of the gamut, which the colours beside it only approach.
    QTest::addRow("pure primaries")
        << QStringLiteral("#ff0000, #00ff00, #0000ff") << QString(10, QLatin1Char('a'))
        << QStringLiteral("bbcode") << true;
}

// Stops in oklch between clusters whose neighbours gamut mapping moved, so
// the colours next to them say little of where they lie: stops that give
// every colour come back.
void TestCliStopsBack::stopBesideGamutMappedColours() {
    QFETCH(QString, stops);
    QFETCH(QString, text);
    QFETCH(QString, kind);
    QFETCH(bool, sameStops);
    QStringList options{QStringLiteral("--space"), QStringLiteral("oklch"),
                        QStringLiteral("--stops"), stops};
    if (!kind.isEmpty())
        options << QStringLiteral("--code") << kind;
    Figures f;
    QCOMPARE(writtenAgain(options, text, &f), QByteArray("same"));
    QVERIFY(f.exact);
    QCOMPARE(f.space, QStringLiteral("oklch"));
    if (sameStops)
        QCOMPARE(f.stops, stops);
}

void TestCliStopsBack::fewestStopsAtEveryLength_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("length");
    for (const QString& kind : {QStringLiteral("html-dq"), QStringLiteral("bbcode")}) {
        for (const int length : {10, 101, 4096, 4098, 20000, 50000})
            QTest::addRow("%s, %d", qPrintable(kind), length) << kind << length;
    }
}

// Three stops evenly spread, the middle one between two clusters wherever
// the length is even: the same three come back, not a longer list that
// happens to give the same colours, nor a fit, up to fifty thousand
// characters.
void TestCliStopsBack::fewestStopsAtEveryLength() {
    QFETCH(QString, kind);
    QFETCH(int, length);
    const QString given = QStringLiteral("#ff0000, #00ff00, #0000ff");
    Figures f;
    QCOMPARE(writtenAgain({QStringLiteral("--code"), kind, QStringLiteral("--stops"), given},
                          QString(length, QLatin1Char('a')), &f),
             QByteArray("same"));
    QVERIFY(f.exact);
    QCOMPARE(f.stops, given);
}

void TestCliStopsBack::terminalLineBreaks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stops");
    QTest::addColumn<bool>("skipSpaces");
    QTest::addColumn<bool>("noNewline");
    QTest::addColumn<QStringList>("space"); // and hue direction, for the writer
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
                                  "  ab\n\tcd  x",
                                  "\nabcd",
                                  "abcd\n",
                                  "\n\nabcdefgh",
                                  "abcdefgh\n\n",
                                  "\nab\ncd\n",
                                  "\r\nabc\r\n",
                                  "\n  ab cd\n",
                                  "\nabcdefghijk\n"};
    const char* const kStops[] = {"#ff0000, #00ff00, #0000ff", "#12ab34, #fe0199"};
    for (const char* text : kTexts) {
        for (const char* stops : kStops) {
            for (const bool skip : {false, true}) {
                for (const bool noNewline : {false, true})
                    QTest::addRow(
                        "%s, %s%s%s",
                        QByteArray(text).replace('\n', "\\n").replace('\r', "\\r").constData(),
                        stops, skip ? ", skip spaces" : "", noNewline ? ", -n" : "")
                        << QString::fromUtf8(text) << QString::fromLatin1(stops) << skip
                        << noNewline << QStringList();
            }
        }
    }
    // More stops, evenly spread, in other spaces: the end stops lie on
    // steps no colour shows, the inner ones mostly between characters.
    struct OpenEnds {
        const char* name;
        QString text;
        const char* stops;
        QStringList space;
        bool skip;
    };
    const auto in = [](const char* space, const char* hue = nullptr) {
        QStringList options{QStringLiteral("--space"), QString::fromLatin1(space)};
        if (hue)
            options << QStringLiteral("--hue") << QString::fromLatin1(hue);
        return options;
    };
    const QString longText = QString(5000, QLatin1Char('a'));
    const OpenEnds kOpenEnds[] = {
        {"4 srgb",
         QStringLiteral("✓ghagehicfcd✓gbbЖfchéiЖhichcad✓gfé✓e\n\n"),
         "#6dde9e, #0da9ed, #a3d9e6, #cf39d1",
         {},
         false},
        {"6 srgb",
         QStringLiteral("ccЖghgbjceeééЖéjaiaécg✓\n\n"),
         "#dd290f, #d834fb, #8d5819, #bd8387, #d11ddb, #cff0c5",
         {},
         false},
        {"5 hsv longer", QStringLiteral("\n\n\ncédiédd✓✓jeijgd✓jcg\n"),
         "#59dd61, #c5d2a8, #c48f35, #4f9d57, #3b0383", in("hsv", "longer"), false},
        {"4 oklch", QStringLiteral("\nieadgféeéfdéc"), "#e6c572, #aac51e, #3400ec, #054180",
         in("oklch"), false},
        // Positions on characters, the end stops on line breaks.
        {"4 srgb at positions",
         QStringLiteral("\n\nafbjabbijhdghhfb"),
         "#c4ecd7, #1b7937 64.705882%, #4d35cb 82.352941%, #dbd1c4",
         {},
         false},
        {"3 srgb at a position",
         QStringLiteral("\n\ncccbadjfghjjhhfjhdcibdcgd\n"),
         "#8ca236, #62a0ea 62.962962%, #739eda",
         {},
         false},
        {"3 srgb at a position, both ends",
         QStringLiteral("\n\neaacjhffaehdgiibdjiejbgfbfgehbdebajdfhd\n\n"),
         "#0e8d53, #b90654 83.333333%, #7d62f8",
         {},
         false},
        {"4 oklab", QStringLiteral("\nabcdefghijklmnop\n"), "#ff0000, #00ff00, #0000ff, #ffff00",
         in("oklab"), false},
        {"5 hsl increasing", QStringLiteral("\n\nabcdefghijklmnopqrstu"),
         "#123456, #fe0a33, #00ff99, #ffffff, #7700aa", in("hsl", "increasing"), false},
        {"7 srgb-linear", QStringLiteral("\n  abc def ghi jkl mno pqr stu\n"),
         "#c2d754, #11ec11, #c3dde6, #ea03f1, #0c71f6, #437893, #7694e0", in("srgb-linear"), false},
        {"8 hsv decreasing", QStringLiteral("\n\n\nabcdefghijklmnopqrstuvwxyz0123456789\n"),
         "#cb6d33, #8a5f59, #5b369e, #25965e, #052f81, #b2eb1f, #877774, #d280ee",
         in("hsv", "decreasing"), false},
        {"8 hsv decreasing, skip spaces",
         QStringLiteral("\n\n\nabcdefghijklmnopqrstuvwxyz0123456789\n"),
         "#cb6d33, #8a5f59, #5b369e, #25965e, #052f81, #b2eb1f, #877774, #d280ee",
         in("hsv", "decreasing"), true},
        {"4 oklch, skip spaces", QStringLiteral("\nabcdefghijklmnopqrstuvwxyz\n"),
         "#9ebfa6, #9a1738, #f376e8, #44ff03", in("oklch"), true},
        {"4 oklch, 5000", QLatin1Char('\n') + longText + QLatin1Char('\n'),
         "#ff0000, #00ff00, #0000ff, #ffff00", in("oklch"), false},
        {"5 oklab, 4500", QStringLiteral("\n\n") + longText.left(4500) + QLatin1Char('\n'),
         "#123456, #fe0a33, #00ff99, #ffffff, #7700aa", in("oklab"), false},
        {"5 hsl, 4500 with spaces",
         QLatin1Char('\n') + QStringLiteral("ab ").repeated(1500) + QLatin1Char('\n'),
         "#ff8000, #0080ff, #80ff00, #ff0080, #00ff80", in("hsl"), false},
    };
    for (const OpenEnds& row : kOpenEnds) {
        for (const bool noNewline : {false, true})
            QTest::addRow("%s%s", row.name, noNewline ? ", -n" : "")
                << row.text << QString::fromLatin1(row.stops) << row.skip << noNewline << row.space;
    }
}

// Our own terminal code over line breaks (a line break takes a step that
// shows no colour, and may fall on a stop) comes back through the pipeline.
// A line break after the last colour is the same bytes as the command
// line's line end after it, and is read as that where both give the
// colours: the text read back, fed in again, ends in the same line end.
void TestCliStopsBack::terminalLineBreaks() {
    QFETCH(QString, text);
    QFETCH(QString, stops);
    QFETCH(bool, skipSpaces);
    QFETCH(bool, noNewline);
    QFETCH(QStringList, space);
    QStringList options = QStringList{QStringLiteral("--code"), QStringLiteral("ansi"),
                                      QStringLiteral("--stops"), stops} +
                          space;
    if (skipSpaces)
        options << QStringLiteral("--skip-spaces");
    Figures f;
    QCOMPARE(pipedAgain(options, text, noNewline, &f), QByteArray("same"));
    QVERIFY(f.exact);
}

void TestCliStopsBack::palette256ComesBack_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("text");
    // Whether the stops come back no more than they were written: hard edges
    // between the palette colours give any code's indices again.
    QTest::addColumn<bool>("fewest");
    const QString shortText = QStringLiteral("Hello, terminal world");
    const QString longText =
        QStringLiteral("A much longer line of text that goes on and on for a while, to see");
    const auto row = [&](const char* name, const QStringList& options, bool fewest = true) {
        QTest::addRow("%s, short", name) << options << shortText << fewest;
        QTest::addRow("%s, long", name) << options << longText << fewest;
    };
    row("two colours", {QStringLiteral("--stops"), QStringLiteral("#ff0000, #0000ff")});
    // The fit of the palette's colours drew other indices here.
    // No two stops found here: the indices come back with hard edges.
    row("oklch",
        {QStringLiteral("--stops"), QStringLiteral("#123456, #fe0199"), QStringLiteral("--space"),
         QStringLiteral("oklch")},
        false);
    row("hsl", {QStringLiteral("--stops"), QStringLiteral("#123456, #fe0199, #00ff00, #ffffff"),
                QStringLiteral("--space"), QStringLiteral("hsl")});
    row("rainbow", {QStringLiteral("--preset"), QStringLiteral("rainbow")});
    // Past 2 048 steps.
    const auto lengthRow = [](const char* name, int length, const QStringList& options) {
        QTest::addRow("%s, %d characters", name, length)
            << options << QString(length, u'a') << true;
    };
    const QStringList two{QStringLiteral("--stops"), QStringLiteral("#ff0000, #0000ff")};
    const QStringList three{QStringLiteral("--stops"), QStringLiteral("#ff8800, #00ff88, #8800ff")};
    const QStringList hsl{QStringLiteral("--stops"),
                          QStringLiteral("#123456, #fe0199, #00ff00, #ffffff"),
                          QStringLiteral("--space"), QStringLiteral("hsl")};
    const QStringList hsv{QStringLiteral("--stops"),
                          QStringLiteral("#ff0000, #ffff00, #00ff00, #00ffff, #0000ff, #ff00ff"),
                          QStringLiteral("--space"), QStringLiteral("hsv")};
    lengthRow("two colours", 3000, two);
    lengthRow("two colours", 300000, two);
    lengthRow("three colours", 3000, three);
    lengthRow("three colours", 20000, three);
    lengthRow("three colours", 300000, three);
    lengthRow("hsl", 20000, hsl);
    lengthRow("hsl", 300000, hsl);
    lengthRow("hsv", 3000, hsv);
    lengthRow("hsv", 20000, hsv);
    lengthRow("srgb-linear", 20000,
              three + QStringList{QStringLiteral("--space"), QStringLiteral("srgb-linear")});
}

// The stops read from 256-colour code draw the same palette indices again.
void TestCliStopsBack::palette256ComesBack() {
    QFETCH(QStringList, options);
    QFETCH(QString, text);
    QFETCH(bool, fewest);
    options << QStringLiteral("--code") << QStringLiteral("ansi256");
    const int preset = int(options.indexOf(QStringLiteral("--preset")));
    QStringList given = options;
    if (preset >= 0) {
        given.remove(preset, 2);
        given << QStringLiteral("--stops") << QString();
    }
    Figures f;
    const Run code = runCli(options + QStringList{QStringLiteral("--"), text});
    const Run read = runCli({QStringLiteral("--decode"), QStringLiteral("--stats")}, code.out);
    f = figuresOf(read.err);
    const Run second = writtenBy(optionsAgain(given, f), f, read.out);
    QCOMPARE(second.out, code.out);
    QVERIFY2(f.exact, read.err.constData());
    if (fewest && preset < 0) {
        const int written = int(options.indexOf(QStringLiteral("--stops"))) + 1;
        QVERIFY2(f.stops.count(u'#') <= options[written].count(u'#'), read.err.constData());
    }
}

// Random 256-colour code: stops said to be exact (no error) draw the same
// indices again.
void TestCliStopsBack::palette256NeverClaimsTooMuch() {
    QRandomGenerator random(256);
    const char* const kSpaces[] = {"srgb", "oklab", "oklch", "hsl", "hsv"};
    int claimed = 0;
    for (int round = 0; round < 60; ++round) {
        QString text;
        for (int i = random.bounded(3, 50); i > 0; --i)
            text += QChar(u"abcdefgh ,."[random.bounded(11)]);
        const QStringList options{
            QStringLiteral("--code"),  QStringLiteral("ansi256"),
            QStringLiteral("--stops"), randomStops(random, random.bounded(2, 5)),
            QStringLiteral("--space"), QString::fromLatin1(kSpaces[random.bounded(5)])};
        Figures f;
        const QByteArray again = pipedAgain(options, text, false, &f);
        if (!f.exact)
            continue;
        ++claimed;
        QCOMPARE(again, QByteArray("same"));
    }
    QVERIFY(claimed > 0);
}

// The same past 2 048 steps, where a try is judged by the ends of each run
// of one palette index before it is drawn whole.
void TestCliStopsBack::palette256NeverClaimsTooMuchOnLongText() {
    QRandomGenerator random(2049);
    const char* const kSpaces[] = {"srgb", "srgb-linear", "oklab", "hsl", "hsv"};
    int claimed = 0;
    for (int round = 0; round < 8; ++round) {
        const QString text(random.bounded(2049, 12000), u'a');
        // Every other round a gradient whose stops come back.
        const QString stops = round % 2 ? randomStops(random, random.bounded(2, 5))
                                        : QStringLiteral("#ff0000, #ffff00, #00ff00, #00ffff");
        const QStringList options{
            QStringLiteral("--code"),  QStringLiteral("ansi256"),
            QStringLiteral("--stops"), stops,
            QStringLiteral("--space"), QString::fromLatin1(kSpaces[round % 5])};
        Figures f;
        const QByteArray again = pipedAgain(options, text, false, &f);
        if (!f.exact)
            continue;
        ++claimed;
        QCOMPARE(again, QByteArray("same"));
    }
    QVERIFY(claimed > 0);
}

void TestCliStopsBack::foreignRainbowError_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::newRow("24-bit") << QStringLiteral("rainbow-24bit.ans") << QStringLiteral("ansi");
    QTest::newRow("256 colours") << QStringLiteral("rainbow-256.ans") << QStringLiteral("ansi256");
}

// Another tool's rainbow that starts again on every line: no stops give
// it, and the error printed is the largest OKLab distance between a
// character's colour there and in the code the stops write again.
void TestCliStopsBack::foreignRainbowError() {
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFile in(QStringLiteral(HUESTRAND_CLI_DATA "/") + file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray code = in.readAll();
    const Run read = runCli({QStringLiteral("--decode"), QStringLiteral("--stats")}, code);
    QCOMPARE(read.status, 0);
    const Figures f = figuresOf(read.err);
    QVERIFY2(!f.exact, read.err.constData());
    const Run again = writtenBy(
        optionsAgain({QStringLiteral("--code"), kind, QStringLiteral("--stops"), QString()}, f), f,
        read.out);
    QCOMPARE(again.status, 0);
    const std::vector<huestrand::ColorValue> given =
        huestrand::DecodedClusterColors(*huestrand::DecodeGradientCode(code));
    const std::vector<huestrand::ColorValue> written =
        huestrand::DecodedClusterColors(*huestrand::DecodeGradientCode(again.out));
    QCOMPARE(written.size(), given.size());
    double worst = 0;
    for (std::size_t i = 0; i < given.size(); ++i)
        worst = std::max(worst, huestrand::DeltaEOK(huestrand::OklabOf(given[i]),
                                                    huestrand::OklabOf(written[i])));
    QCOMPARE(f.error, QString::number(worst, 'f', 4));
}

QTEST_GUILESS_MAIN(TestCliStopsBack)
#include "tst_cli_stopsback.moc"
