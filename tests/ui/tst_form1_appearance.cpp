// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The speed buttons beside the text boxes: font, colours, reset, and what each stores.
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

// Drives the form by clicking its tool buttons, then compares the look of both text boxes with the
// bytes of the settings store. A test that needs stored values writes them before makeForm,
// because the form reads them when it is first shown. Canned font and colour answers are queued
// before the click, since the click runs the dialog and returns with the result applied and saved.
// One test swaps in the real font dialog instead and answers it from a timer. Checks on the box
// that was not addressed show that a change to one box leaves the other's look alone.
class TestForm1Appearance : public Form1Fixture {
    Q_OBJECT

private Q_SLOTS:
    void fontDialogKeepsItsSample();
    void resetOfBoldItalicBoxStoresZeros();
    void resetOfCodeBoxStoresItsDefaults();
    void resetClearsStyleNameFromDialog();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void fontDialogSetsFontAndSaves();
    void fontDialogOkKeepsStoredFace_data();
    void fontDialogOkKeepsStoredFace();
    void colourButtonsApplyAndSave_data();
    void colourButtonsApplyAndSave();
    void failingWriteShowsWriteError();
};

void TestForm1Appearance::fontDialogKeepsItsSample() {
    makeForm();
    // The real dialog, shown as the button shows it; answered once it is up.
    m_form->setFontDialogRunner([](QFontDialog& d) { return d.exec() == QDialog::Accepted; });
    // These locals are filled by the timer's lambda while the click is still running, so they must
    // be declared out here to be checked once the click returns.
    QImage picture;
    QWidget* sample = nullptr;
    int sampleTextHeight = 0;
    QTimer answer;
    // The modal exec() blocks the click further down, so the dialog has to be answered from inside
    // its own event loop. A repeating 10 ms timer does that and simply tries again until the
    // dialog is up.
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, this, [&] {
        // Gives null while no modal widget is active or when the active one is of another type;
        // the lambda then returns and waits for the next tick.
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the dialog is handled, so a further tick cannot process the same dialog a
        // second time.
        answer.stop();
        // The sample is the text field inside the group without check boxes.
        for (QGroupBox* group : dialog->findChildren<QGroupBox*>()) {
            // Hidden groups are skipped as well, because a group that is not shown could hold a
            // line edit that the user does not see.
            if (group->isVisible() && group->findChildren<QCheckBox*>().isEmpty())
                sample = group->findChild<QLineEdit*>();
        }
        // A missing sample is not reported here: a failed QVERIFY inside the lambda would leave
        // the lambda alone, not the test, and the dialog would stay open. The check is made after
        // the click.
        if (sample) {
            // Text height and picture are taken while the dialog is still on screen, with the font
            // that the sample has at that moment.
            sampleTextHeight = QFontMetrics(sample->font()).height();
            picture = dialog->grab().toImage();
        }
        // Reached with or without a sample, because the click returns only after the dialog has
        // ended. Rejecting it also means that no font is chosen.
        dialog->reject();
    });
    answer.start();
    QTest::mouseClick(child<QToolButton>("FaceAndSizeButton"), Qt::LeftButton);
    QVERIFY2(sample, "the dialog shows no sample");
    // Room for the sample text in the box's font (10 points), not a strip.
    QVERIFY2(sample->height() >= sampleTextHeight,
             qPrintable(QStringLiteral("sample %1 px high for text of %2 px")
                            .arg(sample->height())
                            .arg(sampleTextHeight)));
    const QString dir = qEnvironmentVariable("HUESTRAND_SCREENSHOT_DIR");
    // The picture is an optional by-product: without the environment variable nothing is written
    // to disk. The directory is created first because QImage::save does not create it.
    if (!dir.isEmpty()) {
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(picture.save(QDir(dir).filePath(QStringLiteral("font-dialog.png"))));
    }
}

