// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_registry.h"
#include "common/StoreFixture.h"
#include "common/TestFiles.h"

#include "store/RegFile.h"
#include "store/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace huestrand;

namespace {

using teststore::joined;
using teststore::kHeader;
using teststore::kPath;
using teststore::kSection;
using teststore::ours;

// Drives RegistryStore through real files and checks both what it returns and which bytes it
// leaves on disk. Most cases write a file by hand, open a key, read or queue values and close the
// key. closeKey is the step that saves, so lock, permission and disk errors surface there and not
// at the write calls. init moves the shared fixture on to fresh paths before each case or data
// row, and dir and file hold them. Two cases start a helper program, for concurrent saves and for
// the default path under a changed environment.
QByteArray utf16WithBom(const QByteArray& utf8) {
    const QString s = QString::fromUtf8(utf8);
    QByteArray out("\xFF\xFE");
    for (QChar c : s) {
        // Low byte first, as the FF FE mark announces: U+0451 becomes 51 04.
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

using testfiles::readAll;
using testfiles::writeAll;

// Hidden and system entries are listed too, so a lock or temporary file left behind shows up.
// Sorting by name puts Huestrand.reg ahead of Huestrand.reg.broken-..., which the checks by index
// rely on.
QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

// A parse failure only logs a warning, so it is up to the caller's own comparison to fail the
// case.
RegDocument parsed(const QString& path) {
    RegDocument doc;
    RegParseError e;
    if (!ParseRegExport(readAll(path), doc, &e))
        qWarning() << "unparsable store, line" << e.line << e.message;
    return doc;
}

} // namespace

void TestRegistry::initTestCase() {
    // The switch holds for this process alone; a helper process started later does not inherit it.
    QStandardPaths::setTestModeEnabled(true);
}

// Qt Test calls this before every test function and every data row, and skips the function if a
// check in here fails.
void TestRegistry::init() {
    QVERIFY(store.isValid());
    store.nextCase();
    dir = store.dir();
    file = store.file();
}

// Each row gives a file, a value name and the expected result. The type held in the variant later
// decides which reader must succeed and which must throw.
void TestRegistry::goodFilesLoad_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("expected"); // qint32, QString, or QByteArray for raw data

    // readInteger is signed, so 0x80000005 is expected as -2147483643.
    const auto i32 = [](quint32 v) { return QVariant::fromValue(qint32(v)); };
    const auto str = [](const char* s) { return QVariant(QString::fromUtf8(s)); };

    QTest::newRow("dword") << ours({R"("IshColor"=dword:80000005)"}) << "IshColor"
                           << i32(0x80000005);
    QTest::newRow("string") << ours({R"("IshFontName"="Courier New")"}) << "IshFontName"
                            << str("Courier New");
    QTest::newRow("escaped string") << ours({R"("N"="a\\b\"c")"}) << "N" << str(R"(a\b"c)");
    QTest::newRow("empty string") << ours({R"("N"="")"}) << "N" << str("");
    QTest::newRow("cyrillic string") << ours({R"("N"="Шрифт")"}) << "N" << str("Шрифт");
    QTest::newRow("LF line ends") << ours({R"("N"=dword:00000007)"}, "\n") << "N" << i32(7);
    QTest::newRow("CR line ends") << ours({R"("N"=dword:00000007)"}, "\r") << "N" << i32(7);
    QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF") + ours({R"("N"="ё")"}) << "N"
                               << str("ё");
    QTest::newRow("UTF-16LE BOM") << utf16WithBom(ours({R"("N"="ё")", R"("M"=dword:1)"})) << "N"
                                  << str("ё");
    QTest::newRow("comment lines")
        << joined({kHeader, "; saved by hand", kSection, "; the colour", R"("N"=dword:2)"}) << "N"
        << i32(2);
    QTest::newRow("blank lines and spaces")
        << joined({kHeader + "  ", "", "", "  " + kSection + "\t", "", R"(  "N"=dword:3  )"}) << "N"
        << i32(3);
    QTest::newRow("spaces around =") << ours({R"("N" = dword:3)"}) << "N" << i32(3);
    // Dropping the last two bytes takes off the closing CR LF, so the value line ends with the
    // file itself.
    QTest::newRow("no final line end") << ours({R"("N"=dword:4)"}).chopped(2) << "N" << i32(4);
    // Fewer than eight digits are accepted, so dword:a reads as 10.
    QTest::newRow("short dword") << ours({R"("N"=dword:a)"}) << "N" << i32(10);
    QTest::newRow("upper-case dword") << ours({R"("N"=dword:FFFFFFFF)"}) << "N" << i32(~0u);
    // The file says ishcolor and the read asks for IshColor; names match without regard to case.
    QTest::newRow("name case") << ours({R"("ishcolor"=dword:1)"}) << "IshColor" << i32(1);
    QTest::newRow("key case") << joined({kHeader,
                                         R"([hkey_current_user\SOFTWARE\velmora\huestrand])",
                                         R"("N"=dword:5)"})
                              << "N" << i32(5);
    QTest::newRow("default value") << ours({R"(@="x")"}) << "" << str("x");
    // The bytes are A, B and a terminator in UTF-16LE. The terminator must not end up in the
    // string.
    QTest::newRow("expand string") << ours({R"("N"=hex(2):41,00,42,00,00,00)"}) << "N" << str("AB");
    // The four bytes are a little-endian number: 01,02,00,00 gives 0x00000201, which is 513.
    QTest::newRow("dword as hex(4)") << ours({R"("N"=hex(4):01,02,00,00)"}) << "N" << i32(0x201);
    // A backslash at the line end continues the value. The indent of the next line is optional, as
    // the bare ff shows.
    QTest::newRow("binary continued") << ours({R"("N"=hex:01,02,\)", "  03,0a,\\", "ff"}) << "N"
                                      << QVariant(QByteArray("\x01\x02\x03\x0a\xff"));
    QTest::newRow("empty binary") << ours({R"("N"=hex:)"}) << "N" << QVariant(QByteArray());
    // The size 8 is spelled out because the constructor would otherwise stop at the first zero
    // byte.
    QTest::newRow("qword") << ours({R"("N"=hex(b):01,00,00,00,00,00,00,00)"}) << "N"
                           << QVariant(QByteArray("\x01\0\0\0\0\0\0\0", 8));
    // N also stands in the Sub key with 9. Getting 6 shows that the value comes from the opened
    // key and not from one below it.
    QTest::newRow("other keys around")
        << joined({kHeader, "", R"([HKEY_CURRENT_USER\Software])", R"("A"="b")", "", kSection,
                   R"("N"=dword:6)", "", R"([HKEY_CURRENT_USER\Software\Velmora\Huestrand\Sub])",
                   R"("N"=dword:9)"})
        << "N" << i32(6);
}

void TestRegistry::goodFilesLoad() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(QVariant, expected);
    QVERIFY(writeAll(file, bytes));
    // Listed before the store touches anything, to be compared with the listing after the reads.
    const QStringList before = filesIn(dir);

    RegistryStore reg(file);
    QVERIFY(reg.keyExists(kPath));
    QVERIFY(reg.openKeyReadOnly(kPath));
    QVERIFY(reg.valueExists(name));
    if (expected.typeId() == QMetaType::Int) {
        QCOMPARE(reg.readInteger(name), expected.value<qint32>());
        // Readers do not convert: a dword asked for as a string throws, and so does the reverse
        // below.
        QVERIFY_THROWS_EXCEPTION(RegistryError, reg.readString(name));
    } else if (expected.typeId() == QMetaType::QString) {
        QCOMPARE(reg.readString(name), expected.toString());
        QVERIFY_THROWS_EXCEPTION(RegistryError, reg.readInteger(name));
    } else {
        // Neither reader accepts binary or qword data, so the bytes are checked through the parser
        // instead.
        QVERIFY_THROWS_EXCEPTION(RegistryError, reg.readInteger(name));
        QVERIFY_THROWS_EXCEPTION(RegistryError, reg.readString(name));
        const RegDocument doc = parsed(file);
        const RegKey* key =
            doc.findKey(QStringLiteral("HKEY_CURRENT_USER\\Software\\Velmora\\Huestrand"));
        QVERIFY(key);
        QCOMPARE(key->findValue(name)->data, expected.toByteArray());
    }
    QVERIFY(!reg.valueExists(QStringLiteral("Missing")));
    reg.closeKey();

    // Reading never writes.
    QCOMPARE(readAll(file), bytes);
    // Reading leaves no lock or temporary file behind either.
    QCOMPARE(filesIn(dir), before);
}

// One bad line spoils the whole file. In the junk line row a good N comes before the line hello,
// and the file is still refused.
void TestRegistry::badFilesFailAndAreKeptAside_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray v = R"("N"=dword:1)";

