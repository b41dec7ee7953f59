// The main window, driven through its real widgets.
#include "generator/MakeGradientCode.h"
#include "generator/TriggerRules.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "widgets/ColorShape.h"
#include "widgets/Fonts.h"
#include "widgets/RadioGroup.h"
#include "widgets/TextBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <deque>
#include <memory>
#include <optional>

using namespace huestrand;

namespace {

// Drives the main window through its widgets and checks the generated code, the look of the Ish
// and Code boxes, and the settings file that keeps this look. init() gives each test its own
// temporary directory; makeForm() builds the form on a store path inside it and replaces the
// dialogs with runners that take scripted answers from queues and record what they were opened on.
// A test prepares the store if it needs one, makes the form, queues answers, clicks, and then
// reads widgets, records and file bytes. Answers must be queued before the click, because a dialog
// opened on an empty queue aborts the run.
const QByteArray kHeader = "Windows Registry Editor Version 5.00\r\n\r\n"
                           "[HKEY_CURRENT_USER\\Software\\Velmora\\Huestrand]\r\n";

// Computes the expected text with the generator itself, so these tests check that the form passes
// on the right text, colours and kinds, not the format of the code. The default kinds match the
// choices the form starts with, so a test names them only after clicking another one.
QByteArray code(const QString& text, ColorValue begin, ColorValue end,
                CodeKind codeKind = CodeKind::HtmlDoubleQuoted,
                TagKind tagKind = TagKind::SpanTag) {
    return MakeGradientCode(text.toUtf8(), begin, end, codeKind, tagKind);
}

// How the font dialog is answered: cancel, OK as it opened, or OK on a font.
struct FontAnswer {
    static FontAnswer cancel() { return {false, std::nullopt}; }
    static FontAnswer okUnchanged() { return {true, std::nullopt}; }
    static FontAnswer ok(const QFont& font) { return {true, font}; }
    // Returned by the runner as the dialog's result: true for OK, false for cancel.
    bool accept;
    // Without a value the runner leaves the dialog's font alone, which is how OK on an untouched
    // dialog differs from OK on a chosen font.
    std::optional<QFont> font;
};

} // namespace

// Holds the form together with the queues and records its dialog runners use. These are members
// because the runners capture the test object and are called long after makeForm() has returned.
class TestForm1 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startsAsLaidOut();
    void geometryAtDesignedSize_data();
    void geometryAtDesignedSize();
    void resizeFollowsAnchors_data();
    void resizeFollowsAnchors();
    void tabOrder();
    void nothingRegeneratesAtStartup();
    void typingFillsCodeWithinASecond();
    void oneCharacterLeavesCodeEmpty();
    void swatchOpensDialogOnAnyButton_data();
    void swatchOpensDialogOnAnyButton();
    void cancelledSwatchDialogChangesNothing();
    void realColorDialogAnswered();
    void getColourThenCancelChangesOnlyDialogColour();
    void codeChoicesRegenerateAndGreyTagType();
    void copyPutsExactlyTheCodeOnTheClipboard_data();
    void copyPutsExactlyTheCodeOnTheClipboard();
    void copyOfEmptyCodeKeepsTheClipboard();
    void triggerHidesAndShowsCodeBox();
    void aboutShownModallySameInstance();

    // Appearance and the store.
    void firstRunTouchesNothing();
    void oneChangeWritesAllTwelveValues();
    void loadApplies_data();
    void loadApplies();
    void readErrorAppliesNothing_data();
    void readErrorAppliesNothing();
    void showAgainDuringReadErrorLoadsOnce();
    void emptyKeyClearsBothStyles();
    void loadsOnlyOnce();
    void resetOfBoldItalicBoxStoresZeros();
    void resetOfCodeBoxStoresItsDefaults();
    void resetClearsStyleNameFromDialog();
    void speedButtonHints_data();
    void speedButtonHints();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void fontDialogSetsFontAndSaves();
    void fontDialogOkKeepsStoredFace_data();
    void fontDialogOkKeepsStoredFace();
    void colourButtonsApplyAndSave_data();
    void colourButtonsApplyAndSave();
    void colourButtonsShareTheDialog();
    void failingWriteShowsWriteError();

private:
    // With show false the form is built but not yet shown. The store is read on the first show, so
    // this leaves room to change fonts or runners before loading.
    void makeForm(bool show = true);
    void writeStore(const QByteArray& values);
    QByteArray storeBytes() const;
    // Aborts the run when the name or type does not match, so callers may use the result without a
    // check. Tests that take names from data rows look them up with findChild themselves.
    template <typename T> T* child(const char* name) const {
        T* w = m_form->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no widget %s", name);
        return w;
    }
    TextBox* ish() const { return child<TextBox>("Ish"); }
    TextBox* codeBox() const { return child<TextBox>("Code"); }
    RadioGroup* codeType() const { return child<RadioGroup>("CodeType"); }
    RadioGroup* tagType() const { return child<RadioGroup>("TagType"); }
    void clickItem(RadioGroup* group, int index);
    void type(const QString& text);
    void typeAndWait(const QString& text);

    // Replaced by init(), which deletes the previous directory from disk. Declared before m_form
    // so that the form is destroyed first.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_storePath;
    std::unique_ptr<TForm1> m_form;
    // Answers for the colour dialog: a colour for OK, nullopt for cancel.
    std::deque<std::optional<QColor>> m_colorAnswers;
    // The colour each opened dialog started with, recorded before the answer is applied. Its size
    // is also the number of times the colour dialog was opened.
    QVector<QColor> m_colorOpenedOn;
    // Taken from the front, one for each opening of the font dialog, so the order of pushes is the
    // order of the dialogs.
    std::deque<FontAnswer> m_fontAnswers;
    QVector<QFont> m_fontOpenedOn;
    // Caption and text of each message box, in the order they came up. Empty means that neither
    // loading nor saving reported an error.
    QVector<QPair<QString, QString>> m_messages;
};

void TestForm1::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // Pins the default locale, so that results do not change with the language settings of the
    // machine.
    QLocale::setDefault(QLocale::c());
    InstallFontSubstitutions();
}

void TestForm1::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Only the path is made up here. The Velmora directory does not exist yet, which
    // firstRunTouchesNothing() and failingWriteShowsWriteError() rely on.
    m_storePath = m_dir->filePath(QStringLiteral("Velmora/Huestrand.reg"));
    m_colorAnswers.clear();
    m_colorOpenedOn.clear();
    m_fontAnswers.clear();
    m_fontOpenedOn.clear();
    m_messages.clear();
}

