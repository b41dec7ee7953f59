// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "choices/TriggerRules.h"
#include "choices/UpdateCode.h"
#include "markup/MakeGradientCode.h"

#include <QTest>

using namespace huestrand;

namespace {

// The window as UpdateCode sees it, recording what it was told to change.
class FakeWindow : public CodeWindow {
public:
    // The two optionals default to a valid choice, so a test that builds a bare window gets
    // double-quoted HTML with span tags. Resetting either one mimics a list with no selected item.
    std::optional<CodeKind> code = CodeKind::HtmlDoubleQuoted; // empty: no item chosen
    std::optional<TagKind> tag = TagKind::SpanTag;
    QString input;
    // UpdateCode and markupFor both read these colours, so a test that changes one moves the
    // written code and the expected code together.
    ColorValue begin = colors::clBlack;
    ColorValue end = colors::clWhite;

    // Three states matter here: unset means the setter was not called, while true and false are
    // the last value it was given. A plain bool could not tell an untouched control from a
    // disabled one.
    std::optional<bool> tagEnabled; // empty: never set
    // An engaged but empty string means the code was cleared, and an unset optional means setCode
    // was not called since the window was built or the field was reset.
    std::optional<QString> codeText;
    bool codeVisible = true;
    bool inputVisible = true;
    // Counts setter calls, even those that write the value already there, so zero proves that
    // UpdateCode left the controls alone rather than rewriting them unchanged.
    int changes = 0;
    std::optional<CodeSettings> settings; // empty: the two colours
    std::optional<CodeReport> report;

    std::optional<CodeKind> codeKind() const override { return code; }
    std::optional<TagKind> tagKind() const override { return tag; }
    void setTagChoiceEnabled(bool on) override {
        tagEnabled = on;
        ++changes;
    }
    QString inputText() const override { return input; }
    ColorValue beginColor() const override { return begin; }
    ColorValue endColor() const override { return end; }
    void setCode(const QString& text) override {
        codeText = text;
        ++changes;
    }
    void setCodeVisible(bool on) override {
        codeVisible = on;
        ++changes;
    }
    void hideInput() override {
        inputVisible = false;
        ++changes;
    }
    std::optional<CodeSettings> codeSettings() const override { return settings; }
    // Keeps the last report without raising the change counter, because a report is not a change
    // to a control.
    void codeReported(const CodeReport& r) override { report = r; }
};

// Gives the plain code, one piece a character, for the window's present text, colours and kinds,
// and ignores its settings. Both optionals are dereferenced unchecked, so call it only while a
// code kind and a tag kind are chosen.
QString markupFor(const FakeWindow& w) {
    return QString::fromUtf8(MakeGradientCode(w.input.toUtf8(), w.begin, w.end, *w.code, *w.tag));
}

// The rows as the user meets them, written out here so that a misspelt row
// in the table fails.
const QString kRude = QStringLiteral("Сам такой! Выражайся культурнее, а то код не покажу.");
const QString kTired = QStringLiteral(
    "Не ругайся, я тут ни при чём. Набери нормальный текст — получишь красивый код.");
const QString kLatin =
    QStringLiteral("Латиницей ругаться тоже нехорошо. Попробуй ещё раз, повежливее.");
const QString kGone =
    QStringLiteral("Ах так? Ну и пожалуйста! Больше ты у меня ничего не напишешь. До свидания.");

} // namespace

// Qt Test runs each slot once per row of the function with the same name plus _data. Every test
// builds its own FakeWindow, so no state passes from one row or test to the next; a test that
// needs history calls UpdateCode repeatedly on one window.
class TestUpdateCode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noSelectionTouchesNothing_data();
    void noSelectionTouchesNothing();
    void tagChoiceFollowsCodeKind_data();
    void tagChoiceFollowsCodeKind();
    void tagChoiceComesBackAfterBBCode();
    void shortInputEmptiesCode_data();
    void shortInputEmptiesCode();
    void writesMarkup();
    void triggerRows_data();
    void triggerRows();
    void triggerTableIsWellFormed();
    void hiddenCodeStaysHiddenUntilShown();
    void hiddenInputKeepsTheReply();
    void requestIsReported_data();
    void requestIsReported();
    void escapeWaitsForEntities_data();
    void escapeWaitsForEntities();
};