    QTest::newRow("bad header") << joined({"Windows Registry Editor Version 4.00", kSection, v});
    QTest::newRow("REGEDIT4 header") << joined({"REGEDIT4", kSection, v});
    QTest::newRow("no header") << joined({kSection, v});
    QTest::newRow("unterminated string") << ours({R"("N"="abc)"});
    QTest::newRow("unterminated name") << ours({R"("N=dword:1)"});
    QTest::newRow("bad escape") << ours({R"("N"="a\qb")"});
    // The backslash turns the last quote into text, so the string never ends.
    QTest::newRow("escaped closing quote") << ours({R"("N"="abc\")"});
    QTest::newRow("text after string") << ours({R"("N"="a"b")"});
    QTest::newRow("dword empty") << ours({R"("N"=dword:)"});
    QTest::newRow("dword hello") << ours({R"("N"=dword:hello)"});
    // Nine hex digits do not fit into 32 bits.
    QTest::newRow("dword nine digits") << ours({R"("N"=dword:123456789)"});
    QTest::newRow("dword 0x") << ours({R"("N"=dword:0x1)"});
    QTest::newRow("dword negative") << ours({R"("N"=dword:-1)"});
    QTest::newRow("dword space") << ours({R"("N"=dword: 1)"});
    QTest::newRow("hex bad digit") << ours({R"("N"=hex:zz)"});
    QTest::newRow("hex three digits") << ours({R"("N"=hex:123)"});
    QTest::newRow("hex empty byte") << ours({R"("N"=hex:01,,02)"});
    QTest::newRow("hex trailing comma") << ours({R"("N"=hex:01,)"});
    QTest::newRow("hex bad type") << ours({R"("N"=hex(zz):01)"});
    QTest::newRow("hex unclosed type") << ours({R"("N"=hex(2:01)"});
    QTest::newRow("hex continued at end") << ours({R"("N"=hex:01,\)"});
    QTest::newRow("unknown type") << ours({R"("N"=qword:1)"});
    QTest::newRow("value before key") << joined({kHeader, v, kSection});
    QTest::newRow("key without ]") << joined({kHeader, R"([HKEY_CURRENT_USER\Software)", v});
    QTest::newRow("text after key") << joined({kHeader, kSection + " x", v});
    QTest::newRow("unknown hive") << joined({kHeader, R"([Software\Velmora\Huestrand])", v});
    QTest::newRow("empty key part")
        << joined({kHeader, R"([HKEY_CURRENT_USER\\Software\Velmora\Huestrand])", v});
    // The deletion forms of the export syntax, a minus before the key or in place of the data, are
    // refused as well.
    QTest::newRow("key deletion") << joined({kHeader, R"([-HKEY_CURRENT_USER\Software])"});
    QTest::newRow("value deletion") << ours({R"("N"=-)"});
    QTest::newRow("duplicate names differing in case")
        << ours({R"("IshColor"=dword:1)", R"("ishCOLOR"=dword:2)"});
    // @ and an empty quoted name both mean the default value, so this is a duplicate.
    QTest::newRow("duplicate default value") << ours({R"(@="a")", R"(""="b")"});
    // Keys compare without regard to case, so the lower-case section repeats the first.
    QTest::newRow("duplicate key") << joined({kHeader, kSection, v, kSection.toLower()});
    QTest::newRow("no =") << ours({R"("N")"});
    QTest::newRow("junk line") << ours({v, "hello"});
    QTest::newRow("zero-filled") << QByteArray(512, '\0');
    QTest::newRow("empty file") << QByteArray();
    // The explicit length of 9 keeps the NUL and what follows it in the array.
    QTest::newRow("NUL in string") << ours({QByteArray("\"N\"=\"a\0b\"", 9)});
    QTest::newRow("NUL line") << ours({v, QByteArray(1, '\0')});
    // C3 opens a two-byte sequence, but 28 is not a continuation byte.
    QTest::newRow("invalid UTF-8") << ours({"\"N\"=\"\xC3\x28\""});
    // The extra byte leaves half a UTF-16 unit at the end.
    QTest::newRow("UTF-16LE odd length") << utf16WithBom(ours({v})) + 'x';
    // Cutting the first two bytes removes the mark and leaves bare UTF-16 text.
    QTest::newRow("UTF-16LE without BOM") << utf16WithBom(ours({v})).sliced(2);
    QTest::newRow("UTF-16BE BOM") << QByteArray("\xFE\xFF") + ours({v});
    QByteArray lone = utf16WithBom(ours({R"("N"="x")"}));
    // Looks up the value's x as the UTF-16LE pair 78 00. The next two lines overwrite it with 00
    // D8, which is U+D800, a high surrogate with no partner.
    const qsizetype x = lone.indexOf(QByteArray("x\0", 2));
    lone[x] = '\x00';
    lone[x + 1] = '\xD8';
    QTest::newRow("lone surrogate") << lone;
    // ED A0 80 would be U+D800 in UTF-8, an encoding the standard forbids.
    QTest::newRow("UTF-8 surrogate") << ours({"\"N\"=\"\xED\xA0\x80\""});
}

// Works in two phases: reading a damaged file must fail and leave it alone, then a save must move
// it aside and write a new one.
void TestRegistry::badFilesFailAndAreKeptAside() {
    QFETCH(QByteArray, bytes);
    RegDocument doc;
    QVERIFY(!ParseRegExport(bytes, doc));
    QVERIFY(writeAll(file, bytes));

    {
        RegistryStore reg(file);
        // The key counts as existing although opening it throws, so a caller can tell a damaged
        // store from one that was never written.
        QVERIFY(reg.keyExists(kPath));
        QVERIFY_THROWS_EXCEPTION(RegistryError, reg.openKeyReadOnly(kPath));
        QVERIFY_THROWS_EXCEPTION(RegistryError, reg.openKey(kPath, false));
        // The failed opens left no key open, hence no value is found and the read throws.
        QVERIFY(!reg.valueExists(QStringLiteral("N")));
        QVERIFY_THROWS_EXCEPTION(RegistryError, reg.readInteger(QStringLiteral("N")));
    }
    QCOMPARE(readAll(file), bytes);
    // Failed reads do not set the file aside; that waits for a save.
    QCOMPARE(filesIn(dir), QStringList{QStringLiteral("Huestrand.reg")});

    // A save starts afresh but keeps the damaged file beside the new one.
    RegistryStore reg(file);
    // With the create flag the open succeeds on the same file that threw without it.
    QVERIFY(reg.openKey(kPath, true));
    reg.writeInteger(QStringLiteral("IshColor"), 42);
    reg.closeKey();
    const QStringList files = filesIn(dir);
    QCOMPARE(files.size(), 2);
    QCOMPARE(files[0], QStringLiteral("Huestrand.reg"));
    QVERIFY2(QRegularExpression(QStringLiteral(R"(^Huestrand\.reg\.broken-\d{8}-\d{6}$)"))
                 .match(files[1])
                 .hasMatch(),
             qPrintable(files[1]));
    QCOMPARE(readAll(dir + u'/' + files[1]), bytes);
    // Nothing is salvaged from the damaged file: the new one holds just the value written, 42 as
    // 0000002a.
    QCOMPARE(readAll(file), ours({R"("IshColor"=dword:0000002a)", ""}));
}

void TestRegistry::secondBrokenFileGetsItsOwnName() {
    // The rounds follow each other at once, so a name made of digits like the one checked above
    // could come out the same twice. The second kept file must not replace the first.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(writeAll(file, "broken " + QByteArray::number(i)));
        RegistryStore reg(file);
        reg.openKey(kPath, true);
        reg.writeInteger(QStringLiteral("N"), i);
        reg.closeKey();
    }
    const QStringList files = filesIn(dir);
    // The current store and the two files kept aside.
    QCOMPARE(files.size(), 3);
    QByteArrayList kept{readAll(dir + u'/' + files[1]), readAll(dir + u'/' + files[2])};
    // The contents are sorted because the order of the kept names does not matter here.
    std::sort(kept.begin(), kept.end());
    QCOMPARE(kept, (QByteArrayList{"broken 0", "broken 1"}));
}

void TestRegistry::firstSaveCreatesPrivateFile() {
    RegistryStore reg(file);
    QVERIFY(!reg.keyExists(kPath));
    // A missing key is reported as false and not as an exception, unlike a damaged file.
    QVERIFY(!reg.openKeyReadOnly(kPath));
    QVERIFY(!QFileInfo::exists(dir)); // looking creates nothing

    QVERIFY(reg.openKey(kPath, true));
    // The writer takes a signed number, but the file shows the same bits as unsigned hex,
    // 80000005.
    reg.writeInteger(QStringLiteral("IshColor"), qint32(0x80000005));
    reg.writeString(QStringLiteral("IshFontName"), QStringLiteral(R"(C:\a "b")"));
    reg.writeBool(QStringLiteral("IshFontStyleBold"), true);
    QVERIFY(!QFileInfo::exists(file)); // lazy: nothing before closeKey
    reg.closeKey();

    QCOMPARE(readAll(file), ours({R"("IshColor"=dword:80000005)", R"("IshFontName"="C:\\a \"b\"")",
                                  R"("IshFontStyleBold"=dword:00000001)", ""}));
    // Qt's permission flags use one hex digit per class, so 0x0777 keeps user, group and other and
    // drops the separate owner digit. The file must come out as 0x0600, with nothing for group or
    // others.
    QCOMPARE(QFileInfo(file).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);
    // The directory made by the save is closed to group and others too, 0x0700.
    QCOMPARE(QFileInfo(dir).permissions() & 0x0777,
             QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    QCOMPARE(filesIn(dir), QStringList{QStringLiteral("Huestrand.reg")}); // lock released
}

// A save changes the values that were written and must carry over everything else, including types
// that have no reader and data that is odd for its type.
void TestRegistry::unknownValuesSurviveSave() {
    const QByteArray original = joined({
        kHeader,
        "; comments are not data",
        R"([HKEY_CURRENT_USER\Software\Other])",
        R"("Multi"=hex(7):61,00,00,00,62,00,00,00,00,00)",
        R"("Q"=hex(b):ff,ff,ff,ff,ff,ff,ff,ff)",
        R"(@="default")",
        kSection,
        R"("Extra"="keep \"me\"")",
        R"("ishcolor"=dword:00000001)",
        R"("Blob"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\)",
        "  16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a",
        R"("Exp"=hex(2):25,00,41,00,25,00,00,00)",
        R"("Odd"=hex(1):41,00,42)",
        R"("BigEndian"=hex(5):00,00,00,01)",
        R"([HKEY_CURRENT_USER\Software\Velmora\Huestrand\Sub])",
        R"("N"=dword:9)",
    });
    QVERIFY(writeAll(file, original));
    const RegDocument before = parsed(file);
    // The order is Other, our key, Sub, which is why index 1 is used below.
    QCOMPARE(before.keys.size(), 3);

    RegistryStore reg(file);
    QVERIFY(reg.openKey(kPath, true));
    // The file spells this name ishcolor. The write must find that entry and not add a second one.
    reg.writeInteger(QStringLiteral("IshColor"), 0x00FF00);
    reg.writeInteger(QStringLiteral("New"), 7);
    reg.closeKey();

    RegDocument expected = before;
    RegKey& key = expected.keys[1];
    // MakeDwordValue serves only for its four data bytes here; its empty name is not used.
    key.values[1].data = MakeDwordValue(QString(), 0x00FF00).data; // kept its place and spelling
    key.values.append(MakeDwordValue(QStringLiteral("New"), 7));
    // Comparing parsed documents leaves aside layout, such as where the long hex value is wrapped.
    QCOMPARE(parsed(file), expected);

    // And the file stays in the export syntax with CR LF line ends.
    const QByteArray saved = readAll(file);
    QVERIFY(saved.startsWith(kHeader + "\r\n"));
    // Every line feed has a carriage return before it, and none of them was doubled.
    QVERIFY(!saved.contains("\r\r") && saved.count('\n') == saved.count("\r\n"));
}

// Two stores in one process overlap on the same file. closeKey has to apply its own queued writes
// to the file as it is at that moment; writing back the state seen at open would lose Second.
void TestRegistry::saveMergesAnotherWriter() {
    RegistryStore first(file);
    RegistryStore second(file);
    QVERIFY(first.openKey(kPath, true));
    first.writeInteger(QStringLiteral("First"), 1);
    first.writeInteger(QStringLiteral("Both"), 1);
    QVERIFY(second.openKey(kPath, true));
    second.writeInteger(QStringLiteral("Second"), 2);
    second.writeInteger(QStringLiteral("Both"), 2);
    second.closeKey();
    first.closeKey(); // opened before the other save, yet keeps its value

    RegistryStore reader(file);
    QVERIFY(reader.openKeyReadOnly(kPath));
    QCOMPARE(reader.readInteger(QStringLiteral("First")), 1);
    QCOMPARE(reader.readInteger(QStringLiteral("Second")), 2);
    QCOMPARE(reader.readInteger(QStringLiteral("Both")), 1); // last writer wins
}

// Saving through a link must update the file it points to. Putting a new file in place of the link
// would cut the two apart.
void TestRegistry::symlinkStaysSymlink() {
    const QString real = store.scratchPath(QStringLiteral("real-%1.reg").arg(getpid()));
    QVERIFY(writeAll(real, ours({R"("A"=dword:1)"})));
    // Group read access makes the mode differ from the private one a new file gets, so the later
    // check can tell whether the save kept it.
    QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // QFile::link does not create missing parent directories.
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(QFile::link(real, file));

    RegistryStore reg(file);
    QVERIFY(reg.openKey(kPath, true));
    reg.writeInteger(QStringLiteral("B"), 2);
    reg.closeKey();

    QVERIFY(QFileInfo(file).isSymLink());
    QCOMPARE(QFileInfo(file).symLinkTarget(), real);
    QCOMPARE(readAll(real), ours({R"("A"=dword:00000001)", R"("B"=dword:00000002)", ""}));
    // Group read is still set: an existing file keeps its mode and is not tightened to the private
    // one.
    QCOMPARE(QFileInfo(real).permissions() & 0x0777,
             QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    QCOMPARE(filesIn(dir), QStringList{QStringLiteral("Huestrand.reg")});
}

void TestRegistry::failedSaveLeavesOldFile() {
    const QByteArray original = ours({R"("IshColor"=dword:00000001)"});
    QVERIFY(writeAll(file, original));
    RegistryStore reg(file);
    QVERIFY(reg.openKey(kPath, true));
    // 100000 characters go far beyond the limit of 4096 bytes set below, so the save cannot
    // complete.
    reg.writeString(QStringLiteral("Big"), QString(100000, u'x'));

    // The disk fills up in the middle of the save.
    struct rlimit old {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    // Only the soft limit is lowered, so an unprivileged process may raise it again.
    small.rlim_cur = 4096;
    // Going past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error that the store can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    // Caught by hand because a failing Qt Test macro returns from the function at once, which
    // would leave the limit in force for the cases after this one.
    try {
        reg.closeKey();
    } catch (const RegistryError&) {
        raised = true;
    }
    // Limit and handler are put back before any check that could return early.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(raised);
    QCOMPARE(readAll(file), original);
    // The half-written data is gone too, and no lock remains.
    QCOMPARE(filesIn(dir), QStringList{QStringLiteral("Huestrand.reg")});
    QVERIFY(!reg.valueExists(QStringLiteral("Big"))); // the key is closed all the same
}

void TestRegistry::heldLockIsWriteError() {
    const QByteArray original = ours({R"("IshColor"=dword:00000001)"});
    QVERIFY(writeAll(file, original));
    // The store's lock is the file's own path with .lock added, so holding it here stands for
    // another writer.
    QLockFile other(file + QStringLiteral(".lock"));
    QVERIFY(other.tryLock(0));

    RegistryStore reg(file);
    // A shortened wait keeps the case from lasting as long as the store's usual timeout.
    reg.setLockTimeout(200);
    // Opening and writing succeed while the lock is held elsewhere; closeKey is what runs into it.
    QVERIFY(reg.openKey(kPath, true));
    reg.writeInteger(QStringLiteral("IshColor"), 2);
    QVERIFY_THROWS_EXCEPTION(RegistryError, reg.closeKey());
    QCOMPARE(readAll(file), original);

    other.unlock();
    // A failed close closes the key as well, as failedSaveLeavesOldFile shows, so the retry opens
    // and writes anew.
    QVERIFY(reg.openKey(kPath, true));
    reg.writeInteger(QStringLiteral("IshColor"), 2);
    reg.closeKey();
    QCOMPARE(readAll(file), ours({R"("IshColor"=dword:00000002)", ""}));
}

void TestRegistry::readOnlyDirectoryIsWriteError() {
    if (geteuid() == 0)
        QSKIP("root ignores directory permissions; run as an unprivileged user");
    const QByteArray original = ours({R"("IshColor"=dword:00000001)"});
    QVERIFY(writeAll(file, original));
    // Without write permission on the directory the file can still be read, but nothing can be
    // created beside it.
    QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
    RegistryStore reg(file);
    QVERIFY(reg.openKey(kPath, true));
    reg.writeInteger(QStringLiteral("IshColor"), 2);
    QVERIFY_THROWS_EXCEPTION(RegistryError, reg.closeKey());
    // Write permission is given back so that the directory can be emptied once the tests end.
    QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(readAll(file), original);
    QCOMPARE(filesIn(dir), QStringList{QStringLiteral("Huestrand.reg")});
}

void TestRegistry::readOnlyFileIsWriteError() {
    if (geteuid() == 0)
        QSKIP("root may write any file; run as an unprivileged user");
    const QByteArray original = ours({R"("IshColor"=dword:00000001)"});
    QVERIFY(writeAll(file, original));
    // The directory stays writable, so renaming a new file over this one would be possible. The
    // store has to respect the file's own read-only mode.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
    RegistryStore reg(file);
    QVERIFY(reg.openKey(kPath, true));
    reg.writeInteger(QStringLiteral("IshColor"), 2);
    QVERIFY_THROWS_EXCEPTION(RegistryError, reg.closeKey());
    QCOMPARE(readAll(file), original);
    // The refused save did not turn the write permission on.
    QCOMPARE(QFileInfo(file).permissions() & QFile::WriteOwner, QFile::Permissions());
}

void TestRegistry::uncreatableDirectoryIsWriteError() {
    // Holds even for root: a regular file stands where a directory must go.
    const QString blocker = QFileInfo(dir).absolutePath();
    // notadir is a plain file, so creating the Velmora directory beneath it fails whatever rights
    // the process has.
    QVERIFY(writeAll(blocker + QStringLiteral("/notadir"), "x"));
    RegistryStore reg(blocker + QStringLiteral("/notadir/Velmora/Huestrand.reg"));
    // The open succeeds since nothing is created on disk before closeKey.
    QVERIFY(reg.openKey(kPath, true));
    reg.writeInteger(QStringLiteral("IshColor"), 1);
    QVERIFY_THROWS_EXCEPTION(RegistryError, reg.closeKey());
    QCOMPARE(readAll(blocker + QStringLiteral("/notadir")), QByteArray("x"));
}

void TestRegistry::typeErrors() {
    QVERIFY(writeAll(
        file, ours({R"("S"="text")", R"("D"=dword:00000005)", R"("B"=hex:01)", R"("E"=hex(2):)"})));
    RegistryStore reg(file);
    QVERIFY(reg.openKeyReadOnly(kPath));
    QVERIFY_THROWS_EXCEPTION(RegistryError, reg.readInteger(QStringLiteral("S")));
    QVERIFY_THROWS_EXCEPTION(RegistryError, reg.readBool(QStringLiteral("S")));
    QVERIFY_THROWS_EXCEPTION(RegistryError, reg.readString(QStringLiteral("D")));
    QVERIFY_THROWS_EXCEPTION(RegistryError, reg.readInteger(QStringLiteral("B")));
    // A missing value throws as well, so callers that want a default must ask valueExists first.
    QVERIFY_THROWS_EXCEPTION(RegistryError, reg.readInteger(QStringLiteral("Missing")));
    QCOMPARE(reg.readString(QStringLiteral("E")), QString()); // size 0 reads as empty
    // The stored number is 5: a value other than 1 also reads as true.
    QVERIFY(reg.readBool(QStringLiteral("D")));
    // A key opened read-only refuses the write at the call itself, not at the close.
    QVERIFY_THROWS_EXCEPTION(RegistryError, reg.writeInteger(QStringLiteral("D"), 1));
    reg.closeKey();
    // D is still in the file, but without an open key no value can be seen.
    QVERIFY(!reg.valueExists(QStringLiteral("D")));
    QVERIFY_THROWS_EXCEPTION(RegistryError, reg.readInteger(QStringLiteral("D")));
}

void TestRegistry::writeNeedsAnOpenKey() {
    RegistryStore reg(file);
    // Without an open key each kind of write throws at once and is not kept for a later open.
    QVERIFY_THROWS_EXCEPTION(RegistryError, reg.writeInteger(QStringLiteral("N"), 1));
    QVERIFY_THROWS_EXCEPTION(RegistryError, reg.writeBool(QStringLiteral("N"), true));
    QVERIFY_THROWS_EXCEPTION(RegistryError, reg.writeString(QStringLiteral("N"), {}));
    QVERIFY(reg.openKey(kPath, true));
    // The format is built of lines, and a name with a line break is turned away when written. The
    // key stays open and can still be closed normally.
    QVERIFY_THROWS_EXCEPTION(RegistryError, reg.writeInteger(QStringLiteral("two\nlines"), 1));
    reg.closeKey();
    reg.closeKey(); // closing twice is harmless
    // openKey created the key, as the registry does, though nothing was written.
    QCOMPARE(readAll(file), ours({""}));
}

void TestRegistry::writesAreReadableBeforeClose() {
    QVERIFY(writeAll(file, ours({R"("N"="old")"})));
    RegistryStore reg(file);
    QVERIFY(reg.openKey(kPath, false));
    reg.writeInteger(QStringLiteral("n"), 3); // replaces "N" whatever its type
    // Reads see the queued write laid over the file, under either spelling.
    QCOMPARE(reg.readInteger(QStringLiteral("N")), 3);
    reg.closeKey();
    // The entry keeps the spelling N from the file, while its string gives way to the dword.
    QCOMPARE(readAll(file), ours({R"("N"=dword:00000003)", ""}));
}

// Values compare case-insensitively in every operation, and a deletion takes
// out the value alone, in one save with the writes made beside it.
void TestRegistry::deletedAndListedValues() {
    QVERIFY(writeAll(file, ours({R"("A"=dword:00000001)", R"("B"="b")", R"("C"=dword:00000003)"})));
    RegistryStore reg(file);
    QVERIFY(reg.openKey(kPath, false));
    QCOMPARE(reg.valueNames(), (QStringList{"A", "B", "C"}));
    // The lower-case b removes the stored B.
    reg.deleteValue(QStringLiteral("b"));
    reg.writeInteger(QStringLiteral("d"), 4);
    reg.deleteValue(QStringLiteral("D")); // written, then deleted before the save
    reg.writeString(QStringLiteral("E"), QStringLiteral("e"));
    // Deleting a name that is not there is no error.
    reg.deleteValue(QStringLiteral("Missing"));
    QVERIFY(!reg.valueExists(QStringLiteral("B")));
    QVERIFY(!reg.valueExists(QStringLiteral("d")));
    // The list already reflects the queued changes: B is gone, the cancelled d never appears and
    // the new E comes last.
    QCOMPARE(reg.valueNames(), (QStringList{"A", "C", "E"}));
    reg.closeKey();
    QCOMPARE(readAll(file),
             ours({R"("A"=dword:00000001)", R"("C"=dword:00000003)", R"("E"="e")", ""}));
    QVERIFY(reg.valueNames().isEmpty()); // no key open
    QVERIFY(reg.openKeyReadOnly(kPath));
    // Deleting counts as a write, so a read-only key refuses it.
    QVERIFY_THROWS_EXCEPTION(RegistryError, reg.deleteValue(QStringLiteral("A")));
    reg.closeKey();
}

void TestRegistry::destructorDropsUnsavedWrites() {
    {
        RegistryStore reg(file);
        QVERIFY(reg.openKey(kPath, true));
        reg.writeInteger(QStringLiteral("N"), 1);
    }
    // Even the key that openKey would have created is dropped, because only closeKey saves.
    QVERIFY(!QFileInfo::exists(file));
}

void TestRegistry::missingAndParentKeys() {
    QVERIFY(
        writeAll(file, joined({kHeader, "", R"([HKEY_CURRENT_USER\Software\Velmora\Huestrand\Sub])",
                               R"("N"=dword:1)"})));
    RegistryStore reg(file);
    QVERIFY(reg.keyExists(kPath)); // a parent of a stored key
    // Any leading part of a stored path counts as a key, again without regard to case.
    QVERIFY(reg.keyExists(QStringLiteral("software")));
    QVERIFY(!reg.keyExists(QStringLiteral("Software\\Velmora\\Other")));
    // A doubled backslash makes an empty path part, which matches nothing and is not skipped over.
    QVERIFY(!reg.keyExists(QStringLiteral("Software\\\\Velmora")));
    QVERIFY(!reg.openKeyReadOnly(QStringLiteral("Software\\Velmora\\Other")));
    QVERIFY(!reg.openKey(QStringLiteral("Software\\Velmora\\Other"), false));

    // Relative to the open key, as the wrapper resolves paths.
    QVERIFY(reg.openKeyReadOnly(kPath));
    QVERIFY(!reg.valueExists(QStringLiteral("N")));
    QVERIFY(reg.openKeyReadOnly(QStringLiteral("Sub")));
    QCOMPARE(reg.readInteger(QStringLiteral("N")), 1);
    // The leading backslash starts from the root again; without it the path would be looked up
    // below Sub.
    QVERIFY(reg.openKeyReadOnly(QStringLiteral("\\") + kPath)); // absolute again
    QVERIFY(!reg.valueExists(QStringLiteral("N")));
    reg.closeKey();
}

// Two helper processes each make 40 saves to one file. Every save reads, merges and writes, so a
// gap in the locking would show as missing values.
void TestRegistry::twoProcessesSaveConcurrently() {
    QVERIFY(QDir().mkpath(dir));
    constexpr int kCount = 40;
    QProcess a;
    QProcess b;
    const QString helper = QStringLiteral(HUESTRAND_REGISTRY_HELPER);
    a.start(helper, {QStringLiteral("hammer"), file, QStringLiteral("A"), QString::number(kCount)});
    b.start(helper, {QStringLiteral("hammer"), file, QStringLiteral("B"), QString::number(kCount)});
    QVERIFY(a.waitForFinished(60000));
    QVERIFY(b.waitForFinished(60000));
    QCOMPARE(a.exitStatus(), QProcess::NormalExit);
    QCOMPARE(b.exitStatus(), QProcess::NormalExit);
    // The helper returns 1 after printing a RegistryError, so its message becomes the failure
    // text.
    QVERIFY2(a.exitCode() == 0, a.readAllStandardError().constData());
    QVERIFY2(b.exitCode() == 0, b.readAllStandardError().constData());

    RegDocument doc;
    QVERIFY(ParseRegExport(readAll(file), doc));
    const RegKey* key =
        doc.findKey(QStringLiteral("HKEY_CURRENT_USER\\Software\\Velmora\\Huestrand"));
    QVERIFY(key);
    // 40 values for A, 40 for B and the one Last that both overwrite make 81.
    QCOMPARE(key->values.size(), 2 * kCount + 1);
    for (int i = 0; i < kCount; ++i) {
        for (const char* prefix : {"A", "B"}) {
            const RegValue* v = key->findValue(QLatin1String(prefix) + QString::number(i));
            QVERIFY2(v, prefix);
            QCOMPARE(DwordOf(*v), std::optional<quint32>(i));
        }
    }
    QCOMPARE(filesIn(dir), QStringList{QStringLiteral("Huestrand.reg")});
}

void TestRegistry::defaultFilePath_data() {
    // HOME in the expected column is a placeholder that the test replaces with its scratch home.
    QTest::addColumn<QString>("xdg"); // "<unset>" to leave it out
    QTest::addColumn<QString>("expectedBase");
    QTest::newRow("absolute") << "/abs/config"
                              << "/abs/config";
    QTest::newRow("unset") << "<unset>"
                           << "HOME/.config";
    QTest::newRow("empty") << ""
                           << "HOME/.config";
    // A relative path counts as not set, just like an empty one.
    QTest::newRow("relative") << "rel/config"
                              << "HOME/.config";
}

// Runs in a process of its own so that HOME and XDG_CONFIG_HOME can be set before the program
// starts, without disturbing this one.
void TestRegistry::defaultFilePath() {
    QFETCH(QString, xdg);
    QFETCH(QString, expectedBase);
    const QString home = store.scratchPath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home));
    // Starting from the full environment keeps whatever else the helper needs to run, such as
    // library paths.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    // Removed first, so that the unset row really has none even when the tests run with one set.
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    if (xdg != QLatin1String("<unset>"))
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), xdg);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(HUESTRAND_REGISTRY_HELPER), {QStringLiteral("path")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    // The helper ends its output with a line break, which trimmed() takes off.
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
             expectedBase.replace(QStringLiteral("HOME"), home) +
                 QStringLiteral("/Velmora/Huestrand.reg"));
}

QTEST_GUILESS_MAIN(TestRegistry)
