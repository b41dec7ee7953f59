// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Live regeneration of the code box: the timer, the code choices, copying, and the trigger texts.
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

// Follows text from the input box to the generated code and on to the clipboard. Typing marks the
// box as modified; a running timer picks up that mark, writes the code and clears the mark, so the
// tests wait for the mark to drop or for the code to appear. Clicks on the code and tag choices
// regenerate at once, without that wait. The expected text comes from expectedCode, called with
// the same input, the two gradient colours and, where needed, the chosen kinds.
class TestForm1Code : public Form1Fixture {
    Q_OBJECT

private Q_SLOTS:
    void nothingRegeneratesAtStartup();
    void typingFillsCodeWithinASecond();
    void oneCharacterLeavesCodeEmpty();
    void codeChoicesRegenerateAndGreyTagType();
    void copyPutsExactlyTheCodeOnTheClipboard_data();
    void copyPutsExactlyTheCodeOnTheClipboard();
    void copyOfEmptyCodeKeepsTheClipboard();
    void triggerHidesAndShowsCodeBox();
};

void TestForm1Code::nothingRegeneratesAtStartup() {
    // The form is built but not shown yet, so the text and the choice are in place before the
    // window appears.
    makeForm(false);
    // A text and BB-code that any regeneration would turn into code and a
    // greyed TagType; neither is a user edit.
    ish()->setPlainText(QStringLiteral("Привет, мир"));
    // Guards the premise: setPlainText must leave the mark clear, otherwise the timer would
    // rightly regenerate.
    QVERIFY(!ish()->modified());
    codeType()->setItemIndex(int(CodeKind::BBCode));
    QVERIFY(tagType()->isEnabled());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    auto* timer = m_form->findChild<QTimer*>(QStringLiteral("Timer1"));
    // Waiting for a real tick makes the empty code box meaningful; checked any earlier, it would
    // be empty merely because the timer had not fired.
    QSignalSpy ticks(timer, &QTimer::timeout);
    QVERIFY(ticks.wait(2000));
    QCOMPARE(codeBox()->toPlainText(), QString());
    QVERIFY(tagType()->isEnabled());
    QVERIFY(!QFile::exists(storePath()));
}

void TestForm1Code::typingFillsCodeWithinASecond() {
    makeForm();
    type(QStringLiteral("Привет"));
    QVERIFY(ish()->modified());
    // Compared as UTF-8 bytes, the form in which expectedCode gives its result. The limit of 1500
    // ms leaves some slack beyond the second that a regeneration may take.
    QTRY_COMPARE_WITH_TIMEOUT(
        codeBox()->toPlainText().toUtf8(),
        expectedCode(QStringLiteral("Привет"), colors::clBlack, colors::clWhite), 1500);
    QVERIFY(!ish()->modified());
}

void TestForm1Code::oneCharacterLeavesCodeEmpty() {
    makeForm();
    typeAndWait(QStringLiteral("x"));
    // A gradient needs two characters: "x" alone gives an empty box, and adding "y" gives the code
    // for "xy".
    QCOMPARE(codeBox()->toPlainText(), QString());
    typeAndWait(QStringLiteral("y"));
    QCOMPARE(codeBox()->toPlainText().toUtf8(),
             expectedCode(QStringLiteral("xy"), colors::clBlack, colors::clWhite));
}

void TestForm1Code::codeChoicesRegenerateAndGreyTagType() {
    makeForm();
    typeAndWait(QStringLiteral("ab"));
    clickItem(codeType(), int(CodeKind::BBCode));
    // Ties the enumerator to the position in the list, because clickItem takes an index and BBCode
    // must be entry 3.
    QCOMPARE(codeType()->itemIndex(), 3);
    // BB-code makes no use of the tag type, so that group is disabled and has to come back with
    // the next HTML kind.
    QVERIFY(!tagType()->isEnabled());
    QCOMPARE(codeBox()->toPlainText().toUtf8(), expectedCode(QStringLiteral("ab"), colors::clBlack,
                                                             colors::clWhite, CodeKind::BBCode));

    clickItem(codeType(), int(CodeKind::HtmlSingleQuoted));
    QVERIFY(tagType()->isEnabled());
    // Compared straight after the click, so a regeneration left to the timer would fail here.
    QCOMPARE(codeBox()->toPlainText().toUtf8(),
             expectedCode(QStringLiteral("ab"), colors::clBlack, colors::clWhite,
                          CodeKind::HtmlSingleQuoted));

    clickItem(tagType(), int(TagKind::FontTag));
    QCOMPARE(tagType()->itemIndex(), 0);
    QCOMPARE(codeBox()->toPlainText().toUtf8(),
             expectedCode(QStringLiteral("ab"), colors::clBlack, colors::clWhite,
                          CodeKind::HtmlSingleQuoted, TagKind::FontTag));
}

