// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How a preset is written in the store and read back, and what a damaged
// value in the store leaves of the good ones.
#include "common/TestFiles.h"
#include "gradient/Gradient.h"
#include "settings/PanelSettings.h"
#include "store/RegistryStore.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace huestrand;

// Checks how presets and panel settings pass between memory and the store file, and that a damaged
// value does not cost the good ones. init points file at a fresh path; a case writes raw text
// there with storeWith, reads it through load, and may then change it with SavePreset,
// DeletePreset or SavePanelSettings and load again. The presetGradient and presetValue cases skip
// the store and test the text forms alone. Panel values arrive as optionals and take effect only
// once ApplyPendingPanel lays them over a PanelSettings.
class TestPanelSettings : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    QString file;

    QByteArray storeWith(const QByteArray& panel, const QByteArray& presets) const;
    QList<GradientPreset> load(LoadResult expected, PendingPanelSettings* panel = nullptr);

private Q_SLOTS:
    void initTestCase();
    void init();
    void presetsInNumberOrder_data();
    void presetsInNumberOrder();
    void damagedValuesLoseNothing();
    void deletingLeavesTheOthers();
    void presetGradient_data();
    void presetGradient();
    void presetValue_data();
    void presetValue();
    void pageValues_data();
    void pageValues();
};

namespace {

// These are whole quoted values, ready to follow a name and an equals sign in the file text.
const QByteArray kSunset = "\"Закат = #ff0000, #0000ff; oklab\"";
const QByteArray kSea = "\"Море = #0000ff, #00ffff; srgb\"";
const QByteArray kIce = "\"Лёд = #ffffff, #00ffff; oklch longer\"";

} // namespace

// Panel values go under the main key and presets under its Presets subkey. Both arguments are
// pasted in as they are, so several values in one argument must be parted by line breaks.
QByteArray TestPanelSettings::storeWith(const QByteArray& panel, const QByteArray& presets) const {
    return "Windows Registry Editor Version 5.00\r\n\r\n"
           "[HKEY_CURRENT_USER\\Software\\Velmora\\Huestrand]\r\n" +
           panel + "\r\n[HKEY_CURRENT_USER\\Software\\Velmora\\Huestrand\\Presets]\r\n" + presets +
           "\r\n";
}

// Opens a new store on each call, so the result reflects the file and not what an earlier store
// object remembers.
QList<GradientPreset> TestPanelSettings::load(LoadResult expected, PendingPanelSettings* panel) {
    RegistryStore store(file);
    PendingPanelSettings read;
    QList<GradientPreset> presets;
    const LoadResult result = LoadPanelSettings(store, read, presets);
    if (result != expected)
        qWarning("load gave %d, not %d", int(result), int(expected));
    // Filled in on a read error too, since the cases check which good values came through.
    if (panel)
        *panel = read;
    // QCOMPARE cannot be used here, as it returns without a value when it fails. An unexpected
    // result gives a list with one impossible preset instead, which the caller's checks on size or
    // names then reject.
    return result == expected ? presets : QList<GradientPreset>{{QStringLiteral("<wrong>"), {}}};
}

void TestPanelSettings::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(tmp.isValid());
}

void TestPanelSettings::init() {
    // The counter outlives the test object's calls, and init runs before each data row, so the
    // paths go 1/Huestrand.reg, 2/Huestrand.reg and so on, and no row sees another's file.
    static int caseNo = 0;
    file = tmp.filePath(QStringLiteral("%1/Huestrand.reg").arg(++caseNo));
}

