// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's side panel, driven through its real widgets.
#include "color/Oklab.h"
#include "common/TestFiles.h"
#include "Form1Fixture.h"
#include "gradient/Gradient.h"
#include "markup/CodeWriter.h"
#include "markup/MakeGradientCode.h"
#include "settings/PanelSettings.h"
#include "store/RegistryStore.h"
#include "ui/GradientPanel.h"
#include "ui/PresetBook.h"
#include "ui/ReadBackDialog.h"
#include "ui/Unit1.h"
#include "widgets/ColorShape.h"
#include "widgets/Fonts.h"
#include "widgets/RadioGroup.h"
#include "widgets/TextBox.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>

#include <deque>
#include <memory>
#include <optional>

using namespace huestrand;

namespace {

const QByteArray kHeader = "Windows Registry Editor Version 5.00\r\n\r\n"
                           "[HKEY_CURRENT_USER\\Software\\Velmora\\Huestrand]\r\n";
const QByteArray kPresetsHeader =
    "\r\n[HKEY_CURRENT_USER\\Software\\Velmora\\Huestrand\\Presets]\r\n";

// The colour of the HTML piece that holds the given character.
QString colorOfPiece(const QString& code, const QString& character) {
    static const QRegularExpression piece(QStringLiteral("(#[0-9a-f]{6})[\"']?>([^<]*)<"));
    for (const QRegularExpressionMatch& m : piece.globalMatch(code)) {
        if (m.captured(2) == character)
            return m.captured(1);
    }
    return {};
}

// Ticks a check box as a click on its caption would.
void toggle(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

qsizetype codePoints(const QString& s) {
    return s.toUcs4().size();
}

} // namespace

class TestPanel : public Form1Fixture {
    Q_OBJECT

private Q_SLOTS:
    void closedPanelLeavesTheWindowAsItWas();
    void buttonOpensAndClosesAndIsRemembered();
    void openPanelIsInTheTabCycle();
    void narrowWindowKeepsThePanelWholeAndNoDrift();
    void previewFollowsTheCode_data();
    void previewFollowsTheCode();
    void previewShowsTheBeginningOfHugeCode();
    void templatePreviewShowsTheBeginningOfHugeCode();
    void darkPreview();
    void stopsAddMoveRecolourRemove();
    void endRowsRecolourTheSwatches();
    void stopButtonsFollowTheRow_data();
    void stopButtonsFollowTheRow();
    void colourSpaceAndHue();
    void options();
    void messagesMoveAndSqueezeNothing();
    void screenReadersHearTheFigures();
    void overTheLimitSaysSo();
    void deadOptionsLookDead();
    void sixStopsShowWhole();
    void middleStopsComeBack();
    void skipSpacesAlone();
    void charactersPerColour();
    void lengthAndFitting();
    void lengthWordsAgreeWithTheirNumbers();
    void tooShortALimitSaysTheLeastInRightWords();
    void ownTemplate();
    void longTemplateIsNeverCut();
    void badTemplateSaysSo_data();
    void badTemplateSaysSo();
    void presetRoundTrip();
    void builtInPresetsApply();
    void savedPresetIsTheChosenOne();
    void replacingOrDeletingAsksFirst();
    void presetsExportAndImport();
    void reverseSpreadAndRandom();
    void shortcutsInThePanel();
    void damagedPanelValues_data();
    void damagedPanelValues();
    void damagedStoreLosesNothing_data();
    void damagedStoreLosesNothing();
    void readBack_data();
    void readBack();
    void readBackFromTheClipboard();
    void readBackKeepsColoursAndKind();
    void readBackRefusalSpeaksTheInterfaceLanguage_data();
    void readBackRefusalSpeaksTheInterfaceLanguage();

private:
    // The window with the panel's own dialogs answered too.
    void makePanelForm();
    GradientPanel* panel() const { return m_form->panel(); }
    void openPanel();
    // Types into the input box, then lets one timer tick take the edit.
    void typeAndTick(const QString& text);
    void pickCombo(const char* name, const QString& data);
    QString stored(const QString& key, const QString& name) const;

    std::optional<QString> m_pasted;    // the read-back answer; none cancels
    std::optional<QString> m_nameGiven; // the preset name answer
};

void TestPanel::makePanelForm() {
    m_pasted.reset();
    m_nameGiven.reset();
    makeForm();
    m_form->setReadBackRunner([this](ReadBackDialog& d) {
        if (!m_pasted)
            return false;
        // Pasted, as a user would.
        d.pasteBox()->clear();
        d.pasteBox()->insertPlainText(*m_pasted);
        return true;
    });
    m_form->setNameDialogRunner([this](QInputDialog& d) {
        if (!m_nameGiven)
            return false;
        d.setTextValue(*m_nameGiven);
        return true;
    });
}

void TestPanel::openPanel() {
    if (!m_form->panelOpen())
        QTest::mouseClick(child<QPushButton>("PanelButton"), Qt::LeftButton);
    QVERIFY(m_form->panelOpen());
}

void TestPanel::typeAndTick(const QString& text) {
    ish()->clear();
    ish()->setModified(false);
    type(text);
    QVERIFY(ish()->modified());
    QMetaObject::invokeMethod(child<QTimer>("Timer1"), "timeout");
    QVERIFY(!ish()->modified());
}

// Chooses an item from the keyboard, as a user would, so activated is raised.
void TestPanel::pickCombo(const char* name, const QString& data) {
    auto* combo = child<QComboBox>(name);
    const int target = combo->findData(data);
    QVERIFY2(target >= 0, qPrintable(data));
    combo->setFocus();
    while (combo->currentIndex() < target)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > target)
        QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(combo->currentIndex(), target);
}

QString TestPanel::stored(const QString& key, const QString& name) const {
    RegistryStore store(storePath());
    if (!store.openKeyReadOnly(key))
        return QStringLiteral("<no key>");
    if (!store.valueExists(name))
        return QStringLiteral("<none>");
    QString value;
    try {
        value = QString::number(store.readInteger(name));
    } catch (const RegistryError&) {
        value = store.readString(name);
    }
    store.closeKey();
    return value;
}

// --- Closed and open ----------------------------------------------------

void TestPanel::closedPanelLeavesTheWindowAsItWas() {
    makePanelForm();
    QVERIFY(!m_form->panelOpen());
    QVERIFY(!panel()->isVisible());
    QCOMPARE(m_form->size(), QSize(347, 530));
    // The button sits in the free corner under "О программе".
    auto* button = child<QPushButton>("PanelButton");
    QCOMPARE(button->geometry(), QRect(205, 72, 123, 25));
    QCOMPARE(button->text(), QStringLiteral("&Градиент »"));
    QVERIFY(!button->accessibleName().isEmpty());
    for (const char* name : {"GroupBox3", "ButtonAbout", "Label2", "Ish"})
        QVERIFY2(!button->geometry().intersects(child<QWidget>(name)->geometry()), name);
    // Stored choices of the panel do not reach the code while it is closed.
    panel()->setMiddleStops({{RgbColor(255, 0, 0), 50}});
    typeAndTick(QStringLiteral("Привет"));
    QCOMPARE(codeBox()->text().toUtf8(),
             MakeGradientCode(QByteArrayLiteral("Привет"), colors::clBlack, colors::clWhite,
                              CodeKind::HtmlDoubleQuoted, TagKind::SpanTag));
    // Nothing was written: no change of the user's.
    QVERIFY(!QFile::exists(storePath()));
}

void TestPanel::buttonOpensAndClosesAndIsRemembered() {
    makePanelForm();
    const QRect ishAt = ish()->geometry();
    const QRect aboutAt = child<QWidget>("ButtonAbout")->geometry();
    QTest::mouseClick(child<QPushButton>("PanelButton"), Qt::LeftButton);
    QVERIFY(m_form->panelOpen());
    QCOMPARE(m_form->width(), 347 + GradientPanel::kWidth);
    QVERIFY(panel()->isVisible());
    QCOMPARE(panel()->geometry(), QRect(347, 0, GradientPanel::kWidth, 530));
    // The designed controls keep their places: the window grew by the panel.
    QCOMPARE(ish()->geometry(), ishAt);
    QCOMPARE(child<QWidget>("ButtonAbout")->geometry(), aboutAt);
    QCOMPARE(child<QPushButton>("PanelButton")->text(), QStringLiteral("« &Градиент"));
    QCOMPARE(stored(kSettingsKeyPath, QStringLiteral("PanelOpen")), QStringLiteral("1"));
    // The twelve looks are not written by a panel change.
    QCOMPARE(stored(kSettingsKeyPath, QStringLiteral("IshColor")), QStringLiteral("<none>"));

    // A new run opens it again, before anything is typed, and writes nothing
    // in starting or in ending.
    const QByteArray before = testfiles::readAll(storePath());
    m_form.reset();
    makePanelForm();
    QVERIFY(m_form->panelOpen());
    QCOMPARE(testfiles::readAll(storePath()), before);
    QCOMPARE(m_form->width(), 347 + GradientPanel::kWidth);
    QCOMPARE(ish()->geometry(), ishAt);

    QTest::mouseClick(child<QPushButton>("PanelButton"), Qt::LeftButton);
    QVERIFY(!m_form->panelOpen());
    QCOMPARE(m_form->width(), 347);
    QVERIFY(!panel()->isVisible());
    QCOMPARE(stored(kSettingsKeyPath, QStringLiteral("PanelOpen")), QStringLiteral("0"));
}

