// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The main window on a store of its own, with its dialogs and message boxes
// answered from queues instead of modal loops. Each window suite derives
// from the fixture; QtTest runs its initTestCase, init and cleanup.
#include "common/StoreFixture.h"
#include "markup/MakeGradientCode.h"
#include "ui/Unit1.h"
#include "widgets/RadioGroup.h"
#include "widgets/TextBox.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVector>

#include <deque>
#include <memory>
#include <optional>

// The code the generator makes for a text, for comparing with the code box.
QByteArray expectedCode(const QString& text, huestrand::ColorValue begin, huestrand::ColorValue end,
                        huestrand::CodeKind codeKind = huestrand::CodeKind::HtmlDoubleQuoted,
                        huestrand::TagKind tagKind = huestrand::TagKind::SpanTag);

// How the font dialog is answered: cancel, OK as it opened, or OK on a font.
struct FontAnswer {
    static FontAnswer cancel() { return {false, std::nullopt}; }
    static FontAnswer okUnchanged() { return {true, std::nullopt}; }
    static FontAnswer ok(const QFont& font) { return {true, font}; }
    bool accept;
    std::optional<QFont> font;
};

class Form1Fixture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

protected:
    // Makes the window on this case's store; shown and exposed unless asked not to.
    void makeForm(bool show = true);
    // Writes the store: our key holding the value lines (each ended by CR LF).
    void writeStore(const QByteArray& values);
    QByteArray storeBytes() const { return m_store.bytes(); }
    QString storePath() const { return m_store.file(); }
    QString storeDir() const { return m_store.dir(); }

    template <typename T> T* child(const char* name) const {
        T* w = m_form->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no widget %s", name);
        return w;
    }
    huestrand::TextBox* ish() const { return child<huestrand::TextBox>("Ish"); }
    huestrand::TextBox* codeBox() const { return child<huestrand::TextBox>("Code"); }
    huestrand::RadioGroup* codeType() const { return child<huestrand::RadioGroup>("CodeType"); }
    huestrand::RadioGroup* tagType() const { return child<huestrand::RadioGroup>("TagType"); }
    void clickItem(huestrand::RadioGroup* group, int index);
    // Types into the input box as key events, line breaks as Return.
    void type(const QString& text);
    // Types and waits for the timer to take the edit.
    void typeAndWait(const QString& text);

    std::unique_ptr<huestrand::TForm1> m_form;
    // Answers for the colour dialog: a colour for OK, nullopt for cancel.
    std::deque<std::optional<QColor>> m_colorAnswers;
    QVector<QColor> m_colorOpenedOn;
    std::deque<FontAnswer> m_fontAnswers;
    QVector<QFont> m_fontOpenedOn;
    QVector<QPair<QString, QString>> m_messages; // caption, text
    std::deque<bool> m_answers;                  // yes or no for the questions asked
    QVector<QString> m_questions;

private:
    teststore::StoreFixture m_store;
};