void TestPanelSettings::presetsInNumberOrder_data() {
    QTest::addColumn<QByteArray>("presets");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<int>("next"); // the number a new preset gets
    // The gap at 2 is not filled: a new preset goes after the highest number, 3, and gets 4.
    QTest::newRow("gap") << "\"Preset1\"=" + kSunset + "\r\n\"Preset3\"=" + kSea + "\r\n"
                         << QStringList{"Закат", "Море"} << QList<int>{1, 3} << 4;
    // By number, not by place in the file or by the text of the name.
    QTest::newRow("file order and case")
        << "\"Preset10\"=" + kIce + "\r\n\"preset2\"=" + kSea + "\r\n\"PRESET1\"=" + kSunset +
               "\r\n"
        << QStringList{"Закат", "Море", "Лёд"} << QList<int>{1, 2, 10} << 11;
    // An empty value held no preset, though its number is taken.
    QTest::newRow("empty end mark")
        << "\"Preset1\"=" + kSunset + "\r\n\"Preset2\"=\"\"\r\n\"Preset3\"=" + kSea + "\r\n"
        << QStringList{"Закат", "Море"} << QList<int>{1, 3} << 4;
    // Other names are not presets, and stay.
    QTest::newRow("not presets") << "\"Preset0\"=" + kSunset + "\r\n\"Preset02\"=" + kSunset +
                                        "\r\n\"Preset\"=" + kSunset +
                                        "\r\n\"Preset1x\"=" + kSunset + "\r\n\"Preset5\"=" + kSea +
                                        "\r\n"
                                 << QStringList{"Море"} << QList<int>{5} << 6;
    // Without presets the numbering starts at 1.
    QTest::newRow("none") << QByteArray() << QStringList() << QList<int>() << 1;
    // Past the last number a name can hold, the first free one.
    QTest::newRow("last number") << "\"Preset999999999\"=" + kSunset + "\r\n\"Preset1\"=" + kSea +
                                        "\r\n"
                                 << QStringList{"Море", "Закат"} << QList<int>{1, 999999999} << 2;
}

void TestPanelSettings::presetsInNumberOrder() {
    QFETCH(QByteArray, presets);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, numbers);
    QFETCH(int, next);
    const QByteArray before = storeWith({}, presets);
    QVERIFY(testfiles::writeAll(file, before));
    const QList<GradientPreset> loaded = load(LoadResult::Loaded);
    QStringList loadedNames;
    QList<int> loadedNumbers;
    for (const GradientPreset& p : loaded) {
        loadedNames << p.name;
        loadedNumbers << p.number;
    }
    QCOMPARE(loadedNames, names);
    QCOMPARE(loadedNumbers, numbers);
    // Loading must not tidy the file: odd names, letter case and order stay as they were written.
    QCOMPARE(testfiles::readAll(file), before);

    RegistryStore store(file);
    GradientPreset added{QStringLiteral("Новый"), QStringLiteral("#000000, #ffffff; srgb")};
    // The new preset has no number yet. SavePreset chooses one and writes it back into added,
    // which the next check and the expected list rely on.
    QVERIFY(SavePreset(store, added));
    QCOMPARE(added.number, next);
    // In the list by its number, the others where they were.
    QList<GradientPreset> expected = loaded;
    // upper_bound finds the first preset with a higher number. With 1 and 999999999 loaded and
    // next = 2, the new one goes between them; with 1 and 3 and next = 4 it goes to the end.
    expected.insert(std::upper_bound(expected.begin(), expected.end(), next,
                                     [](int n, const GradientPreset& p) { return n < p.number; }),
                    added);
    const QList<GradientPreset> after = load(LoadResult::Loaded);
    QCOMPARE(after.size(), expected.size());
    for (qsizetype i = 0; i < after.size(); ++i) {
        QCOMPARE(after[i].name, expected[i].name);
        QCOMPARE(after[i].number, expected[i].number);
    }
}