void TestPanel::narrowWindowKeepsThePanelWholeAndNoDrift() {
    makePanelForm();
    openPanel();
    // Narrowed by the user below the panel's width: the panel stays whole
    // inside the window, not pushed out past its left edge.
    m_form->resize(200, 530);
    QVERIFY2(panel()->geometry().left() >= 0, qPrintable(QString::number(panel()->x())));
    QCOMPARE(panel()->geometry().right(), m_form->width() - 1);
    // Closing and opening again brings back the width it had open.
    const int openWidth = m_form->width();
    QTest::mouseClick(child<QPushButton>("PanelButton"), Qt::LeftButton);
    QCOMPARE(m_form->width(), openWidth - GradientPanel::kWidth);
    QTest::mouseClick(child<QPushButton>("PanelButton"), Qt::LeftButton);
    QCOMPARE(m_form->width(), openWidth);
    // Closed, the window may be as narrow as it ever could.
    QTest::mouseClick(child<QPushButton>("PanelButton"), Qt::LeftButton);
    m_form->resize(100, 530);
    QCOMPARE(m_form->width(), 100);
}

void TestPanel::openPanelIsInTheTabCycle() {
    makePanelForm();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    // Closed, Tab reaches it after the designed controls, and Alt with its
    // underlined letter reaches it too; the space bar opens the panel.
    auto* button = child<QPushButton>("PanelButton");
    QCOMPARE(QKeySequence::mnemonic(button->text()),
             QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(QChar(u'Г').unicode()))));
    auto* tagSpan = child<RadioGroup>("TagType")->button(1);
    tagSpan->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tagSpan, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button);
    QTest::keyClick(button, Qt::Key_Space);
    QVERIFY(m_form->panelOpen());
    tagSpan->setFocus(Qt::TabFocusReason);
    QList<QWidget*> seen;
    for (int i = 0; i < 64 && QApplication::focusWidget() != ish(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget();
    }
    QCOMPARE(seen.first(), child<QWidget>("PanelButton"));
    QCOMPARE(seen.last(), ish());
    // Every control of the panel that takes focus is passed, in reading order,
    // and has a name for assistive technology.
    const char* order[] = {"Preview",      "PreviewDark", "PreviewOwnPage", "PreviewPageColor",
                           "SeenAs",       "StopList",    "StopAdd",        "StopColor",
                           "StopRemove",   "ColorSpace",  "SkipSpaces",     "EscapeHtml",
                           "MakeReadable", "UseTemplate", "LengthLimit",    "FitToLimit",
                           "PresetList",   "PresetApply", "PresetSave",     "ReadBack"};
    int last = -1;
    for (const char* name : order) {
        QWidget* w = child<QWidget>(name);
        QVERIFY2(!w->accessibleName().isEmpty(), name);
        if (!w->isEnabled())
            continue; // greyed (nothing to remove yet): Tab passes it by
        int at = -1;
        for (int i = 0; i < seen.size(); ++i) {
            if (seen[i] == w || (seen[i] && w->isAncestorOf(seen[i])))
                at = i;
        }
        QVERIFY2(at > last, name);
        last = at;
    }
}

// --- Preview ------------------------------------------------------------

void TestPanel::previewFollowsTheCode_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("seen");
    // As a browser lays the page out: HTML's white space in a row is one
    // space, its line break too; a forum's reader keeps the line break.
    QTest::newRow("html double") << int(CodeKind::HtmlDoubleQuoted) << "a<b\nдва"
                                 << "a<b два";
    QTest::newRow("html unquoted") << int(CodeKind::HtmlUnquoted) << "a<b\nдва"
                                   << "a<b два";
    QTest::newRow("bbcode") << int(CodeKind::BBCode) << "a<b\nдва"
                            << "a<b\nдва";
    QTest::newRow("html spaces") << int(CodeKind::HtmlSingleQuoted) << "  ab   cd\nef"
                                 << "ab cd ef";
    QTest::newRow("bbcode spaces") << int(CodeKind::BBCode) << "  ab   cd\nef"
                                   << "ab cd\nef";
}

void TestPanel::previewFollowsTheCode() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, seen);
    makePanelForm();
    openPanel();
    QTest::mouseClick(child<RadioGroup>("CodeType")->button(kind), Qt::LeftButton);
    typeAndTick(text);
    // The reader sees the text, not the tags.
    QCOMPARE(panel()->preview()->toPlainText(), seen);
    // And in colour: the first character black, the last white.
    const QString html = panel()->preview()->toHtml();
    QVERIFY2(html.contains(QStringLiteral("#ffffff")), qPrintable(html));
    QCOMPARE(child<QLabel>("PreviewNote")->text(), QString());
    const QString code = codeBox()->text();
    QCOMPARE(
        child<QLabel>("CodeLength")->text(),
        QStringLiteral("знаков: %1, байт: %2").arg(codePoints(code)).arg(code.toUtf8().size()));
    // Refreshed over a plain preview and over other colours, then again:
    // the same page, in the one document the view has, none left behind and
    // no colour of the pages between kept.
    const auto documents = panel()->preview()->findChildren<QTextDocument*>().size();
    const auto formats = panel()->preview()->document()->allFormats().size();
    typeAndTick(QStringLiteral("x"));
    typeAndTick(text + text);
    typeAndTick(text);
    QCOMPARE(panel()->preview()->toHtml(), html);
    QCOMPARE(panel()->preview()->findChildren<QTextDocument*>().size(), documents);
    QCOMPARE(panel()->preview()->document()->allFormats().size(), formats);
}

void TestPanel::previewShowsTheBeginningOfHugeCode() {
    makePanelForm();
    openPanel();
    ish()->setPlainText(QString(20000, QLatin1Char('x')));
    ish()->setModified(true);
    QMetaObject::invokeMethod(child<QTimer>("Timer1"), "timeout");
    const QString note = child<QLabel>("PreviewNote")->text();
    QVERIFY2(note.startsWith(QStringLiteral("показано начало")), qPrintable(note));
    const qsizetype shown = panel()->preview()->toPlainText().size();
    QVERIFY(shown > 100);
    QVERIFY(shown < 20000);
    // The code itself is whole.
    QCOMPARE(codeBox()->text().count(QStringLiteral("</span>")), 20000);
    // A new page is shown from its top, wherever the last one was scrolled.
    QTextBrowser* preview = panel()->preview();
    QScrollBar* bar = preview->verticalScrollBar();
    bar->setValue(bar->maximum());
    const QRect view = preview->viewport()->rect();
    const auto topShown = [&] {
        return view.contains(preview->cursorRect(QTextCursor(preview->document())));
    };
    QVERIFY(!topShown());
    ish()->setPlainText(QString(20001, QLatin1Char('x')));
    ish()->setModified(true);
    QMetaObject::invokeMethod(child<QTimer>("Timer1"), "timeout");
    QVERIFY(topShown());
}

void TestPanel::templatePreviewShowsTheBeginningOfHugeCode() {
    makePanelForm();
    openPanel();
    toggle(child<QCheckBox>("UseTemplate"));
    // Emoji: four bytes and two UTF-16 units a character; three units a
    // piece, so a cut by units alone would fall inside one.
    QTest::keyClicks(child<QLineEdit>("CodeTemplate"), QStringLiteral("{text}|"));
    QString text;
    for (int i = 0; i < 8000; ++i)
        text += QStringLiteral("😀");
    ish()->setPlainText(text);
    ish()->setModified(true);
    QMetaObject::invokeMethod(child<QTimer>("Timer1"), "timeout");
    const QString code = codeBox()->text();
    QCOMPARE(code.count(QStringLiteral("😀|")), 8000);
    const QString shown = panel()->preview()->toPlainText();
    QVERIFY(shown.size() > 100);
    QVERIFY(shown.size() < code.size());
    QVERIFY(code.startsWith(shown));
    // Never half a character.
    QVERIFY(!shown.back().isHighSurrogate());
    const QString note = child<QLabel>("PreviewNote")->text();
    QVERIFY2(note.startsWith(QStringLiteral("показано начало")), qPrintable(note));
    // A short one again: the whole of it, and no note.
    typeAndTick(QStringLiteral("ab"));
    QCOMPARE(panel()->preview()->toPlainText(), codeBox()->text());
    QCOMPARE(child<QLabel>("PreviewNote")->text(), QString());
}

void TestPanel::darkPreview() {
    makePanelForm();
    openPanel();
    const QColor light = panel()->preview()->palette().color(QPalette::Base);
    toggle(child<QCheckBox>("PreviewDark"));
    const QColor dark = panel()->preview()->palette().color(QPalette::Base);
    QVERIFY(light.lightness() > 200);
    QVERIFY(dark.lightness() < 60);
    QCOMPARE(stored(kSettingsKeyPath, QStringLiteral("DarkPreview")), QStringLiteral("1"));
    m_form.reset();
    makePanelForm();
    QVERIFY(child<QCheckBox>("PreviewDark")->isChecked());
    QCOMPARE(panel()->preview()->palette().color(QPalette::Base), dark);
}

// --- Stops --------------------------------------------------------------

