// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Our stand-ins for the toolkit controls the main window is made of.
#include "widgets/Anchors.h"
#include "widgets/ColorShape.h"
#include "widgets/ElidingLabel.h"
#include "widgets/RadioGroup.h"
#include "widgets/SystemColors.h"
#include "widgets/TextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

using namespace huestrand;

// Checks the main window's own controls: a coloured shape, a radio group, a text box, anchors and
// an eliding label. The tests drive them with synthetic mouse and key events or through their
// setters, then compare signals, geometry, grabbed pixels, clipboard text or stored values. Tests
// with a _data slot run once per row. Each test builds its own widgets, but the application
// palette and the clipboard are shared by all, so the palette test puts back what it changed.
class TestWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shapeRaisesMouseUpForEveryButton_data();
    void shapeRaisesMouseUpForEveryButton();
    void shapeReleaseOutsideRaisesNothing();
    void shapePaintsFillAndPen_data();
    void shapePaintsFillAndPen();

    void radioGroupIndex_data();
    void radioGroupIndex();
    void radioGroupClickOnlyFromUser();
    void radioGroupColumns();
    void radioGroupDisabledIgnoresClicks();

    void textBoxModifiedByUserEdits();
    void textBoxSystemColoursFollowPalette();
    void textBoxLongTextRoundTrips_data();
    void textBoxLongTextRoundTrips();
    void textBoxCopiesAcrossDisplayBreaks();

    void anchors_data();
    void anchors();

    void elidingLabelCutsWhatDoesNotFit();
};

void TestWidgets::shapeRaisesMouseUpForEveryButton_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestWidgets::shapeRaisesMouseUpForEveryButton() {
    QFETCH(Qt::MouseButton, button);
    ColorShape shape;
    shape.resize(33, 33);
    QSignalSpy spy(&shape, &ColorShape::mouseUp);
    QTest::mousePress(&shape, button, {}, QPoint(10, 10));
    QCOMPARE(spy.size(), 0); // the press alone does nothing
    QTest::mouseRelease(&shape, button, {}, QPoint(10, 10));
    QCOMPARE(spy.size(), 1);
    // The spy stores the arguments of each signal as variants; the first argument of the first
    // signal is the button.
    QCOMPARE(spy[0][0].value<Qt::MouseButton>(), button);
}

void TestWidgets::shapeReleaseOutsideRaisesNothing() {
    ColorShape shape;
    shape.resize(33, 33);
    QSignalSpy spy(&shape, &ColorShape::mouseUp);
    QTest::mousePress(&shape, Qt::LeftButton, {}, QPoint(10, 10));
    // The release goes to the shape although 50,50 lies outside its 33 by 33 pixels, as Qt does
    // for a real drag that began inside. The position therefore has to be checked before the
    // signal is raised.
    QTest::mouseRelease(&shape, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(spy.size(), 0);
}

void TestWidgets::shapePaintsFillAndPen_data() {
    QTest::addColumn<uint>("fill");
    QTest::newRow("explicit-red") << uint(RgbColor(255, 0, 0));
    // Red and blue differ in this value, so mixing up their order between painting and
    // ResolveColor would show as another colour.
    QTest::newRow("explicit-bgr-order") << uint(0x00FF8000);
    QTest::newRow("system-window") << uint(colors::clWindow);
}

void TestWidgets::shapePaintsFillAndPen() {
    QFETCH(uint, fill);
    ColorShape shape;
    shape.resize(33, 33);
    shape.setPenWidth(3);
    shape.setBrushColor(ColorValue(fill));
    const QImage image = shape.grab().toImage();
    // Pixels run from 0 to 32, so 16,16 is the centre, far inside a pen 3 wide. The expected
    // colour is resolved against the shape's own palette, which is what gives the system colour
    // row its value.
    QCOMPARE(image.pixelColor(16, 16), ResolveColor(ColorValue(fill), shape.palette()));
    // The pen runs along the middle of each side.
    QCOMPARE(image.pixelColor(16, 1), ResolveColor(colors::clWindowText, shape.palette()));
    // No pen colour was set, so this also fixes the default pen as the window text colour.
    QCOMPARE(image.pixelColor(1, 16), ResolveColor(colors::clWindowText, shape.palette()));
}

void TestWidgets::radioGroupIndex_data() {
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("expected");
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("last") << 3 << 3;
    QTest::newRow("none") << -1 << -1;
    QTest::newRow("past-end") << 4 << -1;
    QTest::newRow("below-none") << -7 << -1;
}

void TestWidgets::radioGroupIndex() {
    QFETCH(int, set);
    QFETCH(int, expected);
    RadioGroup group;
    group.setItems({"a", "b", "c", "d"});
    // No row expects 1, so a call that merely left the old choice in place would fail. An index
    // out of range has to clear the choice, as -1 does.
    group.setItemIndex(1);
    group.setItemIndex(set);
    QCOMPARE(group.itemIndex(), expected);
    // When -1 is expected no i matches, so all four buttons must be unchecked. Qt does not let an
    // exclusive button be unchecked while it is the checked one, so clearing takes more than
    // setChecked(false).
    for (int i = 0; i < group.count(); ++i)
        QCOMPARE(group.button(i)->isChecked(), i == expected);
}

void TestWidgets::radioGroupClickOnlyFromUser() {
    RadioGroup group;
    group.resize(200, 100);
    group.setItems({"a", "b", "c"});
    group.setItemIndex(0);
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));
    QSignalSpy spy(&group, &RadioGroup::itemClicked);
    // A choice made by code must stay silent, so that handlers of itemClicked can rely on it
    // coming from the user.
    group.setItemIndex(1);
    QCOMPARE(spy.size(), 0);
    QRadioButton* c = group.button(2);
    // The point is near the left edge, where the round mark is drawn, since a radio button need
    // not react across all of its width.
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy[0][0].toInt(), 2);
    QCOMPARE(group.itemIndex(), 2);
    QVERIFY(!group.button(1)->isChecked());
    // From no selection, a click selects.
    group.setItemIndex(-1);
    QRadioButton* a = group.button(0);
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(6, a->height() / 2));
    QCOMPARE(group.itemIndex(), 0);
    // Two signals for two clicks: clearing the choice in between added none.
    QCOMPARE(spy.size(), 2);
}

