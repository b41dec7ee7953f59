// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"

#include <QWidget>

namespace huestrand {

// A colour swatch: a rounded square filled with a colour value and outlined
// with a thick pen. Colour values are resolved to the palette when painting,
// so system colours follow the theme.
class ColorShape : public QWidget {
    Q_OBJECT
    // The layout file sets the colours as their stored bits.
    Q_PROPERTY(uint brushColorBits READ brushColorBits WRITE setBrushColorBits)
    Q_PROPERTY(uint penColorBits READ penColorBits WRITE setPenColorBits)
    Q_PROPERTY(int penWidth READ penWidth WRITE setPenWidth)
public:
    explicit ColorShape(QWidget* parent = nullptr);

    ColorValue brushColor() const { return m_brushColor; }
    void setBrushColor(ColorValue color);
    ColorValue penColor() const { return m_penColor; }
    void setPenColor(ColorValue color);
    uint brushColorBits() const { return m_brushColor.bits(); }
    void setBrushColorBits(uint bits) { setBrushColor(ColorValue(bits)); }
    uint penColorBits() const { return m_penColor.bits(); }
    void setPenColorBits(uint bits) { setPenColor(ColorValue(bits)); }
    int penWidth() const { return m_penWidth; }
    void setPenWidth(int width);

    QSize sizeHint() const override { return QSize(33, 33); }

Q_SIGNALS:
    // A mouse button, whichever, was released over the swatch.
    void mouseUp(Qt::MouseButton button, const QPoint& pos);
    // The fill changed, by whatever hand.
    void brushColorChanged(huestrand::ColorValue color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ColorValue m_brushColor = colors::clWhite;
    ColorValue m_penColor = colors::clWindowText;
    int m_penWidth = 1;
};

} // namespace huestrand
