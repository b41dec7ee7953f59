#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace huestrand {

enum class CodeKind : int;

// Code prepared for a rich-text view: HTML as it is, BB-code turned into the
// HTML it stands for, anything else as plain text.
struct PreviewDocument {
    QString html;         // rich text; empty when plainText is used
    QString plainText;    // for code that is not markup
    qsizetype shownBytes; // of the code, how much the document shows
    qsizetype totalBytes; // the code's whole size
    bool truncated() const { return shownBytes < totalBytes; }
};

// Past maxBytes only the beginning is shown, cut between tags so the view
// never meets half a tag.
PreviewDocument MakePreviewDocument(QByteArrayView code, CodeKind kind, bool markup,
                                    qsizetype maxBytes);

// The HTML equivalent of gradient BB-code: [color=#rrggbb]...[/color] becomes
// a font tag, text is escaped, and line breaks become <br>.
QString BBCodeToHtml(QByteArrayView code);

} // namespace huestrand
