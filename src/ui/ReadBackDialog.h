// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace huestrand {

// A paste box for gradient code to read back; opens on the clipboard's text.
class ReadBackDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReadBackDialog(QWidget* parent = nullptr);

    QString code() const;
    void setCode(const QString& code);
    QPlainTextEdit* pasteBox() const { return m_box; }

private:
    QPlainTextEdit* m_box;
};

} // namespace huestrand
