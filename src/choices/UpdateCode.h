// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "choices/CodeSettings.h"
#include "color/ColorValue.h"

#include <QString>

#include <optional>

namespace huestrand {

// What the regeneration needs of the main window, and nothing more, so it can
// run against a fake in tests.
class CodeWindow {
public:
    virtual ~CodeWindow() = default;

    virtual std::optional<CodeKind> codeKind() const = 0; // chosen code kind, none when unchosen
    virtual std::optional<TagKind> tagKind() const = 0;   // chosen tag kind, none when unchosen
    virtual void setTagChoiceEnabled(bool on) = 0;        // whether the tag kind can be chosen
    virtual QString inputText() const = 0;                // the whole input text
    virtual ColorValue beginColor() const = 0;            // gradient's first colour
    virtual ColorValue endColor() const = 0;              // gradient's last colour
    virtual void setCode(const QString& code) = 0;        // replaces the whole code shown
    // The same for the code as the writer wrote it, so that a window that
    // needs its UTF-8 too need not convert it back.
    virtual void setCodeUtf8(const QByteArray& utf8) { setCode(QString::fromUtf8(utf8)); }
    virtual void setCodeVisible(bool on) = 0;
    virtual void hideInput() = 0;

    // The window's gradient and options, when it has more than the two
    // colours; none writes the two-colour code, byte for byte. The code kind
    // and tag come from the two choices.
    virtual std::optional<CodeSettings> codeSettings() const { return std::nullopt; }
    // Told after the code of a request was written (not for replies).
    virtual void codeReported(const CodeReport& /*report*/) {}
};

// Refreshes the code shown from the window's current state.
void UpdateCode(CodeWindow& window);

} // namespace huestrand