// The enum values travel as plain ints, and -1 marks a list with nothing selected, which the test
// turns into an empty optional.
void TestUpdateCode::noSelectionTouchesNothing_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("tag");
    QTest::newRow("no code kind") << -1 << 1;
    QTest::newRow("no tag kind") << 3 << -1;
    QTest::newRow("neither") << -1 << -1;
}

void TestUpdateCode::noSelectionTouchesNothing() {
    QFETCH(int, code);
    QFETCH(int, tag);
    FakeWindow w;
    if (code < 0)
        w.code.reset();
    if (tag < 0)
        w.tag.reset();
    w.input = QStringLiteral("задолбал"); // would hide the code box if it got that far
    UpdateCode(w);
    // The trigger text makes this strict: a version that checked the selection too late would
    // already have called a setter and raised the count.
    QCOMPARE(w.changes, 0);
}

// The numbers are cast straight to CodeKind, so these rows depend on the order of its enumerators.
// Reordering the enum breaks them even if the behaviour stays right.
void TestUpdateCode::tagChoiceFollowsCodeKind_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("double quotes") << 0 << true;
    QTest::newRow("single quotes") << 1 << true;
    QTest::newRow("no quotes") << 2 << true;
    QTest::newRow("BB-code") << 3 << false;
}

void TestUpdateCode::tagChoiceFollowsCodeKind() {
    QFETCH(int, code);
    QFETCH(bool, enabled);
    FakeWindow w;
    w.code = CodeKind(code);
    w.input = QStringLiteral("x"); // even when there is nothing to generate
    UpdateCode(w);
    // Comparing optionals also fails when the setter was never called, since an empty optional
    // differs from one that holds false.
    QCOMPARE(w.tagEnabled, std::optional<bool>(enabled));
}

// Both calls share one window, so the second has to undo the disabled state left by the first
// instead of relying on an enabled default.
void TestUpdateCode::tagChoiceComesBackAfterBBCode() {
    FakeWindow w;
    w.input = QStringLiteral("ab");
    w.code = CodeKind::BBCode;
    UpdateCode(w);
    QCOMPARE(w.tagEnabled, std::optional<bool>(false));
    w.code = CodeKind::HtmlUnquoted;
    UpdateCode(w);
    QCOMPARE(w.tagEnabled, std::optional<bool>(true));
    QCOMPARE(*w.codeText, markupFor(w));
}

// Each row holds fewer than two characters as a user counts them. The accented letter is two code
// points, e and U+0301, yet counts as one, so a check on string length would wrongly let it
// through.
void TestUpdateCode::shortInputEmptiesCode_data() {
    QTest::addColumn<QString>("input");
    QTest::newRow("empty") << QString();
    QTest::newRow("one letter") << QStringLiteral("ж");
    QTest::newRow("one accented letter") << QStringLiteral("e\u0301");
    QTest::newRow("one line break") << QStringLiteral("\n");
}

void TestUpdateCode::shortInputEmptiesCode() {
    QFETCH(QString, input);
    FakeWindow w;
    w.input = input;
    w.codeVisible = false; // a hidden code box is not shown by an empty code
    UpdateCode(w);
    // A null and an empty QString compare equal in Qt, so any empty text passes here, but an unset
    // optional does not: the code has to be cleared actively.
    QCOMPARE(w.codeText, std::optional<QString>(QString()));
    QVERIFY(!w.codeVisible);
    QVERIFY(w.inputVisible);
}

// Colours keep red in the lowest byte, so 0x0000FF is red and comes out as #ff0000, while 0xFF0000
// is the blue end.
void TestUpdateCode::writesMarkup() {
    FakeWindow w;
    w.input = QStringLiteral("Привет");
    w.code = CodeKind::HtmlSingleQuoted;
    w.tag = TagKind::FontTag;
    w.begin = ColorValue(0x0000FF);
    w.end = ColorValue(0xFF0000);
    UpdateCode(w);
    QVERIFY(w.codeText);
    // The literal start is checked apart from markupFor, which uses the generator itself and would
    // follow it into a swapped channel or a wrong quote.
    QVERIFY(w.codeText->startsWith(QStringLiteral("<font color='#ff0000'>П</font>")));
    QCOMPARE(*w.codeText, markupFor(w));
    QVERIFY(w.codeVisible && w.inputVisible);
}

