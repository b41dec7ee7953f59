#pragma once

#include "ColorValue.h"

#include <QString>

namespace huestrand {

// What the regeneration needs of the main window, and nothing more, so it can
// run against a fake in tests.
class CodeWindow {
public:
    virtual ~CodeWindow() = default;

    virtual int codeKind() const = 0;              // chosen code kind's item index, -1 when none
    virtual int tagKind() const = 0;               // chosen tag kind's item index, -1 when none
    virtual void setTagChoiceEnabled(bool on) = 0; // whether the tag kind can be chosen
    virtual QString inputText() const = 0;         // the whole input text
    virtual ColorValue beginColor() const = 0;     // gradient's first colour
    virtual ColorValue endColor() const = 0;       // gradient's last colour
    virtual void setCode(const QString& code) = 0; // replaces the whole code shown
    virtual void setCodeVisible(bool on) = 0;
    virtual void hideInput() = 0;
};

// Refreshes the code shown from the window's current state.
void UpdateCode(CodeWindow& window);

} // namespace huestrand
