// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window as laid out: geometry, anchors, tab order, captions and hints, and the about
// window behind its button.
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

// Checks that a freshly made main window matches its design, then works its about button. Each
// test builds its own window through the fixture's makeForm() and finds widgets by object name, so
// renaming a widget in the window breaks the rows that name it. Positions, captions and hints are
// table-driven: a data slot fills rows and the test of the same name fetches one row at a time.
// The tab order and about tests send real key presses and clicks, so they also depend on focus and
// on the event loop.
class TestForm1Window : public Form1Fixture {
    Q_OBJECT

private Q_SLOTS:
    void startsAsLaidOut();
    // Qt Test pairs the slots by name: geometry_data() runs first, then geometry() once for each
    // row it added. Renaming one of a pair without the other breaks the link.
    void geometry_data();
    void geometry();
    void tabOrder();
    void captions_data();
    void captions();
    void hints_data();
    void hints();
    void aboutShownModallySameInstance();
};

void TestForm1Window::startsAsLaidOut() {
    makeForm();
    // QFont::family() gives the family asked for, not the one the system substitutes, so this
    // holds on machines without that font.
    QCOMPARE(m_form->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(m_form->font().pointSize(), 8);
    QCOMPARE(ish()->toPlainText(), QString());
    QCOMPARE(codeBox()->toPlainText(), QString());

    QCOMPARE(ish()->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(codeBox()->font().family(), QStringLiteral("Courier New"));
    for (TextBox* box : {ish(), codeBox()}) {
        QCOMPARE(box->font().pointSize(), 10);
        QVERIFY(!box->font().bold() && !box->font().italic());
        QCOMPARE(box->color(), colors::clWindow);
        QCOMPARE(box->fontColor(), colors::clWindowText);
        // The window colour has to come out as the application's own base colour for this kind of
        // widget, not as a fixed white.
        QCOMPARE(box->palette().color(QPalette::Base),
                 QApplication::palette(box).color(QPalette::Base));
        QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }
    QVERIFY(codeBox()->isReadOnly());
    QVERIFY(!ish()->isReadOnly());

    QCOMPARE(child<ColorShape>("ColorBegin")->brushColor(), colors::clBlack);
    QCOMPARE(child<ColorShape>("ColorEnd")->brushColor(), colors::clWhite);
    QCOMPARE(child<ColorShape>("ColorBegin")->penWidth(), 3);
    QCOMPARE(child<ColorShape>("ColorBegin")->cursor().shape(), Qt::PointingHandCursor);

    QCOMPARE(codeType()->count(), 4);
    // Indexes count from 0: the first code kind, HTML with double quotes, and the second tag,
    // span, are chosen at the start.
    QCOMPARE(codeType()->itemIndex(), 0);
    QCOMPARE(tagType()->itemIndex(), 1);
    QCOMPARE(tagType()->columns(), 2);
    QVERIFY(tagType()->isEnabled());

    auto* timer = m_form->findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);

    // With NoFocus the tiny button stays out of the Tab cycle, which is why tabOrder() does not
    // list it.
    auto* speed = child<QToolButton>("SetDefaultsButton2");
    QVERIFY(speed->autoRaise());
    QCOMPARE(speed->iconSize(), QSize(8, 8));
    QCOMPARE(speed->focusPolicy(), Qt::NoFocus);

    auto* fontDialog = m_form->findChild<QFontDialog*>(QStringLiteral("FontDialog1"));
    QVERIFY(fontDialog);
    QVERIFY(fontDialog->testOption(QFontDialog::ScalableFonts));
    // The dialog is not shown here, so isVisible() would be false for every child and prove
    // nothing. isHidden() and isVisibleTo() tell what would appear if it were shown: a box must be
    // hidden itself or sit in a hidden parent.
    for (QCheckBox* box : fontDialog->findChildren<QCheckBox*>())
        QVERIFY2(box->isHidden() || !box->parentWidget()->isVisibleTo(fontDialog),
                 "the font dialog shows its effects part");
    QCOMPARE(m_form->colorDialogColor(), colors::clBlack);
}

// The grown rectangles show the anchors at work. Ish is held left and right, so 306 wide becomes
// 406 and its height stays 81; Code is held on all four sides, so 306 x 113 becomes 406 x 173;
// CopyAllCode only follows the bottom, from y 490 to 550.
void TestForm1Window::geometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<QRect>("grown"); // none: not checked after growing
    // Grown: the window grows by 100 x 60 and the anchors move the widget.
    const struct {
        const char* name;
        // Relative to the widget's parent, as QWidget::geometry() is, so ColorBegin and ColorEnd
        // can share the same numbers.
        QRect designed;
        QRect grown;
    } rows[] = {
        {"Label1", {64, 0, 59, 20}, {}},
        {"GroupBox1", {8, 24, 81, 57}, {8, 24, 81, 57}},
        {"ColorBegin", {24, 16, 33, 33}, {}},
        {"GroupBox2", {96, 24, 81, 57}, {}},
        {"ColorEnd", {24, 16, 33, 33}, {}},
        {"GroupBox3", {8, 80, 169, 41}, {}},
        {"ButtonBegin", {8, 16, 75, 17}, {}},
        {"ButtonEnd", {88, 16, 75, 17}, {}},
        {"ButtonAbout", {205, 24, 123, 41}, {305, 24, 123, 41}},
        {"Label2", {64, 120, 130, 20}, {}},
        {"Ish", {8, 144, 306, 81}, {8, 144, 406, 81}},
        {"CodeType", {8, 232, 322, 81}, {8, 232, 422, 81}},
        {"TagType", {8, 312, 322, 33}, {8, 312, 422, 33}},
        {"Label3", {64, 352, 115, 20}, {64, 352, 115, 20}},
        {"Code", {8, 376, 306, 113}, {8, 376, 406, 173}},
        {"CopyAllCode", {8, 490, 161, 25}, {8, 550, 161, 25}},
        {"FaceAndSizeButton", {317, 144, 9, 9}, {417, 144, 9, 9}},
        {"FontColorButton", {317, 160, 9, 9}, {}},
        {"BGColorButton", {317, 176, 9, 9}, {}},
        {"SetDefaultsButton", {317, 192, 9, 9}, {}},
        {"FaceAndSizeButton2", {317, 376, 9, 9}, {}},
        {"FontColorButton2", {317, 392, 9, 9}, {}},
        {"BGColorButton2", {317, 408, 9, 9}, {}},
        {"SetDefaultsButton2", {317, 424, 9, 9}, {417, 424, 9, 9}},
    };
    for (const auto& row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << row.designed << row.grown;
}

void TestForm1Window::geometry() {
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    QFETCH(QRect, grown);
    makeForm();
    QWidget* w = m_form->findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->geometry(), designed);
    // A row's {} makes a default QRect, for which isNull() is true; such a row ends after the
    // designed position.
    if (grown.isNull())
        return;
    // The 100 and 60 are built into the grown column, so change them together. Nothing processes
    // events before the comparison: the anchors must have moved the widget by the time resize()
    // returns.
    m_form->resize(m_form->width() + 100, m_form->height() + 60);
    QCOMPARE(w->geometry(), grown);
    // And back: the designed geometry returns.
    m_form->resize(m_form->width() - 100, m_form->height() - 60);
    // Catches anchors that gather an error with each resize, which growing once would not show.
    QCOMPARE(w->geometry(), designed);
}

