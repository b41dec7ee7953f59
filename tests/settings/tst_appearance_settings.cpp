// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_appearance_settings.h"
#include "common/FileSizeLimit.h"
#include "common/StoreFixture.h"
#include "common/TestFiles.h"

#include "settings/AppearanceSettings.h"
#include "store/RegFile.h"
#include "store/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtTest>

using namespace huestrand;

namespace {

using teststore::kPath;
using teststore::ours;

// Checks that the looks of two text boxes, input and code, survive a trip through a store file,
// and what happens when that file is absent, damaged or cannot be written. init gives each case
// its own directory and file; a case then writes the file itself or calls SaveSettings, reads it
// with LoadSettings into pending looks, and may lay those over full looks with ApplyPendingLook. A
// pending field without a value means that nothing was loaded for it. Load and save must both
// leave the key closed, on failure too, which noKeyOpen checks.
TextBoxLook defaultInput() {
    return TextBoxLook{
        colors::clWindow, colors::clWindowText, 10, QStringLiteral("MS Sans Serif"), false, false};
}

TextBoxLook defaultCode() {
    return TextBoxLook{
        colors::clWindow, colors::clWindowText, 10, QStringLiteral("Courier New"), false, false};
}

using testfiles::readAll;
using testfiles::writeAll;

// The fields are optionals, so this tests whether they hold a value, not what it is: a loaded
// false or 0 makes the look non-empty.
bool isEmpty(const PendingTextBoxLook& p) {
    return !p.color && !p.fontColor && !p.fontSize && !p.fontName && !p.bold && !p.italic;
}

// Sets all six fields, so a load that forgets to clear its output leaves something for isEmpty to
// find.
PendingTextBoxLook everything() {
    return PendingTextBoxLook{colors::clBlack, colors::clWhite, 1, QStringLiteral("x"), true, true};
}

// No key stays open after an operation: a write has nowhere to go.
bool noKeyOpen(RegistryStore& reg) {
    try {
        reg.writeInteger(QStringLiteral("Probe"), 1);
    } catch (const RegistryError&) {
        return true;
    }
    return false;
}

// A failed QCOMPARE returns only from this helper: the failure is recorded, but the calling case
// runs on.
void compareLooks(const TextBoxLook& actual, const TextBoxLook& expected) {
    QCOMPARE(actual.color, expected.color);
    QCOMPARE(actual.fontColor, expected.fontColor);
    QCOMPARE(actual.fontSize, expected.fontSize);
    QCOMPARE(actual.fontName, expected.fontName);
    QCOMPARE(actual.bold, expected.bold);
    QCOMPARE(actual.italic, expected.italic);
}

} // namespace

void TestAppearanceSettings::initTestCase() {
    // Sends the standard locations to Qt's test directories, away from the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(store.isValid());
}

void TestAppearanceSettings::init() {
    // The paths are copied after nextCase, so that they belong to the case about to run. Qt calls
    // init before each data row as well.
    store.nextCase();
    dir = store.dir();
    file = store.file();
}

void TestAppearanceSettings::firstRunTouchesNothing() {
    RegistryStore reg(file);
    PendingTextBoxLook input = everything();
    PendingTextBoxLook code = everything();
    QCOMPARE(LoadSettings(reg, input, code), LoadResult::NoKey);
    QVERIFY(isEmpty(input));
    QVERIFY(isEmpty(code));
    // dir's parent must not exist either: looking for settings may not create directories.
    QVERIFY(!QFileInfo::exists(QFileInfo(dir).absolutePath()));
    QVERIFY(noKeyOpen(reg));
}

void TestAppearanceSettings::saveWritesAllTwelveInOrder() {
    RegistryStore reg(file);
    QVERIFY(SaveSettings(reg, defaultInput(), defaultCode()));
    // The whole file is compared, so names, types and order are all fixed here. The first look
    // goes under the Ish names and the second under the Code names; numbers are in hex, so size 10
    // is 0000000a.
    QCOMPARE(readAll(file), ours({
                                R"("IshColor"=dword:80000005)",
                                R"("IshFontColor"=dword:80000008)",
                                R"("IshFontSize"=dword:0000000a)",
                                R"("IshFontName"="MS Sans Serif")",
                                R"("IshFontStyleBold"=dword:00000000)",
                                R"("IshFontStyleItalic"=dword:00000000)",
                                R"("CodeColor"=dword:80000005)",
                                R"("CodeFontColor"=dword:80000008)",
                                R"("CodeFontSize"=dword:0000000a)",
                                R"("CodeFontName"="Courier New")",
                                R"("CodeFontStyleBold"=dword:00000000)",
                                R"("CodeFontStyleItalic"=dword:00000000)",
                                "",
                            }));
    QVERIFY(noKeyOpen(reg));
}

