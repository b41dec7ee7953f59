// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "choices/TriggerRules.h"

namespace huestrand {
namespace {

// Maps a few whole input texts to an effect and, for some, a reply. The search walks the table
// from the top and returns a pointer to a row; carrying out the effect is left to the caller. Rows
// and replies have static storage, so the pointer and its views stay valid.
constexpr char16_t kReplyRude[] = u"Сам такой! Выражайся культурнее, а то код не покажу.";
constexpr char16_t kReplyTired[] =
    u"Не ругайся, я тут ни при чём. Набери нормальный текст — получишь красивый код.";
constexpr char16_t kReplyLatin[] =
    u"Латиницей ругаться тоже нехорошо. Попробуй ещё раз, повежливее.";
constexpr char16_t kReplyGone[] =
    u"Ах так? Ну и пожалуйста! Больше ты у меня ничего не напишешь. До свидания.";

// The count is part of the type, here and in TriggerRules(), so a new row changes both.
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
        // "антизадолбал" contains "задолбал" but matches only its own row.
        if (text == rule.trigger)
            return &rule;
    }
    return nullptr;
}

} // namespace huestrand
