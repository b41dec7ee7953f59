// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The panel's legibility: the page, the contrast line and its marks, the
// readable switch, the preview seen with each colour vision, and its font.
#include "color/ColorVision.h"
#include "color/Contrast.h"
#include "color/WebColor.h"
#include "Form1Fixture.h"
#include "store/RegistryStore.h"
#include "ui/GradientPanel.h"
#include "ui/Translations.h"
#include "widgets/LinesLabel.h"
#include "widgets/SystemColors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>

using namespace huestrand;

namespace {

// The colour of each piece of the window's HTML code, in order.
QList<ColorValue> codeColors(const QString& code) {
    // Compiled once for all calls. The group takes only the six digits, so the loop puts the '#'
    // back before parsing. Digits a to f match in lower case only, so a colour written in capitals
    // would be passed over.
    static const QRegularExpression piece(QStringLiteral("color:#([0-9a-f]{6})"));
    QList<ColorValue> colors;
    for (const QRegularExpressionMatch& m : piece.globalMatch(code))
        colors << *ParseWebColor(QLatin1Char('#') + m.captured(1));
    return colors;
}

// Each character of the preview with its colour and whether it is marked.
struct ShownCharacter {
    // One UTF-16 unit, so a character outside the basic plane would take two entries. The texts
    // compared here have none, which lets entries be matched to code colours by index.
    QChar character;
    ColorValue color;
    bool marked;
};

// Walks the blocks of the document and the fragments within each. A fragment is a run of
// characters in one format, so its format is read once and given to each of its characters. The
// wavy underline is what counts as the mark.
QList<ShownCharacter> shownCharacters(QTextBrowser* preview) {
    QList<ShownCharacter> shown;
    for (QTextBlock block = preview->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (QChar c : it.fragment().text())
                shown << ShownCharacter{c, ToColorValue(format.foreground().color()),
                                        format.underlineStyle() == QTextCharFormat::WaveUnderline};
        }
    }
    return shown;
}

} // namespace

// Each test starts with openWith, which makes its own window, and then reads the results back from
// the widgets: colours from the code box, colours and marks from the preview, words from the
// contrast label. The expected figures are worked out again with ContrastRatio against the page,
// with 4.5 as the limit throughout.
class TestPanelLegibility : public Form1Fixture {
    Q_OBJECT
private Q_SLOTS:
    void contrastLineAndMarks();
    void longLinesAtTheNarrowestWindow_data();
    void longLinesAtTheNarrowestWindow();
    void ownPageThroughItsSwatch();
    void measuredOnTheTargetsPage_data();
    void measuredOnTheTargetsPage();
    void makeReadable();
    void seenAs();
    void readableFont();

private:
    void openWith(const QString& text);
    GradientPanel* panel() const { return m_form->panel(); }
    QTextBrowser* preview() const { return panel()->preview(); }
    QString contrastLine() const { return child<QLabel>("PreviewContrast")->text(); }
    QString stored(const QString& name) const;
};

// Leaves a window with the panel open, the given text typed and the code written for it. The click
// has to find the panel closed, since the next check expects it open.
void TestPanelLegibility::openWith(const QString& text) {
    makeForm();
    QTest::mouseClick(child<QPushButton>("PanelButton"), Qt::LeftButton);
    QVERIFY(m_form->panelOpen());
    ish()->clear();
    type(text);
    // Raises the timer's signal by hand, so what hangs on it runs now and not after its interval.
    // The callers read the code and the preview straight after this.
    QMetaObject::invokeMethod(child<QTimer>("Timer1"), "timeout");
}

QString TestPanelLegibility::stored(const QString& name) const {
    RegistryStore store(storePath());
    if (!store.openKeyReadOnly(QStringLiteral("Software\\Velmora\\Huestrand")) ||
        !store.valueExists(name))
        return QStringLiteral("<none>");
    QString value;
    // The caller gives only a name, not a type. An integer is tried first and the error it raises
    // leads to the string: MakeReadable comes back as "1" by the first way, PreviewPage as
    // "#1e1f22" by the second.
    try {
        value = QString::number(store.readInteger(name));
    } catch (const RegistryError&) {
        value = store.readString(name);
    }
    return value;
}

