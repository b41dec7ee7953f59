// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form1Fixture.h"

#include "markup/CodeWriter.h"
#include "ui/GradientPanel.h"
#include "ui/ReadBackDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

using namespace huestrand;

// Chooses rows of the panel's Target box and checks that the code, the preview's page and the
// style buttons follow. openWith brings up a window with the panel open and a text typed,
// pickTarget moves to a row, and expected builds the same code straight from MakeCode for
// comparison. Rows are given as numbers, so the tests rest on the order of the box, with 0 for the
// window's own code.
class TestTargetChoices : public Form1Fixture {
    Q_OBJECT

private Q_SLOTS:
    void targetCountsWhileThePanelIsOpen();
    void stylesFollowTheKind();
    void namedLimitsAreTheirNumbers();
    void previewShowsTheReadersPage();
    void choiceIsKept();
    void readBackChoosesTheTarget();
    void compactWaitsOutSkippedSpaces();

private:
    void openWith(const QString& text);
    // Chooses the row from the keyboard, as a user would, so activated is raised.
    void pickTarget(int row);
    QByteArray code() const { return codeBox()->text().toUtf8(); }
    QByteArray expected(CodeKind kind, const QString& text, CodeStyles styles = {},
                        bool compact = false) const;
};

// The click has to find the panel closed, as PanelButton also closes an open one. The timer's
// signal is raised by hand at the end, so the code is there when this returns.
void TestTargetChoices::openWith(const QString& text) {
    makeForm();
    QTest::mouseClick(child<QPushButton>("PanelButton"), Qt::LeftButton);
    QVERIFY(m_form->panelOpen());
    ish()->clear();
    type(text);
    QMetaObject::invokeMethod(child<QTimer>("Timer1"), "timeout");
}

// Moves either way from the present row, so a test may call it repeatedly and in any order of
// rows.
void TestTargetChoices::pickTarget(int row) {
    auto* combo = child<QComboBox>("Target");
    combo->setFocus();
    while (combo->currentIndex() < row)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > row)
        QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(combo->currentIndex(), row);
}

// Takes the gradient the panel holds at the moment of the call, so it is to be called after the
// choices are made. Options other than these three keep their defaults.
QByteArray TestTargetChoices::expected(CodeKind kind, const QString& text, CodeStyles styles,
                                       bool compact) const {
    CodeOptions options;
    options.kind = kind;
    options.styles = styles;
    options.compact = compact;
    return MakeCode(text.toUtf8(), m_form->panel()->gradient(), options).code;
}

void TestTargetChoices::targetCountsWhileThePanelIsOpen() {
    openWith(QStringLiteral("Hi all"));
    const QByteArray windowsOwn = code();
    QCOMPARE(windowsOwn, expected(CodeKind::HtmlDoubleQuoted, QStringLiteral("Hi all")));
    // Rows 4 and 5 are the same kind and differ only in being compact, so the kind alone does not
    // identify a row.
    const struct {
        int row;
        CodeKind kind;
        bool compact;
    } rows[] = {{1, CodeKind::McHex, false},       {2, CodeKind::McSection, false},
                {3, CodeKind::McAmpersand, false}, {4, CodeKind::MiniMessage, false},
                {5, CodeKind::MiniMessage, true},  {6, CodeKind::McJson, false},
                {7, CodeKind::Discord, false},     {8, CodeKind::Irc, false},
                {9, CodeKind::Latex, false},       {10, CodeKind::Pango, false}};
    for (const auto& r : rows) {
        pickTarget(r.row);
        QCOMPARE(code(), expected(r.kind, QStringLiteral("Hi all"), {}, r.compact));
    }
    // Closed, the window writes the code it always wrote.
    QTest::mouseClick(child<QPushButton>("PanelButton"), Qt::LeftButton);
    QVERIFY(!m_form->panelOpen());
    // Row 10 is still chosen at this point, but with the panel closed it has no effect on the
    // code.
    QCOMPARE(code(), expectedCode(QStringLiteral("Hi all"), colors::clBlack, colors::clWhite));
    QTest::mouseClick(child<QPushButton>("PanelButton"), Qt::LeftButton);
    pickTarget(0);
    QCOMPARE(code(), windowsOwn);
}

void TestTargetChoices::stylesFollowTheKind() {
    openWith(QStringLiteral("Hi"));
    auto* bold = child<QToolButton>("StyleBold");
    auto* italic = child<QToolButton>("StyleItalic");
    auto* strike = child<QToolButton>("StyleStrike");
    QTest::mouseClick(bold, Qt::LeftButton);
    QTest::mouseClick(italic, Qt::LeftButton);
    // The first two styles are bold and italic, and the third is underline, as the read-back test
    // below uses it.
    QCOMPARE(code(), expected(CodeKind::HtmlDoubleQuoted, QStringLiteral("Hi"),
                              CodeStyles{true, true, false, false}));
    QVERIFY(code().startsWith("<b><i>"));
    // The chat's blocks show no italic: the toggle waits, and the code leaves it out.
    pickTarget(7);
    // Disabled is not the same as unchecked: italic stays pressed while the chat is chosen, and so
    // comes back into the code at row 2 without another click.
    QVERIFY(!italic->isEnabled() && !strike->isEnabled() && bold->isEnabled());
    QVERIFY(italic->isChecked());
    QCOMPARE(code(), expected(CodeKind::Discord, QStringLiteral("Hi"),
                              CodeStyles{true, false, false, false}));
    pickTarget(2);
    QVERIFY(italic->isEnabled());
    QCOMPARE(code(), expected(CodeKind::McSection, QStringLiteral("Hi"),
                              CodeStyles{true, true, false, false}));
}

