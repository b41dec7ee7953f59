// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The command line's game, chat, IRC, LaTeX and pango kinds and styles: what
// it refuses, and its code read back by its own --decode.
#include "CliRun.h"

#include <QtTest>

using namespace huestrand;

// Runs the command line through runCli and checks its exit status, output and error text. Each
// _data method fills the rows that Qt Test feeds to the test of the same name, one run per row.
// The refusals need only one run, while the round trip feeds the output of a first run to a second
// one that decodes it. The tests share no state, so their order does not matter.
class TestCliTargets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void usageErrors_data();
    void usageErrors();
    void decodeTellsKindAndStyles_data();
    void decodeTellsKindAndStyles();
    void tooLongForTheGameChat();
};

void TestCliTargets::usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("named");
    QTest::newRow("discord italic")
        << QStringList{"--code", "discord", "--italic", "Hi"} << QStringList{"discord", "italic"};
    QTest::newRow("discord strike")
        << QStringList{"--code", "discord", "--strike", "Hi"} << QStringList{"discord", "strike"};
    QTest::newRow("template bold")
        << QStringList{"--template", "{text}", "--bold", "Hi"} << QStringList{"template", "bold"};
    // No --code is given here, so the error has to name the kind that applies by default, html-dq.
    QTest::newRow("compact html") << QStringList{"--compact", "Hi"}
                                  << QStringList{"compact", "html-dq"};
    QTest::newRow("compact skipping spaces")
        << QStringList{"--code", "minimessage", "--compact", "--skip-spaces", "Hi"}
        << QStringList{"compact", "spaces"};
    QTest::newRow("escape mc-json")
        << QStringList{"--code", "mc-json", "--escape", "Hi"} << QStringList{"escape", "mc-json"};
    // Neither expected word is among the arguments, so echoing the bad kind back is not enough to
    // pass.
    QTest::newRow("unknown kind lists the new")
        << QStringList{"--code", "minecraft", "Hi"} << QStringList{"mc-section", "pango"};
    QTest::newRow("decode takes no style")
        << QStringList{"--decode", "--bold"} << QStringList{"--bold", "--decode"};
}

void TestCliTargets::usageErrors() {
    QFETCH(QStringList, args);
    QFETCH(QStringList, named);
    const Run run = runCli(args);
    QCOMPARE(run.status, int(CliBadInput));
    QVERIFY(run.out.isEmpty());
    for (const QString& word : named)
        QVERIFY2(run.err.contains(word.toUtf8()), run.err.constData());
    // The message must be exactly one line, ended by its newline.
    QCOMPARE(run.err.count('\n'), 1);
}

void TestCliTargets::decodeTellsKindAndStyles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("styles");
    for (const char* kind : {"mc-hex", "mc-section", "mc-ampersand", "minimessage", "mc-json",
                             "irc", "latex", "pango", "html-dq", "bbcode", "ansi"})
        QTest::newRow(kind) << QString::fromLatin1(kind)
                            << QStringLiteral("bold,italic,underline,strike");
    // Discord has its own row with two styles because italic and strike are refused for it, as
    // usageErrors checks.
    QTest::newRow("discord") << QStringLiteral("discord") << QStringLiteral("bold,underline");
}

void TestCliTargets::decodeTellsKindAndStyles() {
    QFETCH(QString, kind);
    QFETCH(QString, styles);
    QStringList args{"--code", kind, "--stops", "#ff0000, #00ff00, #0000ff"};
    // Style names double as option names: "bold" becomes "--bold".
    for (const QString& style : styles.split(QLatin1Char(',')))
        args << QLatin1String("--") + style;
    // Braces, ampersand and angle brackets are markup in several of these kinds, so they survive
    // only if written escaped and read back unescaped.
    const Run written = runCli(args, "Hello, { world } & <all>\nsecond line\n");
    QCOMPARE(written.status, int(CliSuccess));
    // Decoding is not told the kind and must recognise it from the code alone.
    const Run read = runCli({"--decode", "--stats"}, written.out);
    QCOMPARE(read.status, int(CliSuccess));
    QCOMPARE(read.out, QByteArray("Hello, { world } & <all>\nsecond line\n"));
    // The trailing space ends the list, so an extra style after the expected ones fails too.
    QVERIFY2(read.err.startsWith(("kind=" + kind + " styles=" + styles + ' ').toUtf8()),
             read.err.constData());
}

void TestCliTargets::tooLongForTheGameChat() {
    const QByteArray text(300, 'x');
    const Run run = runCli({"--code", "mc-section", "--max-length", "256"}, text);
    QCOMPARE(run.status, int(CliTooLong));
    // 314 is the 300 letters plus 14 characters of colour code.
    QVERIFY2(run.err.contains("shortest possible is 314"), run.err.constData());
    // 200 letters leave 56 characters for codes, so a colour for each letter cannot fit.
    const Run fits = runCli({"--code", "mc-hex", "--max-length", "256"}, QByteArray(200, 'x'));
    QCOMPARE(fits.status, int(CliSuccess));
    // Counts code points rather than UTF-8 bytes.
    QVERIFY(QString::fromUtf8(fits.out).toUcs4().size() <= 256 + 1); // and the line end
}

QTEST_GUILESS_MAIN(TestCliTargets)
#include "tst_cli_targets.moc"
