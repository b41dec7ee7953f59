// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "choices/UpdateCode.h"

#include "choices/TriggerRules.h"
#include "markup/MakeGradientCode.h"
#include "unicode/GraphemeClusters.h"

namespace huestrand {

namespace {

// Writes the code of a request; a limit that not even one run can meet
// leaves the code unfitted, and the report says so.
QByteArray writeRequest(QByteArrayView utf8, CodeRequest request, CodeReport& report) {
    QByteArray code;
    // This sink accepts every chunk, so sinkFailed stays false.
    const CodeSink append = [&code](QByteArrayView chunk) {
        code += chunk;
        return true;
    };
    report = WriteCode(utf8, request, append);
    if (report.status == CodeWriter::Status::TooLong) {
        request.options.maxLength.reset();
        request.options.merge.reset();
        // TooLong wrote nothing, so code is still empty here. The second report is dropped: the
        // caller keeps the first, with TooLong and the shortest length.
        WriteCode(utf8, request, append);
    }
    return code;
}

} // namespace

void UpdateCode(CodeWindow& window) {
    // With either choice unmade nothing changes.
    const std::optional<CodeKind> chosenCode = window.codeKind();
    const std::optional<TagKind> chosenTag = window.tagKind();
    if (!chosenCode || !chosenTag)
        return;
    const CodeKind codeKind = *chosenCode;
    const TagKind tagKind = *chosenTag;
    // Done before the text is looked at, so the tag choice follows the kind even when the input is
    // empty.
    window.setTagChoiceEnabled(HasTagChoice(codeKind));

    const QString text = window.inputText();
    const QByteArray utf8 = text.toUtf8();
    // An empty text or a single character clears the code and ends here, with no report and no
    // trigger tested.
    if (CountGraphemeClusters(utf8, 2) <= 1) {
        window.setCode(QString());
        return;
    }

    std::optional<CodeSettings> settings = window.codeSettings();
    if (settings) {
        // The window's two choices replace whatever the settings held, but a target or template in
        // them still wins in MakeCodeRequest.
        settings->kind = codeKind;
        settings->tag = tagKind;
        CodeReport report;
        window.setCodeUtf8(writeRequest(utf8, MakeCodeRequest(*settings), report));
        window.codeReported(report);
    } else {
        window.setCodeUtf8(
            MakeGradientCode(utf8, window.beginColor(), window.endColor(), codeKind, tagKind));
    }

    // Tested after the code is set, so a reply overwrites it, while hiding or showing changes only
    // visibility: "антизадолбал" brings the code back with its own gradient in it.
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
