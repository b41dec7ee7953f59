// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The stored look of both boxes: loaded once on the first showing, a damaged store reported and
// nothing applied.
#include "Form1Fixture.h"

#include "choices/TriggerRules.h"
#include "ui/Unit2.h"
#include "widgets/ColorShape.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

using namespace huestrand;

// Checks how the form and its settings store meet: loading on the first showing, and saving after
// a change. Values are written before the form is shown, and the bytes are compared again later to
// prove that loading does not write. Missing or unusable values fall back to the defaults, whereas
// a value of the wrong type gives one message and discards the whole load. Two tests show the form
// again, one in the middle of a load, to prove that loading does not repeat.
class TestForm1Settings : public Form1Fixture {
    Q_OBJECT

private Q_SLOTS:
    void firstRunTouchesNothing();
    void oneChangeWritesAllTwelveValues();
    void loadApplies_data();
    void loadApplies();
    void readErrorAppliesNothing_data();
    void readErrorAppliesNothing();
    void showAgainDuringReadErrorLoadsOnce();
    void emptyKeyClearsBothStyles();
    void loadsOnlyOnce();
};

void TestForm1Settings::firstRunTouchesNothing() {
    makeForm();
    QVERIFY(m_messages.isEmpty());
    m_form->close();
    // Closing and destroying the form come before the file checks, so that a save on close or in a
    // destructor would be caught as well.
    m_form.reset();
    QVERIFY(!QFile::exists(storePath()));
    // Not even the directory may be left behind by a run in which nothing was changed.
    QVERIFY(!QFileInfo::exists(QFileInfo(storePath()).path()));
}

void TestForm1Settings::oneChangeWritesAllTwelveValues() {
    makeForm();
    m_colorAnswers.push_back(QColor(0x11, 0x22, 0x33));
    QTest::mouseClick(child<QToolButton>("BGColorButton2"), Qt::LeftButton);
    QVERIFY(m_messages.isEmpty());
    // The new background is visible in both the property and the palette, the latter being what is
    // painted.
    QCOMPARE(codeBox()->color(), RgbColor(0x11, 0x22, 0x33));
    QCOMPARE(codeBox()->palette().color(QPalette::Base), QColor(0x11, 0x22, 0x33));

    const QByteArray bytes = storeBytes();
    QVERIFY(bytes.startsWith("Windows Registry Editor Version 5.00\r\n"));
    QVERIFY(bytes.contains("\r\n[HKEY_CURRENT_USER\\Software\\Velmora\\Huestrand]\r\n"));
    // Looked for as one unbroken block, so the order of the twelve lines matters too, not just
    // their presence. Eleven hold defaults; the chosen 0x11, 0x22, 0x33 appears as 00332211
    // because red is the lowest byte.
    const QByteArray expected = "\"IshColor\"=dword:80000005\r\n"
                                "\"IshFontColor\"=dword:80000008\r\n"
                                "\"IshFontSize\"=dword:0000000a\r\n"
                                "\"IshFontName\"=\"MS Sans Serif\"\r\n"
                                "\"IshFontStyleBold\"=dword:00000000\r\n"
                                "\"IshFontStyleItalic\"=dword:00000000\r\n"
                                "\"CodeColor\"=dword:00332211\r\n"
                                "\"CodeFontColor\"=dword:80000008\r\n"
                                "\"CodeFontSize\"=dword:0000000a\r\n"
                                "\"CodeFontName\"=\"Courier New\"\r\n"
                                "\"CodeFontStyleBold\"=dword:00000000\r\n"
                                "\"CodeFontStyleItalic\"=dword:00000000\r\n";
    QVERIFY2(bytes.contains(expected), bytes.constData());
}

