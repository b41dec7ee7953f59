// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/CodeWriter.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

using namespace huestrand;

// Runs random text through MakeCode as Pango markup and pipes the result to an external checker
// process. The checker must return the same text on standard output and one line per span on
// standard error, which is compared with the code and the chosen styles. Without
// HUESTRAND_PANGO_CHECK at build time the test is skipped.
class TestPangoMarkup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsedByPango();
};

void TestPangoMarkup::parsedByPango() {
#ifndef HUESTRAND_PANGO_CHECK
    QSKIP("pango is not installed (libpango1.0-dev): pango output NOT checked by its parser");
#else
    // The text "&amp;" must come back as five characters, not as one ampersand, so the writer has
    // to escape its "&" again.
    static const char* const pool[] = {
        "a",        " ",   "<",   ">",     "&",        "\"",        "'",
        "\n",       "\t",  ";",   "&amp;", "\xd0\xaf", "e\xcc\x81", "\xf0\x9f\x91\x8d",
        "\xc2\xa0", "]]>", "<!--"};
    // The fixed seed repeats the same 60 rounds on every run, so a failing round can be
    // reproduced.
    QRandomGenerator random(5);
    for (int round = 0; round < 60; ++round) {
        QByteArray text;
        // bounded(30) yields 0 to 29, giving 2 to 31 pieces.
        for (int i = 0, n = 2 + random.bounded(30); i < n; ++i)
            text += pool[random.bounded(int(std::size(pool)))];
        CodeOptions options;
        options.kind = CodeKind::Pango;
        options.styles = CodeStyles{random.bounded(2) == 1, random.bounded(2) == 1,
                                    random.bounded(2) == 1, random.bounded(2) == 1};
        options.skipSpaces = random.bounded(2) == 1;
        if (random.bounded(3) == 0)
            options.merge = 0.05;
        const Gradient gradient = Gradient::TwoColor(ColorValue(random.generate() & 0xFFFFFF),
                                                     ColorValue(random.generate() & 0xFFFFFF));
        const CodeResult result = MakeCode(text, gradient, options);
        if (result.code.isEmpty())
            continue;
        QProcess check;
        check.start(QStringLiteral(HUESTRAND_PANGO_CHECK), {});
        check.write(result.code);
        // Ends the checker's input; a checker reading to the end would otherwise wait until the
        // 20-second limit.
        check.closeWriteChannel();
        QVERIFY(check.waitForFinished(20000));
        // Read before the exit code is tested, so that it also serves as the failure message.
        const QByteArray spans = check.readAllStandardError();
        QVERIFY2(check.exitCode() == 0, spans.constData());
        QCOMPARE(check.readAllStandardOutput(), text);
        // Every span's colour and styles as the parser reads them, against the code.
        const QList<QByteArray> lines = spans.trimmed().split('\n');
        // The pool cannot spell "span", so only the writer's own tags are counted.
        QCOMPARE(lines.size(), result.code.count("<span "));
        for (const QByteArray& line : lines) {
            const QList<QByteArray> f = line.split(' ');
            QCOMPARE(f.size(), 7);
            // The comparison is by bytes, so the letter case of the hex digits must match too.
            QVERIFY(result.code.contains("foreground=\"#" + f[2] + '"'));
            QCOMPARE(f[3] == "1", options.styles.bold);
            QCOMPARE(f[4] == "1", options.styles.italic);
            QCOMPARE(f[5] == "1", options.styles.underline);
            QCOMPARE(f[6] == "1", options.styles.strike);
        }
    }
#endif
}

QTEST_GUILESS_MAIN(TestPangoMarkup)
#include "tst_pangomarkup.moc"
