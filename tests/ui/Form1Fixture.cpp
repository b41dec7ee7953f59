// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form1Fixture.h"

#include "widgets/Fonts.h"

#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>

using namespace huestrand;

// Runs the main window for the window suites without a modal loop ever waiting for a user. A test
// fills the answer queues after init has emptied them, then makeForm builds the window with
// runners that take one answer per dialog and record what each was opened on. A dialog with no
// answer queued aborts the run instead of hanging it. The input helpers send real mouse and key
// events, and cleanup destroys the window after each case.
QByteArray expectedCode(const QString& text, ColorValue begin, ColorValue end, CodeKind codeKind,
                        TagKind tagKind) {
    return MakeGradientCode(text.toUtf8(), begin, end, codeKind, tagKind);
}

void Form1Fixture::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // Keeps number and date formats the same whatever the machine's locale.
    QLocale::setDefault(QLocale::c());
    InstallFontSubstitutions();
    QVERIFY(m_store.isValid());
}

void Form1Fixture::init() {
    m_store.nextCase();
    m_colorAnswers.clear();
    m_colorOpenedOn.clear();
    m_fontAnswers.clear();
    m_fontOpenedOn.clear();
    m_messages.clear();
    m_answers.clear();
    m_questions.clear();
}

void Form1Fixture::cleanup() {
    // m_store is declared after m_form and would be destroyed first, so the window is ended here
    // while its store still exists.
    m_form.reset();
    QGuiApplication::clipboard()->clear();
}

void Form1Fixture::makeForm(bool show) {
    m_form = std::make_unique<TForm1>(nullptr, m_store.file());
    m_form->setColorDialogRunner([this](QColorDialog& d) {
        m_colorOpenedOn.push_back(d.currentColor());
        // qFatal does not return, so front() below is never called on an empty queue.
        if (m_colorAnswers.empty())
            qFatal("colour dialog opened unexpectedly");
        const std::optional<QColor> answer = m_colorAnswers.front();
        m_colorAnswers.pop_front();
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
        // An answer without a font leaves the dialog as it opened: okUnchanged() then accepts that
        // font, cancel() refuses it.
        if (answer.font)
            d.setCurrentFont(*answer.font);
        return answer.accept;
    });
    m_form->setMessageBoxRunner([this](const QString& caption, const QString& text) {
        m_messages.push_back({caption, text});
    });
    m_form->setFileDialogRunner([](QFileDialog&) {
        qFatal("file dialog opened unexpectedly");
        // Never reached, but it gives the lambda its QString return type.
        return QString();
    });
    m_form->setQuestionRunner([this](QMessageBox& box) {
        m_questions.push_back(box.text());
        if (m_answers.empty())
            qFatal("question asked unexpectedly: %s", qPrintable(box.text()));
        const bool yes = m_answers.front();
        m_answers.pop_front();
        return yes;
    });
    if (show) {
        m_form->show();
        // A failed QVERIFY returns from this function only; the calling test carries on.
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
}

void Form1Fixture::writeStore(const QByteArray& values) {
    QVERIFY(m_store.write(teststore::ours({}) + values));
}

void Form1Fixture::clickItem(RadioGroup* group, int index) {
    QRadioButton* b = group->button(index);
    QVERIFY(b);
    // Clicks near the left edge, because the middle of a wide button can lie beyond its label,
    // where a radio button ignores clicks.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

void Form1Fixture::type(const QString& text) {
    // keyClicks takes Latin-1 only; a key event carries any text.
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(ish(), Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, ish(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void Form1Fixture::typeAndWait(const QString& text) {
    type(text);
    // Keeps the event loop running until the modified flag clears, and fails after 2.5 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!ish()->modified(), 2500);
}