void TestWidgets::radioGroupColumns() {
    RadioGroup group;
    group.setGeometry(0, 0, 322, 33);
    group.setItems({"font", "span"});
    group.setColumns(2);
    // The group is never shown, so the buttons' places must be up to date as soon as the setters
    // return, without waiting for a show or resize event.
    const QRect a = group.button(0)->geometry();
    const QRect b = group.button(1)->geometry();
    QCOMPARE(a.top(), b.top());
    // QRect::right() is left + width - 1, the last pixel inside, not the first one beyond.
    QVERIFY(b.left() >= a.right());
    QVERIFY(b.right() <= group.width());
    QVERIFY(a.bottom() <= group.height());

    // Changing the columns has to lay out the existing buttons again: the second moves from beside
    // the first to below it.
    group.setColumns(1);
    QVERIFY(group.button(1)->geometry().top() > group.button(0)->geometry().top());
    QCOMPARE(group.button(1)->geometry().left(), group.button(0)->geometry().left());
}

void TestWidgets::radioGroupDisabledIgnoresClicks() {
    RadioGroup group;
    group.resize(200, 100);
    group.setItems({"a", "b"});
    group.setItemIndex(1);
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));
    QSignalSpy spy(&group, &RadioGroup::itemClicked);
    group.setEnabled(false);
    QRadioButton* a = group.button(0);
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(6, a->height() / 2));
    // Item 1 was chosen before the group was disabled, so both the index and the missing signal
    // show that the click was dropped.
    QCOMPARE(group.itemIndex(), 1);
    QCOMPARE(spy.size(), 0);
    // Greyed: the item looks different once enabled again.
    const QImage disabled = a->grab().toImage();
    group.setEnabled(true);
    // Item 0 is unchecked in both pictures, so what differs is the enabled look and not the
    // choice.
    QVERIFY(disabled != a->grab().toImage());
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(6, a->height() / 2));
    QCOMPARE(group.itemIndex(), 0);
    QCOMPARE(spy.size(), 1);
}

void TestWidgets::textBoxModifiedByUserEdits() {
    TextBox box;
    QVERIFY(!box.modified());
    QTest::keyClicks(&box, "ab");
    QVERIFY(box.modified());
    // Clearing the flag must not stop later edits from setting it: the backspace that turns ab
    // into a has to raise it again.
    box.setModified(false);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QVERIFY(box.modified());
    QCOMPARE(box.toPlainText(), QStringLiteral("a"));
}