void TestForm1Window::tabOrder() {
    makeForm();
    // Without an active window focusWidget() can be null, and the key presses below would have no
    // target.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    // Starts and ends with Ish to prove that the cycle closes: ten entries, nine presses of Tab.
    // Each radio group is a single stop, at its checked button: 0 in CodeType, 1 in TagType.
    const QList<QWidget*> expected = {ish(),
                                      codeBox(),
                                      child<QPushButton>("CopyAllCode"),
                                      child<QPushButton>("ButtonBegin"),
                                      child<QPushButton>("ButtonEnd"),
                                      codeType()->button(0),
                                      child<QPushButton>("ButtonAbout"),
                                      tagType()->button(1),
                                      child<QPushButton>("PanelButton"),
                                      ish()};
    ish()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> seen{QApplication::focusWidget()};
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget();
    }
    QCOMPARE(seen, expected);
}

void TestForm1Window::captions_data() {
    QTest::addColumn<QString>("name"); // a widget, or a radio group's item as Group/index
    QTest::addColumn<QString>("caption");
    const struct {
        const char* name;
        const char* caption;
    } rows[] = {
        {"Form1", "KT Huestrand"},
        {"Label1", "Цвета:"},
        {"GroupBox1", "начальный"},
        {"GroupBox2", "конечный"},
        {"GroupBox3", "Заполучить цвет:"},
        {"ButtonBegin", "начала"},
        {"ButtonEnd", "конца"},
        {"ButtonAbout", "О программе"},
        {"Label2", "Текст надписи:"},
        {"CodeType", "Генерировать следующий код:"},
        {"CodeType/0", "HTML (с кавычками \") - для веб-сайтов, блогов"},
        {"CodeType/1", "HTML (с кавычками ') - для веб-сайтов, блогов"},
        {"CodeType/2", "HTML (без кавычек) - для веб-сайтов, блогов"},
        {"CodeType/3", "BB-код - для форумов, гостевых книг"},
        {"TagType", "Использовать тег:"},
        {"TagType/0", "font (старый)"},
        {"TagType/1", "span (рекоменд.)"},
        {"Label3", "Код надписи:"},
        {"CopyAllCode", "Копировать весь код"},
    };
    // The names are plain ASCII, but the captions are Cyrillic and would be garbled if read as
    // Latin-1.
    for (const auto& row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << QString::fromUtf8(row.caption);
}

void TestForm1Window::captions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    makeForm();
    // "CodeType/2" splits into the group and the index 2, and the text of that button is compared.
    // "CodeType" alone gives one part and falls through to the group box title below.
    const QStringList parts = name.split(QLatin1Char('/'));
    QString shown;
    if (parts.size() == 2) {
        auto* group = m_form->findChild<RadioGroup*>(parts[0]);
        QVERIFY(group);
        QVERIFY(group->button(parts[1].toInt()));
        shown = group->button(parts[1].toInt())->text();
    } else if (name == QLatin1String("Form1")) {
        // findChild() searches only below the window, so the window's own title needs its own
        // branch.
        shown = m_form->windowTitle();
    } else if (auto* label = m_form->findChild<QLabel*>(name)) {
        shown = label->text();
    } else if (auto* group = m_form->findChild<QGroupBox*>(name)) {
        shown = group->title();
    } else if (auto* button = m_form->findChild<QAbstractButton*>(name)) {
        shown = button->text();
    } else {
        // Fails the row at once, so a mistyped name is not mistaken for a wrong caption.
        QFAIL("no such widget");
    }
    QCOMPARE(shown, caption);
}