// One damaged value among good ones: the good ones load, and no save that
// follows loses one of them or the damaged one.
void TestPanelSettings::damagedValuesLoseNothing() {
    // Of these three, LengthLimit is the value that the load refuses; the other two must still
    // arrive.
    const QByteArray panel = "\"ColorSpace\"=\"oklch\"\r\n"
                             "\"LengthLimit\"=dword:ffffffff\r\n"
                             "\"DarkPreview\"=dword:00000001\r\n";
    // The first colour has four hex digits, which is not a colour form the parser takes. Name,
    // second colour and space are in order, so this alone spoils the preset.
    const QByteArray damaged = "\"Preset3\"=\"Сломан = #ff00, #0000ff; oklab\"\r\n";
    const QByteArray presets =
        "\"Preset1\"=" + kSunset + "\r\n\"Preset2\"=" + kSea + "\r\n" + damaged;
    QVERIFY(testfiles::writeAll(file, storeWith(panel, presets)));

    PendingPanelSettings pending;
    // ReadError does not mean empty output here: the presets and panel values that could be read
    // are handed over with it.
    QList<GradientPreset> loaded = load(LoadResult::ReadError, &pending);
    QCOMPARE(loaded.size(), 2);
    QCOMPARE(loaded[0].name, QStringLiteral("Закат"));
    QCOMPARE(loaded[1].name, QStringLiteral("Море"));
    QCOMPARE(pending.colorSpace, std::optional<QString>(QStringLiteral("oklch")));
    QCOMPARE(pending.darkPreview, std::optional<bool>(true));
    QVERIFY(!pending.lengthLimit);

    // A new preset goes to a free number.
    RegistryStore store(file);
    GradientPreset added{QStringLiteral("Новый"), QStringLiteral("#000000, #ffffff; srgb")};
    QVERIFY(SavePreset(store, added));
    // Preset3 did not load, but its number is taken. Counting only the loaded presets would give 3
    // and overwrite the damaged text.
    QCOMPARE(added.number, 4);
    // A panel change saves the good values as loaded, the damaged one anew.
    PanelSettings settings;
    // Nothing is pending for the length limit, so settings keeps its default there, and the save
    // writes that as the 0 expected below.
    ApplyPendingPanel(pending, settings);
    settings.skipSpaces = true;
    QVERIFY(SavePanelSettings(store, settings));

    const QByteArray after = testfiles::readAll(file);
    // The check looks for each value anywhere in the file, whatever the order. trimmed takes the
    // line break off the damaged preset, so that only its text has to match.
    for (const QByteArray& kept :
         {"\"Preset1\"=" + kSunset, "\"Preset2\"=" + kSea, damaged.trimmed(),
          QByteArray("\"ColorSpace\"=\"oklch\""), QByteArray("\"DarkPreview\"=dword:00000001"),
          QByteArray("\"LengthLimit\"=dword:00000000"),
          QByteArray("\"SkipSpaces\"=dword:00000001")})
        QVERIFY2(after.contains(kept), kept.constData());
    // The damaged preset is never applied, and still reported.
    loaded = load(LoadResult::ReadError, &pending);
    QCOMPARE(loaded.size(), 3);
    QCOMPARE(loaded[2].name, QStringLiteral("Новый"));
    // The limit was saved anew and loads now, so the error still reported comes from Preset3.
    QVERIFY(pending.lengthLimit);
}

void TestPanelSettings::deletingLeavesTheOthers() {
    QVERIFY(testfiles::writeAll(file,
                                storeWith({}, "\"Preset1\"=" + kSunset + "\r\n\"Preset2\"=" + kSea +
                                                  "\r\n\"Preset4\"=" + kIce + "\r\n")));
    QList<GradientPreset> loaded = load(LoadResult::Loaded);
    QCOMPARE(loaded.size(), 3);
    RegistryStore store(file);
    // Index 1 is Preset2. Deleting it must not renumber the rest, so 1 and 4 remain.
    QVERIFY(DeletePreset(store, loaded[1]));
    loaded = load(LoadResult::Loaded);
    QCOMPARE(loaded.size(), 2);
    QCOMPARE(loaded[0].number, 1);
    QCOMPARE(loaded[1].number, 4);
    // The value has to go from the file altogether; one left empty would still take up its number.
    QVERIFY(!testfiles::readAll(file).contains("Preset2"));
    // Saved again under its number, in its place.
    GradientPreset changed = loaded[1];
    changed.gradient = QStringLiteral("#000000, #ffffff; srgb");
    // This preset carries its number from the load, so the save replaces Preset4 and adds no new
    // one: the count stays at 2.
    QVERIFY(SavePreset(store, changed));
    loaded = load(LoadResult::Loaded);
    QCOMPARE(loaded.size(), 2);
    QCOMPARE(loaded[1].number, 4);
    QCOMPARE(loaded[1].gradient, changed.gradient);
}

