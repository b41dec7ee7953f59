// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The gradient bar above the stop list, driven by mouse and keys: it and the
// list are two views of the panel's one gradient.
#include "Form1Fixture.h"
#include "gradient/Gradient.h"
#include "ui/GradientBar.h"
#include "ui/GradientPanel.h"
#include "widgets/ColorShape.h"

#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace huestrand;

namespace {

// The colour of the HTML piece that holds the given character.
QString colorOfPiece(const QString& code, const QString& character) {
    static const QRegularExpression piece(QStringLiteral("(#[0-9a-f]{6})[\"']?>([^<]*)<"));
    for (const QRegularExpressionMatch& m : piece.globalMatch(code)) {
        if (m.captured(2) == character)
            return m.captured(1);
    }
    return {};
}

} // namespace

class TestGradientBar : public Form1Fixture {
    Q_OBJECT

private Q_SLOTS:
    void clickAddsAStopInTheColourShown();
    void dragMovesAndDragOffRemoves();
    void keysMoveAndDelete();
    void doubleClickRecolours();
    void drawnInTheChosenSpace();

private:
    void openPanelWith(const QString& text);
    GradientBar* bar() const { return child<GradientBar>("GradientBar"); }
    QTreeWidget* list() const { return child<QTreeWidget>("StopList"); }
    QString place(int row) const { return list()->topLevelItem(row)->text(1); }
    // A point on the handle of a stop, where the mouse picks it up.
    QPoint handle(int index) const { return bar()->handlePoint(index); }
    QPoint atPercent(double position) const {
        return QPoint(bar()->stripPoint(position).x(), handle(0).y());
    }
};

void TestGradientBar::openPanelWith(const QString& text) {
    makeForm();
    m_form->setQuestionRunner([](QMessageBox&) { return false; });
    QTest::mouseClick(child<QPushButton>("PanelButton"), Qt::LeftButton);
    QVERIFY(m_form->panelOpen());
    QVERIFY(bar()->isVisible());
    ish()->setPlainText(text);
    ish()->setModified(true);
    QMetaObject::invokeMethod(child<QTimer>("Timer1"), "timeout");
}

void TestGradientBar::clickAddsAStopInTheColourShown() {
    openPanelWith(QStringLiteral("abcde"));
    // Black to white in sRGB; a quarter of the way is a dark grey.
    auto* space = child<QComboBox>("ColorSpace");
    space->setCurrentIndex(space->findData(QStringLiteral("srgb")));
    QMetaObject::invokeMethod(space, "activated", Q_ARG(int, space->currentIndex()));
    const QImage before = bar()->grab().toImage();
    const QColor shown = before.pixelColor(bar()->stripPoint(25));
    QTest::mouseClick(bar(), Qt::LeftButton, {}, bar()->stripPoint(25));
    QCOMPARE(list()->topLevelItemCount(), 3);
    QCOMPARE(place(1), QStringLiteral("25.0 %"));
    QCOMPARE(m_form->panel()->currentStopRow(), 1);
    QCOMPARE(bar()->current(), 1);
    QCOMPARE(list()->topLevelItem(1)->text(0), shown.name());
    QVERIFY(shown.red() > 40 && shown.red() < 90);
    // The code follows: the second of five characters sits on the new stop.
    QCOMPARE(colorOfPiece(codeBox()->text(), QStringLiteral("b")), shown.name());
}

void TestGradientBar::dragMovesAndDragOffRemoves() {
    openPanelWith(QStringLiteral("abcde"));
    m_form->panel()->setMiddleStops({{RgbColor(255, 0, 0), 25.0}});
    QTest::mousePress(bar(), Qt::LeftButton, {}, handle(1));
    QTest::mouseMove(bar(), atPercent(50));
    QTest::mouseMove(bar(), atPercent(75));
    QTest::mouseRelease(bar(), Qt::LeftButton, {}, atPercent(75));
    QCOMPARE(place(1), QStringLiteral("75.0 %"));
    QCOMPARE(colorOfPiece(codeBox()->text(), QStringLiteral("d")), QStringLiteral("#ff0000"));
    // Past another stop: the two change places, the dragged one stays chosen.
    m_form->panel()->setMiddleStops({{RgbColor(255, 0, 0), 25.0}, {RgbColor(0, 0, 255), 50.0}});
    QTest::mousePress(bar(), Qt::LeftButton, {}, handle(1));
    QTest::mouseMove(bar(), atPercent(40));
    QTest::mouseMove(bar(), atPercent(60));
    QTest::mouseRelease(bar(), Qt::LeftButton, {}, atPercent(60));
    QCOMPARE(m_form->panel()->middleStops(),
             (QList<GradientStop>{{RgbColor(0, 0, 255), 50.0}, {RgbColor(255, 0, 0), 60.0}}));
    QCOMPARE(bar()->current(), 2);
    // Dragged well below the bar: removed on release.
    QTest::mousePress(bar(), Qt::LeftButton, {}, handle(2));
    QTest::mouseMove(bar(), handle(2) + QPoint(0, 60));
    QTest::mouseRelease(bar(), Qt::LeftButton, {}, handle(2) + QPoint(0, 60));
    QCOMPARE(m_form->panel()->middleStops(), (QList<GradientStop>{{RgbColor(0, 0, 255), 50.0}}));
    // The ends stay where they are.
    QTest::mousePress(bar(), Qt::LeftButton, {}, handle(0));
    QTest::mouseMove(bar(), atPercent(30));
    QTest::mouseMove(bar(), handle(0) + QPoint(0, 60));
    QTest::mouseRelease(bar(), Qt::LeftButton, {}, handle(0) + QPoint(0, 60));
    QCOMPARE(list()->topLevelItemCount(), 3);
    QCOMPARE(place(0), list()->topLevelItem(0)->text(1));
    QCOMPARE(m_form->panel()->gradient().stops.first().position, std::nullopt);
}