void TestForm1Window::hints_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    const struct {
        const char* name;
        const char* hint;
    } rows[] = {
        {"ColorBegin", "Цвет надписи в начале"},  {"ColorEnd", "Цвет надписи в конце"},
        {"FaceAndSizeButton", "шрифт и размер"},  {"FontColorButton", "цвет шрифта"},
        {"BGColorButton", "цвет фона"},           {"SetDefaultsButton", "сброс настроек"},
        {"FaceAndSizeButton2", "шрифт и размер"}, {"FontColorButton2", "цвет шрифта"},
        {"BGColorButton2", "цвет фона"},          {"SetDefaultsButton2", "сброс настроек"},
    };
    // Both sets of small buttons carry the same hints, so the row name is what tells which one
    // failed.
    for (const auto& row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << QString::fromUtf8(row.hint);
}

void TestForm1Window::hints() {
    QFETCH(QString, name);
    QFETCH(QString, hint);
    makeForm();
    QWidget* w = m_form->findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->toolTip(), hint);
}

void TestForm1Window::aboutShownModallySameInstance() {
    makeForm();
    // As the program makes it: a child of the main window, destroyed first.
    TAbout about(m_form.get());
    // The window gets the address of this one object, and both clicks below must open it.
    m_form->setAboutWindow(&about);
    int shown = 0;
    bool aboveForm = false;
    // The click does not return while the about window is modal, so the closing has to come from a
    // timer that fires inside that nested event loop. Declared after the variables its handler
    // uses, the timer is destroyed before them.
    QTimer closer;
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, this, [&] {
        // Skips ticks until this very object is the modal window. If it were opened without being
        // modal, the count would stay 0 and the comparison after the click would fail.
        if (QApplication::activeModalWidget() != &about)
            return;
        ++shown;
        // Kept above the main window by the window manager.
        aboveForm = about.windowHandle() &&
                    about.windowHandle()->transientParent() == m_form->windowHandle();
        // Ends the modal loop and lets mouseClick() return. The window is then no longer the
        // active modal one, so each opening is counted once.
        about.reject();
    });
    // Must run before the click, or nothing would close the window.
    closer.start();
    auto* button = child<QPushButton>("ButtonAbout");
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(shown, 1);
    QVERIFY(aboveForm);
    // A second opening shows that closing only hid the window and left it usable; the count goes
    // from 1 to 2.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(shown, 2);
    QVERIFY(about.isHidden());
}

// Supplies main() with a QApplication and runs the slots. The moc file is included after it
// because a class with Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(TestForm1Window)
#include "tst_form1_window.moc"
