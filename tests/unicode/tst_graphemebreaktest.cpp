// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Unicode's own conformance file for grapheme clusters: every line, through
// the cursor and through the generator, must split exactly where it marks
// a break (÷) and nowhere it marks none (×).
#include "markup/MakeGradientCode.h"
#include "unicode/GraphemeClusters.h"

#include <QFile>
#include <QTest>

using namespace huestrand;

namespace {

// Reads the conformance file once into a list of lines, each with its text and the clusters
// expected, and makes a test row of each. A row's text is walked by the cursor, counted, and
// written as BB-code whose pieces are taken apart again, and each result is compared with the
// clusters as UTF-8 bytes. A line that cannot be parsed fails the setup instead of being passed
// over.
struct BreakTestLine {
    int number = 0;
    QByteArray text;
    QList<QByteArray> clusters;
    QByteArray comment;
};

// "÷ 0020 × 0308 ÷ 0020 ÷\t# ..." as clusters of UTF-8; false on a line that
// does not read so.
bool parseLine(const QByteArray& line, BreakTestLine& out) {
    // The comment is cut off before the split, as it has words and break marks of its own.
    const qsizetype hash = line.indexOf('#');
    const QByteArray data = (hash < 0 ? line : line.left(hash)).trimmed();
    out.comment = hash < 0 ? QByteArray() : line.mid(hash + 1).trimmed();
    const QList<QByteArray> tokens = data.simplified().split(' ');
    // The shortest line is a break, one code point and a break, so three tokens.
    if (tokens.size() < 3 || tokens.first() != "÷" || tokens.last() != "÷")
        return false;
    QByteArray cluster;
    // After the first mark, code points and marks take turns, and this says which is due. "÷ 0020
    // × 0308 ÷ 0020 ÷" gathers 20 cc 88 up to the second ÷ and 20 up to the last, which makes two
    // clusters.
    bool expectCodePoint = true;
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        const QByteArray& token = tokens.at(i);
        if (expectCodePoint) {
            bool ok = false;
            const uint cp = token.toUInt(&ok, 16);
            // Surrogates are refused because they are no characters by themselves and have no
            // UTF-8 form.
            if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                return false;
            const char32_t c = cp;
            cluster += QString::fromUcs4(&c, 1).toUtf8();
        } else if (token == "÷") {
            out.clusters << cluster;
            out.text += cluster;
            cluster.clear();
        } else if (token != "×") {
            return false;
        }
        expectCodePoint = !expectCodePoint;
    }
    return cluster.isEmpty() && !out.clusters.isEmpty();
}

// The characters of BB-code pieces "[color=#rrggbb]...[/color]"; a piece
// that does not read so ends the list with "<bad piece>".
QList<QByteArray> bbCharacters(const QByteArray& code) {
    static const QByteArray close = "[/color]";
    QList<QByteArray> characters;
    qsizetype at = 0;
    while (at < code.size()) {
        // "[color=#" is 8 bytes, the digits 6 and the bracket 1, so the text starts 15 bytes in
        // and the bracket is at 14.
        const qsizetype textAt = at + 15;
        const qsizetype end = code.indexOf(close, textAt);
        // mid() past the end gives an empty array, so code cut short is caught here as well.
        if (!code.mid(at).startsWith("[color=#") || code.mid(at + 14, 1) != "]" || end < 0) {
            characters << "<bad piece>";
            break;
        }
        characters << code.mid(textAt, end - textAt);
        at = end + close.size();
    }
    return characters;
}

// Written in hex because many of these characters are invisible or join their neighbours: a space
// with U+0308 reads [20 cc 88].
QByteArray describe(const QList<QByteArray>& clusters) {
    QByteArray s;
    for (const QByteArray& c : clusters)
        s += "[" + c.toHex(' ') + "]";
    return s;
}

} // namespace

class TestGraphemeBreakTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void everyLine_data();
    void everyLine();

private:
    // Filled by initTestCase, which Qt Test runs before everyLine_data asks for the rows.
    QList<BreakTestLine> m_lines;
};

void TestGraphemeBreakTest::initTestCase() {
    // The path is set by the build, and is empty if the file was not found then.
    const QString path = QStringLiteral(HUESTRAND_GRAPHEME_BREAK_TEST);
    QVERIFY2(!path.isEmpty(), "GraphemeBreakTest.txt was not found when configuring; install "
                              "the unicode-data package and configure again");
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path + ": " + file.errorString()));
    int number = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        // Counted before blank lines and comments are skipped, so the number in a row's name is
        // the line's number in the file.
        ++number;
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        BreakTestLine parsed;
        parsed.number = number;
        QVERIFY2(parseLine(line, parsed), qPrintable(QStringLiteral("line %1 does not read as a "
                                                                    "test: ")
                                                         .arg(number) +
                                                     QString::fromUtf8(line)));
        m_lines << parsed;
    }
    QVERIFY2(!m_lines.isEmpty(), qPrintable(path + " holds no test lines"));
    qInfo("%lld test lines in %s", qlonglong(m_lines.size()), qPrintable(path));
}

void TestGraphemeBreakTest::everyLine_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("clusters");
    QTest::addColumn<QByteArray>("comment");
    for (const BreakTestLine& line : std::as_const(m_lines))
        QTest::addRow("line %d", line.number) << line.text << line.clusters << line.comment;
}

void TestGraphemeBreakTest::everyLine() {
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, clusters);
    QFETCH(QByteArray, comment);
    const QByteArray context = "\n  expected " + describe(clusters) + "\n  rules: " + comment;

    QList<QByteArray> walked;
    GraphemeCursor cursor(text);
    // next() gives the length in bytes of the cluster it passed, and nothing above 0 ends the
    // walk. The start of each cluster is the sum of the lengths before it.
    for (qsizetype at = cursor.position(), len; (len = cursor.next()) > 0; at += len)
        walked << text.mid(at, len);
    QVERIFY2(walked == clusters, ("cursor gave " + describe(walked) + context).constData());
    QCOMPARE(CountGraphemeClusters(text), qsizetype(clusters.size()));

    // The generator gives one piece a character, and nothing for one alone.
    const QByteArray code = MakeGradientCode(text, colors::clBlack, colors::clWhite,
                                             CodeKind::BBCode, TagKind::FontTag);
    const QList<QByteArray> pieces = bbCharacters(code);
    // A text of one cluster is expected to give no pieces at all, so the cursor's list cannot
    // simply be used again here.
    const QList<QByteArray> expectedPieces = clusters.size() > 1 ? clusters : QList<QByteArray>();
    QVERIFY2(pieces == expectedPieces,
             ("generator gave " + describe(pieces) + context).constData());

    // A line break before it changes no break after it (nothing joins a
    // line feed), so a single character gets its piece too.
    const QByteArray withBreak = "\n" + text;
    // The line feed is expected as a piece of its own, ahead of the same clusters as before.
    const QList<QByteArray> afterBreak = bbCharacters(MakeGradientCode(
        withBreak, colors::clBlack, colors::clWhite, CodeKind::BBCode, TagKind::FontTag));
    QVERIFY2(
        afterBreak == QList<QByteArray>{"\n"} + clusters,
        ("after a line break the generator gave " + describe(afterBreak) + context).constData());
}

QTEST_GUILESS_MAIN(TestGraphemeBreakTest)
#include "tst_graphemebreaktest.moc"
