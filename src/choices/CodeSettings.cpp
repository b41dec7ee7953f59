// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "choices/CodeSettings.h"

#include "markup/PieceFormat.h"
#include "markup/RunShape.h"

namespace huestrand {

bool TakesEntities(const CodeSettings& settings) {
    return settings.templateText || TakesHtmlEscape(settings.kind);
}

bool HasTagChoice(CodeKind kind) {
    const int index = PieceFormatIndex(kind, TagKind::SpanTag);
    return index >= 0 && kPieceFormats[index].hasTagChoice;
}

CodeRequest MakeCodeRequest(const CodeSettings& settings) {
    CodeRequest request{settings.gradient, CodeOptions{}};
    CodeOptions& options = request.options;
    options.kind = settings.kind;
    options.tag = settings.tag;
    if (settings.templateText) {
        options.kind = CodeKind::Template;
        options.templateText = *settings.templateText;
    }
    options.skipSpaces = settings.skipSpaces;
    options.escape = settings.escape && TakesEntities(settings);
    options.merge = settings.merge;
    options.maxLength = settings.maxLength;
    options.measure = settings.measure;
    options.styles = settings.styles;
    options.compact = settings.compact;
    return request;
}

CodeReport WriteCode(QByteArrayView utf8Text, const CodeRequest& request, const CodeSink& sink,
                     const TextScan* scan) {
    // One plain piece a character takes the writer's fast path by itself.
    CodeWriter writer(utf8Text, request.gradient, request.options, scan);
    CodeReport report;
    report.status = writer.status();
    switch (report.status) {
    case CodeWriter::Status::BadOptions:
        report.error = writer.error();
        return report;
    case CodeWriter::Status::TooLong:
        report.shortestLength = writer.shortestLength();
        return report;
    case CodeWriter::Status::Ok:
        break;
    }
    while (!writer.atEnd()) {
        if (!sink(writer.nextChunk())) {
            report.sinkFailed = true;
            return report;
        }
    }
    report.stats = writer.stats();
    report.measured = request.options.measure;
    return report;
}

} // namespace huestrand
