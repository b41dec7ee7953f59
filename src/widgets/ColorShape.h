#pragma once

#include "generator/ColorValue.h"

#include <QWidget>

namespace huestrand {

// A colour swatch: a rounded square filled with a colour value and outlined
// with a thick pen. Colour values are resolved to the palette when painting,
// so system colours follow the theme.
class ColorShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(uint brushColor READ brushColor WRITE setBrushColor)
    Q_PROPERTY(uint penColor READ penColor WRITE setPenColor)
    Q_PROPERTY(int penWidth READ penWidth WRITE setPenWidth)
public:
    explicit ColorShape(QWidget* parent = nullptr);

    TColor brushColor() const { return m_brushColor; }
    void setBrushColor(TColor color);
    TColor penColor() const { return m_penColor; }
    void setPenColor(TColor color);
    int penWidth() const { return m_penWidth; }
    void setPenWidth(int width);

    QSize sizeHint() const override { return QSize(33, 33); }

Q_SIGNALS:
    // A mouse button, whichever, was released over the swatch.
    void mouseUp(Qt::MouseButton button, const QPoint& pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TColor m_brushColor = clWhite;
    TColor m_penColor = clWindowText;
    int m_penWidth = 1;
};

} // namespace huestrand