void TestAppearanceSettings::saveThenLoadRestoresBothBoxes() {
    // The values are picked to be hard to store: letters outside ASCII, a quote and a backslash
    // that need escaping, and a negative size in the other look.
    const TextBoxLook input{RgbColor(0x12, 0x34, 0x56),           colors::clLime, 14,
                            QStringLiteral("Шрифт \"с\\лэшем\""), true,           false};
    const TextBoxLook code{
        colors::clNavy, colors::clBtnFace, -3, QStringLiteral("DejaVu Sans Mono"), false, true};
    {
        // This store is gone before the next one opens, so the values loaded below must come from
        // the file.
        RegistryStore reg(file);
        QVERIFY(SaveSettings(reg, input, code));
    }
    RegistryStore reg(file);
    PendingTextBoxLook pendingInput;
    PendingTextBoxLook pendingCode;
    QCOMPARE(LoadSettings(reg, pendingInput, pendingCode), LoadResult::Loaded);
    // Red sits in the low byte: 0x12, 0x34, 0x56 gives 0x563412.
    QCOMPARE(pendingInput.color, std::optional<ColorValue>(0x563412));
    QCOMPARE(pendingCode.fontColor, std::optional<ColorValue>(colors::clBtnFace));
    QCOMPARE(pendingCode.fontSize, std::optional<qint32>(-3));

    TextBoxLook loadedInput = defaultInput();
    TextBoxLook loadedCode = defaultCode();
    ApplyPendingLook(pendingInput, loadedInput);
    ApplyPendingLook(pendingCode, loadedCode);
    compareLooks(loadedInput, input);
    compareLooks(loadedCode, code);
    QVERIFY(noKeyOpen(reg));
}

void TestAppearanceSettings::resetStoresZeroStyleFlags() {
    RegistryStore reg(file);
    TextBoxLook input = defaultInput();
    input.bold = input.italic = true;
    // The first save stores both flags as set. If the second one left out flags that are false,
    // the old values would stay and the font would remain bold and italic.
    QVERIFY(SaveSettings(reg, input, defaultCode()));
    QVERIFY(SaveSettings(reg, defaultInput(), defaultCode()));
    QVERIFY(reg.openKeyReadOnly(kPath));
    QCOMPARE(reg.readInteger(QStringLiteral("IshFontStyleBold")), 0);
    QCOMPARE(reg.readInteger(QStringLiteral("IshFontStyleItalic")), 0);
    reg.closeKey();
}

// The bad value comes at different places in the load order, with good values around it in some
// rows, so a load that hands over what it has read so far is caught.
void TestAppearanceSettings::readErrorAppliesNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("IshColor as string")
        << ours({R"("IshColor"="red")", R"("CodeFontSize"=dword:0000000e)"});
    QTest::newRow("CodeFontName as dword")
        << ours({R"("IshColor"=dword:000000ff)", R"("IshFontName"="Arial")",
                 R"("CodeFontSize"=dword:0000000e)", R"("CodeFontName"=dword:00000001)"});
    QTest::newRow("CodeFontStyleItalic as binary")
        << ours({R"("IshFontStyleBold"=dword:00000001)", R"("CodeFontStyleItalic"=hex:01)"});
    // The eight bytes, low byte first, hold 14, which would fit a dword: the value is refused for
    // its type, not its size.
    QTest::newRow("IshFontSize as qword")
        << ours({R"("IshFontSize"=hex(b):0e,00,00,00,00,00,00,00)"});
    QTest::newRow("damaged file") << QByteArray("IshColor=red\n");
}

void TestAppearanceSettings::readErrorAppliesNothing() {
    QFETCH(QByteArray, bytes);
    QVERIFY(writeAll(file, bytes));
    RegistryStore reg(file);
    PendingTextBoxLook input = everything();
    PendingTextBoxLook code = everything();
    QCOMPARE(LoadSettings(reg, input, code), LoadResult::ReadError);
    QVERIFY(isEmpty(input)); // not even what was read before the error
    QVERIFY(isEmpty(code));
    QVERIFY(noKeyOpen(reg));
    // A failed load must leave the file byte for byte as it was, and no lock or copy beside it.
    QCOMPARE(readAll(file), bytes);
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Huestrand.reg")});
}

void TestAppearanceSettings::onlyCodeFontSize() {
    QVERIFY(writeAll(file, ours({R"("CodeFontSize"=dword:0000000e)"})));
    RegistryStore reg(file);
    PendingTextBoxLook input;
    PendingTextBoxLook code;
    QCOMPARE(LoadSettings(reg, input, code), LoadResult::Loaded);
    QVERIFY(isEmpty(input));
    QCOMPARE(code.fontSize, std::optional<qint32>(14));
    // With the one expected field taken out, isEmpty shows that the other five were never set.
    code.fontSize.reset();
    QVERIFY(isEmpty(code));

    TextBoxLook look = defaultCode();
    // The pending look was changed above, so it is loaded afresh before it is applied.
    QCOMPARE(LoadSettings(reg, input, code), LoadResult::Loaded);
    ApplyPendingLook(code, look);
    TextBoxLook expected = defaultCode();
    expected.fontSize = 14;
    compareLooks(look, expected);
}

