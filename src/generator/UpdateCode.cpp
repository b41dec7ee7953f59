/*
 * Rebuilds the displayed code from the window's kinds, text and colours, then lets a trigger rule
 * found for the text replace the code or change what is visible.
 */
#include "UpdateCode.h"

#include "GraphemeClusters.h"
#include "MakeGradientCode.h"
#include "TriggerRules.h"

namespace huestrand {

void UpdateCode(CodeWindow& window) {
    // Item indices become kinds here; an index of -1 (no item) changes nothing.
    const int codeIndex = window.codeKind();
    if (codeIndex < 0)
        return;
    const int tagIndex = window.tagKind();
    if (tagIndex < 0)
        return;
    const auto codeKind = CodeKind(codeIndex);
    const TagKind tagKind = tagIndex != 0 ? TagKind::SpanTag : TagKind::FontTag;
    window.setTagChoiceEnabled(codeKind != CodeKind::BBCode);

    const QString text = window.inputText();
    const QByteArray utf8 = text.toUtf8();
    // The limit of 2 ends the count early on long text. Text of zero or one cluster clears the
    // code and returns before any trigger is looked up.
    if (CountGraphemeClusters(utf8, 2) <= 1) {
        window.setCode(QString());
        return;
    }

    const QByteArray code =
        MakeGradientCode(utf8, window.beginColor(), window.endColor(), codeKind, tagKind);
    window.setCode(QString::fromUtf8(code));

    // Looked up after the gradient is set, so rules that only hide or show the code leave the
    // gradient in place.
    const TriggerRule* rule = FindTrigger(text);
    if (!rule)
        return;
    switch (rule->effect) {
    case TriggerEffect::WriteReply:
        window.setCode(rule->reply.toString());
        break;
    case TriggerEffect::HideCode:
        window.setCodeVisible(false);
        break;
    case TriggerEffect::ShowCode:
        window.setCodeVisible(true);
        break;
    case TriggerEffect::WriteReplyHideInput:
        window.setCode(rule->reply.toString());
        window.hideInput();
        break;
    }
}

} // namespace huestrand