void TestPanel::stopsAddMoveRecolourRemove() {
    makePanelForm();
    openPanel();
    typeAndTick(QStringLiteral("abcde"));
    const QString twoColour = codeBox()->text();
    auto* list = child<QTreeWidget>("StopList");
    QCOMPARE(list->topLevelItemCount(), 2);
    list->setCurrentItem(list->topLevelItem(0));
    QVERIFY(!child<QPushButton>("StopRemove")->isEnabled());

    // Added after the begin, halfway: the middle character takes its colour,
    // the mean of black and white.
    QTest::mouseClick(child<QPushButton>("StopAdd"), Qt::LeftButton);
    QCOMPARE(list->topLevelItemCount(), 3);
    QCOMPARE(panel()->currentStopRow(), 1);
    QCOMPARE(colorOfPiece(codeBox()->text(), QStringLiteral("c")), QStringLiteral("#7f7f7f"));

    // Recoloured through the shared dialog: red in the middle.
    m_colorAnswers.push_back(QColor(255, 0, 0));
    QTest::mouseClick(child<QPushButton>("StopColor"), Qt::LeftButton);
    // The dialog opened on the stop's own colour.
    QCOMPARE(m_colorOpenedOn.last(), QColor(0x7f, 0x7f, 0x7f));
    QCOMPARE(colorOfPiece(codeBox()->text(), QStringLiteral("c")), QStringLiteral("#ff0000"));
    QCOMPARE(m_form->colorDialogColor(), RgbColor(255, 0, 0));

    QCOMPARE(stored(kSettingsKeyPath, QStringLiteral("MiddleStops")),
             QStringLiteral("#ff0000 50%"));
    // Moved to 75 %: the fourth of five characters is red now.
    auto* position = child<QDoubleSpinBox>("StopPosition");
    QVERIFY(position->isEnabled());
    position->setFocus();
    position->selectAll();
    QTest::keyClicks(position, QStringLiteral("75"));
    QTest::keyClick(position, Qt::Key_Enter);
    QCOMPARE(colorOfPiece(codeBox()->text(), QStringLiteral("d")), QStringLiteral("#ff0000"));
    QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("75.0 %"));

    // Removed: the two colours of old again.
    QTest::mouseClick(child<QPushButton>("StopRemove"), Qt::LeftButton);
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(codeBox()->text(), twoColour);
    // The stops between are stored as they change; the two ends are not.
    QCOMPARE(stored(kSettingsKeyPath, QStringLiteral("MiddleStops")), QString());
}

void TestPanel::endRowsRecolourTheSwatches() {
    makePanelForm();
    openPanel();
    typeAndTick(QStringLiteral("ab"));
    auto* list = child<QTreeWidget>("StopList");
    list->setCurrentItem(list->topLevelItem(1));
    m_colorAnswers.push_back(QColor(0, 0, 255));
    QTest::mouseClick(child<QPushButton>("StopColor"), Qt::LeftButton);
    QCOMPARE(child<ColorShape>("ColorEnd")->brushColor(), RgbColor(0, 0, 255));
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("#0000ff"));
    QCOMPARE(colorOfPiece(codeBox()->text(), QStringLiteral("b")), QStringLiteral("#0000ff"));
    // A swatch changed the old way shows in the list too.
    m_colorAnswers.push_back(QColor(0, 128, 0));
    QTest::mouseClick(child<ColorShape>("ColorBegin"), Qt::LeftButton);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("#008000"));
}

// What each row of the list lets the user do: nothing goes after the end,
// the ends have fixed places, and with no row there is nothing to recolour.
void TestPanel::stopButtonsFollowTheRow_data() {
    QTest::addColumn<int>("row"); // -1: none chosen
    QTest::addColumn<bool>("canAdd");
    QTest::addColumn<bool>("canRecolour");
    QTest::addColumn<bool>("canMoveOrRemove");
    QTest::addColumn<double>("position");
    QTest::newRow("begin") << 0 << true << true << false << 0.0;
    QTest::newRow("middle") << 1 << true << true << true << 30.0;
    QTest::newRow("end") << 2 << false << true << false << 100.0;
    QTest::newRow("none") << -1 << true << false << false << 0.0; // position unused
}

void TestPanel::stopButtonsFollowTheRow() {
    QFETCH(int, row);
    QFETCH(bool, canAdd);
    QFETCH(bool, canRecolour);
    QFETCH(bool, canMoveOrRemove);
    QFETCH(double, position);
    makePanelForm();
    openPanel();
    panel()->setMiddleStops({{RgbColor(255, 0, 0), 30}});
    auto* list = child<QTreeWidget>("StopList");
    QCOMPARE(list->topLevelItemCount(), 3);
    // From another row first, so the buttons must change to match.
    list->setCurrentItem(list->topLevelItem(row == 1 ? 0 : 1));
    list->setCurrentItem(row >= 0 ? list->topLevelItem(row) : nullptr);
    QCOMPARE(panel()->currentStopRow(), row);
    QCOMPARE(child<QPushButton>("StopAdd")->isEnabled(), canAdd);
    QCOMPARE(child<QPushButton>("StopColor")->isEnabled(), canRecolour);
    QCOMPARE(child<QPushButton>("StopRemove")->isEnabled(), canMoveOrRemove);
    auto* spin = child<QDoubleSpinBox>("StopPosition");
    QCOMPARE(spin->isEnabled(), canMoveOrRemove);
    if (row >= 0)
        QCOMPARE(spin->value(), position);
}

// --- Space, hue, options, template --------------------------------------

void TestPanel::colourSpaceAndHue() {
    makePanelForm();
    openPanel();
    m_colorAnswers.push_back(QColor(255, 0, 0));
    QTest::mouseClick(child<ColorShape>("ColorBegin"), Qt::LeftButton);
    m_colorAnswers.push_back(QColor(0, 0, 255));
    QTest::mouseClick(child<ColorShape>("ColorEnd"), Qt::LeftButton);
    typeAndTick(QStringLiteral("abc"));
    auto* hue = child<QComboBox>("HueDirection");
    QVERIFY(!hue->isEnabled());
    // sRGB halfway between red and blue is #80007f (each channel rounded
    // toward the begin); the hue wheel goes through magenta.
    QCOMPARE(colorOfPiece(codeBox()->text(), QStringLiteral("b")), QStringLiteral("#80007f"));
    pickCombo("ColorSpace", QStringLiteral("hsl"));
    QVERIFY(hue->isEnabled());
    QCOMPARE(colorOfPiece(codeBox()->text(), QStringLiteral("b")), QStringLiteral("#ff00ff"));
    QCOMPARE(stored(kSettingsKeyPath, QStringLiteral("ColorSpace")), QStringLiteral("hsl"));
    // The longer way round passes green.
    pickCombo("HueDirection", QStringLiteral("longer"));
    QCOMPARE(colorOfPiece(codeBox()->text(), QStringLiteral("b")), QStringLiteral("#00ff00"));
    QCOMPARE(stored(kSettingsKeyPath, QStringLiteral("HueDirection")), QStringLiteral("longer"));
    pickCombo("ColorSpace", QStringLiteral("oklab"));
    QVERIFY(!hue->isEnabled());
    Gradient expected = Gradient::TwoColor(RgbColor(255, 0, 0), RgbColor(0, 0, 255));
    expected.space = ColorSpace::Oklab;
    QCOMPARE(codeBox()->text().toUtf8(),
             MakeCode(QByteArrayLiteral("abc"), expected, CodeOptions{}).code);
    // Each option comes back on the next run.
    m_form.reset();
    makePanelForm();
    QCOMPARE(child<QComboBox>("ColorSpace")->currentData().toString(), QStringLiteral("oklab"));
    QCOMPARE(child<QComboBox>("HueDirection")->currentData().toString(), QStringLiteral("longer"));
}

void TestPanel::options() {
    makePanelForm();
    openPanel();
    typeAndTick(QStringLiteral("a <b> c"));
    QVERIFY(codeBox()->text().contains(QStringLiteral(">&lt;<")) == false);
    toggle(child<QCheckBox>("EscapeHtml"));
    QVERIFY2(codeBox()->text().contains(QStringLiteral(">&lt;<")), qPrintable(codeBox()->text()));
    // The preview shows the characters the reader will see.
    QCOMPARE(panel()->preview()->toPlainText(), QStringLiteral("a <b> c"));
    QCOMPARE(stored(kSettingsKeyPath, QStringLiteral("EscapeHtml")), QStringLiteral("1"));
    const qsizetype tags = codeBox()->text().count(QStringLiteral("<span"));
    toggle(child<QCheckBox>("SkipSpaces"));
    QCOMPARE(codeBox()->text().count(QStringLiteral("<span")), tags - 2);
    QVERIFY(codeBox()->text().contains(QStringLiteral("</span> <span")));
    QCOMPARE(stored(kSettingsKeyPath, QStringLiteral("SkipSpaces")), QStringLiteral("1"));
    // BB-code has no entities: the switch waits, the code stays valid.
    QTest::mouseClick(child<RadioGroup>("CodeType")->button(3), Qt::LeftButton);
    QVERIFY(codeBox()->text().contains(QStringLiteral("]<[")));
    QCOMPARE(panel()->preview()->toPlainText(), QStringLiteral("a <b> c"));
}

// Where every named control of the panel is, and how high it is.
static QMap<QString, QRect> panelGeometry(QWidget* content) {
    QMap<QString, QRect> where;
    for (QWidget* w : content->findChildren<QWidget*>()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            where[w->objectName()] = QRect(w->mapTo(content, QPoint()), w->size());
    }
    return where;
}

