// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"

#include <QPlainTextEdit>

namespace huestrand {

// A multi-line text box whose background and text colours are colour values,
// resolved against the application's palette when set and again when the
// palette or the style changes.
// The modified flag is the document's: set by every user edit.
class TextBox : public QPlainTextEdit {
    Q_OBJECT
    // The layout file sets the colours as their stored bits.
    Q_PROPERTY(uint colorBits READ colorBits WRITE setColorBits)
    Q_PROPERTY(uint fontColorBits READ fontColorBits WRITE setFontColorBits)
public:
    explicit TextBox(QWidget* parent = nullptr);

    ColorValue color() const { return m_color; }
    void setColor(ColorValue color);
    ColorValue fontColor() const { return m_fontColor; }
    void setFontColor(ColorValue color);
    uint colorBits() const { return m_color.bits(); }
    void setColorBits(uint bits) { setColor(ColorValue(bits)); }
    uint fontColorBits() const { return m_fontColor.bits(); }
    void setFontColorBits(uint bits) { setFontColor(ColorValue(bits)); }

    bool modified() const;
    void setModified(bool on);

    // Sets the whole text. A wrapping box lays out a paragraph at once, which
    // for megabytes of code on one line takes seconds; such paragraphs are
    // held as several display blocks, which text() and copying join again.
    void setLongText(const QString& text);
    // The whole text as set, without the display block breaks.
    QString text() const;

    // Paragraphs longer than this are split for display.
    static constexpr int kMaxBlockLength = 2048;

protected:
    void changeEvent(QEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    void applyColors();

    ColorValue m_color = colors::clWindow;
    ColorValue m_fontColor = colors::clWindowText;
    bool m_applying = false;
    bool m_continued = false; // some display block may continue a paragraph
};

} // namespace huestrand