void TestPanelSettings::presetGradient_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("formatted"); // as written back; empty when invalid
    QTest::newRow("space only") << "#ff0000, #0000ff; oklab" << true << "#ff0000, #0000ff; oklab";
    // A space with a hue always writes its direction.
    QTest::newRow("hue space, no direction")
        << "#ff0000, #0000ff; oklch" << true << "#ff0000, #0000ff; oklch shorter";
    // Short colours are written back in full, so #f00 becomes #ff0000, while the position of the
    // middle stop is kept.
    QTest::newRow("hue space and direction") << "#f00, #0f0 30%, #00f; hsl longer" << true
                                             << "#ff0000, #00ff00 30%, #0000ff; hsl longer";
    // Stray spaces are accepted on reading and evened out on writing.
    QTest::newRow("spaces around")
        << "  #000000 ,#ffffff ;  srgb  " << true << "#000000, #ffffff; srgb";
    // oklab has no hue to turn, so a direction after it is an error and is not just ignored.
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
    // The separator is there, but an empty name is refused.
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
    // The valid rows are already in the form that is written, so encoding must give the same text
    // character for character. A row with a short colour or a hue space without direction would
    // not pass this.
    QCOMPARE(EncodePreset(preset), value);
}

void TestPanelSettings::pageValues_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("good");
    QTest::addColumn<QString>("page");
    QTest::newRow("own page") << QByteArray("\"PreviewPage\"=\"#1e1f22\"") << true << "#1e1f22";
    // An empty page is a good value: it loads as a present but empty string, which differs from no
    // value at all.
    QTest::newRow("light or dark") << QByteArray("\"PreviewPage\"=\"\"") << true << "";
    // Three digits are refused here, although a preset's gradient takes them.
    QTest::newRow("short form") << QByteArray("\"PreviewPage\"=\"#123\"") << false << "";
    QTest::newRow("a name") << QByteArray("\"PreviewPage\"=\"navy\"") << false << "";
    QTest::newRow("wrong type") << QByteArray("\"PreviewPage\"=dword:00000001") << false << "";
}

// The page's own colour and the readable switch load and save like the
// others; a page that is not #rrggbb is a read error and stays stored.
void TestPanelSettings::pageValues() {
    QFETCH(QByteArray, stored);
    QFETCH(bool, good);
    QFETCH(QString, page);
    // MakeReadable follows the page value, so a bad page must not keep the load from reaching it.
    QVERIFY(testfiles::writeAll(file,
                                storeWith(stored + "\r\n\"MakeReadable\"=dword:00000001\r\n", {})));
    PendingPanelSettings pending;
    load(good ? LoadResult::Loaded : LoadResult::ReadError, &pending);
    QCOMPARE(pending.makeReadable, std::optional<bool>(true));
    QCOMPARE(pending.pageColor.has_value(), good);
    PanelSettings settings;
    ApplyPendingPanel(pending, settings);
    // In the bad rows nothing is pending for the page, so the empty string expected here is the
    // default of PanelSettings.
    QCOMPARE(settings.pageColor, page);
    QVERIFY(settings.makeReadable);
    if (!good) {
        QVERIFY(testfiles::readAll(file).contains(stored));
        return;
    }
    // Only the switch changes, yet the save writes the page too, so both are loaded again to see
    // that the page came through, even when it is empty.
    settings.makeReadable = false;
    RegistryStore store(file);
    QVERIFY(SavePanelSettings(store, settings));
    load(LoadResult::Loaded, &pending);
    QCOMPARE(pending.pageColor, std::optional<QString>(page));
    QCOMPARE(pending.makeReadable, std::optional<bool>(false));
}

// The main made here uses QCoreApplication, so the tests need no display. The moc output is
// included after it because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestPanelSettings)
#include "tst_panel_settings.moc"
