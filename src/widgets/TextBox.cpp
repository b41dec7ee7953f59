// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/TextBox.h"

#include "widgets/SystemColors.h"

#include <QApplication>
#include <QEvent>
#include <QMimeData>
#include <QTextBlock>

#include <vector>

namespace huestrand {
namespace {

// Marks a display block that continues the previous block's paragraph.
constexpr int kContinuation = 1;

// Where to end a display block that starts at `from` of a too-long paragraph:
// after a tag or a space near the limit when there is one, never between the
// halves of a surrogate pair.
qsizetype splitPoint(const QString& text, qsizetype from, qsizetype paragraphEnd) {
    const qsizetype limit = from + TextBox::kMaxBlockLength;
    if (limit >= paragraphEnd)
        return paragraphEnd;
    for (qsizetype i = limit; i > limit - 256; --i) {
        const QChar c = text[i - 1];
        if (c == QLatin1Char('>') || c == QLatin1Char(' '))
            return i;
    }
    return text[limit].isLowSurrogate() ? limit - 1 : limit;
}

// The text of [start, end) of the document, display breaks left out.
QString joinedText(const QTextDocument* document, int start, int end) {
    QString out;
    for (QTextBlock block = document->findBlock(start); block.isValid(); block = block.next()) {
        const int blockStart = block.position();
        if (blockStart > end)
            break;
        if (blockStart > start && block.userState() != kContinuation)
            out += QLatin1Char('\n');
        const int from = qMax(start, blockStart) - blockStart;
        const int to = qMin(end, blockStart + block.length() - 1) - blockStart;
        if (to > from)
            out += QStringView(block.text()).mid(from, to - from);
    }
    return out;
}

} // namespace

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {
    applyColors();
}

void TextBox::setColor(ColorValue color) {
    m_color = color;
    applyColors();
}

void TextBox::setFontColor(ColorValue color) {
    m_fontColor = color;
    applyColors();
}

bool TextBox::modified() const {
    return document()->isModified();
}

void TextBox::setModified(bool on) {
    document()->setModified(on);
}

void TextBox::setLongText(const QString& text) {
    // Cut long paragraphs with line breaks, remembering which display blocks
    // continue a paragraph, then set the whole text at once (the fast path).
    QString display;
    std::vector<int> continued; // numbers of the display blocks that continue
    bool split = false;
    int blockNumber = 0;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos <= size) {
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), pos);
        if (lineEnd < 0)
            lineEnd = size;
        if (lineEnd - pos > kMaxBlockLength) {
            if (!split) {
                split = true;
                display.reserve(size + size / kMaxBlockLength + 16);
                display += QStringView(text).left(pos);
            }
            qsizetype from = pos;
            while (from < lineEnd) {
                const qsizetype to = splitPoint(text, from, lineEnd);
                if (from > pos) {
                    display += QLatin1Char('\n');
                    continued.push_back(blockNumber);
                }
                display += QStringView(text).mid(from, to - from);
                ++blockNumber;
                from = to;
            }
            --blockNumber;
        } else if (split) {
            display += QStringView(text).mid(pos, lineEnd - pos);
        }
        if (lineEnd >= size)
            break;
        if (split)
            display += QLatin1Char('\n');
        ++blockNumber;
        pos = lineEnd + 1;
    }
    m_continued = split;
    if (!split) {
        setPlainText(text);
        return;
    }
    setPlainText(display);
    QTextDocument* doc = document();
    for (int number : continued)
        doc->findBlockByNumber(number).setUserState(kContinuation);
}

QString TextBox::text() const {
    const QTextDocument* doc = document();
    if (!m_continued) {
        // Every block a paragraph: the document's text in one copy, its
        // paragraph separators (which no block holds) made line breaks.
        QString text = doc->toRawText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        return text;
    }
    return joinedText(doc, 0, doc->characterCount() - 1);
}

QMimeData* TextBox::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    auto* mime = new QMimeData;
    mime->setText(joinedText(document(), cursor.selectionStart(), cursor.selectionEnd()));
    return mime;
}

void TextBox::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    switch (event->type()) {
    case QEvent::ApplicationPaletteChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        applyColors();
        break;
    default:
        break;
    }
}

void TextBox::applyColors() {
    if (m_applying)
        return;
    m_applying = true;
    // System colours come from the application's palette, not from our own
    // (which already holds the last resolution).
    const QPalette system = QApplication::palette(this);
    QPalette pal = palette();
    const QColor base = ResolveColor(m_color, system);
    const QColor text = ResolveColor(m_fontColor, system);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, base);
        pal.setColor(group, QPalette::Text, text);
    }
    setPalette(pal);
    m_applying = false;
}

} // namespace huestrand