void TestPanelLegibility::contrastLineAndMarks() {
    // Black to white on the light page: the white end cannot be read.
    openWith(QStringLiteral("Привет"));
    // One piece of code for each letter, so six colours for the six letters. The comparison of
    // marks further down goes by this same order.
    const QList<ColorValue> colors = codeColors(codeBox()->text());
    QCOMPARE(colors.size(), 6);
    qsizetype below = 0;
    for (ColorValue c : colors)
        below += ContrastRatio(c, colors::clWhite) < 4.5;
    // The last letter is white on a white page, so the lowest ratio is 1.0 whatever the others
    // are. The count depends on the gradient and is taken from the code's own colours.
    QCOMPARE(contrastLine(), GradientPanel::contrastWords(1.0, below));
    QVERIFY2(contrastLine().startsWith(QStringLiteral("контраст 1.0:1 — плохо читается, ниже "
                                                      "4.5:1 знаков: ")),
             qPrintable(contrastLine()));
    // Marked exactly where a character is under 4.5:1.
    const QList<ShownCharacter> shown = shownCharacters(preview());
    QCOMPARE(shown.size(), colors.size());
    for (qsizetype i = 0; i < shown.size(); ++i)
        QCOMPARE(shown[i].marked, ContrastRatio(colors[i], colors::clWhite) < 4.5);
    // On the dark page it is the black end.
    QTest::mouseClick(child<QCheckBox>("PreviewDark"), Qt::LeftButton);
    // Read again after the click, since the first list holds copies from the light page.
    const QList<ShownCharacter> dark = shownCharacters(preview());
    QVERIFY(dark.first().marked);
    QVERIFY(!dark.last().marked);
    // Words by the ratio.
    QCOMPARE(GradientPanel::contrastWords(7.2, 0),
             QStringLiteral("контраст 7.2:1 — читается легко"));
    // The figure is cut to one decimal, not rounded: 4.499 rounded would read 4.5:1 beside words
    // saying that it is under 4.5:1.
    QCOMPARE(GradientPanel::contrastWords(4.499, 1),
             QStringLiteral("контраст 4.4:1 — читается с трудом, ниже 4.5:1 знаков: 1"));
}

// The expected texts stop just before the numbers, which depend on how much of the long post the
// preview shows.
void TestPanelLegibility::longLinesAtTheNarrowestWindow_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("contrastBegins");
    QTest::addColumn<QString>("noteBegins");
    QTest::newRow("Russian") << QStringLiteral("ru_RU")
                             << QStringLiteral(
                                    "контраст 1.0:1 — плохо читается, ниже 4.5:1 знаков: ")
                             << QStringLiteral("показано начало: ");
    QTest::newRow("English") << QStringLiteral("en_US")
                             << QStringLiteral("contrast 1.0:1 — poorly readable, under 4.5:1: ")
                             << QStringLiteral("beginning shown: ");
}

void TestPanelLegibility::longLinesAtTheNarrowestWindow() {
    QFETCH(QString, locale);
    QFETCH(QString, contrastBegins);
    QFETCH(QString, noteBegins);
    // Installed before openWith makes the window, so that the window's texts are made in the row's
    // language.
    const QList<QTranslator*> installed = InstallTranslations(*qApp, QLocale(locale));
    // A failed check returns from the function at once. The guard still takes the translators out
    // then, so the next row or test does not run in this one's language.
    const auto uninstall = qScopeGuard([&] {
        for (QTranslator* t : installed) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    });
    // A long post from black to white: the preview shows its beginning, and
    // both lines under it are at their longest.
    openWith(QStringLiteral("x"));
    m_form->resize(m_form->minimumWidth(), m_form->height());
    // Twenty characters a thousand times over, 20,000 in all. The text is set by the program and
    // not typed, so the modified flag is raised by hand before the timer's signal.
    ish()->setPlainText(QStringLiteral("Градиент на форуме. ").repeated(1000));
    ish()->setModified(true);
    QMetaObject::invokeMethod(child<QTimer>("Timer1"), "timeout");
    // The new texts change the labels' sizes, and the layouts answer by posted events. Delivering
    // these now makes the places measured below the final ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto* contrast = child<QLabel>("PreviewContrast");
    auto* note = child<QLabel>("PreviewNote");
    QVERIFY2(contrast->text().startsWith(contrastBegins), qPrintable(contrast->text()));
    QVERIFY2(note->text().startsWith(noteBegins), qPrintable(note->text()));

    // Both labels are measured in the viewport's coordinates, the part of the panel that can be
    // seen, so their places can be compared with each other and with its width.
    const QWidget* view = child<QScrollArea>("PanelScroll")->viewport();
    const auto seenAt = [&](const QLabel* label) {
        return QRect(label->mapTo(view, QPoint(0, 0)), label->size());
    };
    QVERIFY(contrast->isVisible());
    QVERIFY(note->isVisible());
    QVERIFY2(!seenAt(contrast).intersects(seenAt(note)),
             qPrintable(QStringLiteral("%1 over %2").arg(contrast->text(), note->text())));
    for (QLabel* label : {contrast, note}) {
        // Within the panel as seen, not cut off at its edge.
        const QRect seen = seenAt(label);
        // QRect::right() is the last column inside, left + width - 1. A label 200 wide at 0 in a
        // view 200 wide has right() 199, so the comparison is strict.
        QVERIFY2(seen.left() >= 0 && seen.right() < view->width(), qPrintable(label->text()));
        // The whole text in the room it has, or the whole of it in its tool tip.
        if (label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width())
            continue;
        // The figure ends in the count of weak characters: it wraps, never cut.
        if (label == contrast) {
            // The child was looked up as a QLabel, and showsWholeText belongs to LinesLabel, hence
            // the cast. A wrapped text is wider than its room when measured as one line, so the
            // width test above cannot judge it.
            QVERIFY2(static_cast<LinesLabel*>(label)->showsWholeText(), qPrintable(label->text()));
            continue;
        }
        // Sent straight to the label at a point just inside it, so the tip comes without a resting
        // mouse and its delay.
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(label, &help);
        QVERIFY2(QToolTip::isVisible(), qPrintable(label->text()));
        QVERIFY2(QToolTip::text().startsWith(label->text()), qPrintable(QToolTip::text()));
        // Hidden again, so that a tip left over from this row cannot satisfy the check in the
        // next.
        QToolTip::hideText();
    }
}

