// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/ColorShape.h"

#include "widgets/SystemColors.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace huestrand {

// Paints a rounded square in two colour values and reports mouse releases over it. The setters
// store a value and ask for a repaint only when it differs, and paintEvent() resolves the colours
// against the palette of that moment.
ColorShape::ColorShape(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ColorShape::setBrushColor(ColorValue color) {
    if (m_brushColor == color)
        return;
    // Stored before the signal goes out, so a slot that reads brushColor() sees the new colour.
    // The check above also ends the loop when two objects set each other's colour.
    m_brushColor = color;
    update();
    Q_EMIT brushColorChanged(color);
}

void ColorShape::setPenColor(ColorValue color) {
    if (m_penColor == color)
        return;
    m_penColor = color;
    update();
}

void ColorShape::setPenWidth(int width) {
    width = std::max(0, width);
    if (m_penWidth == width)
        return;
    m_penWidth = width;
    update();
}

void ColorShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();

    // A square of the smaller side, centred; the pen is drawn inside it.
    const int side = std::min(width(), height());
    const qreal half = m_penWidth / 2.0;
    // A stroke is centred on its path, so the path is inset by half the pen: 33 by 33 with a pen
    // of 3 puts the square at 1.5, 30 wide, and the stroke reaches from 0 to 33.
    const QRectF square((width() - side) / 2.0 + half, (height() - side) / 2.0 + half,
                        side - m_penWidth, side - m_penWidth);
    const qreal radius = side / 8.0;

    if (m_penWidth > 0) {
        QPen pen(ResolveColor(m_penColor, pal), m_penWidth);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(ResolveColor(m_brushColor, pal));
    painter.drawRoundedRect(square, radius, radius);
}

void ColorShape::mousePressEvent(QMouseEvent* event) {
    // Taken so the release comes to us, for every button.
    event->accept();
}

void ColorShape::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const QPoint pos = event->position().toPoint();
    // The press made this widget the mouse grabber, so the release arrives even after a drag off
    // the swatch; that one emits nothing.
    if (rect().contains(pos))
        Q_EMIT mouseUp(event->button(), pos);
}

} // namespace huestrand