void TestForm1Settings::loadApplies_data() {
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<QString>("box");
    // Names the property to read back; the test turns it into the matching getter and treats an
    // unknown name as the font colour.
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");
    // One value alone is enough: 0x0e gives size 14, and whatever is missing from the file keeps
    // its default.
    QTest::newRow("only-code-size") << QByteArray("\"CodeFontSize\"=dword:0000000e\r\n") << "Code"
                                    << "size" << QVariant(14);
    // Five, not one: a style flag counts as set for a nonzero number.
    QTest::newRow("bold-five") << QByteArray("\"IshFontStyleBold\"=dword:00000005\r\n") << "Ish"
                               << "bold" << QVariant(true);
    QTest::newRow("italic") << QByteArray("\"CodeFontStyleItalic\"=dword:00000001\r\n") << "Code"
                            << "italic" << QVariant(true);
    QTest::newRow("font-name") << QByteArray("\"IshFontName\"=\"Liberation Serif\"\r\n") << "Ish"
                               << "face" << QVariant(QStringLiteral("Liberation Serif"));
    // An empty name is not an error; the box keeps its default face and no message appears.
    QTest::newRow("empty-font-name") << QByteArray("\"IshFontName\"=\"\"\r\n") << "Ish"
                                     << "face" << QVariant(QStringLiteral("MS Sans Serif"));
    QTest::newRow("background") << QByteArray("\"IshColor\"=dword:0000ff00\r\n") << "Ish"
                                << "color" << QVariant(uint(0x00FF00));
    QTest::newRow("font-colour") << QByteArray("\"CodeFontColor\"=dword:000000ff\r\n") << "Code"
                                 << "fontColor" << QVariant(uint(0x0000FF));
    // Zero and 7fffffff are numbers of the right type but useless as sizes. They are passed over
    // in favour of 10 points, again without a message.
    QTest::newRow("size-zero-ignored") << QByteArray("\"IshFontSize\"=dword:00000000\r\n") << "Ish"
                                       << "size" << QVariant(10);
    QTest::newRow("size-huge-ignored") << QByteArray("\"IshFontSize\"=dword:7fffffff\r\n") << "Ish"
                                       << "size" << QVariant(10);
}

void TestForm1Settings::loadApplies() {
    QFETCH(QByteArray, values);
    QFETCH(QString, box);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);
    writeStore(values);
    const QByteArray before = storeBytes();
    makeForm();
    QVERIFY(m_messages.isEmpty());
    auto* target = m_form->findChild<TextBox*>(box);
    auto* other = target == ish() ? codeBox() : ish();
    // A QVariant lets one comparison serve sizes, flags, names and colours. Colours are cast to
    // uint to match the type used in the data rows.
    QVariant actual;
    if (property == QLatin1String("size"))
        actual = target->font().pointSize();
    else if (property == QLatin1String("bold"))
        actual = target->font().bold();
    else if (property == QLatin1String("italic"))
        actual = target->font().italic();
    else if (property == QLatin1String("face"))
        actual = target->font().family();
    else if (property == QLatin1String("color"))
        actual = uint(target->color());
    else
        actual = uint(target->fontColor());
    QCOMPARE(actual, expected);
    // The other box is untouched.
    QCOMPARE(other->font().pointSize(), 10);
    QCOMPARE(other->color(), colors::clWindow);
    QCOMPARE(other->fontColor(), colors::clWindowText);
    // Holds for the rows with ignored values as well: the form does not repair the file on
    // loading.
    QCOMPARE(storeBytes(), before); // loading writes nothing
}

void TestForm1Settings::readErrorAppliesNothing_data() {
    QTest::addColumn<QByteArray>("values");
    // Valid values before the bad one, in the order they are read.
    const QByteArray validIsh = "\"IshColor\"=dword:0000ff00\r\n"
                                "\"IshFontColor\"=dword:000000ff\r\n"
                                "\"IshFontSize\"=dword:00000014\r\n"
                                "\"IshFontName\"=\"Liberation Serif\"\r\n";
    const QByteArray validCode = "\"CodeColor\"=dword:00ff0000\r\n"
                                 "\"CodeFontColor\"=dword:0000ff00\r\n"
                                 "\"CodeFontSize\"=dword:00000014\r\n";
    // The bad value is the first one read, although a valid size stands before it in the file.
    // Neither that size nor the one after it may be applied.
    QTest::newRow("first-value-string") << QByteArray("\"IshFontSize\"=dword:00000014\r\n"
                                                      "\"IshColor\"=\"red\"\r\n"
                                                      "\"CodeFontSize\"=dword:00000014\r\n");
    QTest::newRow("ish-bold-string") << validIsh + "\"IshFontStyleBold\"=\"x\"\r\n" + validCode;
    // The reverse mismatch: a number where a name is expected.
    QTest::newRow("code-name-dword") << validIsh + "\"IshFontStyleBold\"=dword:00000001\r\n" +
                                            validCode + "\"CodeFontName\"=dword:00000001\r\n";
    // The hardest case, with the error in the very last value. It passes only if values are
    // collected first and applied once the reading has succeeded.
    QTest::newRow("last-value-string") << validIsh + "\"IshFontStyleItalic\"=dword:00000001\r\n" +
                                              validCode +
                                              "\"CodeFontName\"=\"Liberation Serif\"\r\n"
                                              "\"CodeFontStyleBold\"=dword:00000001\r\n"
                                              "\"CodeFontStyleItalic\"=\"x\"\r\n";
}

