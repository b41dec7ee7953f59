#include "PreviewHtml.h"

#include "MakeGradientCode.h"

namespace huestrand {

namespace {

// The longest prefix of at most maxBytes that ends just before a tag opens.
qsizetype cutBeforeTag(QByteArrayView code, qsizetype maxBytes, char open) {
    if (code.size() <= maxBytes)
        return code.size();
    for (qsizetype i = maxBytes; i > 0; --i) {
        if (code[i] == open)
            return i;
    }
    return 0;
}

// A browser reads "<" as text unless a tag name, "/", "!" or "?" follows;
// Qt's rich text would drop it, so it is written as an entity.
QByteArray escapeStrayLessThan(QByteArrayView html) {
    QByteArray out;
    out.reserve(html.size());
    for (qsizetype i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (c == '<') {
            const char next = i + 1 < html.size() ? html[i + 1] : '\0';
            const bool tag = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') ||
                             next == '/' || next == '!' || next == '?';
            if (!tag) {
                out += "&lt;";
                continue;
            }
        }
        out += c;
    }
    return out;
}

void appendEscaped(QString& out, QByteArrayView text) {
    out +=
        QString::fromUtf8(text).toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

} // namespace

QString BBCodeToHtml(QByteArrayView code) {
    static constexpr QByteArrayView kOpen = "[color=";
    static constexpr QByteArrayView kClose = "[/color]";
    QString out;
    out.reserve(code.size() + code.size() / 4);
    qsizetype i = 0;
    qsizetype textStart = 0;
    auto flush = [&](qsizetype end) {
        if (end > textStart) {
            // Line breaks of the text come as CR LF; the view needs one break.
            QByteArray text = code.sliced(textStart, end - textStart).toByteArray();
            text.replace("\r\n", "\n");
            appendEscaped(out, text);
        }
    };
    while (i < code.size()) {
        if (code[i] == '[') {
            const QByteArrayView rest = code.sliced(i);
            if (rest.startsWith(kOpen)) {
                const qsizetype close = rest.indexOf(']');
                if (close > 0) {
                    flush(i);
                    const QByteArrayView color = rest.sliced(kOpen.size(), close - kOpen.size());
                    out += QLatin1String("<font color=\"");
                    out += QString::fromUtf8(color).toHtmlEscaped();
                    out += QLatin1String("\">");
                    i += close + 1;
                    textStart = i;
                    continue;
                }
            } else if (rest.startsWith(kClose)) {
                flush(i);
                out += QLatin1String("</font>");
                i += kClose.size();
                textStart = i;
                continue;
            }
        }
        ++i;
    }
    flush(code.size());
    return out;
}

PreviewDocument MakePreviewDocument(QByteArrayView code, CodeKind kind, bool markup,
                                    qsizetype maxBytes) {
    PreviewDocument doc;
    doc.totalBytes = code.size();
    if (!markup) {
        doc.shownBytes = std::min(code.size(), maxBytes);
        // Never cut a UTF-8 sequence in two.
        while (doc.shownBytes < code.size() && doc.shownBytes > 0 &&
               (uchar(code[doc.shownBytes]) & 0xC0) == 0x80)
            --doc.shownBytes;
        doc.plainText = QString::fromUtf8(code.first(doc.shownBytes));
        return doc;
    }
    if (kind == CodeKind::BBCode) {
        doc.shownBytes = cutBeforeTag(code, maxBytes, '[');
        doc.html = BBCodeToHtml(code.first(doc.shownBytes));
    } else {
        doc.shownBytes = cutBeforeTag(code, maxBytes, '<');
        QByteArray html = escapeStrayLessThan(code.first(doc.shownBytes));
        // The text's own line breaks, which a browser would fold into spaces
        // too, are shown as breaks so the preview keeps the lines of the post.
        html.replace("\r\n", "<br>").replace("\n", "<br>");
        doc.html = QString::fromUtf8(html);
    }
    return doc;
}

} // namespace huestrand