void TestPanel::messagesMoveAndSqueezeNothing() {
    makePanelForm();
    openPanel();
    typeAndTick(QString(100, QLatin1Char('x')));
    auto* content = child<QWidget>("PanelContent");
    pickCombo("LengthLimit", QStringLiteral("255"));
    QCoreApplication::processEvents();
    const QMap<QString, QRect> before = panelGeometry(content);
    auto* fit = child<QCheckBox>("FitToLimit");
    const QPoint fitAt = fit->mapTo(content, QPoint());
    toggle(fit);
    QVERIFY(fit->isChecked());
    QCoreApplication::processEvents();
    QCOMPARE(panelGeometry(content), before);
    toggle(fit);
    QCoreApplication::processEvents();
    QCOMPARE(fit->mapTo(content, QPoint()), fitAt);
    QCOMPARE(panelGeometry(content), before);
    // The three-line error of an empty template: room kept, nothing squeezed.
    toggle(child<QCheckBox>("UseTemplate"));
    QCoreApplication::processEvents();
    QVERIFY(!child<QLabel>("ColorError")->text().isEmpty());
    const QMap<QString, QRect> after = panelGeometry(content);
    for (auto it = before.begin(); it != before.end(); ++it)
        QCOMPARE(after.value(it.key()), it.value());
    for (QWidget* w : content->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) ||
            !w->isVisible() || !w->minimumSizeHint().isValid())
            continue;
        QVERIFY2(w->height() >= w->minimumSizeHint().height(), qPrintable(w->objectName()));
        // And none is cut off at the bottom.
        QVERIFY2(w->mapTo(content, QPoint(0, w->height())).y() <= content->height(),
                 qPrintable(w->objectName()));
    }
    auto* label = child<QLabel>("ColorError");
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
}

static QString heard(QWidget* w) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

void TestPanel::screenReadersHearTheFigures() {
    makePanelForm();
    openPanel();
    typeAndTick(QString(100, QLatin1Char('x')));
    const qsizetype length = codePoints(codeBox()->text());
    QVERIFY2(heard(child<QLabel>("CodeLength")).contains(QString::number(length)),
             qPrintable(heard(child<QLabel>("CodeLength"))));
    pickCombo("LengthLimit", QStringLiteral("255"));
    toggle(child<QCheckBox>("FitToLimit"));
    auto* fitLine = child<QLabel>("ColorError");
    QVERIFY(!fitLine->text().isEmpty());
    QCOMPARE(heard(fitLine), fitLine->text());
    // The limit's field, which Tab reaches, has a name.
    QVERIFY(!heard(child<QComboBox>("LengthLimit")->lineEdit()).isEmpty());
    // The note of a preview cut short says how much.
    ish()->setPlainText(QString(20000, QLatin1Char('y')));
    ish()->setModified(true);
    QMetaObject::invokeMethod(child<QTimer>("Timer1"), "timeout");
    auto* note = child<QLabel>("PreviewNote");
    QVERIFY(!note->text().isEmpty());
    QCOMPARE(heard(note), note->text());
}

void TestPanel::overTheLimitSaysSo() {
    makePanelForm();
    openPanel();
    auto* limit = child<QComboBox>("LengthLimit");
    limit->setFocus();
    limit->lineEdit()->selectAll();
    QTest::keyClicks(limit->lineEdit(), QStringLiteral("150"));
    QTest::keyClick(limit->lineEdit(), Qt::Key_Enter);
    typeAndTick(QStringLiteral("abcdefg"));
    const qsizetype length = codePoints(codeBox()->text());
    QVERIFY(length > 150);
    QVERIFY(!child<QCheckBox>("FitToLimit")->isChecked());
    QVERIFY(panel()->overLimitShown());
    const QString said = child<QLabel>("ColorError")->text();
    QVERIFY2(said.contains(QString::number(length - 150)), qPrintable(said));
    // Under the limit, no warning.
    typeAndTick(QStringLiteral("ab"));
    QVERIFY(codePoints(codeBox()->text()) <= 150);
    QVERIFY(!panel()->overLimitShown());
    QCOMPARE(child<QLabel>("ColorError")->text(), QString());
}

void TestPanel::deadOptionsLookDead() {
    makePanelForm();
    openPanel();
    typeAndTick(QStringLiteral("ab"));
    auto* escape = child<QCheckBox>("EscapeHtml");
    QVERIFY(escape->isEnabled());
    clickItem(codeType(), 3);
    QVERIFY(!escape->isEnabled());
    // A template of one's own has entities, and overrides the kind and tag.
    toggle(child<QCheckBox>("UseTemplate"));
    QVERIFY(escape->isEnabled());
    QVERIFY(!codeType()->isEnabled());
    QVERIFY(!tagType()->isEnabled());
    toggle(child<QCheckBox>("UseTemplate"));
    QVERIFY(codeType()->isEnabled());
    QVERIFY(!escape->isEnabled());
    clickItem(codeType(), 0);
    QVERIFY(escape->isEnabled());
    QVERIFY(tagType()->isEnabled());
    // Closed, the panel's template counts for nothing.
    toggle(child<QCheckBox>("UseTemplate"));
    QTest::mouseClick(child<QPushButton>("PanelButton"), Qt::LeftButton);
    QVERIFY(codeType()->isEnabled());
    QVERIFY(tagType()->isEnabled());
}

void TestPanel::sixStopsShowWhole() {
    makePanelForm();
    openPanel();
    auto* presets = child<QComboBox>("PresetList");
    presets->setCurrentIndex(0);
    QTest::mouseClick(child<QPushButton>("PresetApply"), Qt::LeftButton);
    auto* list = child<QTreeWidget>("StopList");
    QVERIFY(list->topLevelItemCount() >= 6);
    QCoreApplication::processEvents();
    for (int row = 0; row < 6; ++row) {
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        QVERIFY2(rect.top() >= 0 && rect.bottom() <= list->viewport()->rect().bottom(),
                 qPrintable(QString::number(row)));
    }
}

void TestPanel::middleStopsComeBack() {
    makePanelForm();
    openPanel();
    // Opening writes the panel's values, but no stops until there are some.
    QCOMPARE(stored(kSettingsKeyPath, QStringLiteral("MiddleStops")), QStringLiteral("<none>"));
    auto* presets = child<QComboBox>("PresetList");
    presets->setCurrentIndex(0);
    QTest::mouseClick(child<QPushButton>("PresetApply"), Qt::LeftButton);
    const QList<GradientStop> applied = panel()->middleStops();
    QCOMPARE(applied.size(), 4);
    // The next run has them back between its own two colours.
    m_form.reset();
    makePanelForm();
    QCOMPARE(panel()->middleStops(), applied);
    QCOMPARE(child<ColorShape>("ColorBegin")->brushColor(), colors::clBlack);
    QCOMPARE(child<QTreeWidget>("StopList")->topLevelItemCount(), 6);
    // A damaged value is a read error, and the stops stay none.
    m_form.reset();
    writeStore(QByteArrayLiteral("\"MiddleStops\"=\"#ff00 20%\"\r\n"));
    makePanelForm();
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(panel()->middleStops().size(), 0);
}

void TestPanel::charactersPerColour() {
    makePanelForm();
    openPanel();
    typeAndTick(QStringLiteral("abcde"));
    QCOMPARE(codeBox()->text().count(QStringLiteral("<span")), 5);
    QCOMPARE(stored(kSettingsKeyPath, QStringLiteral("CharsPerColour")), QStringLiteral("<none>"));
    auto* perColour = child<QSpinBox>("CharsPerColour");
    perColour->setFocus();
    perColour->selectAll();
    QTest::keyClicks(perColour, QStringLiteral("2"));
    QTest::keyClick(perColour, Qt::Key_Enter);
    const QString code = codeBox()->text();
    QCOMPARE(code.count(QStringLiteral("<span")), 3);
    QVERIFY2(code.contains(QStringLiteral(">ab</span>")), qPrintable(code));
    QCOMPARE(panel()->preview()->toPlainText(), QStringLiteral("abcde"));
    QCOMPARE(stored(kSettingsKeyPath, QStringLiteral("CharsPerColour")), QStringLiteral("2"));
    m_form.reset();
    makePanelForm();
    QCOMPARE(child<QSpinBox>("CharsPerColour")->value(), 2);
}

// Skipping spaces on its own, with the plain two colours in sRGB: still the
// panel's code, not the window's two-colour code.
void TestPanel::skipSpacesAlone() {
    makePanelForm();
    openPanel();
    pickCombo("ColorSpace", QStringLiteral("srgb"));
    typeAndTick(QStringLiteral("a b c"));
    QCOMPARE(codeBox()->text().toUtf8(),
             expectedCode(QStringLiteral("a b c"), colors::clBlack, colors::clWhite));
    toggle(child<QCheckBox>("SkipSpaces"));
    QCOMPARE(codeBox()->text().count(QStringLiteral("<span")), 3);
    QVERIFY2(codeBox()->text().contains(QStringLiteral("</span> <span")),
             qPrintable(codeBox()->text()));
}