void TestPanelLegibility::ownPageThroughItsSwatch() {
    openWith(QStringLiteral("Привет"));
    // Queued before the click, because the click itself asks for the colour. The queue being empty
    // afterwards shows that the question was asked and this answer taken.
    m_colorAnswers.push_back(QColor(0x1e, 0x1f, 0x22));
    QTest::mouseClick(child<QPushButton>("PreviewPageColor"), Qt::LeftButton);
    QVERIFY(m_colorAnswers.empty());
    QVERIFY(child<QCheckBox>("PreviewOwnPage")->isChecked());
    // While a page of one's own is on, the dark switch has no say and is disabled.
    QVERIFY(!child<QCheckBox>("PreviewDark")->isEnabled());
    // The same colour is looked for in three places: the panel's state, the page the preview
    // paints, and the store.
    QCOMPARE(panel()->pageColor(), *ParseWebColor(QStringLiteral("#1e1f22")));
    QCOMPARE(preview()->palette().color(QPalette::Base), QColor(0x1e, 0x1f, 0x22));
    QCOMPARE(stored(QStringLiteral("PreviewPage")), QStringLiteral("#1e1f22"));
    // The black end is now the one that cannot be read.
    QVERIFY(shownCharacters(preview()).first().marked);
    // Off again: the light page, and the value empty.
    QTest::mouseClick(child<QCheckBox>("PreviewOwnPage"), Qt::LeftButton);
    QCOMPARE(panel()->pageColor(), colors::clWhite);
    QCOMPARE(stored(QStringLiteral("PreviewPage")), QString());
    // Cancelled, nothing changes.
    m_colorAnswers.push_back(std::nullopt);
    QTest::mouseClick(child<QPushButton>("PreviewPageColor"), Qt::LeftButton);
    QVERIFY(!child<QCheckBox>("PreviewOwnPage")->isChecked());
}

// Each row pairs a target with the opposite choice of page: the dark chat and the dark game band
// with light, the white IRC page with dark. Measuring on the chosen page would then give another
// result.
void TestPanelLegibility::measuredOnTheTargetsPage_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("dark");
    QTest::newRow("chat, light chosen") << 7 << false;
    QTest::newRow("game band, light chosen") << 2 << false;
    QTest::newRow("IRC, dark chosen") << 8 << true;
}

void TestPanelLegibility::measuredOnTheTargetsPage() {
    // The text is read on the page the preview shows, not the one chosen below it.
    QFETCH(int, row);
    QFETCH(bool, dark);
    openWith(QStringLiteral("Привет"));
    if (dark)
        QTest::mouseClick(child<QCheckBox>("PreviewDark"), Qt::LeftButton);
    auto* target = child<QComboBox>("Target");
    target->setFocus();
    // Goes down only, from the row a new window starts on. Key presses are used so that the box
    // reports a choice made by the user.
    while (target->currentIndex() < row)
        QTest::keyClick(target, Qt::Key_Down);
    QCOMPARE(target->currentIndex(), row);
    // A translucent band is read against its darkest: its colour without the alpha.
    const QColor base = preview()->palette().color(QPalette::Base);
    // Taking just the red, green and blue drops the alpha.
    const ColorValue shownPage = RgbColor(base.red(), base.green(), base.blue());
    // The row proves something only if the page shown differs from the one chosen, so this is
    // checked before the measuring. 0x1E1E1E is the dark page's colour.
    QVERIFY(!(shownPage == (dark ? ColorValue{0x1E1E1E} : colors::clWhite)));
    const QList<ShownCharacter> shown = shownCharacters(preview());
    QCOMPARE(shown.size(), 6);
    // 21:1, black on white, is the highest ratio there is: (1 + 0.05) / (0 + 0.05). Every real
    // ratio can therefore replace it.
    double lowest = 21;
    qsizetype below = 0;
    // The colours come from the preview and not from codeColors, which reads only HTML code, while
    // these targets write other kinds.
    for (const ShownCharacter& c : shown) {
        const double ratio = ContrastRatio(c.color, shownPage);
        lowest = std::min(lowest, ratio);
        below += ratio < 4.5;
    }
    QCOMPARE(contrastLine(), GradientPanel::contrastWords(lowest, below));
    for (const ShownCharacter& c : shown)
        QCOMPARE(c.marked, ContrastRatio(c.color, shownPage) < 4.5);
}

