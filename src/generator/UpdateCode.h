#pragma once

#include "ColorValue.h"

#include <QString>
#include <QStringView>

#include <array>

namespace huestrand {

// What the regeneration needs of the main window, and nothing more, so it can
// run against a fake in tests.
class CodeWindow {
public:
    virtual ~CodeWindow() = default;

    virtual int codeKind() const = 0;              // CodeType item index, -1 when none
    virtual int tagKind() const = 0;               // TagType item index, -1 when none
    virtual void setTagChoiceEnabled(bool on) = 0; // TagType enabled flag
    virtual QString inputText() const = 0;         // the whole text of Ish
    virtual ColorValue beginColor() const = 0;     // ColorBegin fill colour
    virtual ColorValue endColor() const = 0;       // ColorEnd fill colour
    virtual void setCode(const QString& code) = 0; // replaces the whole text of Code
    virtual void setCodeVisible(bool on) = 0;
    virtual void hideInput() = 0;
};

enum class TriggerEffect {
    WriteReply,          // the reply replaces the code
    HideCode,            // the code box is hidden until a ShowCode row fires
    ShowCode,            // the code box is shown again
    WriteReplyHideInput, // the reply replaces the code, then the input box is hidden for good
};

struct TriggerRule {
    QStringView trigger; // compared with the whole input text, exactly
    TriggerEffect effect;
    QStringView reply; // for the reply effects
};

// The nine rows, in the order they are tested.
const std::array<TriggerRule, 9>& TriggerRules();

// The row whose trigger text the text equals exactly, or null. No two rows
// share a trigger text, so at most one row fires for any text.
const TriggerRule* FindTrigger(QStringView text);

// Refreshes the code box from the window's current state.
void UpdateCode(CodeWindow& window);

} // namespace huestrand