void TestPanel::lengthAndFitting() {
    makePanelForm();
    openPanel();
    typeAndTick(QString(100, QLatin1Char('x')));
    const QString full = codeBox()->text();
    QVERIFY(codePoints(full) > 1000);
    pickCombo("LengthLimit", QStringLiteral("500"));
    // The limit alone changes nothing; fitting does.
    QCOMPARE(codeBox()->text(), full);
    QCOMPARE(stored(kSettingsKeyPath, QStringLiteral("LengthLimit")), QStringLiteral("500"));
    toggle(child<QCheckBox>("FitToLimit"));
    const QString fitted = codeBox()->text();
    QVERIFY(codePoints(fitted) <= 500);
    QCOMPARE(fitted.count(QLatin1Char('x')), 100);
    QCOMPARE(
        child<QLabel>("CodeLength")->text(),
        QStringLiteral("знаков: %1, байт: %2").arg(codePoints(fitted)).arg(fitted.toUtf8().size()));
    const QString words = child<QLabel>("ColorError")->text();
    QVERIFY2(words.startsWith(QStringLiteral("Отличие цветов: ")), qPrintable(words));
    QCOMPARE(stored(kSettingsKeyPath, QStringLiteral("FitToLimit")), QStringLiteral("1"));

    // A limit typed in; too short for even one run, it says so.
    auto* limit = child<QComboBox>("LengthLimit");
    limit->setFocus();
    limit->lineEdit()->selectAll();
    QTest::keyClicks(limit, QStringLiteral("20"));
    QTest::keyClick(limit, Qt::Key_Enter);
    QCOMPARE(stored(kSettingsKeyPath, QStringLiteral("LengthLimit")), QStringLiteral("20"));
    QVERIFY2(child<QLabel>("ColorError")->text().startsWith(QStringLiteral("Не уложить")),
             qPrintable(child<QLabel>("ColorError")->text()));
    QCOMPARE(codeBox()->text(), full);
}

// The Russian plural form a number takes (CLDR's rule): 0 one, 1 few, 2 many.
int russianPluralForm(qsizetype n) {
    if (n % 10 == 1 && n % 100 != 11)
        return 0;
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14))
        return 1;
    return 2;
}

void TestPanel::lengthWordsAgreeWithTheirNumbers() {
    makePanelForm();
    openPanel();
    // A number written before its noun must take the noun's right form.
    const struct {
        QString stem;
        QStringList forms;
    } nouns[] = {{QStringLiteral("знак"),
                  {QStringLiteral("знак"), QStringLiteral("знака"), QStringLiteral("знаков")}},
                 {QStringLiteral("байт"),
                  {QStringLiteral("байт"), QStringLiteral("байта"), QStringLiteral("байт")}}};
    QSet<int> formsSeen;
    for (int length = 2; length <= 12; ++length) {
        // A letter with a combining accent is one piece, one code point
        // longer: code lengths of every last digit.
        QString text(length, QLatin1Char('x'));
        for (int i = 0; i < length % 7; ++i)
            text += QStringLiteral("e\u0301");
        ish()->setPlainText(text);
        ish()->setModified(true);
        QMetaObject::invokeMethod(child<QTimer>("Timer1"), "timeout");
        const QString label = child<QLabel>("CodeLength")->text();
        const QString code = codeBox()->text();
        QVERIFY2(label.contains(QString::number(codePoints(code))), qPrintable(label));
        QVERIFY2(label.contains(QString::number(code.toUtf8().size())), qPrintable(label));
        formsSeen << russianPluralForm(codePoints(code));
        for (const auto& noun : nouns) {
            static const QRegularExpression numberThenWord(
                QStringLiteral("(\\d+) (\\w+)"), QRegularExpression::UseUnicodePropertiesOption);
            for (const QRegularExpressionMatch& m : numberThenWord.globalMatch(label)) {
                if (!m.captured(2).startsWith(noun.stem))
                    continue;
                const int form = russianPluralForm(m.captured(1).toLongLong());
                QVERIFY2(m.captured(2) == noun.forms[form], qPrintable(label));
            }
        }
    }
    // The lengths met numbers of every form.
    QCOMPARE(formsSeen.size(), 3);
}

