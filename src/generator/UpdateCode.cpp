#include "UpdateCode.h"

#include "GraphemeClusters.h"
#include "MakeGradientCode.h"

namespace huestrand {
namespace {

constexpr char16_t kReplyRude[] = u"Сам такой! Выражайся культурнее, а то код не покажу.";
constexpr char16_t kReplyTired[] =
    u"Не ругайся, я тут ни при чём. Набери нормальный текст — получишь красивый код.";
constexpr char16_t kReplyLatin[] =
    u"Латиницей ругаться тоже нехорошо. Попробуй ещё раз, повежливее.";
constexpr char16_t kReplyGone[] =
    u"Ах так? Ну и пожалуйста! Больше ты у меня ничего не напишешь. До свидания.";

const std::array<TriggerRule, 9> kRules = {{
    {u"блин", TriggerEffect::WriteReply, kReplyRude},
    {u"хрен", TriggerEffect::WriteReply, kReplyTired},
    {u"иди ты нафиг", TriggerEffect::WriteReply, kReplyTired},
    {u"задолбал", TriggerEffect::HideCode, {}},
    {u"достал", TriggerEffect::HideCode, {}},
    {u"антизадолбал", TriggerEffect::ShowCode, {}},
    {u"антидостал", TriggerEffect::ShowCode, {}},
    {u"xpeh", TriggerEffect::WriteReply, kReplyLatin},
    {u"да пошёл ты", TriggerEffect::WriteReplyHideInput, kReplyGone},
}};

} // namespace

const std::array<TriggerRule, 9>& TriggerRules() {
    return kRules;
}

const TriggerRule* FindTrigger(QStringView text) {
    for (const TriggerRule& rule : kRules) {
        if (text == rule.trigger)
            return &rule;
    }
    return nullptr;
}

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
    if (CountGraphemeClusters(utf8, 2) <= 1) {
        window.setCode(QString());
        return;
    }

    const QByteArray code =
        MakeGradientCode(utf8, window.beginColor(), window.endColor(), codeKind, tagKind);
    window.setCode(QString::fromUtf8(code));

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