void TestUpdateCode::triggerRows_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("startVisible");
    // Generated code depends on the window's colours and kinds, so the row holds a marker and the
    // test computes the real markup after the call.
    QTest::addColumn<QString>("expectedCode"); // "<markup>" for the generated code
    QTest::addColumn<bool>("codeVisible");
    QTest::addColumn<bool>("inputVisible");

    const QString markup = QStringLiteral("<markup>");
    QTest::newRow("блин") << QStringLiteral("блин") << true << kRude << true << true;
    QTest::newRow("хрен") << QStringLiteral("хрен") << true << kTired << true << true;
    QTest::newRow("иди ты нафиг, 22 bytes")
        << QStringLiteral("иди ты нафиг") << true << kTired << true << true;
    QTest::newRow("задолбал hides")
        << QStringLiteral("задолбал") << true << markup << false << true;
    QTest::newRow("достал hides") << QStringLiteral("достал") << true << markup << false << true;
    // The box starts hidden here, so a visible box at the end proves that the text showed it.
    QTest::newRow("антизадолбал shows")
        << QStringLiteral("антизадолбал") << false << markup << true << true;
    QTest::newRow("антидостал shows")
        << QStringLiteral("антидостал") << false << markup << true << true;
    QTest::newRow("антидостал on a visible box")
        << QStringLiteral("антидостал") << true << markup << true << true;
    QTest::newRow("xpeh") << QStringLiteral("xpeh") << true << kLatin << true << true;
    QTest::newRow("да пошёл ты hides the input")
        << QStringLiteral("да пошёл ты") << true << kGone << true << false;
    // One extra letter is enough to miss, so the whole text has to match, not just its beginning.
    QTest::newRow("a near miss") << QStringLiteral("блинн") << true << markup << true << true;
    QTest::newRow("case counts") << QStringLiteral("XPEH") << true << markup << true << true;
}

void TestUpdateCode::triggerRows() {
    QFETCH(QString, text);
    QFETCH(bool, startVisible);
    QFETCH(QString, expectedCode);
    QFETCH(bool, codeVisible);
    QFETCH(bool, inputVisible);

    FakeWindow w;
    w.input = text;
    w.codeVisible = startVisible;
    UpdateCode(w);
    // QVERIFY leaves the test when it fails, which keeps the dereference on the next line from
    // touching an empty optional.
    QVERIFY(w.codeText);
    QCOMPARE(*w.codeText, expectedCode == QLatin1String("<markup>") ? markupFor(w) : expectedCode);
    QCOMPARE(w.codeVisible, codeVisible);
    QCOMPARE(w.inputVisible, inputVisible);
}

void TestUpdateCode::triggerTableIsWellFormed() {
    // No two rows share a text, so the order of the table never decides.
    const auto& rules = TriggerRules();
    // Each row is compared with the later ones alone, so every pair is met once and no row is
    // compared with itself.
    for (std::size_t i = 0; i < rules.size(); ++i) {
        for (std::size_t j = i + 1; j < rules.size(); ++j)
            QVERIFY(rules[i].trigger != rules[j].trigger);
    }
}

// One window goes through four calls, because the point is the state that survives between them:
// hidden by the first, kept by the next two and shown by the last.
void TestUpdateCode::hiddenCodeStaysHiddenUntilShown() {
    FakeWindow w;
    w.input = QStringLiteral("задолбал");
    UpdateCode(w);
    QVERIFY(!w.codeVisible);

    // A trailing line break or an ordinary text neither fires nor shows.
    w.input = QStringLiteral("задолбал") + QLatin1Char('\n');
    UpdateCode(w);
    QCOMPARE(*w.codeText, markupFor(w));
    QVERIFY(!w.codeVisible);
    w.input = QStringLiteral("Привет");
    w.begin = ColorValue(0x00FF00);
    UpdateCode(w);
    QVERIFY(!w.codeVisible);

    w.input = QStringLiteral("антизадолбал");
    UpdateCode(w);
    QVERIFY(w.codeVisible);
    QCOMPARE(*w.codeText, markupFor(w));
}

void TestUpdateCode::hiddenInputKeepsTheReply() {
    FakeWindow w;
    w.input = QStringLiteral("да пошёл ты");
    UpdateCode(w);
    QVERIFY(!w.inputVisible);
    // Later calls come from colour and code choices; the text cannot change.
    w.begin = ColorValue(0x123456);
    w.code = CodeKind::BBCode;
    // Clearing the record makes the later comparison meaningful: the reply has to be written again
    // by the second call, not left over from the first.
    w.codeText.reset();
    UpdateCode(w);
    QCOMPARE(w.codeText, std::optional<QString>(kGone));
    QVERIFY(!w.inputVisible);
}