void TestPanel::tooShortALimitSaysTheLeastInRightWords() {
    makePanelForm();
    openPanel();
    pickCombo("LengthLimit", QStringLiteral("255"));
    toggle(child<QCheckBox>("FitToLimit"));
    // One run of x's: lengths of every last digit for the least code.
    static const QRegularExpression lessThan(QStringLiteral("короче (\\d+) (\\w+)"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    for (int length = 300; length < 310; ++length) {
        typeAndTick(QString(length, QLatin1Char('x')));
        const QString said = child<QLabel>("ColorError")->text();
        QVERIFY2(said.startsWith(QStringLiteral("Не уложить")), qPrintable(said));
        // The least length named is past the limit.
        static const QRegularExpression number(QStringLiteral("\\d+"));
        QVERIFY2(number.match(said).captured().toInt() > 255, qPrintable(said));
        // After "короче" the noun is genitive: "знака" after a 1, else "знаков".
        const QRegularExpressionMatch m = lessThan.match(said);
        if (m.hasMatch()) {
            const qlonglong n = m.captured(1).toLongLong();
            const bool one = n % 10 == 1 && n % 100 != 11;
            QVERIFY2(m.captured(2) == (one ? QStringLiteral("знака") : QStringLiteral("знаков")),
                     qPrintable(said));
        }
    }
}

void TestPanel::ownTemplate() {
    makePanelForm();
    openPanel();
    typeAndTick(QStringLiteral("ab"));
    auto* text = child<QLineEdit>("CodeTemplate");
    QVERIFY(!text->isEnabled());
    toggle(child<QCheckBox>("UseTemplate"));
    QVERIFY(text->isEnabled());
    QTest::keyClicks(text, QStringLiteral("<{r},{g},{b}>{text}"));
    QCOMPARE(codeBox()->text(), QStringLiteral("<0,0,0>a<255,255,255>b"));
    QCOMPARE(panel()->preview()->toPlainText(), codeBox()->text());
    QCOMPARE(stored(kSettingsKeyPath, QStringLiteral("UseTemplate")), QStringLiteral("1"));
    QCOMPARE(stored(kSettingsKeyPath, QStringLiteral("CodeTemplate")),
             QStringLiteral("<{r},{g},{b}>{text}"));
    m_form.reset();
    makePanelForm();
    QCOMPARE(child<QLineEdit>("CodeTemplate")->text(), QStringLiteral("<{r},{g},{b}>{text}"));
    typeAndTick(QStringLiteral("ab"));
    QCOMPARE(codeBox()->text(), QStringLiteral("<0,0,0>a<255,255,255>b"));
}

// A template longer than a line edit holds by default comes back whole, and
// a change elsewhere in the panel writes it back whole.
void TestPanel::longTemplateIsNeverCut() {
    const QString pattern = QStringLiteral("{text}") + QString(40000, QLatin1Char('x'));
    writeStore(QByteArrayLiteral("\"UseTemplate\"=dword:00000001\r\n\"CodeTemplate\"=\"") +
               pattern.toUtf8() + QByteArrayLiteral("\"\r\n"));
    makePanelForm();
    QCOMPARE(m_messages.size(), 0);
    QCOMPARE(child<QLineEdit>("CodeTemplate")->text().size(), pattern.size());
    openPanel();
    toggle(child<QCheckBox>("PreviewDark"));
    QCOMPARE(stored(kSettingsKeyPath, QStringLiteral("CodeTemplate")).size(), pattern.size());
}

void TestPanel::badTemplateSaysSo_data() {
    QTest::addColumn<QString>("pattern");
    QTest::newRow("no text") << QStringLiteral("[{hex}]");
    QTest::newRow("text twice") << QStringLiteral("{text}{text}");
    QTest::newRow("unknown field") << QStringLiteral("{rgb}{text}");
    QTest::newRow("lone brace") << QStringLiteral("{text}}");
}

void TestPanel::badTemplateSaysSo() {
    QFETCH(QString, pattern);
    makePanelForm();
    openPanel();
    typeAndTick(QStringLiteral("ab"));
    toggle(child<QCheckBox>("UseTemplate"));
    QTest::keyClicks(child<QLineEdit>("CodeTemplate"), pattern);
    QCOMPARE(codeBox()->text(), QString());
    const QString said = child<QLabel>("ColorError")->text();
    QVERIFY2(said.startsWith(QStringLiteral("Ошибка в шаблоне")), qPrintable(said));
    // In the interface's language: no English words beside the fields named.
    static const QRegularExpression field(QStringLiteral("\\{[^{}]*\\}"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    QVERIFY2(!QString(said).remove(field).contains(latin), qPrintable(said));
    // And whole: the panel makes room for every line of it.
    QCoreApplication::processEvents();
    auto* label = child<QLabel>("ColorError");
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
}

// --- Presets ------------------------------------------------------------

void TestPanel::presetRoundTrip() {
    makePanelForm();
    openPanel();
    m_colorAnswers.push_back(QColor(255, 0, 0));
    QTest::mouseClick(child<ColorShape>("ColorBegin"), Qt::LeftButton);
    auto* list = child<QTreeWidget>("StopList");
    list->setCurrentItem(list->topLevelItem(0));
    QTest::mouseClick(child<QPushButton>("StopAdd"), Qt::LeftButton);
    pickCombo("ColorSpace", QStringLiteral("oklch"));
    m_nameGiven = QStringLiteral("Мой = закат");
    QTest::mouseClick(child<QPushButton>("PresetSave"), Qt::LeftButton);
    // The separator cannot be part of a name; the space and hue follow the stops.
    QCOMPARE(stored(kPresetsKeyPath, QStringLiteral("Preset1")),
             QStringLiteral("Мой закат = #ff0000, #ff7f7f 50%, #ffffff; oklch shorter"));
    QCOMPARE(stored(kPresetsKeyPath, QStringLiteral("Preset2")), QStringLiteral("<none>"));
    m_nameGiven = QStringLiteral("Второй");
    QTest::mouseClick(child<QPushButton>("PresetSave"), Qt::LeftButton);

    // Next run: both are there; applying the first brings its stops back.
    m_form.reset();
    makePanelForm();
    auto* presets = child<QComboBox>("PresetList");
    const int mine = presets->findText(QStringLiteral("Мой закат"));
    QVERIFY(mine > 0);
    QVERIFY(presets->findText(QStringLiteral("Второй")) > mine);
    QCOMPARE(child<ColorShape>("ColorBegin")->brushColor(), colors::clBlack);
    presets->setCurrentIndex(mine);
    pickCombo("ColorSpace", QStringLiteral("srgb"));
    QTest::mouseClick(child<QPushButton>("PresetApply"), Qt::LeftButton);
    QCOMPARE(child<ColorShape>("ColorBegin")->brushColor(), RgbColor(255, 0, 0));
    QCOMPARE(child<ColorShape>("ColorEnd")->brushColor(), colors::clWhite);
    QCOMPARE(panel()->middleStops(), (QList<GradientStop>{{RgbColor(255, 127, 127), 50.0}}));
    QCOMPARE(child<QComboBox>("ColorSpace")->currentData().toString(), QStringLiteral("oklch"));

    // Deleting the first removes its value alone; the second keeps its number.
    m_answers.push_back(true);
    QTest::mouseClick(child<QPushButton>("PresetDelete"), Qt::LeftButton);
    QCOMPARE(stored(kPresetsKeyPath, QStringLiteral("Preset1")), QStringLiteral("<none>"));
    QCOMPARE(stored(kPresetsKeyPath, QStringLiteral("Preset2")).section(QLatin1Char(' '), 0, 0),
             QStringLiteral("Второй"));
    m_form.reset();
    makePanelForm();
    QCOMPARE(child<QComboBox>("PresetList")->findText(QStringLiteral("Мой закат")), -1);
    QVERIFY(child<QComboBox>("PresetList")->findText(QStringLiteral("Второй")) > 0);
}

void TestPanel::builtInPresetsApply() {
    makePanelForm();
    openPanel();
    const QList<GradientPreset> builtIn = PresetBook::builtIn();
    QVERIFY(builtIn.size() >= 4);
    auto* presets = child<QComboBox>("PresetList");
    // Built-in presets cannot be deleted.
    presets->setCurrentIndex(0);
    QVERIFY(!child<QPushButton>("PresetDelete")->isEnabled());
    for (int i = 0; i < builtIn.size(); ++i) {
        const std::optional<Gradient> gradient = ParsePresetGradient(builtIn[i].gradient);
        QVERIFY2(gradient, qPrintable(builtIn[i].gradient));
        presets->setCurrentIndex(i);
        QTest::mouseClick(child<QPushButton>("PresetApply"), Qt::LeftButton);
        QCOMPARE(child<ColorShape>("ColorBegin")->brushColor(), gradient->stops.first().color);
        QCOMPARE(child<ColorShape>("ColorEnd")->brushColor(), gradient->stops.last().color);
        QCOMPARE(panel()->middleStops().size(), gradient->stops.size() - 2);
        QCOMPARE(child<QComboBox>("ColorSpace")->currentData().toString(),
                 ColorSpaceName(gradient->space));
    }
}

void TestPanel::savedPresetIsTheChosenOne() {
    makePanelForm();
    openPanel();
    auto* presets = child<QComboBox>("PresetList");
    auto* remove = child<QPushButton>("PresetDelete");
    QCOMPARE(presets->currentIndex(), 0);
    // The preset just saved is the one shown, and can be deleted at once,
    // even under a built-in preset's name.
    m_nameGiven = QStringLiteral("Мой");
    QTest::mouseClick(child<QPushButton>("PresetSave"), Qt::LeftButton);
    QCOMPARE(presets->currentText(), QStringLiteral("Мой"));
    QCOMPARE(panel()->currentOwnPreset(), 0);
    QVERIFY(remove->isEnabled());
    const QString builtInName = PresetBook::builtIn().first().name;
    m_nameGiven = builtInName;
    QTest::mouseClick(child<QPushButton>("PresetSave"), Qt::LeftButton);
    QCOMPARE(presets->currentText(), builtInName);
    QCOMPARE(panel()->currentOwnPreset(), 1);
    QVERIFY(remove->isEnabled());
    m_answers.push_back(true);
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(stored(kPresetsKeyPath, QStringLiteral("Preset1")).section(QLatin1String(" = "), 0, 0),
             QStringLiteral("Мой"));
    QCOMPARE(stored(kPresetsKeyPath, QStringLiteral("Preset2")), QStringLiteral("<none>"));
    // Saved again under the same name: replaced, and chosen.
    presets->setCurrentIndex(0);
    m_nameGiven = QStringLiteral("Мой");
    m_answers.push_back(true);
    QTest::mouseClick(child<QPushButton>("PresetSave"), Qt::LeftButton);
    QCOMPARE(panel()->currentOwnPreset(), 0);
    QCOMPARE(presets->count(), PresetBook::builtIn().size() + 2);
}

void TestPanel::replacingOrDeletingAsksFirst() {
    writeStore(kPresetsHeader + "\"Preset1\"=\"Мой = #ff0000, #0000ff; oklab\"\r\n");
    makePanelForm();
    openPanel();
    auto* presets = child<QComboBox>("PresetList");
    presets->setCurrentIndex(presets->findText(QStringLiteral("Мой")));
    // No: nothing changes.
    m_answers = {false, false};
    m_nameGiven = QStringLiteral("Мой");
    QTest::mouseClick(child<QPushButton>("PresetSave"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("PresetDelete"), Qt::LeftButton);
    QCOMPARE(m_questions.size(), 2);
    QVERIFY2(m_questions[0].contains(QStringLiteral("«Мой»")), qPrintable(m_questions[0]));
    QVERIFY2(m_questions[1].contains(QStringLiteral("«Мой»")), qPrintable(m_questions[1]));
    QCOMPARE(stored(kPresetsKeyPath, QStringLiteral("Preset1")),
             QStringLiteral("Мой = #ff0000, #0000ff; oklab"));
    QVERIFY(presets->findText(QStringLiteral("Мой")) > 0);
    // Yes: replaced, then deleted.
    m_answers = {true, true};
    QTest::mouseClick(child<QPushButton>("PresetSave"), Qt::LeftButton);
    QCOMPARE(stored(kPresetsKeyPath, QStringLiteral("Preset1")),
             QStringLiteral("Мой = #000000, #ffffff; srgb"));
    QTest::mouseClick(child<QPushButton>("PresetDelete"), Qt::LeftButton);
    QCOMPARE(stored(kPresetsKeyPath, QStringLiteral("Preset1")), QStringLiteral("<none>"));
    QCOMPARE(presets->findText(QStringLiteral("Мой")), -1);
    // A new name asks nothing.
    m_nameGiven = QStringLiteral("Новый");
    QTest::mouseClick(child<QPushButton>("PresetSave"), Qt::LeftButton);
    QCOMPARE(m_questions.size(), 4);
}

void TestPanel::presetsExportAndImport() {
    writeStore(kPresetsHeader + "\"Preset1\"=\"Мой = #ff0000, #0000ff; oklab\"\r\n" +
               "\"Preset2\"=\"Второй = #000000, #ff7f7f 30%, #ffffff; oklch longer\"\r\n");
    makePanelForm();
    openPanel();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("наборы.txt"));
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    m_form->setFileDialogRunner([&](QFileDialog& d) {
        mode = d.acceptMode();
        return file;
    });
    QTest::mouseClick(child<QPushButton>("PresetExport"), Qt::LeftButton);
    QCOMPARE(mode, QFileDialog::AcceptSave);
    const QByteArray exported = testfiles::readAll(file);
    QCOMPARE(exported, QByteArray("Мой = #ff0000, #0000ff; oklab\n"
                                  "Второй = #000000, #ff7f7f 30%, #ffffff; oklch longer\n"));
    // Into another store: one blank line and one bad one besides.
    m_form.reset();
    writeStore(QByteArray());
    QVERIFY(testfiles::writeAll(file, exported + "\r\nбез цветов\n"));
    makePanelForm();
    openPanel();
    m_form->setFileDialogRunner([&](QFileDialog& d) {
        mode = d.acceptMode();
        return file;
    });
    QTest::mouseClick(child<QPushButton>("PresetImport"), Qt::LeftButton);
    QCOMPARE(mode, QFileDialog::AcceptOpen);
    QCOMPARE(stored(kPresetsKeyPath, QStringLiteral("Preset1")),
             QStringLiteral("Мой = #ff0000, #0000ff; oklab"));
    QCOMPARE(stored(kPresetsKeyPath, QStringLiteral("Preset2")),
             QStringLiteral("Второй = #000000, #ff7f7f 30%, #ffffff; oklch longer"));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages[0].second.contains(QStringLiteral(": 4 ")),
             qPrintable(m_messages[0].second));
    // Again: a name already there is asked about; no keeps the one there.
    m_answers = {false, true};
    QVERIFY(testfiles::writeAll(file,
                                "Мой = #00ff00, #ffffff; srgb\nВторой = #111111, #222222; srgb\n"));
    QTest::mouseClick(child<QPushButton>("PresetImport"), Qt::LeftButton);
    QCOMPARE(m_questions.size(), 2);
    QCOMPARE(stored(kPresetsKeyPath, QStringLiteral("Preset1")),
             QStringLiteral("Мой = #ff0000, #0000ff; oklab"));
    QCOMPARE(stored(kPresetsKeyPath, QStringLiteral("Preset2")),
             QStringLiteral("Второй = #111111, #222222; srgb"));
    // A file that cannot be written says so.
    m_form->setFileDialogRunner(
        [&](QFileDialog&) { return dir.filePath(QStringLiteral("нет/такой.txt")); });
    QTest::mouseClick(child<QPushButton>("PresetExport"), Qt::LeftButton);
    QCOMPARE(m_messages.size(), 2);
}

void TestPanel::reverseSpreadAndRandom() {
    makePanelForm();
    openPanel();
    typeAndTick(QStringLiteral("abcde"));
    panel()->setMiddleStops({{RgbColor(255, 0, 0), 10.0}, {RgbColor(0, 0, 255), 20.0}});
    QTest::mouseClick(child<QPushButton>("StopReverse"), Qt::LeftButton);
    QCOMPARE(child<ColorShape>("ColorBegin")->brushColor(), colors::clWhite);
    QCOMPARE(child<ColorShape>("ColorEnd")->brushColor(), colors::clBlack);
    QCOMPARE(panel()->middleStops(),
             (QList<GradientStop>{{RgbColor(0, 0, 255), 80.0}, {RgbColor(255, 0, 0), 90.0}}));
    QCOMPARE(colorOfPiece(codeBox()->text(), QStringLiteral("a")), QStringLiteral("#ffffff"));
    QTest::mouseClick(child<QPushButton>("StopSpread"), Qt::LeftButton);
    const QList<GradientStop> spread = panel()->middleStops();
    QCOMPARE(spread.size(), 2);
    QCOMPARE(*spread[0].position, 100.0 / 3);
    QCOMPARE(*spread[1].position, 200.0 / 3);
    // Random: as many stops, new colours each time, one lightness and chroma.
    QList<GradientStop> before = panel()->gradient().stops;
    for (int round = 0; round < 8; ++round) {
        QTest::mouseClick(child<QPushButton>("StopRandom"), Qt::LeftButton);
        const QList<GradientStop> stops = panel()->gradient().stops;
        QCOMPARE(stops.size(), 4);
        QVERIFY(stops != before);
        const Oklch first = ToOklch(OklabOf(stops[0].color));
        for (const GradientStop& stop : stops) {
            const Oklch lch = ToOklch(OklabOf(stop.color));
            QVERIFY2(std::abs(lch.L - first.L) < 0.01,
                     qPrintable(FormatStops(panel()->gradient())));
            QVERIFY2(std::abs(lch.C - first.C) < 0.015,
                     qPrintable(FormatStops(panel()->gradient())));
            QVERIFY(lch.C > 0.07);
        }
        QCOMPARE(child<ColorShape>("ColorBegin")->brushColor(), stops.first().color);
        before = stops;
    }
}

void TestPanel::shortcutsInThePanel() {
    makePanelForm();
    openPanel();
    typeAndTick(QStringLiteral("abc"));
    auto* list = child<QTreeWidget>("StopList");
    list->setCurrentItem(list->topLevelItem(0));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(list->topLevelItemCount(), 3);
    QTest::keyClick(list, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(list->topLevelItemCount(), 2);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), codeBox()->text());
    m_pasted = expectedCode(QStringLiteral("xy"), RgbColor(255, 0, 0), RgbColor(0, 0, 255));
    QTest::keyClick(list, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(ish()->text(), QStringLiteral("xy"));
    // Each is named in its control's hint.
    QVERIFY(child<QPushButton>("StopAdd")->toolTip().contains(QStringLiteral("Ctrl++")));
    QVERIFY(child<QPushButton>("StopRemove")->toolTip().contains(QStringLiteral("Ctrl+-")));
    QVERIFY(child<QPushButton>("ReadBack")->toolTip().contains(QStringLiteral("Ctrl+R")));
    QVERIFY(panel()->preview()->toolTip().contains(QStringLiteral("Ctrl+Shift+C")));
    // Outside the panel they do nothing.
    ish()->setFocus();
    QTest::keyClick(ish(), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(list->topLevelItemCount(), 2);
}

void TestPanel::damagedPanelValues_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("ownPresets"); // the good ones listed
    const QByteArray look = "\"IshColor\"=dword:000000ff\r\n";
    const QByteArray good = "\"Preset1\"=\"Мой = #ff0000, #0000ff; oklab\"\r\n";
    QTest::newRow("preset without a name")
        << kHeader + look + kPresetsHeader + good + "\"Preset2\"=\"#ff0000, #0000ff; oklab\"\r\n"
        << 1;
    QTest::newRow("preset with a bad colour")
        << kHeader + look + kPresetsHeader + "\"Preset1\"=\"x = #ff00, #0000ff; oklab\"\r\n"
        << 0;
    QTest::newRow("preset with an unknown space")
        << kHeader + look + kPresetsHeader + "\"Preset1\"=\"x = #ff0000, #0000ff; cmyk\"\r\n"
        << 0;
    QTest::newRow("preset as a number")
        << kHeader + look + kPresetsHeader + "\"Preset1\"=dword:00000001\r\n" +
               "\"Preset3\"=\"Мой = #ff0000, #0000ff; oklab\"\r\n"
        << 1;
    QTest::newRow("open as a string") << kHeader + look + "\"PanelOpen\"=\"1\"\r\n" << 0;
    QTest::newRow("unknown space") << kHeader + look + "\"ColorSpace\"=\"cmyk\"\r\n" << 0;
    QTest::newRow("negative limit") << kHeader + look + "\"LengthLimit\"=dword:ffffffff\r\n" << 0;
    QTest::newRow("template as a number") << kHeader + look + "\"CodeTemplate\"=dword:00000001\r\n"
                                          << 0;
}

void TestPanel::damagedPanelValues() {
    QFETCH(QByteArray, file);
    QFETCH(int, ownPresets);
    // A good panel value beside the damaged one.
    file.replace("[HKEY_CURRENT_USER\\Software\\Velmora\\Huestrand]\r\n",
                 "[HKEY_CURRENT_USER\\Software\\Velmora\\Huestrand]\r\n"
                 "\"DarkPreview\"=dword:00000001\r\n");
    QVERIFY(testfiles::writeAll(storePath(), file));
    makePanelForm();
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].first, QStringLiteral("Ошибка при чтении реестра"));
    // The damage outside the twelve looks applies them, and every good value.
    QCOMPARE(ish()->color(), RgbColor(255, 0, 0));
    QVERIFY(child<QCheckBox>("PreviewDark")->isChecked());
    const qsizetype separator = ownPresets > 0 ? 1 : 0;
    QCOMPARE(child<QComboBox>("PresetList")->count(),
             PresetBook::builtIn().size() + separator + ownPresets);
    // And the file is left as it was.
    QCOMPARE(testfiles::readAll(storePath()), file);
}

void TestPanel::damagedStoreLosesNothing_data() {
    QTest::addColumn<QByteArray>("values");  // the program's key's, a good one first
    QTest::addColumn<QByteArray>("preset2"); // its line, or none
    QTest::addColumn<QByteArray>("preset3");
    QTest::addColumn<int>("errors"); // read-error boxes at a start
    const QByteArray second = "\"Preset2\"=\"Второй = #00ff00, #0000ff; srgb\"\r\n";
    const QByteArray dark = "\"DarkPreview\"=dword:00000001\r\n";
    const QByteArray damagedLimit = "\"LengthLimit\"=dword:ffffffff\r\n";
    QTest::newRow("a damaged preset and panel value")
        << dark + damagedLimit << second
        << QByteArray("\"Preset3\"=\"Сломан = #ff00, #0000ff; oklab\"\r\n") << 1;
    QTest::newRow("a preset of more stops than a gradient takes")
        << dark << second
        << "\"Preset3\"=\"Огромный = " + QList<QByteArray>(1001, "#ff0000").join(", ") +
               "; srgb\"\r\n"
        << 1;
    QTest::newRow("a gap") << dark << QByteArray()
                           << QByteArray("\"Preset3\"=\"Третий = #0000ff, #ffffff; oklch\"\r\n")
                           << 0;
}

// Of a store with a damaged value the window loses nothing: the good presets
// are listed, a new one takes a free number, a change in the panel leaves
// every good value, and the damaged one stays to be reported again.
void TestPanel::damagedStoreLosesNothing() {
    QFETCH(QByteArray, values);
    QFETCH(QByteArray, preset2);
    QFETCH(QByteArray, preset3);
    QFETCH(int, errors);
    const QByteArray first = "\"Preset1\"=\"Первый = #ff0000, #0000ff; oklab\"\r\n";
    QVERIFY(testfiles::writeAll(storePath(),
                                kHeader + values + kPresetsHeader + first + preset2 + preset3));
    const qsizetype builtIn = PresetBook::builtIn().size();
    const qsizetype good = (preset2.isEmpty() ? 1 : 2) + (errors ? 0 : 1);
    makePanelForm();
    QCOMPARE(m_messages.size(), errors);
    auto* presets = child<QComboBox>("PresetList");
    QCOMPARE(presets->count(), builtIn + 1 + good);
    QVERIFY(child<QCheckBox>("PreviewDark")->isChecked());
    openPanel();
    m_nameGiven = QStringLiteral("Новый");
    QTest::mouseClick(child<QPushButton>("PresetSave"), Qt::LeftButton);
    QCOMPARE(stored(kPresetsKeyPath, QStringLiteral("Preset4")),
             QStringLiteral("Новый = #000000, #ffffff; srgb"));
    toggle(child<QCheckBox>("SkipSpaces"));
    const QByteArray after = testfiles::readAll(storePath());
    for (const QByteArray& kept :
         {first, preset2, preset3, values.first(values.indexOf("\r\n") + 2),
          QByteArray("\"SkipSpaces\"=dword:00000001\r\n")})
        QVERIFY2(after.contains(kept), kept.left(60).constData());
    // The next start reports the damage again and lists every good preset.
    m_form.reset();
    makePanelForm();
    QCOMPARE(m_messages.size(), 2 * errors);
    QCOMPARE(child<QComboBox>("PresetList")->count(), builtIn + 1 + good + 1);
    QVERIFY(child<QCheckBox>("SkipSpaces")->isChecked());
}

// --- Reading code back --------------------------------------------------

void TestPanel::readBack_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("skipSpaces");
    QTest::addColumn<bool>("escape");
    QTest::addColumn<int>("maxLength");
    for (int kind = 0; kind <= int(CodeKind::Ansi256); ++kind) {
        const QByteArray name = QByteArray::number(kind);
        QTest::newRow(name + " span") << kind << 1 << false << false << 0;
        QTest::newRow(name + " font, skipped spaces") << kind << 0 << true << false << 0;
        if (kind <= int(CodeKind::HtmlUnquoted))
            QTest::newRow(name + " escaped") << kind << 1 << false << true << 0;
        QTest::newRow(name + " fitted") << kind << 1 << false << false << 400;
    }
}