void TestTargetChoices::namedLimitsAreTheirNumbers() {
    openWith(QStringLiteral("Hi"));
    auto* limit = child<QComboBox>("LengthLimit");
    // Looked up by the number kept with the row, not by the row's place. A limit that is missing
    // gives -1.
    const int game = limit->findData(256);
    const int chat = limit->findData(2000);
    QVERIFY(game >= 0 && chat >= 0);
    // The space after the number matters: without it "2560" would pass for 256 too.
    QVERIFY(limit->itemText(game).startsWith(QLatin1String("256 ")));
    QVERIFY(limit->itemText(chat).startsWith(QLatin1String("2000 ")));
    limit->setCurrentIndex(game);
    QCOMPARE(m_form->panel()->settings().lengthLimit, 256);
    limit->setCurrentIndex(chat);
    QCOMPARE(m_form->panel()->settings().lengthLimit, 2000);
}

void TestTargetChoices::previewShowsTheReadersPage() {
    openWith(QStringLiteral("Hi all"));
    QTextBrowser* preview = m_form->panel()->preview();
    // The page before any target is chosen, kept to check that going back to row 0 brings it back.
    const QColor white = preview->palette().color(QPalette::Base);
    pickTarget(7); // the chat's dark page, in its eight colours
    // Lightness runs from 0 to 255, so under 80 is a dark page without fixing its exact colour.
    QVERIFY(preview->palette().color(QPalette::Base).lightness() < 80);
    pickTarget(2); // the game's chat: a translucent dark band
    QVERIFY(preview->palette().color(QPalette::Base).alpha() < 255);
    pickTarget(8); // IRC on the classic white
    QCOMPARE(preview->palette().color(QPalette::Base), QColor(Qt::white));
    pickTarget(0);
    QCOMPARE(preview->palette().color(QPalette::Base), white);
}

void TestTargetChoices::choiceIsKept() {
    openWith(QStringLiteral("Hi"));
    pickTarget(8);
    QTest::mouseClick(child<QToolButton>("StyleUnderline"), Qt::LeftButton);
    const QByteArray written = code();
    // The first window is gone before the second is made, so the second can know the choices only
    // from what was kept.
    m_form.reset();
    makeForm();
    // makeForm is called here and not openWith: the panel comes back open by itself, and a click
    // on its button would close it.
    QVERIFY(m_form->panelOpen());
    QCOMPARE(child<QComboBox>("Target")->currentIndex(), 8);
    QVERIFY(child<QToolButton>("StyleUnderline")->isChecked());
    QVERIFY(!child<QToolButton>("StyleBold")->isChecked());
    // The same text is typed again, so that the two codes can differ only through the target, the
    // styles and the gradient.
    ish()->clear();
    type(QStringLiteral("Hi"));
    QMetaObject::invokeMethod(child<QTimer>("Timer1"), "timeout");
    QCOMPARE(code(), written);
}

void TestTargetChoices::readBackChoosesTheTarget() {
    openWith(QStringLiteral("x"));
    CodeOptions options;
    options.kind = CodeKind::Irc;
    options.styles = CodeStyles{true, false, true, false};
    const Gradient gradient =
        Gradient::TwoColor(RgbColor(255, 0, 0), RgbColor(0, 0, 252)); // IRC's red and blue
    const QByteArray pasted = MakeCode("Hello, channel", gradient, options).code;
    // Takes the place of the user at the dialog: fills the box and returns true for accepted. It
    // must be set before the click, and it reads the pasted code by reference while the click is
    // handled.
    m_form->setReadBackRunner([&](ReadBackDialog& d) {
        d.pasteBox()->clear();
        d.pasteBox()->insertPlainText(QString::fromUtf8(pasted));
        return true;
    });
    QTest::mouseClick(child<QPushButton>("ReadBack"), Qt::LeftButton);
    QCOMPARE(ish()->text(), QStringLiteral("Hello, channel"));
    QCOMPARE(child<QComboBox>("Target")->currentIndex(), 8);
    QVERIFY(child<QToolButton>("StyleBold")->isChecked());
    QVERIFY(child<QToolButton>("StyleUnderline")->isChecked());
    QVERIFY(!child<QToolButton>("StyleItalic")->isChecked());
    // Written again, the post comes out as it went in.
    QCOMPARE(code(), pasted);
}

void TestTargetChoices::compactWaitsOutSkippedSpaces() {
    openWith(QStringLiteral("Hi all"));
    auto* skip = child<QCheckBox>("SkipSpaces");
    // The click is aimed 6 pixels from the left edge, at mid height.
    QTest::mouseClick(skip, Qt::LeftButton, {}, QPoint(6, skip->height() / 2)); // on its box
    QVERIFY(child<QCheckBox>("SkipSpaces")->isChecked());
    pickTarget(5);
    // The expected code is made without skipSpaces although the box is checked: in the compact row
    // that choice is set aside.
    QCOMPARE(code(), expected(CodeKind::MiniMessage, QStringLiteral("Hi all"), {}, true));
    pickTarget(4);
    CodeOptions skipping;
    skipping.kind = CodeKind::MiniMessage;
    skipping.skipSpaces = true;
    // In row 4 the same check box, not touched since, takes effect again.
    QCOMPARE(code(), MakeCode("Hi all", m_form->panel()->gradient(), skipping).code);
}

QTEST_MAIN(TestTargetChoices)
#include "tst_targetchoices.moc"