void TestPanelLegibility::makeReadable() {
    openWith(QStringLiteral("Градиент для форума"));
    const QString before = codeBox()->text();
    const QList<ColorValue> original = codeColors(before);
    QTest::mouseClick(child<QCheckBox>("MakeReadable"), Qt::LeftButton);
    QCOMPARE(stored(QStringLiteral("MakeReadable")), QStringLiteral("1"));
    const QList<ColorValue> readable = codeColors(codeBox()->text());
    QCOMPARE(readable.size(), original.size());
    // Two rules for each character: its new colour reaches 4.5:1, and a colour that reached it
    // already is left exactly as it was.
    for (qsizetype i = 0; i < readable.size(); ++i) {
        QVERIFY(ContrastRatio(readable[i], colors::clWhite) >= 4.5);
        if (ContrastRatio(original[i], colors::clWhite) >= 4.5)
            QCOMPARE(readable[i], original[i]);
    }
    // Without this the loop would also pass if the switch did nothing to a text that needed no
    // change.
    QVERIFY(codeBox()->text() != before);
    QVERIFY2(!contrastLine().contains(QStringLiteral("ниже")), qPrintable(contrastLine()));
    for (const ShownCharacter& c : shownCharacters(preview()))
        QVERIFY(!c.marked);
    // Made for the page: on the dark page the dark end moves instead.
    QTest::mouseClick(child<QCheckBox>("PreviewDark"), Qt::LeftButton);
    const QList<ColorValue> onDark = codeColors(codeBox()->text());
    QVERIFY(onDark.first() != colors::clBlack);
    QCOMPARE(onDark.last(), colors::clWhite);
    // Off, the code is what it was on the dark page too.
    QTest::mouseClick(child<QCheckBox>("MakeReadable"), Qt::LeftButton);
    // The page is still the dark one here, yet the code equals that from the light page: the page
    // has a say in the code only while the switch is on.
    QCOMPARE(codeBox()->text(), before);
}

void TestPanelLegibility::seenAs() {
    openWith(QStringLiteral("Радуга"));
    panel()->setMiddleStops({{RgbColor(255, 0, 0), 30}, {RgbColor(0, 200, 0), 70}});
    // The stops were set by the program, so the code is asked for directly before it is read.
    m_form->UpdateCode();
    const QString code = codeBox()->text();
    const QList<ColorValue> colors = codeColors(code);
    auto* combo = child<QComboBox>("SeenAs");
    // The box is only moved down, so its rows have to come in the order of kColorVisions. A vision
    // lying above the current row would fail the comparison with seenAs.
    for (ColorVision vision : kColorVisions) {
        const int index = combo->findData(int(vision));
        // findData gives -1 for a vision the box lacks, and row 0 is ordinary vision, so only a
        // row above 0 will do.
        QVERIFY(index > 0);
        combo->setFocus();
        while (combo->currentIndex() < index)
            QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(panel()->seenAs(), std::optional(vision));
        QCOMPARE(codeBox()->text(), code); // the code untouched
        const QList<ShownCharacter> shown = shownCharacters(preview());
        QCOMPARE(shown.size(), colors.size());
        // Expected values are worked out from the code's colours each time, so one vision's
        // simulation may not be laid over the one before.
        for (qsizetype i = 0; i < shown.size(); ++i)
            QCOMPARE(shown[i].color, SimulateColorVision(vision, colors[i]));
    }
    // And back to ordinary vision.
    while (combo->currentIndex() > 0)
        QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(shownCharacters(preview()).at(1).color, colors[1]);
}

void TestPanelLegibility::readableFont() {
    openWith(QStringLiteral("Привет"));
    // The text box's face, never under 13 px however small the window's font.
    const QFont font = preview()->document()->defaultFont();
    QCOMPARE(font.family(), ish()->font().family());
    // QFontInfo gives the size in pixels of the font really used. QFont's own pixelSize() is -1
    // when the size was set in points.
    QVERIFY(QFontInfo(font).pixelSize() >= 13);
    QVERIFY(QFontInfo(font).pixelSize() >= QFontInfo(ish()->font()).pixelSize());
}

QTEST_MAIN(TestPanelLegibility)
#include "tst_panel_legibility.moc"
