/*
 * Gives a plain text edit its own background and font colours, which may be system colours and so
 * must follow the desktop's theme. The setters and the palette and style change events all end in
 * applyColors, which resolves both colours afresh and writes them into the widget's palette.
 */
#include "TextBox.h"

#include "SystemColors.h"

#include <QApplication>
#include <QEvent>

namespace huestrand {

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {
    applyColors();
}

void TextBox::setColor(TColor color) {
    m_color = color;
    applyColors();
}

void TextBox::setFontColor(TColor color) {
    m_fontColor = color;
    applyColors();
}

bool TextBox::modified() const {
    return document()->isModified();
}

void TextBox::setModified(bool on) {
    document()->setModified(on);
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
    // setPalette below sends this widget a PaletteChange event, which leads back here through
    // changeEvent; the flag ends that loop.
    if (m_applying)
        return;
    m_applying = true;
    // System colours come from the application's palette, not from our own
    // (which already holds the last resolution).
    const QPalette system = QApplication::palette(this);
    // Starts from the present palette so that roles other than Base and Text are kept.
    QPalette pal = palette();
    const QColor base = ResolveColor(m_color, system);
    const QColor text = ResolveColor(m_fontColor, system);
    // All three groups get the same pair, so the box looks the same unfocused or disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, base);
        pal.setColor(group, QPalette::Text, text);
    }
    setPalette(pal);
    m_applying = false;
}

} // namespace huestrand