void TestPanel::readBack() {
    QFETCH(int, kind);
    QFETCH(int, tag);
    QFETCH(bool, skipSpaces);
    QFETCH(bool, escape);
    QFETCH(int, maxLength);
    const QString text = QStringLiteral("Я <вижу> & знаю\nдва 🇷🇺 слова");
    Gradient gradient;
    gradient.stops = {{RgbColor(255, 0, 0), std::nullopt},
                      {RgbColor(0, 160, 0), 50.0},
                      {RgbColor(0, 0, 255), std::nullopt}};
    CodeOptions options;
    options.kind = CodeKind(kind);
    options.tag = TagKind(tag);
    options.skipSpaces = skipSpaces;
    options.escape = escape;
    if (maxLength > 0)
        options.maxLength = maxLength;
    const CodeResult made = MakeCode(text.toUtf8(), gradient, options);
    QCOMPARE(made.status, CodeWriter::Status::Ok);

    makePanelForm();
    openPanel();
    // "Skip spaces" set the other way than the code was written.
    auto* const skip = child<QCheckBox>("SkipSpaces");
    if (skip->isChecked() == skipSpaces)
        toggle(skip);
    QCOMPARE(skip->isChecked(), !skipSpaces);
    m_pasted = QString::fromUtf8(made.code);
    QTest::mouseClick(child<QPushButton>("ReadBack"), Qt::LeftButton);
    QCOMPARE(m_messages.size(), 0);
    // The text of the post is back in the input box.
    QCOMPARE(ish()->text(), text);
    // Its colours are in the swatches and the stop list: exactly, unless
    // fitting or the terminal's palette moved them.
    const ColorValue begin = child<ColorShape>("ColorBegin")->brushColor();
    const ColorValue end = child<ColorShape>("ColorEnd")->brushColor();
    if (maxLength == 0 && kind != int(CodeKind::Ansi256)) {
        QCOMPARE(begin, RgbColor(255, 0, 0));
        QCOMPARE(end, RgbColor(0, 0, 255));
    } else {
        QVERIFY(RedOf(begin) > 150 && BlueOf(begin) < 100);
        QVERIFY(BlueOf(end) > 150 && RedOf(end) < 100);
    }
    // The kind read is the kind chosen, for those the window has, and so is
    // the tag of HTML.
    if (kind <= int(CodeKind::BBCode))
        QCOMPARE(child<RadioGroup>("CodeType")->itemIndex(), kind);
    if (kind <= int(CodeKind::HtmlUnquoted))
        QCOMPARE(child<RadioGroup>("TagType")->itemIndex(), tag);
    // The green stop is found near the middle, whatever the kind.
    bool green = false;
    for (const GradientStop& stop : panel()->middleStops())
        green = green || (GreenOf(stop.color) > 120 && RedOf(stop.color) < 60);
    QVERIFY(green);
    // White space takes a step again only where it took one in the code.
    QCOMPARE(skip->isChecked(), skipSpaces);
    // And the code is made again from them: the same, for the kinds the
    // window writes, where nothing was fitted.
    if (maxLength == 0 && !escape && kind <= int(CodeKind::BBCode))
        QCOMPARE(codeBox()->text(), QString::fromUtf8(made.code));
    QVERIFY(!codeBox()->text().isEmpty());
}

