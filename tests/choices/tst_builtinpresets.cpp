// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "choices/BuiltInPresets.h"
#include "gradient/Gradient.h"

#include <QTest>

using namespace huestrand;

// Checks the built-in presets in two ways: lookup by short name or Russian caption in any letter
// case, and whether the stored text of each preset can be read. The lookup runs once per row of
// its data function; the parsing test walks the whole list in one go.
class TestBuiltInPresets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsByNameOrCaption_data();
    void findsByNameOrCaption();
    void everyPresetParses();
};

void TestBuiltInPresets::findsByNameOrCaption_data() {
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("name"); // empty: none found
    QTest::newRow("short name") << QStringLiteral("rainbow") << QStringLiteral("rainbow");
    QTest::newRow("short name, any case")
        << QStringLiteral("Black-White") << QStringLiteral("black-white");
    QTest::newRow("Russian caption") << QStringLiteral("Закат") << QStringLiteral("sunset");
    QTest::newRow("Russian caption, any case") << QStringLiteral("лёД") << QStringLiteral("ice");
    // One letter short of a real name: a mere beginning must not count as a match.
    QTest::newRow("unknown") << QStringLiteral("rainbo") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestBuiltInPresets::findsByNameOrCaption() {
    QFETCH(QString, asked);
    QFETCH(QString, name);
    const BuiltInPreset* preset = FindBuiltInPreset(asked);
    // No preset found is compared as an empty string.
    QCOMPARE(preset ? QString::fromLatin1(preset->name) : QString(), name);
}

// Each gradient is stops, "; " and a space, as a stored preset holds it.
void TestBuiltInPresets::everyPresetParses() {
    // Keeps the loop below from passing on an empty list.
    QVERIFY(BuiltInPresets().size() >= 6);
    for (const BuiltInPreset& preset : BuiltInPresets()) {
        const QString text = QString::fromUtf8(preset.gradient);
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'));
        // Rejects -1, no semicolon, as well as 0, no stops before it.
        QVERIFY2(semicolon > 0, preset.name);
        QString error;
        QVERIFY2(ParseStops(text.left(semicolon), &error), qPrintable(error));
        QVERIFY2(ColorSpaceFromName(text.mid(semicolon + 1).trimmed()), preset.name);
    }
}

QTEST_GUILESS_MAIN(TestBuiltInPresets)
#include "tst_builtinpresets.moc"