// The options of the request shape the code, and the window learns how it
// went: measured only when asked, and a code too long for its limit written
// whole, one piece a character, not merged either.
void TestUpdateCode::requestIsReported_data() {
    QTest::addColumn<double>("merge");  // below 0: none
    QTest::addColumn<int>("maxLength"); // below 0: none
    QTest::addColumn<bool>("measure");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("perCharacter");
    QTest::newRow("merged, measured") << 0.5 << -1 << true << int(CodeWriter::Status::Ok) << false;
    QTest::newRow("merged, not measured")
        << 0.5 << -1 << false << int(CodeWriter::Status::Ok) << false;
    QTest::newRow("too long, merged")
        << 0.5 << 10 << true << int(CodeWriter::Status::TooLong) << true;
    // Ten characters cannot hold even one opening span tag, so no merging could make the eight
    // letters fit.
    QTest::newRow("too long") << -1.0 << 10 << true << int(CodeWriter::Status::TooLong) << true;
}

void TestUpdateCode::requestIsReported() {
    QFETCH(double, merge);
    QFETCH(int, maxLength);
    QFETCH(bool, measure);
    QFETCH(int, status);
    QFETCH(bool, perCharacter);
    FakeWindow w;
    w.input = QStringLiteral("abcdefgh");
    CodeSettings settings;
    // The gradient repeats the window's own two colours, so the result can be compared with
    // markupFor, which knows nothing of settings.
    settings.gradient = Gradient::TwoColor(w.begin, w.end);
    if (merge >= 0)
        settings.merge = merge;
    if (maxLength >= 0)
        settings.maxLength = maxLength;
    settings.measure = measure;
    w.settings = settings;
    UpdateCode(w);
    QVERIFY(w.report);
    QCOMPARE(int(w.report->status), status);
    QVERIFY(w.codeText);
    // Both sides are booleans: too long a code has to equal the per-character markup, and a merged
    // one has to differ from it.
    QCOMPARE(*w.codeText == markupFor(w), perCharacter);
    if (status == int(CodeWriter::Status::TooLong)) {
        // The report names the length that would have been needed, which must exceed the limit of
        // 10. The checks after the return apply to a code that fitted.
        QVERIFY(w.report->shortestLength > maxLength);
        return;
    }
    QCOMPARE(w.report->measured, measure);
    // Black to white over eight letters: a half-way merge leaves fewer runs.
    QVERIFY(w.codeText->count(QStringLiteral("</span>")) < 8);
}

// The panel's escape switch counts for HTML and templates; with BB-code it
// waits, and the code is the plain one.
void TestUpdateCode::escapeWaitsForEntities_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("useTemplate");
    QTest::addColumn<QString>("expected");
    // Two characters take the two end colours exactly, black and white, so the expected text
    // involves no rounding and shows the escaping alone.
    QTest::newRow("html") << int(CodeKind::HtmlDoubleQuoted) << false
                          << QStringLiteral("<span style=\"color:#000000\">&lt;</span>"
                                            "<span style=\"color:#ffffff\">&amp;</span>");
    QTest::newRow("bbcode") << int(CodeKind::BBCode) << false
                            << QStringLiteral("[color=#000000]<[/color][color=#ffffff]&[/color]");
    // The template decides the form although BB-code is selected, so escaping applies again: "#"
    // and 000000 come from the template's start, then "<" is written as &lt;.
    QTest::newRow("template over bbcode")
        << int(CodeKind::BBCode) << true << QStringLiteral("#000000&lt;#ffffff&amp;");
}

void TestUpdateCode::escapeWaitsForEntities() {
    QFETCH(int, kind);
    QFETCH(bool, useTemplate);
    QFETCH(QString, expected);
    FakeWindow w;
    w.input = QStringLiteral("<&");
    w.code = CodeKind(kind);
    CodeSettings settings;
    settings.escape = true;
    if (useTemplate)
        settings.templateText.emplace(QStringLiteral("#{hex}{text}"));
    w.settings = settings;
    UpdateCode(w);
    QCOMPARE(w.codeText, std::optional<QString>(expected));
}

// Starts the tests without a GUI application, so no display is needed. The moc file is included
// below because the Q_OBJECT class lives in this source file and not in a header.
QTEST_GUILESS_MAIN(TestUpdateCode)
#include "tst_updatecode.moc"