void TestForm1Code::copyPutsExactlyTheCodeOnTheClipboard_data() {
    QTest::addColumn<QString>("text");
    // Covers a line break and a no-break space, which QTextDocument::toPlainText() would turn into
    // an ordinary space.
    QTest::newRow("lines") << QStringLiteral("Привет,\nмир\u00A0!");
    // Code far longer than one display block of the code box.
    QTest::newRow("one-long-paragraph")
        << QStringLiteral("Длинная строка без переводов ").repeated(40);
}

void TestForm1Code::copyPutsExactlyTheCodeOnTheClipboard() {
    QFETCH(QString, text);
    makeForm();
    ish()->setPlainText(text);
    ish()->setModified(true); // as a paste would
    QTRY_VERIFY_WITH_TIMEOUT(!ish()->modified(), 2500);
    const QString expected =
        QString::fromUtf8(expectedCode(text, colors::clBlack, colors::clWhite));
    // Read through text() and not toPlainText(), since long code is split over several display
    // blocks and the breaks between them are not part of the code.
    QCOMPARE(codeBox()->text(), expected);
    QTest::mouseClick(child<QPushButton>("CopyAllCode"), Qt::LeftButton);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    QVERIFY(mime);
    QCOMPARE(mime->text(), expected);
    // Plain text alone must be offered; with an HTML flavour present, a target could paste
    // formatted text instead of the code.
    QVERIFY(!mime->hasHtml());
    QVERIFY(codeBox()->textCursor().hasSelection());
    QCOMPARE(codeBox()->textCursor().selectionStart(), 0);
    // characterCount() includes the final paragraph separator, which cannot be selected, so the
    // end of a full selection is one less.
    QCOMPARE(codeBox()->textCursor().selectionEnd(), codeBox()->document()->characterCount() - 1);
}

void TestForm1Code::copyOfEmptyCodeKeepsTheClipboard() {
    makeForm();
    typeAndWait(QStringLiteral("x")); // one character makes no code
    QCOMPARE(codeBox()->text(), QString());
    // Set just before the click, so that a copy of the empty code would visibly overwrite it.
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's own text"));
    QTest::mouseClick(child<QPushButton>("CopyAllCode"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("the user's own text"));
}

// The trigger texts are taken from the rule table instead of being spelled out. The show trigger
// is chosen to end with the hide trigger, the hard case: once it is typed, both rules match the
// end of the text and showing must win.
void TestForm1Code::triggerHidesAndShowsCodeBox() {
    QString hide;
    QString show;
    for (const TriggerRule& rule : TriggerRules()) {
        if (rule.effect == TriggerEffect::HideCode && hide.isEmpty())
            hide = rule.trigger.toString();
    }
    // A second pass is needed because the hide text must be known first. With an empty one
    // endsWith() would accept any rule, which the check after the loop rules out.
    for (const TriggerRule& rule : TriggerRules()) {
        if (rule.effect == TriggerEffect::ShowCode && rule.trigger.endsWith(hide))
            show = rule.trigger.toString();
    }
    QVERIFY(!hide.isEmpty() && !show.isEmpty());
    makeForm();
    typeAndWait(hide);
    // isHidden() reports the box's own state, whereas isVisible() would also be false if a parent
    // were not shown.
    QVERIFY(codeBox()->isHidden());
    // With everything selected, the next typing replaces the hide text instead of adding to it.
    ish()->selectAll();
    typeAndWait(show);
    QVERIFY(!codeBox()->isHidden());
}

QTEST_MAIN(TestForm1Code)
#include "tst_form1_code.moc"