// The form goes first, while its directory still exists. The clipboard is shared by the whole
// application, so text copied in one test would otherwise be found by the next.
void TestForm1::cleanup() {
    m_form.reset();
    QGuiApplication::clipboard()->clear();
}

void TestForm1::makeForm(bool show) {
    // Passing the store path keeps the form's loading and saving inside the temporary directory.
    m_form = std::make_unique<TForm1>(nullptr, m_storePath);
    m_form->setColorDialogRunner([this](QColorDialog& d) {
        // Recorded before the answer is set, as the line after would otherwise overwrite the
        // colour the form handed over.
        m_colorOpenedOn.push_back(d.currentColor());
        if (m_colorAnswers.empty())
            qFatal("colour dialog opened unexpectedly");
        const std::optional<QColor> answer = m_colorAnswers.front();
        m_colorAnswers.pop_front();
        // The chosen colour is put into the dialog because the runner returns only whether OK was
        // pressed. On cancel the dialog keeps the colour it opened with and the result is false.
        if (answer)
            d.setCurrentColor(*answer);
        return answer.has_value();
    });
    m_form->setFontDialogRunner([this](QFontDialog& d) {
        m_fontOpenedOn.push_back(d.currentFont());
        if (m_fontAnswers.empty())
            qFatal("font dialog opened unexpectedly");
        const FontAnswer answer = m_fontAnswers.front();
        m_fontAnswers.pop_front();
        // The font and the result are answered separately: okUnchanged() sets no font but still
        // returns true, and cancel() does neither.
        if (answer.font)
            d.setCurrentFont(*answer.font);
        return answer.accept;
    });
    // Records the message and returns at once, so an error report cannot block the test.
    m_form->setMessageBoxRunner([this](const QString& caption, const QString& text) {
        m_messages.push_back({caption, text});
    });
    if (show) {
        m_form->show();
        // Waits until the window is really on screen, as the mouse and layout tests work on a
        // shown form.
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
}

// Creates the directory and writes the file anew: WriteOnly truncates, so a second call replaces
// all earlier values. Each line in the argument has to bring its own CR LF. An empty argument
// gives a file with the key and no values, which is not the same as having no file.
void TestForm1::writeStore(const QByteArray& values) {
    QVERIFY(QDir().mkpath(QFileInfo(m_storePath).path()));
    QFile f(m_storePath);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(kHeader + values);
}

// Gives an empty array when the file cannot be opened, so a check for an expected line fails
// instead of crashing when nothing was saved.
QByteArray TestForm1::storeBytes() const {
    QFile f(m_storePath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Clicks 6 pixels from the left edge, on the indicator. A radio button reacts only on its
// indicator and text, and in a wide group the default point, the widget's centre, may lie to the
// right of both.
void TestForm1::clickItem(RadioGroup* group, int index) {
    QRadioButton* b = group->button(index);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

void TestForm1::type(const QString& text) {
    // keyClicks takes Latin-1 only; a key event carries any text.
    for (const QChar c : text) {
        // A line break has to arrive as the Return key, since the other characters are sent as
        // plain text with an unknown key code.
        if (c == QLatin1Char('\n'))
            QTest::keyClick(ish(), Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, ish(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The form clears the modified flag when its timer has dealt with the text, so a cleared flag
// means that the code box is up to date. The limit of 2500 ms leaves room for two ticks of the
// 1000 ms timer.
void TestForm1::typeAndWait(const QString& text) {
    type(text);
    QTRY_VERIFY_WITH_TIMEOUT(!ish()->modified(), 2500);
}

void TestForm1::startsAsLaidOut() {
    makeForm();
    QCOMPARE(m_form->windowTitle(), QStringLiteral("KT Huestrand"));
    QCOMPARE(m_form->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(m_form->font().pointSize(), 8);
    QCOMPARE(ish()->toPlainText(), QString());
    QCOMPARE(codeBox()->toPlainText(), QString());

    QCOMPARE(ish()->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(codeBox()->font().family(), QStringLiteral("Courier New"));
    for (TextBox* box : {ish(), codeBox()}) {
        QCOMPARE(box->font().pointSize(), 10);
        QVERIFY(!box->font().bold() && !box->font().italic());
        // clWindow and clWindowText stand for system colours and not for fixed ones; the store
        // keeps them as 80000005 and 80000008. The palette must therefore agree with the
        // application's own base colour, as the next check requires.
        QCOMPARE(box->color(), colors::clWindow);
        QCOMPARE(box->fontColor(), colors::clWindowText);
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
    QCOMPARE(child<ColorShape>("ColorEnd")->toolTip(), QStringLiteral("Цвет надписи в конце"));

    QCOMPARE(codeType()->count(), 4);
    QCOMPARE(codeType()->itemIndex(), 0);
    QCOMPARE(codeType()->button(0)->text(),
             QStringLiteral("HTML (с кавычками \") - для веб-сайтов, блогов"));
    QCOMPARE(codeType()->button(3)->text(), QStringLiteral("BB-код - для форумов, гостевых книг"));
    // The second item is selected at the start, which matches the SpanTag default of code().
    QCOMPARE(tagType()->itemIndex(), 1);
    QCOMPARE(tagType()->columns(), 2);
    QVERIFY(tagType()->isEnabled());

    auto* timer = m_form->findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    // The waiting times in these tests are built on this interval: 1500 ms for one tick and 2500
    // ms for two.
    QCOMPARE(timer->interval(), 1000);

    auto* speed = child<QToolButton>("SetDefaultsButton2");
    QCOMPARE(speed->toolTip(), QStringLiteral("сброс настроек"));
    QVERIFY(speed->autoRaise());
    QCOMPARE(speed->iconSize(), QSize(8, 8));
    // Keeps the small buttons out of the Tab chain that tabOrder() walks.
    QCOMPARE(speed->focusPolicy(), Qt::NoFocus);

    auto* fontDialog = m_form->findChild<QFontDialog*>(QStringLiteral("FontDialog1"));
    QVERIFY(fontDialog);
    QVERIFY(fontDialog->testOption(QFontDialog::ScalableFonts));
    // The dialog has not been shown, so isVisible() would be false for all its parts and prove
    // nothing. isVisibleTo() asks whether the parent would appear once the dialog is shown; a box
    // passes if it is hidden itself or sits in a part that would not appear.
    for (QCheckBox* box : fontDialog->findChildren<QCheckBox*>())
        QVERIFY2(box->isHidden() || !box->parentWidget()->isVisibleTo(fontDialog),
                 "the font dialog shows its effects part");
    QCOMPARE(m_form->colorDialogColor(), colors::clBlack);
}

// geometry() is relative to the widget's parent, so equal rectangles, as for ColorBegin and
// ColorEnd, can mean different places on the form.
void TestForm1::geometryAtDesignedSize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    const struct {
        const char* name;
        QRect rect;
    } rows[] = {
        {"Label1", {64, 0, 59, 20}},
        {"GroupBox1", {8, 24, 81, 57}},
        {"ColorBegin", {24, 16, 33, 33}},
        {"GroupBox2", {96, 24, 81, 57}},
        {"ColorEnd", {24, 16, 33, 33}},
        {"GroupBox3", {8, 80, 169, 41}},
        {"ButtonBegin", {8, 16, 75, 17}},
        {"ButtonEnd", {88, 16, 75, 17}},
        {"ButtonAbout", {205, 24, 123, 41}},
        {"Label2", {64, 120, 130, 20}},
        {"Ish", {8, 144, 306, 81}},
        {"CodeType", {8, 232, 322, 81}},
        {"TagType", {8, 312, 322, 33}},
        {"Label3", {64, 352, 115, 20}},
        {"Code", {8, 376, 306, 113}},
        {"CopyAllCode", {8, 490, 161, 25}},
        {"FaceAndSizeButton", {317, 144, 9, 9}},
        {"FontColorButton", {317, 160, 9, 9}},
        {"BGColorButton", {317, 176, 9, 9}},
        {"SetDefaultsButton", {317, 192, 9, 9}},
        {"FaceAndSizeButton2", {317, 376, 9, 9}},
        {"FontColorButton2", {317, 392, 9, 9}},
        {"BGColorButton2", {317, 408, 9, 9}},
        {"SetDefaultsButton2", {317, 424, 9, 9}},
    };
    for (const auto& row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << row.rect;
}

void TestForm1::geometryAtDesignedSize() {
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    makeForm();
    QWidget* w = m_form->findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->geometry(), rect);
}

// Each row holds the geometry after growing, and comparing it with the designed one shows the
// anchors. Ish goes from 306 to 406 wide and keeps its height; Code also grows from 113 to 173
// high; CopyAllCode only moves down, from 490 to 550; ButtonAbout only moves right, from 205 to
// 305; GroupBox1 stays where it is.
void TestForm1::resizeFollowsAnchors_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    // The window grows by 100 x 60.
    const struct {
        const char* name;
        QRect rect;
    } rows[] = {
        {"Ish", {8, 144, 406, 81}},
        {"CodeType", {8, 232, 422, 81}},
        {"TagType", {8, 312, 422, 33}},
        {"Code", {8, 376, 406, 173}},
        {"CopyAllCode", {8, 550, 161, 25}},
        {"ButtonAbout", {305, 24, 123, 41}},
        {"FaceAndSizeButton", {417, 144, 9, 9}},
        {"SetDefaultsButton2", {417, 424, 9, 9}},
        {"GroupBox1", {8, 24, 81, 57}},
        {"Label3", {64, 352, 115, 20}},
    };
    for (const auto& row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << row.rect;
}

void TestForm1::resizeFollowsAnchors() {
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    makeForm();
    QWidget* w = m_form->findChild<QWidget*>(name);
    QVERIFY(w);
    // Taken from the live widget, so the way back is compared with what the form really had before
    // resizing.
    const QRect designed = w->geometry();
    m_form->resize(m_form->width() + 100, m_form->height() + 60);
    QCOMPARE(w->geometry(), rect);
    // And back: the designed geometry returns.
    m_form->resize(m_form->width() - 100, m_form->height() - 60);
    QCOMPARE(w->geometry(), designed);
}

void TestForm1::tabOrder() {
    makeForm();
    m_form->activateWindow();
    // Without an active window QApplication::focusWidget() can be null, and the loop below sends
    // its keys to that widget.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    // A radio group is a single stop in the Tab chain, on its checked button, hence item 0 of
    // CodeType and item 1 of TagType. Ish stands at the end again to show that the chain closes.
    // The text boxes must pass Tab on instead of inserting it.
    const QList<QWidget*> expected = {ish(),
                                      codeBox(),
                                      child<QPushButton>("CopyAllCode"),
                                      child<QPushButton>("ButtonBegin"),
                                      child<QPushButton>("ButtonEnd"),
                                      codeType()->button(0),
                                      child<QPushButton>("ButtonAbout"),
                                      tagType()->button(1),
                                      ish()};
    ish()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> seen{QApplication::focusWidget()};
    // Starts at 1 because the first entry is the focus set by hand: nine entries take eight
    // presses.
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget();
    }
    QCOMPARE(seen, expected);
}

void TestForm1::nothingRegeneratesAtStartup() {
    makeForm(false);
    // A text and BB-code that any regeneration would turn into code and a
    // greyed TagType; neither is a user edit.
    ish()->setPlainText(QStringLiteral("Привет, мир"));
    QVERIFY(!ish()->modified());
    // Setting the index from code must not act like a click, so TagType stays enabled here
    // although choosing BB-code with the mouse greys it.
    codeType()->setItemIndex(int(CodeKind::BBCode));
    QVERIFY(tagType()->isEnabled());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    auto* timer = m_form->findChild<QTimer*>(QStringLiteral("Timer1"));
    // Waits for a real tick, so the empty code box below shows that the timer ran and left
    // unmodified text alone, not that it had no chance to run.
    QSignalSpy ticks(timer, &QTimer::timeout);
    QVERIFY(ticks.wait(2000));
    QCOMPARE(codeBox()->toPlainText(), QString());
    QVERIFY(tagType()->isEnabled());
    QVERIFY(!QFile::exists(m_storePath));
}

void TestForm1::typingFillsCodeWithinASecond() {
    makeForm();
    type(QStringLiteral("Привет"));
    // Checked right after the keys, before a tick can clear it. This flag is what tells the timer
    // that there is something to do.
    QVERIFY(ish()->modified());
    // One timer period plus half a second, so the code has to come with the first tick after
    // typing.
    QTRY_COMPARE_WITH_TIMEOUT(codeBox()->toPlainText().toUtf8(),
                              code(QStringLiteral("Привет"), colors::clBlack, colors::clWhite),
                              1500);
    QVERIFY(!ish()->modified());
}

// The first wait ends although no code appears, because the flag is cleared for a single character
// too. The second character is added to the first, so the expected code is that of "xy".
void TestForm1::oneCharacterLeavesCodeEmpty() {
    makeForm();
    typeAndWait(QStringLiteral("x"));
    QCOMPARE(codeBox()->toPlainText(), QString());
    typeAndWait(QStringLiteral("y"));
    QCOMPARE(codeBox()->toPlainText().toUtf8(),
             code(QStringLiteral("xy"), colors::clBlack, colors::clWhite));
}

// The swatches are shapes and not buttons, so they have to react to the right and middle mouse
// buttons as well as the left.
void TestForm1::swatchOpensDialogOnAnyButton_data() {
    QTest::addColumn<QString>("swatch");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("begin-left") << "ColorBegin" << Qt::LeftButton;
    QTest::newRow("begin-right") << "ColorBegin" << Qt::RightButton;
    QTest::newRow("end-right") << "ColorEnd" << Qt::RightButton;
    QTest::newRow("end-middle") << "ColorEnd" << Qt::MiddleButton;
}

void TestForm1::swatchOpensDialogOnAnyButton() {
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
    // A plain comparison without waiting: with red chosen, ColorBegin gives a gradient from red to
    // white and ColorEnd one from black to red.
    QCOMPARE(codeBox()->toPlainText().toUtf8(),
             code(QStringLiteral("ab"), begin ? RgbColor(255, 0, 0) : colors::clBlack,
                  begin ? colors::clWhite : RgbColor(255, 0, 0)));
}

// The opening count shows that the click did reach the dialog, so the unchanged colours and code
// come from the cancel and not from a missed click.
void TestForm1::cancelledSwatchDialogChangesNothing() {
    makeForm();
    typeAndWait(QStringLiteral("ab"));
    const QString before = codeBox()->toPlainText();
    m_colorAnswers.push_back(std::nullopt);
    QTest::mouseClick(child<ColorShape>("ColorBegin"), Qt::LeftButton);
    QCOMPARE(m_colorOpenedOn.size(), 1);
    QCOMPARE(child<ColorShape>("ColorBegin")->brushColor(), colors::clBlack);
    QCOMPARE(m_form->colorDialogColor(), colors::clBlack);
    QCOMPARE(codeBox()->toPlainText(), before);
}

void TestForm1::realColorDialogAnswered() {
    makeForm();
    // Replaces the scripted runner with one that really executes the dialog, to cover the path a
    // user takes.
    m_form->setColorDialogRunner([](QColorDialog& d) { return d.exec() == QDialog::Accepted; });
    bool answered = false;
    // The click below does not return while the dialog is open, so the answer has to come from a
    // timer started earlier. It polls every 10 ms because the dialog does not exist as the active
    // modal widget until the click has been handled.
    QTimer answer;
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        answered = true;
        // Stopped before accepting, so that no further tick answers the same dialog again.
        answer.stop();
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog->accept();
    });
    answer.start();
    QTest::mouseClick(child<ColorShape>("ColorEnd"), Qt::LeftButton);
    QVERIFY(answered);
    QCOMPARE(child<ColorShape>("ColorEnd")->brushColor(), RgbColor(0x12, 0x34, 0x56));
}

void TestForm1::getColourThenCancelChangesOnlyDialogColour() {
    makeForm();
    typeAndWait(QStringLiteral("ab"));
    // Gives the two ends different colours, green and blue, so the checks below can tell which of
    // them the dialog holds. The one chosen last, blue, is where the dialog is left.
    m_colorAnswers.push_back(QColor(0, 128, 0));
    QTest::mouseClick(child<ColorShape>("ColorBegin"), Qt::LeftButton);
    m_colorAnswers.push_back(QColor(0, 0, 255));
    QTest::mouseClick(child<ColorShape>("ColorEnd"), Qt::LeftButton);
    QCOMPARE(m_form->colorDialogColor(), RgbColor(0, 0, 255));
    const QString before = codeBox()->toPlainText();

    // This button copies the begin colour into the dialog without opening it, so the opening count
    // stays at 2.
    QTest::mouseClick(child<QPushButton>("ButtonBegin"), Qt::LeftButton);
    QCOMPARE(m_form->colorDialogColor(), RgbColor(0, 128, 0));
    QCOMPARE(m_colorOpenedOn.size(), 2); // no dialog opened

    m_colorAnswers.push_back(std::nullopt);
    QTest::mouseClick(child<ColorShape>("ColorEnd"), Qt::LeftButton);
    // The dialog for the end colour opens on green, handed over by ButtonBegin, and not on the
    // blue that the end swatch shows. The cancel then leaves both swatches and the code as they
    // were.
    QCOMPARE(m_colorOpenedOn.last(), QColor(0, 128, 0));
    QCOMPARE(child<ColorShape>("ColorEnd")->brushColor(), RgbColor(0, 0, 255));
    QCOMPARE(child<ColorShape>("ColorBegin")->brushColor(), RgbColor(0, 128, 0));
    QCOMPARE(codeBox()->toPlainText(), before);
    QCOMPARE(m_form->colorDialogColor(), RgbColor(0, 128, 0));
}

void TestForm1::codeChoicesRegenerateAndGreyTagType() {
    makeForm();
    typeAndWait(QStringLiteral("ab"));
    // BB-code has no choice of tag, so TagType must go grey at once. The next step picks an HTML
    // kind and expects it enabled again.
    clickItem(codeType(), int(CodeKind::BBCode));
    QCOMPARE(codeType()->itemIndex(), 3);
    QVERIFY(!tagType()->isEnabled());
    QCOMPARE(codeBox()->toPlainText().toUtf8(),
             code(QStringLiteral("ab"), colors::clBlack, colors::clWhite, CodeKind::BBCode));

    clickItem(codeType(), int(CodeKind::HtmlSingleQuoted));
    QVERIFY(tagType()->isEnabled());
    QCOMPARE(codeBox()->toPlainText().toUtf8(), code(QStringLiteral("ab"), colors::clBlack,
                                                     colors::clWhite, CodeKind::HtmlSingleQuoted));

    clickItem(tagType(), int(TagKind::FontTag));
    QCOMPARE(tagType()->itemIndex(), 0);
    QCOMPARE(codeBox()->toPlainText().toUtf8(),
             code(QStringLiteral("ab"), colors::clBlack, colors::clWhite,
                  CodeKind::HtmlSingleQuoted, TagKind::FontTag));
}

void TestForm1::copyPutsExactlyTheCodeOnTheClipboard_data() {
    QTest::addColumn<QString>("text");
    // Covers a line break and a no-break space. QPlainTextEdit::toPlainText() turns U+00A0 into an
    // ordinary space, which is why this test reads the code box with text().
    QTest::newRow("lines") << QStringLiteral("Привет,\nмир\u00A0!");
    // Code far longer than one display block of the code box.
    QTest::newRow("one-long-paragraph")
        << QStringLiteral("Длинная строка без переводов ").repeated(40);
}

void TestForm1::copyPutsExactlyTheCodeOnTheClipboard() {
    QFETCH(QString, text);
    makeForm();
    ish()->setPlainText(text);
    ish()->setModified(true); // as a paste would
    // Setting the flag by hand stands in for a user edit, because setPlainText() alone leaves the
    // box unmodified and the timer would skip it.
    QTRY_VERIFY_WITH_TIMEOUT(!ish()->modified(), 2500);
    const QString expected = QString::fromUtf8(code(text, colors::clBlack, colors::clWhite));
    QCOMPARE(codeBox()->text(), expected);
    QTest::mouseClick(child<QPushButton>("CopyAllCode"), Qt::LeftButton);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    QVERIFY(mime);
    QCOMPARE(mime->text(), expected);
    QVERIFY(!mime->hasHtml());
    QVERIFY(codeBox()->textCursor().hasSelection());
    QCOMPARE(codeBox()->textCursor().selectionStart(), 0);
    // characterCount() includes the separator that ends the last paragraph, so the last cursor
    // position is one less. With the start at 0 this means that the whole code is selected.
    QCOMPARE(codeBox()->textCursor().selectionEnd(), codeBox()->document()->characterCount() - 1);
}

// With nothing to copy the button must leave the clipboard alone, instead of replacing the user's
// text with an empty one.
void TestForm1::copyOfEmptyCodeKeepsTheClipboard() {
    makeForm();
    typeAndWait(QStringLiteral("x")); // one character makes no code
    QCOMPARE(codeBox()->text(), QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's own text"));
    QTest::mouseClick(child<QPushButton>("CopyAllCode"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("the user's own text"));
}

// Picks a pair from the rule table in which the showing trigger ends with the hiding one. Text
// that ends with the longer trigger ends with the shorter one too, so this is the case where both
// rules match and the box must still come back. The first hiding rule is used, and the last
// showing rule that fits it.
void TestForm1::triggerHidesAndShowsCodeBox() {
    QString hide;
    QString show;
    for (const TriggerRule& rule : TriggerRules()) {
        if (rule.effect == TriggerEffect::HideCode && hide.isEmpty())
            hide = rule.trigger.toString();
    }
    for (const TriggerRule& rule : TriggerRules()) {
        if (rule.effect == TriggerEffect::ShowCode && rule.trigger.endsWith(hide))
            show = rule.trigger.toString();
    }
    // An empty hide would match the end of any trigger in the loop above, so both are checked
    // before they are typed.
    QVERIFY(!hide.isEmpty() && !show.isEmpty());
    makeForm();
    typeAndWait(hide);
    QVERIFY(codeBox()->isHidden());
    // The selection makes the first key replace the old text, so the box holds only the second
    // trigger.
    ish()->selectAll();
    typeAndWait(show);
    QVERIFY(!codeBox()->isHidden());
}

void TestForm1::aboutShownModallySameInstance() {
    makeForm();
    // As the program makes it: a child of the main window, destroyed first.
    TAbout about(m_form.get());
    m_form->setAboutWindow(&about);
    int shown = 0;
    bool aboveForm = false;
    // Keeps running through both clicks, as each one blocks until the window is closed. A tick
    // that finds another widget or none in front does nothing, so a tick between the showings is
    // not counted.
    QTimer closer;
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, this, [&] {
        if (QApplication::activeModalWidget() != &about)
            return;
        ++shown;
        // Kept above the main window by the window manager.
        aboveForm = about.windowHandle() &&
                    about.windowHandle()->transientParent() == m_form->windowHandle();
        about.reject();
    });
    closer.start();
    auto* button = child<QPushButton>("ButtonAbout");
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(shown, 1);
    QVERIFY(aboveForm);
    QTest::mouseClick(button, Qt::LeftButton);
    // The count rises only when the active modal widget is this very object, so 2 means that the
    // same window was shown again and not a copy.
    QCOMPARE(shown, 2);
    QVERIFY(about.isHidden());
}

// --- Appearance and the store ---------------------------------------------

void TestForm1::firstRunTouchesNothing() {
    makeForm();
    QVERIFY(m_messages.isEmpty());
    // Closing and destroying the form are included because a form that saves on exit would write
    // the file here.
    m_form->close();
    m_form.reset();
    QVERIFY(!QFile::exists(m_storePath));
    // Not even the directory may appear, so a user who changes nothing leaves no trace on disk.
    QVERIFY(!QFileInfo::exists(QFileInfo(m_storePath).path()));
}

void TestForm1::oneChangeWritesAllTwelveValues() {
    makeForm();
    m_colorAnswers.push_back(QColor(0x11, 0x22, 0x33));
    QTest::mouseClick(child<QToolButton>("BGColorButton2"), Qt::LeftButton);
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(codeBox()->color(), RgbColor(0x11, 0x22, 0x33));
    QCOMPARE(codeBox()->palette().color(QPalette::Base), QColor(0x11, 0x22, 0x33));

    const QByteArray bytes = storeBytes();
    QVERIFY(bytes.startsWith("Windows Registry Editor Version 5.00\r\n"));
    QVERIFY(bytes.contains("\r\n[HKEY_CURRENT_USER\\Software\\Velmora\\Huestrand]\r\n"));
    // Compared as one block, so the order of the values counts as well as their content. Colours
    // are stored with red in the lowest byte: 0x11, 0x22, 0x33 becomes 00332211. The size 10 is
    // written as 0000000a.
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

void TestForm1::loadApplies_data() {
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");
    // Each row stores a single value, so the remaining ones are missing and must keep their
    // defaults. Here 0000000e is 14.
    QTest::newRow("only-code-size") << QByteArray("\"CodeFontSize\"=dword:0000000e\r\n") << "Code"
                                    << "size" << QVariant(14);
    // Any number but zero counts as set, so 5 makes the font bold just as 1 would.
    QTest::newRow("bold-five") << QByteArray("\"IshFontStyleBold\"=dword:00000005\r\n") << "Ish"
                               << "bold" << QVariant(true);
    QTest::newRow("italic") << QByteArray("\"CodeFontStyleItalic\"=dword:00000001\r\n") << "Code"
                            << "italic" << QVariant(true);
    QTest::newRow("font-name") << QByteArray("\"IshFontName\"=\"Liberation Serif\"\r\n") << "Ish"
                               << "face" << QVariant(QStringLiteral("Liberation Serif"));
    // An empty name would leave the box without a usable face, so the default one stays.
    QTest::newRow("empty-font-name") << QByteArray("\"IshFontName\"=\"\"\r\n") << "Ish"
                                     << "face" << QVariant(QStringLiteral("MS Sans Serif"));
    QTest::newRow("background") << QByteArray("\"IshColor\"=dword:0000ff00\r\n") << "Ish"
                                << "color" << QVariant(uint(0x00FF00));
    QTest::newRow("font-colour") << QByteArray("\"CodeFontColor\"=dword:000000ff\r\n") << "Code"
                                 << "fontColor" << QVariant(uint(0x0000FF));
    // Sizes that cannot be used, zero here and 7fffffff in the next row, are skipped without an
    // error message and the box keeps its 10 points.
    QTest::newRow("size-zero-ignored") << QByteArray("\"IshFontSize\"=dword:00000000\r\n") << "Ish"
                                       << "size" << QVariant(10);
    QTest::newRow("size-huge-ignored") << QByteArray("\"IshFontSize\"=dword:7fffffff\r\n") << "Ish"
                                       << "size" << QVariant(10);
}

void TestForm1::loadApplies() {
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
    QCOMPARE(storeBytes(), before); // loading writes nothing
}

void TestForm1::readErrorAppliesNothing_data() {
    QTest::addColumn<QByteArray>("values");
    // Valid values before the bad one, in the order they are read.
    const QByteArray validIsh = "\"IshColor\"=dword:0000ff00\r\n"
                                "\"IshFontColor\"=dword:000000ff\r\n"
                                "\"IshFontSize\"=dword:00000014\r\n"
                                "\"IshFontName\"=\"Liberation Serif\"\r\n";
    const QByteArray validCode = "\"CodeColor\"=dword:00ff0000\r\n"
                                 "\"CodeFontColor\"=dword:0000ff00\r\n"
                                 "\"CodeFontSize\"=dword:00000014\r\n";
    QTest::newRow("first-value-string") << QByteArray("\"IshFontSize\"=dword:00000014\r\n"
                                                      "\"IshColor\"=\"red\"\r\n"
                                                      "\"CodeFontSize\"=dword:00000014\r\n");
    QTest::newRow("ish-bold-string") << validIsh + "\"IshFontStyleBold\"=\"x\"\r\n" + validCode;
    QTest::newRow("code-name-dword") << validIsh + "\"IshFontStyleBold\"=dword:00000001\r\n" +
                                            validCode + "\"CodeFontName\"=dword:00000001\r\n";
    QTest::newRow("last-value-string") << validIsh + "\"IshFontStyleItalic\"=dword:00000001\r\n" +
                                              validCode +
                                              "\"CodeFontName\"=\"Liberation Serif\"\r\n"
                                              "\"CodeFontStyleBold\"=dword:00000001\r\n"
                                              "\"CodeFontStyleItalic\"=\"x\"\r\n";
}

void TestForm1::readErrorAppliesNothing() {
    QFETCH(QByteArray, values);
    writeStore(values);
    const QByteArray before = storeBytes();
    makeForm();
    // One message for the whole load, not one for each value that could not be read.
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].first, QStringLiteral("Ошибка при чтении реестра"));
    QCOMPARE(m_messages[0].second,
             QStringLiteral("Не вы постарались?\nЕсли да, то больше с реестром не играйтесь\n"
                            "Если вы не при чём, то сообщите о глюке автору"));
    QCOMPARE(ish()->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(codeBox()->font().family(), QStringLiteral("Courier New"));
    for (TextBox* box : {ish(), codeBox()}) {
        QCOMPARE(box->font().pointSize(), 10);
        QVERIFY(!box->font().bold());
        QVERIFY(!box->font().italic());
        QCOMPARE(box->color(), colors::clWindow);
        QCOMPARE(box->fontColor(), colors::clWindowText);
    }
    // The damaged file stays byte for byte as it was, so the user's other values in it are not
    // lost.
    QCOMPARE(storeBytes(), before);
}

void TestForm1::showAgainDuringReadErrorLoadsOnce() {
    writeStore("\"IshColor\"=\"red\"\r\n");
    // Not shown yet, because the load on the first show would already report to the runner that is
    // replaced below.
    makeForm(false);
    m_form->setMessageBoxRunner([this](const QString& caption, const QString& text) {
        m_messages.push_back({caption, text});
        // The window is shown again while the box is up.
        if (m_messages.size() == 1) {
            QShowEvent again;
            QCoreApplication::sendEvent(m_form.get(), &again);
        }
    });
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // A single message means that the load counts as done before the message box opens, not after
    // it is closed.
    QCOMPARE(m_messages.size(), 1);
}

// The key exists but holds no values. Loading then still resets the font styles, as a missing
// style value reads as not set, while size, colours and face keep their defaults.
void TestForm1::emptyKeyClearsBothStyles() {
    writeStore("");
    makeForm(false);
    for (TextBox* box : {ish(), codeBox()}) {
        // Sets styles that the form does not start with; otherwise their absence after loading
        // would prove nothing.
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
        QVERIFY(!box->font().bold());
        QVERIFY(!box->font().italic());
        QVERIFY(!box->font().underline());
        QCOMPARE(box->font().pointSize(), 10);
        QCOMPARE(box->color(), colors::clWindow);
    }
    QCOMPARE(ish()->font().family(), QStringLiteral("MS Sans Serif"));
}

void TestForm1::loadsOnlyOnce() {
    writeStore("\"IshFontSize\"=dword:0000000c\r\n");
    makeForm();
    QCOMPARE(ish()->font().pointSize(), 12);
    m_form->hide();
    // Changes the file behind the form's back, from 12 to 16 points. The box must stay at 12 after
    // the second show, since loading again would throw away what the user set meanwhile.
    writeStore("\"IshFontSize\"=dword:00000010\r\n");
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QCOMPARE(ish()->font().pointSize(), 12);
}

void TestForm1::resetOfBoldItalicBoxStoresZeros() {
    writeStore("\"IshFontStyleBold\"=dword:00000001\r\n"
               "\"IshFontStyleItalic\"=dword:00000001\r\n"
               "\"IshFontSize\"=dword:00000012\r\n"
               "\"IshFontName\"=\"Liberation Serif\"\r\n"
               "\"IshColor\"=dword:00ff0000\r\n"
               "\"CodeFontSize\"=dword:0000000b\r\n");
    makeForm();
    // Makes sure that the stored styles were loaded, so that the cleared ones below are the work
    // of the reset button.
    QVERIFY(ish()->font().bold() && ish()->font().italic());
    QTest::mouseClick(child<QToolButton>("SetDefaultsButton"), Qt::LeftButton);
    QVERIFY(!ish()->font().bold() && !ish()->font().italic());
    QCOMPARE(ish()->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(ish()->font().pointSize(), 10);
    QCOMPARE(ish()->color(), colors::clWindow);
    const QByteArray bytes = storeBytes();
    QVERIFY2(bytes.contains("\"IshColor\"=dword:80000005\r\n"), bytes.constData());
    QVERIFY(bytes.contains("\"IshFontName\"=\"MS Sans Serif\"\r\n"));
    // The reset is saved as explicit zeros over the earlier ones; leaving the old lines would
    // bring the styles back at the next start.
    QVERIFY(bytes.contains("\"IshFontStyleBold\"=dword:00000000\r\n"));
    QVERIFY(bytes.contains("\"IshFontStyleItalic\"=dword:00000000\r\n"));
    // The other box is saved as it is.
    QVERIFY(bytes.contains("\"CodeFontSize\"=dword:0000000b\r\n"));
}

void TestForm1::resetOfCodeBoxStoresItsDefaults() {
    writeStore("\"IshFontSize\"=dword:0000000c\r\n"
               "\"CodeColor\"=dword:00ff0000\r\n"
               "\"CodeFontColor\"=dword:000000ff\r\n"
               "\"CodeFontSize\"=dword:00000012\r\n"
               "\"CodeFontName\"=\"Liberation Serif\"\r\n"
               "\"CodeFontStyleBold\"=dword:00000001\r\n"
               "\"CodeFontStyleItalic\"=dword:00000001\r\n");
    makeForm();
    QCOMPARE(codeBox()->font().family(), QStringLiteral("Liberation Serif"));
    QTest::mouseClick(child<QToolButton>("SetDefaultsButton2"), Qt::LeftButton);
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(codeBox()->font().family(), QStringLiteral("Courier New"));
    // QFontInfo describes the font really used for drawing. Courier New may be substituted, and
    // the replacement must have a fixed pitch too.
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
    // Checked line by line and not as one block, unlike in oneChangeWritesAllTwelveValues(), where
    // the file did not exist before.
    for (const char* line : expected)
        QVERIFY2(bytes.contains(line), line);
}

void TestForm1::resetClearsStyleNameFromDialog() {
    const QString face = QStringLiteral("DejaVu Sans Mono");
    if (!QFontDatabase::styles(face).contains(QStringLiteral("Bold")))
        QSKIP("DejaVu Sans Mono Bold is not installed");
    makeForm();
    // A font fetched by style carries the style name "Bold". Qt lets a style name override the
    // weight when it looks for a face, so clearing the bold flag alone would keep the text bold.
    m_fontAnswers.push_back(FontAnswer::ok(QFontDatabase::font(face, QStringLiteral("Bold"), 12)));
    QTest::mouseClick(child<QToolButton>("FaceAndSizeButton2"), Qt::LeftButton);
    // The dialog names the style, not only the weight.
    QCOMPARE(codeBox()->font().styleName(), QStringLiteral("Bold"));
    QVERIFY(QFontInfo(codeBox()->font()).bold());

    QTest::mouseClick(child<QToolButton>("SetDefaultsButton2"), Qt::LeftButton);
    QCOMPARE(codeBox()->font().styleName(), QString());
    QVERIFY(!codeBox()->font().bold());
    QVERIFY(!QFontInfo(codeBox()->font()).bold());
    // Compares the style really drawn with that of a fresh Courier New at 10 points, so a leftover
    // style name is noticed even where the flags look right.
    QCOMPARE(QFontInfo(codeBox()->font()).styleName(),
             QFontInfo(QFont(QStringLiteral("Courier New"), 10)).styleName());
    const QByteArray bytes = storeBytes();
    QVERIFY2(bytes.contains("\"CodeFontStyleBold\"=dword:00000000\r\n"), bytes.constData());
    QVERIFY(bytes.contains("\"CodeFontName\"=\"Courier New\"\r\n"));
}

// The names ending in 2 belong to the Code box and carry the same four hints as those of the Ish
// box.
void TestForm1::speedButtonHints_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("hint");
    const struct {
        const char* button;
        const char* hint;
    } rows[] = {
        {"FaceAndSizeButton", "шрифт и размер"},  {"FontColorButton", "цвет шрифта"},
        {"BGColorButton", "цвет фона"},           {"SetDefaultsButton", "сброс настроек"},
        {"FaceAndSizeButton2", "шрифт и размер"}, {"FontColorButton2", "цвет шрифта"},
        {"BGColorButton2", "цвет фона"},          {"SetDefaultsButton2", "сброс настроек"},
    };
    for (const auto& row : rows)
        QTest::newRow(row.button) << QString::fromLatin1(row.button) << QString::fromUtf8(row.hint);
}

void TestForm1::speedButtonHints() {
    QFETCH(QString, button);
    QFETCH(QString, hint);
    makeForm();
    auto* b = m_form->findChild<QToolButton*>(button);
    QVERIFY(b);
    QCOMPARE(b->toolTip(), hint);
}

void TestForm1::cancelWritesNothing_data() {
    QTest::addColumn<QString>("button");
    for (const char* name : {"FaceAndSizeButton", "FaceAndSizeButton2", "FontColorButton",
                             "FontColorButton2", "BGColorButton", "BGColorButton2"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestForm1::cancelWritesNothing() {
    QFETCH(QString, button);
    makeForm();
    const QFont ishFont = ish()->font();
    const QFont codeFont = codeBox()->font();
    // Both queues get a cancel because the row decides which dialog opens. The unused answer is
    // dropped by the next init().
    m_colorAnswers.push_back(std::nullopt);
    m_fontAnswers.push_back(FontAnswer::cancel());
    QTest::mouseClick(m_form->findChild<QToolButton*>(button), Qt::LeftButton);
    // Exactly one dialog of either kind was opened, so the click did arrive and the unchanged
    // state comes from the cancel.
    QCOMPARE(m_colorOpenedOn.size() + m_fontOpenedOn.size(), 1);
    QVERIFY(!QFile::exists(m_storePath));
    QCOMPARE(ish()->font(), ishFont);
    QCOMPARE(codeBox()->font(), codeFont);
    for (TextBox* box : {ish(), codeBox()}) {
        QCOMPARE(box->color(), colors::clWindow);
        QCOMPARE(box->fontColor(), colors::clWindowText);
    }
    QCOMPARE(m_form->colorDialogColor(), colors::clBlack);
}

void TestForm1::fontDialogSetsFontAndSaves() {
    makeForm();
    typeAndWait(QStringLiteral("ab"));
    const QString before = codeBox()->toPlainText();
    const QString face = QStringLiteral("DejaVu Sans Mono");
    if (!QFontDatabase::hasFamily(face))
        QSKIP("DejaVu Sans Mono is not installed");
    // Differs from the box's font in face, size and weight, so each of the three can be followed
    // into the box and into the file, where 14 points becomes 0000000e.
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
    QVERIFY2(bytes.contains("\"CodeFontSize\"=dword:0000000e\r\n"), bytes.constData());
    QVERIFY(bytes.contains("\"CodeFontStyleBold\"=dword:00000001\r\n"));
    QVERIFY(bytes.contains("\"CodeFontName\"=\"DejaVu Sans Mono\"\r\n"));
    QCOMPARE(codeBox()->font().family(), face);
}

// The stored face may not be installed and is then drawn with a substitute. These rows cover both
// boxes with OK on an untouched dialog, and the Code box with only the size changed.
void TestForm1::fontDialogOkKeepsStoredFace_data() {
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

void TestForm1::fontDialogOkKeepsStoredFace() {
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(int, size);
    QFETCH(QString, face);
    QFETCH(bool, fixedPitch);
    makeForm();
    auto* target = m_form->findChild<TextBox*>(box);
    // The family really drawn, which may differ from the one the box names. The dialog must open
    // on this one, as it is the face the user sees.
    const QString drawn = QFontInfo(target->font()).family();
    // Answers with the drawn family at a new size, as a user would who changes nothing but the
    // size.
    if (size > 0)
        m_fontAnswers.push_back(FontAnswer::ok(QFont(drawn, size)));
    else
        m_fontAnswers.push_back(FontAnswer::okUnchanged());
    QTest::mouseClick(m_form->findChild<QToolButton*>(button), Qt::LeftButton);
    QCOMPARE(m_fontOpenedOn.size(), 1);
    QCOMPARE(m_fontOpenedOn[0].family(), drawn); // the face on screen is the one selected
    QCOMPARE(m_fontOpenedOn[0].pointSize(), 10);
    // Leaving the drawn family selected is no choice of a new face, so the box keeps the name it
    // had, for example Courier New, and does not take over the name of the substitute.
    QCOMPARE(target->font().family(), face);
    QCOMPARE(QFontInfo(target->font()).fixedPitch(), fixedPitch);
    QCOMPARE(target->font().pointSize(), size > 0 ? size : 10);
    const QByteArray bytes = storeBytes();
    QVERIFY2(bytes.contains("\"IshFontName\"=\"MS Sans Serif\"\r\n"), bytes.constData());
    QVERIFY(bytes.contains("\"CodeFontName\"=\"Courier New\"\r\n"));
}

void TestForm1::colourButtonsApplyAndSave_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("background");
    // The name under which the colour is stored. The check adds the quotes and the number around
    // it.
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

void TestForm1::colourButtonsApplyAndSave() {
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(bool, background);
    QFETCH(QByteArray, value);
    makeForm();
    auto* target = m_form->findChild<TextBox*>(box);
    TextBox* other = target == ish() ? codeBox() : ish();
    // Three different bytes, so mixed up channels would show: the file must hold 00563412, with
    // red lowest.
    m_colorAnswers.push_back(QColor(0x12, 0x34, 0x56));
    QTest::mouseClick(m_form->findChild<QToolButton*>(button), Qt::LeftButton);
    QCOMPARE(m_colorOpenedOn.size(), 1);
    QVERIFY(m_messages.isEmpty());
    const ColorValue chosen = RgbColor(0x12, 0x34, 0x56);
    QCOMPARE(background ? target->color() : target->fontColor(), chosen);
    // The target's other colour stays at its system default, so a background button cannot change
    // the text colour or the other way round.
    QCOMPARE(background ? target->fontColor() : target->color(),
             background ? colors::clWindowText : colors::clWindow);
    QCOMPARE(target->palette().color(background ? QPalette::Base : QPalette::Text),
             QColor(0x12, 0x34, 0x56));
    QCOMPARE(other->color(), colors::clWindow);
    QCOMPARE(other->fontColor(), colors::clWindowText);
    // The chosen colour stays in the dialog, which the gradient swatches share;
    // colourButtonsShareTheDialog() follows it further.
    QCOMPARE(m_form->colorDialogColor(), chosen);
    const QByteArray bytes = storeBytes();
    QVERIFY2(bytes.contains("\"" + value + "\"=dword:00563412\r\n"), bytes.constData());
}

void TestForm1::colourButtonsShareTheDialog() {
    makeForm();
    // "конца" hands the end colour (white) to the dialog.
    QTest::mouseClick(child<QPushButton>("ButtonEnd"), Qt::LeftButton);
    m_colorAnswers.push_back(QColor(0x80, 0, 0x80));
    QTest::mouseClick(child<QToolButton>("FontColorButton"), Qt::LeftButton);
    // White comes from ButtonEnd, not from the box, whose text colour was still the default when
    // the dialog opened.
    QCOMPARE(m_colorOpenedOn.last(), QColor(Qt::white));
    QCOMPARE(ish()->fontColor(), RgbColor(0x80, 0, 0x80));
    QCOMPARE(ish()->palette().color(QPalette::Text), QColor(0x80, 0, 0x80));
    // The colour chosen there is where the next gradient choice starts.
    m_colorAnswers.push_back(std::nullopt);
    // Cancelled on purpose: only the colour on which the dialog opens matters here.
    QTest::mouseClick(child<ColorShape>("ColorBegin"), Qt::LeftButton);
    QCOMPARE(m_colorOpenedOn.last(), QColor(0x80, 0, 0x80));
}

void TestForm1::failingWriteShowsWriteError() {
    // The store's directory cannot be made: a plain file is in the way.
    QFile blocker(m_dir->filePath(QStringLiteral("Velmora")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    // Opening and closing leaves an empty file named like the directory the store needs, so
    // creating that directory fails.
    blocker.close();
    makeForm();
    m_colorAnswers.push_back(QColor(0, 0, 0xff));
    QTest::mouseClick(child<QToolButton>("BGColorButton"), Qt::LeftButton);
    // One message for the failed save, although the save covers twelve values.
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].first, QStringLiteral("Ошибка при записи в реестр"));
    QCOMPARE(m_messages[0].second, QStringLiteral("Глюк???"));
    QCOMPARE(ish()->color(), RgbColor(0, 0, 0xff)); // the choice stays on screen
}

// Supplies main() with a QApplication, which the widgets, the clipboard and the font lookups need
// before the first test runs.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
