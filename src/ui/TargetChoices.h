// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "markup/CodeKind.h"
#include "markup/CodeStyle.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QToolButton;

namespace huestrand {

// The panel's "where it goes": a kind of code for games, chat, IRC, LaTeX or
// the desktop in place of the window's own, and the four style toggles.
class TargetChoices : public QWidget {
    Q_OBJECT
public:
    explicit TargetChoices(QWidget* parent = nullptr);

    // The kind chosen, or nothing for the window's own.
    std::optional<CodeKind> target() const;
    // minimessage's one gradient tag.
    bool compact() const;
    // The styles on that the kind shows; with a template of one's own, none.
    CodeStyles styles() const;
    // The toggles as set, shown or not.
    CodeStyles checkedStyles() const;
    void setTemplateUsed(bool used);

    // Choose by kind (nothing: the window's own); raises no signal.
    void setTarget(std::optional<CodeKind> kind, bool compact = false);
    void setStyles(CodeStyles styles);

Q_SIGNALS:
    void changed();

private:
    void updateAllowed();
    CodeStyles allowed() const;

    QComboBox* m_target = nullptr;
    QToolButton* m_bold = nullptr;
    QToolButton* m_italic = nullptr;
    QToolButton* m_underline = nullptr;
    QToolButton* m_strike = nullptr;
    bool m_templateUsed = false;
};

} // namespace huestrand