void TestForm1Appearance::resetOfBoldItalicBoxStoresZeros() {
    // Each Ish value here differs from its default, so the reset has something to undo: size 0x12
    // is 18 against 10. The Code size 0x0b is 11, also not the default, so a reset that touched
    // the wrong box would show up in the saved file.
    writeStore("\"IshFontStyleBold\"=dword:00000001\r\n"
               "\"IshFontStyleItalic\"=dword:00000001\r\n"
               "\"IshFontSize\"=dword:00000012\r\n"
               "\"IshFontName\"=\"Liberation Serif\"\r\n"
               "\"IshColor\"=dword:00ff0000\r\n"
               "\"CodeFontSize\"=dword:0000000b\r\n");
    makeForm();
    // Confirms that bold and italic were really loaded; without this the checks after the reset
    // could pass on a box that had never been bold.
    QVERIFY(ish()->font().bold() && ish()->font().italic());
    QTest::mouseClick(child<QToolButton>("SetDefaultsButton"), Qt::LeftButton);
    QVERIFY(!ish()->font().bold() && !ish()->font().italic());
    // QFont::family() gives the requested name rather than the face found for it, so this holds
    // even where MS Sans Serif is not installed.
    QCOMPARE(ish()->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(ish()->font().pointSize(), 10);
    QCOMPARE(ish()->color(), colors::clWindow);
    const QByteArray bytes = storeBytes();
    // The background is stored as 80000005, the same value as clWindow, and not as the red, green
    // and blue that the window colour happens to have on this desktop.
    QVERIFY2(bytes.contains("\"IshColor\"=dword:80000005\r\n"), bytes.constData());
    QVERIFY(bytes.contains("\"IshFontName\"=\"MS Sans Serif\"\r\n"));
    QVERIFY(bytes.contains("\"IshFontStyleBold\"=dword:00000000\r\n"));
    QVERIFY(bytes.contains("\"IshFontStyleItalic\"=dword:00000000\r\n"));
    // The other box is saved as it is.
    QVERIFY(bytes.contains("\"CodeFontSize\"=dword:0000000b\r\n"));
}

void TestForm1Appearance::resetOfCodeBoxStoresItsDefaults() {
    // Seven of the twelve values are present. The other five are Ish values that the file lacks,
    // and the reset of the Code box must still write them with their defaults.
    writeStore("\"IshFontSize\"=dword:0000000c\r\n"
               "\"CodeColor\"=dword:00ff0000\r\n"
               "\"CodeFontColor\"=dword:000000ff\r\n"
               "\"CodeFontSize\"=dword:00000012\r\n"
               "\"CodeFontName\"=\"Liberation Serif\"\r\n"
               "\"CodeFontStyleBold\"=dword:00000001\r\n"
               "\"CodeFontStyleItalic\"=dword:00000001\r\n");
    makeForm();
    // Shows that the stored look was in force before the click, so the defaults found afterwards
    // come from the reset.
    QCOMPARE(codeBox()->font().family(), QStringLiteral("Liberation Serif"));
    QTest::mouseClick(child<QToolButton>("SetDefaultsButton2"), Qt::LeftButton);
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(codeBox()->font().family(), QStringLiteral("Courier New"));
    // QFontInfo describes the face actually drawn. Where Courier New is missing, its substitute
    // must still be fixed pitch.
    QVERIFY(QFontInfo(codeBox()->font()).fixedPitch());
    QCOMPARE(codeBox()->font().pointSize(), 10);
    QVERIFY(!codeBox()->font().bold() && !codeBox()->font().italic());
    QCOMPARE(codeBox()->color(), colors::clWindow);
    QCOMPARE(codeBox()->fontColor(), colors::clWindowText);
    QCOMPARE(ish()->font().pointSize(), 12); // the other box is left as it was
    // Values already in the file keep their place; each line is checked.
    const char* const expected[] = {
        "\"IshColor\"=dword:80000005\r\n",          "\"IshFontColor\"=dword:80000008\r\n",
        "\"IshFontSize\"=dword:0000000c\r\n",       "\"IshFontName\"=\"MS Sans Serif\"\r\n",
        "\"IshFontStyleBold\"=dword:00000000\r\n",  "\"IshFontStyleItalic\"=dword:00000000\r\n",
        "\"CodeColor\"=dword:80000005\r\n",         "\"CodeFontColor\"=dword:80000008\r\n",
        "\"CodeFontSize\"=dword:0000000a\r\n",      "\"CodeFontName\"=\"Courier New\"\r\n",
        "\"CodeFontStyleBold\"=dword:00000000\r\n", "\"CodeFontStyleItalic\"=dword:00000000\r\n"};
    const QByteArray bytes = storeBytes();
    for (const char* line : expected)
        QVERIFY2(bytes.contains(line), line);
}

// A QFont may carry a style name such as "Bold", and Qt prefers that name to weight and slant when
// it looks for a face. Clearing the bold flag alone could therefore still draw bold letters, so
// the reset has to drop the style name too.
void TestForm1Appearance::resetClearsStyleNameFromDialog() {
    const QString face = QStringLiteral("DejaVu Sans Mono");
    if (!QFontDatabase::styles(face).contains(QStringLiteral("Bold")))
        QSKIP("DejaVu Sans Mono Bold is not installed");
    makeForm();
    // Taking the font from QFontDatabase by style gives it the style name that a plain QFont with
    // setBold(true) would lack.
    m_fontAnswers.push_back(FontAnswer::ok(QFontDatabase::font(face, QStringLiteral("Bold"), 12)));
    QTest::mouseClick(child<QToolButton>("FaceAndSizeButton2"), Qt::LeftButton);
    // The dialog names the style, not only the weight.
    QCOMPARE(codeBox()->font().styleName(), QStringLiteral("Bold"));
    QVERIFY(QFontInfo(codeBox()->font()).bold());

    QTest::mouseClick(child<QToolButton>("SetDefaultsButton2"), Qt::LeftButton);
    QCOMPARE(codeBox()->font().styleName(), QString());
    QVERIFY(!codeBox()->font().bold());
    // The flag on the QFont and the face really drawn are checked separately, because a leftover
    // style name would make them disagree.
    QVERIFY(!QFontInfo(codeBox()->font()).bold());
    // Compared with a fresh Courier New of 10 points instead of a fixed word, since the substitute
    // face and the name of its regular style depend on the installed fonts.
    QCOMPARE(QFontInfo(codeBox()->font()).styleName(),
             QFontInfo(QFont(QStringLiteral("Courier New"), 10)).styleName());
    const QByteArray bytes = storeBytes();
    QVERIFY2(bytes.contains("\"CodeFontStyleBold\"=dword:00000000\r\n"), bytes.constData());
    QVERIFY(bytes.contains("\"CodeFontName\"=\"Courier New\"\r\n"));
}

void TestForm1Appearance::cancelWritesNothing_data() {
    QTest::addColumn<QString>("button");
    // The row name is also the object name by which the test finds the button.
    for (const char* name : {"FaceAndSizeButton", "FaceAndSizeButton2", "FontColorButton",
                             "FontColorButton2", "BGColorButton", "BGColorButton2"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestForm1Appearance::cancelWritesNothing() {
    QFETCH(QString, button);
    makeForm();
    const QFont ishFont = ish()->font();
    const QFont codeFont = codeBox()->font();
    // Both queues get a cancel because the row may open either dialog; std::nullopt is the colour
    // dialog's cancel. The answer for the other dialog stays unused.
    m_colorAnswers.push_back(std::nullopt);
    m_fontAnswers.push_back(FontAnswer::cancel());
    QTest::mouseClick(m_form->findChild<QToolButton*>(button), Qt::LeftButton);
    // The sum of both logs proves that the click opened exactly one dialog. Without it, a button
    // that did nothing would pass the checks below.
    QCOMPARE(m_colorOpenedOn.size() + m_fontOpenedOn.size(), 1);
    // The store did not exist before the click, so its absence shows that cancel skips saving
    // altogether rather than saving unchanged values.
    QVERIFY(!QFile::exists(storePath()));
    QCOMPARE(ish()->font(), ishFont);
    QCOMPARE(codeBox()->font(), codeFont);
    for (TextBox* box : {ish(), codeBox()}) {
        QCOMPARE(box->color(), colors::clWindow);
        QCOMPARE(box->fontColor(), colors::clWindowText);
    }
    QCOMPARE(m_form->colorDialogColor(), colors::clBlack);
}

void TestForm1Appearance::fontDialogSetsFontAndSaves() {
    makeForm();
    // Gives the code box some content, so that the later comparison with it means something.
    typeAndWait(QStringLiteral("ab"));
    const QString before = codeBox()->toPlainText();
    const QString face = QStringLiteral("DejaVu Sans Mono");
    if (!QFontDatabase::hasFamily(face))
        QSKIP("DejaVu Sans Mono is not installed");
    QFont chosen(face);
    chosen.setPointSize(14);
    chosen.setBold(true);
    m_fontAnswers.push_back(FontAnswer::ok(chosen));
    QTest::mouseClick(child<QToolButton>("FaceAndSizeButton2"), Qt::LeftButton);
    QCOMPARE(m_fontOpenedOn.size(), 1);
    QCOMPARE(m_fontOpenedOn[0].pointSize(), 10); // the box's font was handed over
    QCOMPARE(codeBox()->font().pointSize(), 14);
    QVERIFY(codeBox()->font().bold());
    QCOMPARE(codeBox()->toPlainText(), before); // the code does not depend on the look
    const QByteArray bytes = storeBytes();
    // Sizes are written as eight hexadecimal digits: 14 points becomes 0000000e.
    QVERIFY2(bytes.contains("\"CodeFontSize\"=dword:0000000e\r\n"), bytes.constData());
    QVERIFY(bytes.contains("\"CodeFontStyleBold\"=dword:00000001\r\n"));
    QVERIFY(bytes.contains("\"CodeFontName\"=\"DejaVu Sans Mono\"\r\n"));
    QCOMPARE(codeBox()->font().family(), face);
}

void TestForm1Appearance::fontDialogOkKeepsStoredFace_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("size"); // chosen on the drawn face; 0 for OK unchanged
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("fixedPitch");
    QTest::newRow("code-unchanged") << "FaceAndSizeButton2"
                                    << "Code" << 0 << "Courier New" << true;
    QTest::newRow("ish-unchanged") << "FaceAndSizeButton"
                                   << "Ish" << 0 << "MS Sans Serif" << false;
    QTest::newRow("code-larger") << "FaceAndSizeButton2"
                                 << "Code" << 14 << "Courier New" << true;
}

// The stored face may not be installed, in which case the dialog opens on the face drawn in its
// place. Accepting that face must not replace the stored name with the substitute's, while a new
// size must still get through.
void TestForm1Appearance::fontDialogOkKeepsStoredFace() {
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(int, size);
    QFETCH(QString, face);
    QFETCH(bool, fixedPitch);
    makeForm();
    auto* target = m_form->findChild<TextBox*>(box);
    // The face that Qt draws for the requested one, for instance a substitute for Courier New. It
    // equals the stored name only where that font is installed.
    const QString drawn = QFontInfo(target->font()).family();
    // In the "code-larger" row the answer is the drawn face at 14 points. The box must end up as
    // Courier New at 14: the size is taken over, the face name is not.
    if (size > 0)
        m_fontAnswers.push_back(FontAnswer::ok(QFont(drawn, size)));
    else
        m_fontAnswers.push_back(FontAnswer::okUnchanged());
    QTest::mouseClick(m_form->findChild<QToolButton*>(button), Qt::LeftButton);
    QCOMPARE(m_fontOpenedOn.size(), 1);
    QCOMPARE(m_fontOpenedOn[0].family(), drawn); // the face on screen is the one selected
    QCOMPARE(m_fontOpenedOn[0].pointSize(), 10);
    QCOMPARE(target->font().family(), face);
    // The name alone would not reveal a wrong substitute, so the pitch of the drawn face is
    // compared too.
    QCOMPARE(QFontInfo(target->font()).fixedPitch(), fixedPitch);
    QCOMPARE(target->font().pointSize(), size > 0 ? size : 10);
    const QByteArray bytes = storeBytes();
    // Both names are expected in every row, since pressing one box's button saves the look of the
    // other box as well.
    QVERIFY2(bytes.contains("\"IshFontName\"=\"MS Sans Serif\"\r\n"), bytes.constData());
    QVERIFY(bytes.contains("\"CodeFontName\"=\"Courier New\"\r\n"));
}

void TestForm1Appearance::colourButtonsApplyAndSave_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    // Tells which of the box's two colours the button sets; the test uses it to pick the getter,
    // the palette role and the default expected of the colour left alone.
    QTest::addColumn<bool>("background");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("FontColorButton") << "FontColorButton"
                                     << "Ish" << false << QByteArray("IshFontColor");
    QTest::newRow("FontColorButton2") << "FontColorButton2"
                                      << "Code" << false << QByteArray("CodeFontColor");
    QTest::newRow("BGColorButton") << "BGColorButton"
                                   << "Ish" << true << QByteArray("IshColor");
    QTest::newRow("BGColorButton2") << "BGColorButton2"
                                    << "Code" << true << QByteArray("CodeColor");
}

void TestForm1Appearance::colourButtonsApplyAndSave() {
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(bool, background);
    QFETCH(QByteArray, value);
    makeForm();
    auto* target = m_form->findChild<TextBox*>(box);
    TextBox* other = target == ish() ? codeBox() : ish();
    m_colorAnswers.push_back(QColor(0x12, 0x34, 0x56));
    QTest::mouseClick(m_form->findChild<QToolButton*>(button), Qt::LeftButton);
    QCOMPARE(m_colorOpenedOn.size(), 1);
    QVERIFY(m_messages.isEmpty());
    // The same three components in the form's own colour type, which is compared directly with
    // what the box and the dialog colour hold.
    const ColorValue chosen = RgbColor(0x12, 0x34, 0x56);
    QCOMPARE(background ? target->color() : target->fontColor(), chosen);
    // The colour that was not chosen keeps its default: window text after a background change,
    // window after a font colour change.
    QCOMPARE(background ? target->fontColor() : target->color(),
             background ? colors::clWindowText : colors::clWindow);
    // The stored property could be right while the widget is still painted in the old colour, so
    // the palette is checked as well.
    QCOMPARE(target->palette().color(background ? QPalette::Base : QPalette::Text),
             QColor(0x12, 0x34, 0x56));
    QCOMPARE(other->color(), colors::clWindow);
    QCOMPARE(other->fontColor(), colors::clWindowText);
    QCOMPARE(m_form->colorDialogColor(), chosen);
    const QByteArray bytes = storeBytes();
    // Red sits in the lowest byte: 0x12, 0x34, 0x56 is written as 00563412, the reverse of the
    // order in which QColor takes them.
    QVERIFY2(bytes.contains("\"" + value + "\"=dword:00563412\r\n"), bytes.constData());
}

// Applying a choice and saving it are separate outcomes: when saving fails, the user gets one
// message and the box keeps the new colour.
void TestForm1Appearance::failingWriteShowsWriteError() {
    // The store's directory cannot be made: a plain file is in the way.
    QVERIFY(QDir().mkpath(QFileInfo(storeDir()).path()));
    // Opening for writing creates an empty file under the very name the directory would need. Its
    // parent must exist by then, hence the mkpath before it.
    QFile blocker(storeDir());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    makeForm();
    m_colorAnswers.push_back(QColor(0, 0, 0xff));
    QTest::mouseClick(child<QToolButton>("BGColorButton"), Qt::LeftButton);
    // Exactly one message also means that loading at startup said nothing, although the store's
    // directory is a plain file.
    QCOMPARE(m_messages.size(), 1);
    // The pair holds the caption first and the text second.
    QCOMPARE(m_messages[0].first, QStringLiteral("Ошибка при записи в реестр"));
    QCOMPARE(m_messages[0].second, QStringLiteral("Глюк???"));
    QCOMPARE(ish()->color(), RgbColor(0, 0, 0xff)); // the choice stays on screen
}

// Supplies main() with the application object that the widgets need. The .moc include has to
// follow because a Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestForm1Appearance)
#include "tst_form1_appearance.moc"
