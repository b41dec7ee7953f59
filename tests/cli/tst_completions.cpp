// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The shell completions offer every option and every value list the program
// takes: bash and fish asked for their completions, zsh's file parsed.

#include "choices/BuiltInPresets.h"
#include "cli/CliOptions.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace huestrand;

namespace {

// Compares what the completion files answer with the lists CliOptionNames and CliValueNames give,
// so an option added to the program but not to a completion file fails here. The data functions
// build their rows from those lists, the value rows through valueLists. bash and fish each start
// the real shell through run, which returns the offered words, and compare them sorted. zshParses
// asks for no completion: it has zsh check the syntax and then searches the file's text. A shell
// that is not installed skips its test.
const QString kFolder = QStringLiteral(HUESTRAND_COMPLETIONS);

// The options that take one of a list of values, and the list.
QList<QPair<QString, QStringList>> valueLists() {
    QList<QPair<QString, QStringList>> lists;
    // An empty list marks an option with no fixed values; it gets no row of its own and is only
    // expected among the option names.
    for (const QString& option : CliOptionNames()) {
        const QStringList values = CliValueNames(option);
        if (!values.isEmpty())
            lists.append({option, values});
    }
    return lists;
}

QStringList run(const QString& program, const QStringList& args) {
    QProcess process;
    // The rest of the environment stays, so the shell still finds sed and its other tools behind
    // the program's folder in PATH.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The completions ask the program for the presets by its name.
    env.insert(QStringLiteral("PATH"), QFileInfo(QStringLiteral(HUESTRAND_CLI_PATH)).path() +
                                           QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    QTemporaryDir config; // no user's presets
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    process.setProcessEnvironment(env);
    // The environment has to be set before the start, and config has to live until the shell ends,
    // as its folder is removed with it.
    process.start(program, args);
    process.waitForFinished();
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    QStringList words;
    // fish writes a word, a tab and a description; only the word is kept. Skipping empty parts
    // also drops the blank line that printf writes when bash offers nothing.
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        words.append(line.section(QLatin1Char('\t'), 0, 0));
    return words;
}

} // namespace

class TestCompletions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bash_data();
    void bash();
    void fish_data();
    void fish();
    void zshParses();
};

void TestCompletions::bash_data() {
    QTest::addColumn<QString>("line"); // the words before the one completed
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("options") << QString() << QStringLiteral("-") << CliOptionNames();
    for (const auto& [option, values] : valueLists())
        QTest::addRow("%s", qPrintable(option)) << option << QString() << values;
    QTest::newRow("a prefix") << QStringLiteral("--space") << QStringLiteral("ok")
                              << QStringList{QStringLiteral("oklab"), QStringLiteral("oklch")};
    QTest::newRow("short form") << QStringLiteral("-c") << QStringLiteral("ansi2")
                                << QStringList{QStringLiteral("ansi256")};
}

// The line goes into the script unquoted, so an empty one adds no word, while the quoted "$2"
// counts even when empty. For --space and ok the array has three words and COMP_CWORD is 2, the
// word being completed.
void TestCompletions::bash() {
    QFETCH(QString, line);
    QFETCH(QString, word);
    QFETCH(QStringList, expected);
    const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
    if (bash.isEmpty())
        QSKIP("bash is not installed");
    // What bash does on Tab: the words so far, and the function the file registers.
    const QString script =
        QStringLiteral("source \"$1\"; COMP_WORDS=(huestrand-cli %1 \"$2\"); "
                       "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
                       "fn=$(complete -p huestrand-cli | sed 's/.*-F \\([^ ]*\\).*/\\1/'); "
                       "$fn; printf '%s\\n' \"${COMPREPLY[@]}\"")
            .arg(line);
    // The argument after the script becomes $0, so the file is $1 and the word $2.
    QStringList got = run(bash, {"-c", script, "bash", kFolder + "/huestrand-cli.bash", word});
    got.sort();
    expected.sort();
    QCOMPARE(got, expected);
}

void TestCompletions::fish_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("expected");
    QStringList longOptions = CliOptionNames().filter(QRegularExpression(QStringLiteral("^--")));
    QTest::newRow("options") << QStringLiteral("huestrand-cli --") << longOptions;
    // The space after the option makes fish complete the next word, the value, and not the option
    // itself.
    for (const auto& [option, values] : valueLists()) {
        if (option.startsWith(QLatin1String("--")))
            QTest::addRow("%s", qPrintable(option))
                << QStringLiteral("huestrand-cli %1 ").arg(option) << values;
    }
}

void TestCompletions::fish() {
    QFETCH(QString, line);
    QFETCH(QStringList, expected);
    const QString fish = QStandardPaths::findExecutable(QStringLiteral("fish"));
    if (fish.isEmpty())
        QSKIP("fish is not installed");
    // Parses without running, so a syntax error fails here and not as a puzzling list of missing
    // words.
    QVERIFY(QProcess::execute(fish, {"--no-execute", kFolder + "/huestrand-cli.fish"}) == 0);
    QStringList got = run(
        fish,
        {"--no-config", "-c",
         QStringLiteral("source '%1/huestrand-cli.fish'; complete -C '%2'").arg(kFolder, line)});
    got.sort();
    expected.sort();
    QCOMPARE(got, expected);
}

void TestCompletions::zshParses() {
    const QString zsh = QStandardPaths::findExecutable(QStringLiteral("zsh"));
    if (zsh.isEmpty())
        QSKIP("zsh is not installed");
    QCOMPARE(QProcess::execute(zsh, {"-n", kFolder + "/_huestrand-cli"}), 0);
    QFile file(kFolder + "/_huestrand-cli");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The character after the name must end it, so a longer option that begins the same way does
    // not count as this one.
    for (const QString& option : CliOptionNames()) {
        const QRegularExpression named(QRegularExpression::escape(option) +
                                       QStringLiteral("[=\\[}+,]"));
        QVERIFY2(text.contains(named), qPrintable(option));
    }
    // The values must stand in the file in the program's own order, one space apart, as in (a b
    // c).
    for (const auto& [option, values] : valueLists()) {
        if (option == QLatin1String("--preset"))
            continue; // asked of the program, as bash and fish show
        QVERIFY2(text.contains(QLatin1Char('(') + values.join(QLatin1Char(' ')) + QLatin1Char(')')),
                 qPrintable(option));
    }
}

QTEST_GUILESS_MAIN(TestCompletions)
#include "tst_completions.moc"