void TestGradientBar::keysMoveAndDelete() {
    openPanelWith(QStringLiteral("abcde"));
    m_form->panel()->setMiddleStops({{RgbColor(255, 0, 0), 50.0}});
    // Chosen in the list, moved on the bar: one gradient.
    list()->setCurrentItem(list()->topLevelItem(1));
    QCOMPARE(bar()->current(), 1);
    bar()->setFocus();
    QTest::keyClick(bar(), Qt::Key_Right);
    QCOMPARE(place(1), QStringLiteral("51.0 %"));
    QTest::keyClick(bar(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(place(1), QStringLiteral("61.0 %"));
    QTest::keyClick(bar(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(bar(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(bar(), Qt::Key_Left);
    QCOMPARE(place(1), QStringLiteral("40.0 %"));
    // Never past an end.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(bar(), Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(place(1), QStringLiteral("0.0 %"));
    // An end does not move, and is not deleted.
    list()->setCurrentItem(list()->topLevelItem(2));
    QTest::keyClick(bar(), Qt::Key_Left);
    QTest::keyClick(bar(), Qt::Key_Delete);
    QCOMPARE(list()->topLevelItemCount(), 3);
    list()->setCurrentItem(list()->topLevelItem(1));
    QTest::keyClick(bar(), Qt::Key_Delete);
    QCOMPARE(list()->topLevelItemCount(), 2);
    QVERIFY(m_form->panel()->middleStops().isEmpty());
}

void TestGradientBar::doubleClickRecolours() {
    openPanelWith(QStringLiteral("abc"));
    m_form->panel()->setMiddleStops({{RgbColor(0x12, 0x34, 0x56), 50.0}});
    m_colorAnswers.push_back(QColor(0, 200, 0));
    QTest::mouseDClick(bar(), Qt::LeftButton, {}, handle(1));
    QCOMPARE(m_colorOpenedOn.size(), 1);
    QCOMPARE(m_colorOpenedOn.last(), QColor(0x12, 0x34, 0x56));
    QCOMPARE(colorOfPiece(codeBox()->text(), QStringLiteral("b")), QStringLiteral("#00c800"));
    QCOMPARE(list()->topLevelItem(1)->text(0), QStringLiteral("#00c800"));
    // An end's handle recolours its swatch.
    m_colorAnswers.push_back(QColor(0, 0, 255));
    QTest::mouseDClick(bar(), Qt::LeftButton, {}, handle(2));
    QCOMPARE(child<ColorShape>("ColorEnd")->brushColor(), RgbColor(0, 0, 255));
    const QColor drawn = bar()->grab().toImage().pixelColor(bar()->stripPoint(99));
    QVERIFY2(drawn.blue() > 240 && drawn.green() < 15 && drawn.red() == 0,
             qPrintable(drawn.name()));
}

void TestGradientBar::drawnInTheChosenSpace() {
    makeForm();
    m_colorAnswers.push_back(QColor(255, 0, 0));
    QTest::mouseClick(child<ColorShape>("ColorBegin"), Qt::LeftButton);
    m_colorAnswers.push_back(QColor(0, 0, 255));
    QTest::mouseClick(child<ColorShape>("ColorEnd"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("PanelButton"), Qt::LeftButton);
    auto* space = child<QComboBox>("ColorSpace");
    const auto middle = [this] {
        return bar()->grab().toImage().pixelColor(bar()->stripPoint(50));
    };
    space->setCurrentIndex(space->findData(QStringLiteral("srgb")));
    QMetaObject::invokeMethod(space, "activated", Q_ARG(int, space->currentIndex()));
    // Red to blue straight through the channels: a dark purple halfway.
    QColor shown = middle();
    QVERIFY2(std::abs(shown.red() - 128) <= 3 && shown.green() == 0 &&
                 std::abs(shown.blue() - 127) <= 3,
             qPrintable(shown.name()));
    // Round the hue wheel: magenta halfway.
    space->setCurrentIndex(space->findData(QStringLiteral("hsl")));
    QMetaObject::invokeMethod(space, "activated", Q_ARG(int, space->currentIndex()));
    shown = middle();
    QVERIFY2(shown.red() > 245 && shown.green() < 10 && shown.blue() > 245,
             qPrintable(shown.name()));
}

QTEST_MAIN(TestGradientBar)
#include "tst_gradientbar.moc"