void TestWidgets::textBoxSystemColoursFollowPalette() {
    // The palette belongs to the whole application, so it is kept here to be put back for the
    // tests that follow.
    const QPalette saved = QApplication::palette();
    TextBox system;
    TextBox fixed;
    fixed.setColor(RgbColor(1, 2, 3));
    fixed.setFontColor(RgbColor(4, 5, 6));
    QCOMPARE(fixed.palette().color(QPalette::Base), QColor(1, 2, 3));
    QCOMPARE(fixed.palette().color(QPalette::Text), QColor(4, 5, 6));

    QPalette dark = saved;
    dark.setColor(QPalette::Base, QColor(20, 20, 20));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    // Window is given another shade than Base so that the two can be told apart: the box, whose
    // colour is clWindow, must come out as 20,20,20 from Base and not 40,40,40.
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    QApplication::setPalette(dark);
    // The change reaches the widgets through the event loop.
    QTRY_COMPARE(system.palette().color(QPalette::Base), QColor(20, 20, 20));
    const QImage image = system.grab().toImage();
    // The box holds no text, so its middle pixel is plain background. This checks what is painted,
    // beyond what the palette reports.
    QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(20, 20, 20));
    QCOMPARE(system.palette().color(QPalette::Text), QColor(230, 230, 230));
    QCOMPARE(system.color(), colors::clWindow); // the value itself stays a system colour
    // An explicit colour must survive the palette change that the other box follows.
    QCOMPARE(fixed.palette().color(QPalette::Base), QColor(1, 2, 3));
    QApplication::setPalette(saved);
}

namespace {
// Each piece is 36 characters long and carries its own number as six hex digits, so piece 10 has
// the colour 00000a. As the pieces differ, one that is lost, repeated or moved shows up when texts
// are compared.
QString tags(int pieces) {
    QString s;
    for (int i = 0; i < pieces; ++i)
        s += QStringLiteral("<span style=\"color:#%1\">ж</span>")
                 .arg(i % 0xFFFFFF, 6, 16, QLatin1Char('0'));
    return s;
}
} // namespace

void TestWidgets::textBoxLongTextRoundTrips_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("split");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("short-lines") << QStringLiteral("a\nb\n\nc\n") << false;
    // A paragraph of exactly the limit must stay whole; only a longer one may be split.
    QTest::newRow("at-limit") << QString(TextBox::kMaxBlockLength, QLatin1Char('x')) << false;
    QTest::newRow("one-long-paragraph") << tags(1000) << true;
    QTest::newRow("long-between-lines")
        << QStringLiteral("first\n") + tags(500) + QStringLiteral("\n\nlast\n") + tags(300) << true;
    // Without a space or tag to break at, the text has to be cut by length alone. It needs at
    // least four blocks, three full ones and a rest of five characters.
    QTest::newRow("no-break-chars")
        << QString(3 * TextBox::kMaxBlockLength + 5, QLatin1Char('z')) << true;
    // A hard split must not cut a surrogate pair.
    QString emoji;
    for (int i = 0; i < 3000; ++i)
        emoji += QString::fromUcs4(U"\U0001F600", 1);
    // The x shifts the pairs by one unit: their high halves sit at 1, 3, 5 and their low halves at
    // 2, 4, 6. A cut after an even number of units would thus part a pair.
    QTest::newRow("surrogate-pairs") << QStringLiteral("x") + emoji << true;
    QTest::newRow("no-break-space") << QStringLiteral("a\u00A0b") + tags(200) << true;
}

void TestWidgets::textBoxLongTextRoundTrips() {
    QFETCH(QString, text);
    QFETCH(bool, split);
    TextBox box;
    box.setLongText(text);
    QCOMPARE(box.text(), text);
    // A text with n line feeds has n + 1 lines, so more blocks than that means breaks were added
    // for display. In the short lines row, four line feeds give five blocks and no split.
    QCOMPARE(box.document()->blockCount() > text.count(QLatin1Char('\n')) + 1, split);
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
        // A block's length counts its separator, hence the 1 taken off.
        QVERIFY(b.length() - 1 <= TextBox::kMaxBlockLength);
        QVERIFY(b.text().isEmpty() || !b.text().front().isLowSurrogate());
    }
    box.selectAll();
    box.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    // Text set over it, by either way, comes back as it went in.
    const QString lines = QStringLiteral("a\u00A0b\n\nc\u2028d\n");
    // The display breaks of the long text must be forgotten here. If they lingered, text() could
    // take a real line feed for one of them and drop it.
    box.setPlainText(lines);
    QCOMPARE(box.text(), lines);
    box.setLongText(lines);
    QCOMPARE(box.text(), lines);
}

void TestWidgets::textBoxCopiesAcrossDisplayBreaks() {
    const QString text = tags(400);
    TextBox box;
    box.setLongText(text);
    const int first = box.document()->firstBlock().length() - 1;
    // The text has no line feed, so a first block shorter than the text can only end at a display
    // break.
    QVERIFY(first < text.size());
    QTextCursor cursor(box.document());
    cursor.setPosition(1000);
    // The break takes up one position in the document but none in the text, hence the extra 1. If
    // the first block held 4000 characters, the selection would run from 1000 to 4501 and the copy
    // would be the 3500 characters from 1000 on.
    cursor.setPosition(first + 1 + 500, QTextCursor::KeepAnchor); // past the break
    box.setTextCursor(cursor);
    box.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), text.mid(1000, first - 1000 + 500));
}