// Exact code of four colours comes out again byte for byte, its implied
// stops kept to the millionth of a percent; another tool's font tags, read
// while BB-code is chosen, choose HTML with the font tag.
void TestPanel::readBackKeepsColoursAndKind() {
    Gradient gradient;
    gradient.stops = {{RgbColor(255, 0, 0), std::nullopt},
                      {RgbColor(0, 255, 0), std::nullopt},
                      {RgbColor(0, 0, 255), std::nullopt},
                      {RgbColor(255, 255, 255), std::nullopt}};
    CodeOptions options;
    options.kind = CodeKind::HtmlDoubleQuoted;
    options.tag = TagKind::SpanTag;
    const CodeResult made = MakeCode("abcd", gradient, options);
    QCOMPARE(made.status, CodeWriter::Status::Ok);
    makePanelForm();
    openPanel();
    m_pasted = QString::fromUtf8(made.code);
    QTest::mouseClick(child<QPushButton>("ReadBack"), Qt::LeftButton);
    QCOMPARE(m_messages.size(), 0);
    QCOMPARE(codeBox()->text(), QString::fromUtf8(made.code));

    child<RadioGroup>("CodeType")->setItemIndex(int(CodeKind::BBCode));
    // Markup inside a colour tag is not text.
    m_pasted =
        QStringLiteral("<FONT COLOR=\"#ff0000\"><b>H</b></FONT><font color=#0000ff>i</font>");
    QTest::mouseClick(child<QPushButton>("ReadBack"), Qt::LeftButton);
    QCOMPARE(m_messages.size(), 0);
    QCOMPARE(ish()->text(), QStringLiteral("Hi"));
    QCOMPARE(child<RadioGroup>("CodeType")->itemIndex(), int(CodeKind::HtmlDoubleQuoted));
    QCOMPARE(child<RadioGroup>("TagType")->itemIndex(), int(TagKind::FontTag));
    QCOMPARE(codeBox()->text(),
             QStringLiteral("<font color=\"#ff0000\">H</font><font color=\"#0000ff\">i</font>"));
}

void TestPanel::readBackFromTheClipboard() {
    makePanelForm();
    openPanel();
    const QByteArray code =
        MakeGradientCode(QByteArrayLiteral("abc"), RgbColor(10, 20, 30), RgbColor(200, 100, 50),
                         CodeKind::BBCode, TagKind::SpanTag);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(code));
    // The paste box opens on the clipboard; OK as it is.
    QString opened;
    m_form->setReadBackRunner([&opened](ReadBackDialog& d) {
        opened = d.code();
        return true;
    });
    QTest::mouseClick(child<QPushButton>("ReadBack"), Qt::LeftButton);
    QCOMPARE(opened, QString::fromUtf8(code));
    QCOMPARE(ish()->text(), QStringLiteral("abc"));
    QCOMPARE(child<ColorShape>("ColorBegin")->brushColor(), RgbColor(10, 20, 30));
    QCOMPARE(child<ColorShape>("ColorEnd")->brushColor(), RgbColor(200, 100, 50));
    // The code made again from the stops read is the code read.
    QCOMPARE(codeBox()->text().toUtf8(), code);

    // Text that is no gradient code: a message, nothing changes.
    m_form->setReadBackRunner([](ReadBackDialog& d) {
        d.setCode(QStringLiteral("just words"));
        return true;
    });
    QTest::mouseClick(child<QPushButton>("ReadBack"), Qt::LeftButton);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(ish()->text(), QStringLiteral("abc"));
}

void TestPanel::readBackRefusalSpeaksTheInterfaceLanguage_data() {
    QTest::addColumn<QString>("pasted");
    QTest::newRow("words") << QStringLiteral("just words");
    QTest::newRow("empty") << QString();
    QTest::newRow("cut short") << QStringLiteral("<span style=\"color:#ff0000\">a</span><span sty");
    QTest::newRow("bbcode cut short") << QStringLiteral("[color=#ff0000]a[/color][color=#00ff");
}

void TestPanel::readBackRefusalSpeaksTheInterfaceLanguage() {
    QFETCH(QString, pasted);
    makePanelForm();
    openPanel();
    m_pasted = pasted;
    QTest::mouseClick(child<QPushButton>("ReadBack"), Qt::LeftButton);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].first, QStringLiteral("Прочитать код"));
    // The whole box in Russian: no English words of the decoder's.
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    QVERIFY2(!m_messages[0].second.contains(latin), qPrintable(m_messages[0].second));
    QCOMPARE(ish()->text(), QString());
}

QTEST_MAIN(TestPanel)
#include "tst_panel.moc"
