// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The gradient colours: the swatches, the one colour dialog they share, and the get-colour buttons.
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

// Checks how colours move between the two gradient swatches, the colour dialog's remembered colour
// and the generated code. Accepting a choice updates the swatch, the remembered colour and the
// code in one go, while a cancel leaves them as they were. The remembered colour is shared: the
// dialog opens on it whichever control asked, and the two get-colour buttons load it from a
// swatch. Answers are queued before each click, and the log of opening colours shows what the
// dialog started from.
class TestForm1Colours : public Form1Fixture {
    Q_OBJECT

private Q_SLOTS:
    void swatchOpensDialogOnAnyButton_data();
    void swatchOpensDialogOnAnyButton();
    void cancelledSwatchDialogChangesNothing();
    void realColorDialogAnswered();
    void getColourThenCancelChangesOnlyDialogColour();
    void colourButtonsShareTheDialog();
};

void TestForm1Colours::swatchOpensDialogOnAnyButton_data() {
    QTest::addColumn<QString>("swatch");
    // Left, right and middle are spread over the two swatches, so a handler that reacts to the
    // left button alone would fail three of the four rows.
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("begin-left") << "ColorBegin" << Qt::LeftButton;
    QTest::newRow("begin-right") << "ColorBegin" << Qt::RightButton;
    QTest::newRow("end-right") << "ColorEnd" << Qt::RightButton;
    QTest::newRow("end-middle") << "ColorEnd" << Qt::MiddleButton;
}

void TestForm1Colours::swatchOpensDialogOnAnyButton() {
    QFETCH(QString, swatch);
    QFETCH(Qt::MouseButton, button);
    makeForm();
    typeAndWait(QStringLiteral("ab"));
    m_colorAnswers.push_back(QColor(255, 0, 0));
    auto* shape = m_form->findChild<ColorShape*>(swatch);
    QTest::mouseClick(shape, button);
    QCOMPARE(m_colorOpenedOn.size(), 1);
    QCOMPARE(shape->brushColor(), RgbColor(255, 0, 0));
    QCOMPARE(m_form->colorDialogColor(), RgbColor(255, 0, 0));
    // Regenerated at once, without waiting for the timer.
    const bool begin = swatch == QLatin1String("ColorBegin");
    // Red replaces just the end that was clicked: a begin row expects red to white, an end row
    // black to red.
    QCOMPARE(codeBox()->toPlainText().toUtf8(),
             expectedCode(QStringLiteral("ab"), begin ? RgbColor(255, 0, 0) : colors::clBlack,
                          begin ? colors::clWhite : RgbColor(255, 0, 0)));
}

void TestForm1Colours::cancelledSwatchDialogChangesNothing() {
    makeForm();
    typeAndWait(QStringLiteral("ab"));
    const QString before = codeBox()->toPlainText();
    // An empty optional stands for cancel; the dialog still opens, as the log size below confirms.
    m_colorAnswers.push_back(std::nullopt);
    QTest::mouseClick(child<ColorShape>("ColorBegin"), Qt::LeftButton);
    QCOMPARE(m_colorOpenedOn.size(), 1);
    QCOMPARE(child<ColorShape>("ColorBegin")->brushColor(), colors::clBlack);
    QCOMPARE(m_form->colorDialogColor(), colors::clBlack);
    QCOMPARE(codeBox()->toPlainText(), before);
}

void TestForm1Colours::realColorDialogAnswered() {
    makeForm();
    // Replaces the canned answers with the real modal dialog, whose exec() holds up the click
    // until the timer has answered it.
    m_form->setColorDialogRunner([](QColorDialog& d) { return d.exec() == QDialog::Accepted; });
    bool answered = false;
    QTimer answer;
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // If no dialog came up, the click would return with this still false, which separates a
        // missing dialog from a wrong colour.
        answered = true;
        answer.stop();
        // The colour must be set before accept(), or the dialog would be accepted with the colour
        // it opened on.
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog->accept();
    });
    answer.start();
    QTest::mouseClick(child<ColorShape>("ColorEnd"), Qt::LeftButton);
    QVERIFY(answered);
    QCOMPARE(child<ColorShape>("ColorEnd")->brushColor(), RgbColor(0x12, 0x34, 0x56));
}

void TestForm1Colours::getColourThenCancelChangesOnlyDialogColour() {
    makeForm();
    typeAndWait(QStringLiteral("ab"));
    m_colorAnswers.push_back(QColor(0, 128, 0));
    QTest::mouseClick(child<ColorShape>("ColorBegin"), Qt::LeftButton);
    m_colorAnswers.push_back(QColor(0, 0, 255));
    QTest::mouseClick(child<ColorShape>("ColorEnd"), Qt::LeftButton);
    // The last accepted choice wins: blue from the end swatch has replaced green from the begin
    // swatch.
    QCOMPARE(m_form->colorDialogColor(), RgbColor(0, 0, 255));
    const QString before = codeBox()->toPlainText();

    QTest::mouseClick(child<QPushButton>("ButtonBegin"), Qt::LeftButton);
    QCOMPARE(m_form->colorDialogColor(), RgbColor(0, 128, 0));
    // Two entries come from the two swatch clicks above; a third would mean that the button had
    // opened the dialog.
    QCOMPARE(m_colorOpenedOn.size(), 2); // no dialog opened

    m_colorAnswers.push_back(std::nullopt);
    QTest::mouseClick(child<ColorShape>("ColorEnd"), Qt::LeftButton);
    // The dialog starts from the green just fetched, not from the blue of the swatch that was
    // clicked. Cancelling then keeps that swatch blue.
    QCOMPARE(m_colorOpenedOn.last(), QColor(0, 128, 0));
    QCOMPARE(child<ColorShape>("ColorEnd")->brushColor(), RgbColor(0, 0, 255));
    QCOMPARE(child<ColorShape>("ColorBegin")->brushColor(), RgbColor(0, 128, 0));
    QCOMPARE(codeBox()->toPlainText(), before);
    // The cancel does not undo the fetch: the remembered colour stays green although the end
    // swatch is blue.
    QCOMPARE(m_form->colorDialogColor(), RgbColor(0, 128, 0));
}

void TestForm1Colours::colourButtonsShareTheDialog() {
    makeForm();
    // "конца" hands the end colour (white) to the dialog.
    QTest::mouseClick(child<QPushButton>("ButtonEnd"), Qt::LeftButton);
    m_colorAnswers.push_back(QColor(0x80, 0, 0x80));
    QTest::mouseClick(child<QToolButton>("FontColorButton"), Qt::LeftButton);
    // The remembered colour is black in a new form, so white here can only have come from the end
    // swatch through the button.
    QCOMPARE(m_colorOpenedOn.last(), QColor(Qt::white));
    QCOMPARE(ish()->fontColor(), RgbColor(0x80, 0, 0x80));
    QCOMPARE(ish()->palette().color(QPalette::Text), QColor(0x80, 0, 0x80));
    // The colour chosen there is where the next gradient choice starts.
    m_colorAnswers.push_back(std::nullopt);
    QTest::mouseClick(child<ColorShape>("ColorBegin"), Qt::LeftButton);
    QCOMPARE(m_colorOpenedOn.last(), QColor(0x80, 0, 0x80));
}

QTEST_MAIN(TestForm1Colours)
#include "tst_form1_colours.moc"
