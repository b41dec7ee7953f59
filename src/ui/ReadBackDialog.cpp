// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ReadBackDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace huestrand {

// Builds a box for pasting code, with OK and Cancel wired to the dialog's result. The caller fills
// it with setCode, runs the dialog and, if it was accepted, takes the text from code(), which is
// returned unchecked.
ReadBackDialog::ReadBackDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ReadBackDialog"));
    setWindowTitle(tr("Прочитать код"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("Вставьте код надписи (HTML или BB-код):"), this);
    m_box = new QPlainTextEdit(this);
    m_box->setObjectName(QStringLiteral("PasteBox"));
    m_box->setAccessibleName(tr("Код для чтения"));
    // Tab moves on to the buttons instead of typing a tab character into the code.
    m_box->setTabChangesFocus(true);
    label->setBuddy(m_box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(m_box, 1);
    layout->addWidget(buttons);
    resize(420, 260);
}

QString ReadBackDialog::code() const {
    return m_box->toPlainText();
}

void ReadBackDialog::setCode(const QString& code) {
    m_box->setPlainText(code);
    // With everything selected, a paste replaces the text offered instead of adding to it.
    m_box->selectAll();
}

} // namespace huestrand
