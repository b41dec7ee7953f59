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
QByteArray writeAll(CodeWriter& writer) {
    QByteArray code;
    while (!writer.atEnd())
        code += writer.nextChunk();
    return code;
}

QByteArray writeRequest(QByteArrayView utf8, CodeRequest request, CodeReport& report) {
    CodeWriter writer(utf8, request.gradient, request.options);
    report.status = writer.status();
    switch (report.status) {
    case CodeWriter::Status::BadOptions:
        report.error = writer.error();
        return {};
    case CodeWriter::Status::TooLong: {
        report.shortestLength = writer.shortestLength();
        request.options.maxLength.reset();
        request.options.merge.reset();
        CodeWriter unfitted(utf8, request.gradient, request.options);
        return writeAll(unfitted);
    }
    case CodeWriter::Status::Ok:
        break;
    }
    QByteArray code = writeAll(writer);
    report.stats = writer.stats();
    report.measured = request.options.measure;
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
    window.setTagChoiceEnabled(codeKind != CodeKind::BBCode);

    const QString text = window.inputText();
    const QByteArray utf8 = text.toUtf8();
    if (CountGraphemeClusters(utf8, 2) <= 1) {
        window.setCode(QString());
        return;
    }

    std::optional<CodeRequest> request = window.codeRequest();
    if (request) {
        if (request->options.kind != CodeKind::Template)
            request->options.kind = codeKind;
        request->options.tag = tagKind;
        CodeReport report;
        const QByteArray code = writeRequest(utf8, *request, report);
        window.setCode(QString::fromUtf8(code));
        window.codeReported(report);
    } else {
        const QByteArray code =
            MakeGradientCode(utf8, window.beginColor(), window.endColor(), codeKind, tagKind);
        window.setCode(QString::fromUtf8(code));
    }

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