void TestWidgets::anchors_data() {
    QTest::addColumn<int>("sides");
    QTest::addColumn<QRect>("grown");
    QTest::addColumn<QRect>("shrunk");
    // A child at 10,20 70x30 in a 100x100 parent grown to 150x130, then
    // shrunk to 10x10: a stretched side stops at zero, a moved one goes on.
    QTest::newRow("left-top") << (Anchors::Left | Anchors::Top) << QRect(10, 20, 70, 30)
                              << QRect(10, 20, 70, 30);
    // The gap on the right is 100 - 80 = 20 and is kept: x becomes 150 - 20 - 70 = 60, then 10 -
    // 20 - 70 = -80.
    QTest::newRow("top-right") << (Anchors::Top | Anchors::Right) << QRect(60, 20, 70, 30)
                               << QRect(-80, 20, 70, 30);
    QTest::newRow("left-top-right") << (Anchors::Left | Anchors::Top | Anchors::Right)
                                    << QRect(10, 20, 120, 30) << QRect(10, 20, 0, 30);
    // The child grows by what the parent gains, to 70 + 50 = 120 by 30 + 30 = 60. Shrunk, it would
    // be 70 - 90 and 30 - 90, both below zero, so both stop at 0.
    QTest::newRow("all") << (Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom)
                         << QRect(10, 20, 120, 60) << QRect(10, 20, 0, 0);
    // The gap below is 100 - 50 = 50, so y becomes 130 - 50 - 30 = 50, then 10 - 50 - 30 = -70.
    QTest::newRow("left-bottom") << (Anchors::Left | Anchors::Bottom) << QRect(10, 50, 70, 30)
                                 << QRect(10, -70, 70, 30);
}

void TestWidgets::anchors() {
    QFETCH(int, sides);
    QFETCH(QRect, grown);
    QFETCH(QRect, shrunk);
    QWidget parent;
    parent.resize(100, 100);
    QWidget child(&parent);
    child.setGeometry(10, 20, 70, 30);
    Anchors anchors(&parent);
    // Parent and child already have their designed sizes at this point; these are what later calls
    // of apply() measure from.
    anchors.add(&child, sides);
    parent.resize(150, 130);
    anchors.apply();
    QCOMPARE(child.geometry(), grown);
    parent.resize(10, 10);
    anchors.apply();
    QCOMPARE(child.geometry(), shrunk);
    // Back at the designed size, the designed geometry.
    parent.resize(100, 100);
    // The result must come from the designed geometry and not the current one. Starting from a
    // width that had stopped at 0, adding the 90 regained would give 90 instead of 70.
    anchors.apply();
    QCOMPARE(child.geometry(), QRect(10, 20, 70, 30));
}

void TestWidgets::elidingLabelCutsWhatDoesNotFit() {
    ElidingLabel label;
    const QString text = QStringLiteral("контраст 1.0:1 — плохо читается, ниже 4.5:1 знаков: 120");
    label.setText(text);
    label.setToolTip(QStringLiteral("what the figure means"));
    const int whole = label.fontMetrics().horizontalAdvance(text);
    // A layout may give it less than its text.
    QVERIFY(label.minimumSizeHint().width() < whole / 4);
    QCOMPARE(label.minimumSizeHint().height(), label.sizeHint().height());

    // The label is never shown, and Qt holds back resize events from hidden widgets, so the shown
    // text has to follow the current size without one.
    label.resize(whole / 2, label.sizeHint().height());
    const QString shown = label.shownText();
    QVERIFY2(shown.endsWith(QStringLiteral("…")), qPrintable(shown));
    // The ellipsis is a single character; without it, what is left must be the start of the text,
    // so the cut is at the end.
    QVERIFY(text.startsWith(shown.chopped(1)));
    QVERIFY(label.fontMetrics().horizontalAdvance(shown) <= label.contentsRect().width());
    QCOMPARE(label.text(), text);
    // While the text is cut, the tool tip leads with the whole of it, and the label's own tip
    // follows on a new line.
    QCOMPARE(label.shownToolTip(), text + QStringLiteral("\nwhat the figure means"));

    // Room for all of it: the whole text, and its own tool tip alone.
    label.resize(whole + 10, label.height());
    QCOMPARE(label.shownText(), text);
    QCOMPARE(label.shownToolTip(), QStringLiteral("what the figure means"));
    // Cut with no tool tip of its own: the whole text alone.
    label.setToolTip(QString());
    label.resize(whole / 2, label.height());
    // With no tip to add there must be no trailing line feed either.
    QCOMPARE(label.shownToolTip(), text);
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
