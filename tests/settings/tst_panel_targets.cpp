// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The panel's "where" and style toggles in the store: kept once chosen, and
// never written into a store that has not seen them.
#include "common/TestFiles.h"
#include "settings/PanelSettings.h"
#include "store/RegistryStore.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace huestrand;

// Checks how the code target and the style toggles of PanelSettings travel through a
// RegistryStore. The cases save settings or write a store by hand under a fresh path. Where they
// load it, a new RegistryStore fills a PendingPanelSettings, whose optional fields tell a value
// that was found from one that was not. Covered are a choice and its return to none, a first save
// that leaves the names out, and targets that turn the load into a read error.
class TestPanelTargets : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    int caseNo = 0;
    // The counter is raised before use, so the first call gives 1/Huestrand.reg and no case or
    // data row meets the store of another. Only the path is made here, nothing on disk.
    QString newFile() { return tmp.filePath(QStringLiteral("%1/Huestrand.reg").arg(++caseNo)); }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(tmp.isValid());
    }
    void keptOnceChosen();
    void untouchedUntilChosen();
    void unknownTargetIsDamage_data();
    void unknownTargetIsDamage();
};

namespace {
// Values as the panel gives them: its space and hue are always named.
PanelSettings panelValues() {
    PanelSettings p;
    p.colorSpace = QStringLiteral("srgb");
    p.hueDirection = QStringLiteral("shorter");
    return p;
}
} // namespace

void TestPanelTargets::keptOnceChosen() {
    const QString file = newFile();
    PanelSettings chosen = panelValues();
    chosen.codeTarget = QStringLiteral("minimessage");
    chosen.compactTarget = true;
    chosen.bold = true;
    chosen.strike = true;
    {
        // The inner scope ends this store before the reload, so the values checked below have to
        // come from the file.
        RegistryStore store(file);
        QVERIFY(SavePanelSettings(store, chosen));
    }
    RegistryStore store(file);
    PendingPanelSettings pending;
    QList<GradientPreset> presets;
    QCOMPARE(LoadPanelSettings(store, pending, presets), LoadResult::Loaded);
    PanelSettings loaded;
    ApplyPendingPanel(pending, loaded);
    QCOMPARE(loaded.codeTarget, chosen.codeTarget);
    QVERIFY(loaded.compactTarget && loaded.bold && loaded.strike);
    QVERIFY(!loaded.italic && !loaded.underline);
    // Chosen back to none, the values say so.
    {
        RegistryStore again(file);
        QVERIFY(SavePanelSettings(again, panelValues()));
    }
    RegistryStore after(file);
    QCOMPARE(LoadPanelSettings(after, pending, presets), LoadResult::Loaded);
    // An optional that holds an empty string means the name was found with no target chosen, which
    // is not the same as an absent name.
    QCOMPARE(pending.codeTarget, std::optional<QString>(QString()));
    QCOMPARE(pending.bold, std::optional<bool>(false));
}

void TestPanelTargets::untouchedUntilChosen() {
    const QString file = newFile();
    {
        RegistryStore store(file);
        QVERIFY(SavePanelSettings(store, panelValues()));
    }
    const QByteArray bytes = testfiles::readAll(file);
    // The quotes belong to the searched text, so a longer name that merely ends in Bold would not
    // count as a hit.
    for (const char* name :
         {"CodeTarget", "CompactTarget", "Bold", "Italic", "Underline", "Strike"})
        QVERIFY2(!bytes.contains(QByteArray("\"") + name + '"'), name);
}

void TestPanelTargets::unknownTargetIsDamage_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("a target") << QByteArray("\"irc\"") << false;
    QTest::newRow("none") << QByteArray("\"\"") << false;
    QTest::newRow("unknown") << QByteArray("\"telegraph\"") << true;
    QTest::newRow("the window's own kind") << QByteArray("\"bbcode\"") << true;
    QTest::newRow("wrong type") << QByteArray("dword:00000001") << true;
}

void TestPanelTargets::unknownTargetIsDamage() {
    QFETCH(QByteArray, value);
    QFETCH(bool, damaged);
    const QString file = newFile();
    // The row's value goes in verbatim, with its own quotes or dword prefix, which lets a row give
    // the wrong type as well as a wrong word.
    QVERIFY(testfiles::writeAll(file, "Windows Registry Editor Version 5.00\r\n\r\n"
                                      "[HKEY_CURRENT_USER\\Software\\Velmora\\Huestrand]\r\n"
                                      "\"Bold\"=dword:00000001\r\n\"CodeTarget\"=" +
                                          value + "\r\n\r\n"));
    RegistryStore store(file);
    PendingPanelSettings pending;
    QList<GradientPreset> presets;
    QCOMPARE(LoadPanelSettings(store, pending, presets),
             damaged ? LoadResult::ReadError : LoadResult::Loaded);
    // A refused target stays unset instead of being handed on.
    QCOMPARE(pending.codeTarget.has_value(), !damaged);
    QCOMPARE(pending.bold, std::optional<bool>(true)); // the good values still load
}

QTEST_GUILESS_MAIN(TestPanelTargets)
#include "tst_panel_targets.moc"