// The stored 5 becomes true and not a number. Italic is not stored and ends up false.
void TestAppearanceSettings::anyNonZeroIsBold() {
    QVERIFY(writeAll(file, ours({R"("IshFontStyleBold"=dword:00000005)"})));
    RegistryStore reg(file);
    PendingTextBoxLook input;
    PendingTextBoxLook code;
    QCOMPARE(LoadSettings(reg, input, code), LoadResult::Loaded);
    QCOMPARE(input.bold, std::optional<bool>(true));
    TextBoxLook look = defaultInput();
    ApplyPendingLook(input, look);
    QVERIFY(look.bold);
    QVERIFY(!look.italic);
}

// A key that exists but holds no values counts as Loaded, unlike the NoKey of a first run.
// Colours, size and face keep what the look had, while bold and italic are cleared.
void TestAppearanceSettings::emptyKeyClearsFontStyles() {
    QVERIFY(writeAll(file, ours({})));
    RegistryStore reg(file);
    PendingTextBoxLook input = everything();
    PendingTextBoxLook code = everything();
    QCOMPARE(LoadSettings(reg, input, code), LoadResult::Loaded);
    QVERIFY(isEmpty(input));
    QVERIFY(isEmpty(code));

    // The style is rebuilt from the flags, so both boxes become plain.
    TextBoxLook inputLook{colors::clLime, colors::clNavy, 12, QStringLiteral("Arial"), true, true};
    TextBoxLook codeLook = defaultCode();
    codeLook.italic = true;
    ApplyPendingLook(input, inputLook);
    ApplyPendingLook(code, codeLook);
    compareLooks(inputLook, TextBoxLook{colors::clLime, colors::clNavy, 12, QStringLiteral("Arial"),
                                        false, false});
    compareLooks(codeLook, defaultCode());
}

void TestAppearanceSettings::emptyFontNameKeepsFace() {
    QVERIFY(writeAll(file, ours({R"("IshFontName"="")"})));
    RegistryStore reg(file);
    PendingTextBoxLook input;
    PendingTextBoxLook code;
    QCOMPARE(LoadSettings(reg, input, code), LoadResult::Loaded);
    // The load passes the empty name on as a value; it is ApplyPendingLook that ignores it and
    // keeps the current face.
    QCOMPARE(input.fontName, std::optional<QString>(QString()));
    TextBoxLook look = defaultInput();
    ApplyPendingLook(input, look);
    compareLooks(look, defaultInput());
}

// The save has to report the failure through its return value, and must not make room by replacing
// the file in its way.
void TestAppearanceSettings::failingSaveIsReported() {
    // A regular file stands where the store's directory must go.
    const QString blocker = QFileInfo(dir).absolutePath();
    QVERIFY(writeAll(blocker, "x"));
    RegistryStore reg(blocker + QStringLiteral("/Huestrand.reg"));
    QVERIFY(!SaveSettings(reg, defaultInput(), defaultCode()));
    QVERIFY(noKeyOpen(reg));
    QCOMPARE(readAll(blocker), QByteArray("x"));
}

void TestAppearanceSettings::fullDiskSaveIsReported() {
    // Small enough for QSaveFile to buffer it whole until commit.
    const QByteArray original = ours({R"("IshColor"=dword:000000ff)"});
    QVERIFY(writeAll(file, original));
    RegistryStore reg(file);
    // Starts as true, so the check after the block passes only if SaveSettings really returned
    // false.
    bool saved = true;
    {
        // The limit holds only inside this block; the checks below run without it.
        FileSizeLimit disk(200); // room for the lock, not for the twelve values
        QVERIFY(disk.isActive());
        saved = SaveSettings(reg, defaultInput(), defaultCode());
    }
    QVERIFY(!saved);
    QVERIFY(noKeyOpen(reg));
    QCOMPARE(readAll(file), original);
    // Hidden files are listed too, so a lock or a half-written temporary file left behind would
    // show.
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"Huestrand.reg"});
}

void TestAppearanceSettings::saveOverDamagedFileKeepsItAside() {
    // The header line is whole, but the value stands before any key line, so it belongs to no key.
    const QByteArray damaged = "Windows Registry Editor Version 5.00\r\n\"IshColor\"=dword:1\r\n";
    QVERIFY(writeAll(file, damaged));
    RegistryStore reg(file);
    PendingTextBoxLook input;
    PendingTextBoxLook code;
    QCOMPARE(LoadSettings(reg, input, code), LoadResult::ReadError);

    TextBoxLook changed = defaultInput();
    changed.color = colors::clYellow;
    // The failed load does not block a save. The new values get a fresh file, and the damaged
    // bytes move unchanged to a file with .broken- in its name.
    QVERIFY(SaveSettings(reg, changed, defaultCode()));
    const QStringList kept =
        QDir(dir).entryList({QStringLiteral("Huestrand.reg.broken-*")}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(readAll(dir + u'/' + kept[0]), damaged);

    // The same store object reads the new file, so the earlier error does not stick to it.
    QCOMPARE(LoadSettings(reg, input, code), LoadResult::Loaded);
    QCOMPARE(input.color, std::optional<ColorValue>(colors::clYellow));
    QCOMPARE(code.fontName, std::optional<QString>(QStringLiteral("Courier New")));
}

QTEST_GUILESS_MAIN(TestAppearanceSettings)
