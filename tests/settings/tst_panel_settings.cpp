// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How a preset is written in the store and read back.
#include "gradient/Gradient.h"
#include "settings/PanelSettings.h"

#include <QTest>

using namespace huestrand;

class TestPanelSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void presetGradient_data();
    void presetGradient();
    void presetValue_data();
    void presetValue();
};

void TestPanelSettings::presetGradient_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("formatted"); // as written back; empty when invalid
    QTest::newRow("space only") << "#ff0000, #0000ff; oklab" << true << "#ff0000, #0000ff; oklab";
    // A space with a hue always writes its direction.
    QTest::newRow("hue space, no direction")
        << "#ff0000, #0000ff; oklch" << true << "#ff0000, #0000ff; oklch shorter";
    QTest::newRow("hue space and direction") << "#f00, #0f0 30%, #00f; hsl longer" << true
                                             << "#ff0000, #00ff00 30%, #0000ff; hsl longer";
    QTest::newRow("spaces around")
        << "  #000000 ,#ffffff ;  srgb  " << true << "#000000, #ffffff; srgb";
    QTest::newRow("direction without a hue") << "#ff0000, #0000ff; oklab longer" << false << "";
    QTest::newRow("no space") << "#ff0000, #0000ff" << false << "";
    QTest::newRow("empty space") << "#ff0000, #0000ff;" << false << "";
    QTest::newRow("unknown space") << "#ff0000, #0000ff; cmyk" << false << "";
    QTest::newRow("unknown direction") << "#ff0000, #0000ff; hsl sideways" << false << "";
    QTest::newRow("three words") << "#ff0000, #0000ff; hsl longer more" << false << "";
    QTest::newRow("one stop") << "#ff0000; srgb" << false << "";
    QTest::newRow("bad colour") << "#ff00, #0000ff; srgb" << false << "";
}

void TestPanelSettings::presetGradient() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, formatted);
    const std::optional<Gradient> gradient = ParsePresetGradient(text);
    QCOMPARE(gradient.has_value(), valid);
    if (!valid)
        return;
    QCOMPARE(FormatPresetGradient(*gradient), formatted);
    // And what is written reads back the same.
    QCOMPARE(ParsePresetGradient(formatted), gradient);
}

void TestPanelSettings::presetValue_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Закат = #ff0000, #0000ff; oklab" << true << "Закат";
    QTest::newRow("name with spaces")
        << "Мой закат = #ff0000, #0000ff; oklab" << true << "Мой закат";
    QTest::newRow("no name") << " = #ff0000, #0000ff; oklab" << false << "";
    QTest::newRow("no separator") << "#ff0000, #0000ff; oklab" << false << "";
    QTest::newRow("no gradient") << "Закат = " << false << "";
    QTest::newRow("damaged gradient") << "Закат = #ff0000; oklab" << false << "";
}

void TestPanelSettings::presetValue() {
    QFETCH(QString, value);
    QFETCH(bool, valid);
    QFETCH(QString, name);
    GradientPreset preset;
    QCOMPARE(DecodePreset(value, preset), valid);
    if (!valid)
        return;
    QCOMPARE(preset.name, name);
    QCOMPARE(EncodePreset(preset), value);
}

QTEST_APPLESS_MAIN(TestPanelSettings)
#include "tst_panel_settings.moc"