void TestForm1Settings::readErrorAppliesNothing() {
    QFETCH(QByteArray, values);
    writeStore(values);
    const QByteArray before = storeBytes();
    makeForm();
    // One message for the failed load, not one for each value or for each box.
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].first, QStringLiteral("Ошибка при чтении реестра"));
    QCOMPARE(m_messages[0].second,
             QStringLiteral("Не вы постарались?\nЕсли да, то больше с реестром не играйтесь\n"
                            "Если вы не при чём, то сообщите о глюке автору"));
    QCOMPARE(ish()->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(codeBox()->font().family(), QStringLiteral("Courier New"));
    // Both boxes must show the plain defaults, including the box whose values were all valid.
    for (TextBox* box : {ish(), codeBox()}) {
        QCOMPARE(box->font().pointSize(), 10);
        QVERIFY(!box->font().bold());
        QVERIFY(!box->font().italic());
        QCOMPARE(box->color(), colors::clWindow);
        QCOMPARE(box->fontColor(), colors::clWindowText);
    }
    // The damaged file is left exactly as found; the error does not lead to a save with defaults.
    QCOMPARE(storeBytes(), before);
}

void TestForm1Settings::showAgainDuringReadErrorLoadsOnce() {
    writeStore("\"IshColor\"=\"red\"\r\n");
    // Kept hidden so that the message runner can be replaced before the first showing starts the
    // load.
    makeForm(false);
    m_form->setMessageBoxRunner([this](const QString& caption, const QString& text) {
        // Recorded before the window is shown again, so a message from a nested load would be
        // counted as the second one.
        m_messages.push_back({caption, text});
        // The window is shown again while the box is up.
        if (m_messages.size() == 1) {
            // Sent directly, so the form's show handling runs again while the first load is still
            // waiting for its message to return. The load must therefore count as started before
            // the message appears.
            QShowEvent again;
            QCoreApplication::sendEvent(m_form.get(), &again);
        }
    });
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // A second load would meet the same bad value and add a second message.
    QCOMPARE(m_messages.size(), 1);
}

void TestForm1Settings::emptyKeyClearsBothStyles() {
    // The store exists but holds no values, unlike a first run, where there is no file at all.
    writeStore("");
    makeForm(false);
    // Styles are set by hand before the first showing, so that the load has something to clear.
    // Underline has no value in the store and still has to go.
    for (TextBox* box : {ish(), codeBox()}) {
        QFont f = box->font();
        f.setBold(true);
        f.setItalic(true);
        f.setUnderline(true);
        box->setFont(f);
    }
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QVERIFY(m_messages.isEmpty());
    for (TextBox* box : {ish(), codeBox()}) {
        // A missing style value counts as "not set" rather than "leave as it is", while a missing
        // size keeps the box at 10.
        QVERIFY(!box->font().bold());
        QVERIFY(!box->font().italic());
        QVERIFY(!box->font().underline());
        QCOMPARE(box->font().pointSize(), 10);
        QCOMPARE(box->color(), colors::clWindow);
    }
    QCOMPARE(ish()->font().family(), QStringLiteral("MS Sans Serif"));
}

void TestForm1Settings::loadsOnlyOnce() {
    writeStore("\"IshFontSize\"=dword:0000000c\r\n");
    makeForm();
    QCOMPARE(ish()->font().pointSize(), 12);
    m_form->hide();
    // Changes the stored size from 0x0c, which is 12, to 0x10, which is 16, while the form is
    // hidden. A second load would bring the box to 16.
    writeStore("\"IshFontSize\"=dword:00000010\r\n");
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // Still 12 after the second showing, so the load belongs to the first showing of the form and
    // not to each one.
    QCOMPARE(ish()->font().pointSize(), 12);
}

QTEST_MAIN(TestForm1Settings)
#include "tst_form1_settings.moc"
