// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gradient/Gradient.h"

#include <QImage>
#include <QWidget>

namespace huestrand {

// The gradient drawn as it will be written, in its own space, with a handle
// under the strip for each stop. A view: it reports what the user does to
// the stops and shows whatever gradient it is given next.
//
// Drag a handle between the ends to move it; drag it well off the bar to
// remove it; double-click a handle to recolour it; click the strip to add a
// stop there in the colour shown. With the focus, the arrow keys move the
// chosen handle by 1 % (10 % with Shift) and Delete removes it.
class GradientBar : public QWidget {
    Q_OBJECT
public:
    explicit GradientBar(QWidget* parent = nullptr);

    void setGradient(const Gradient& gradient);
    // The chosen stop's index in the gradient, -1 for none.
    int current() const { return m_current; }
    void setCurrent(int index);

    // Where a stop's handle points, in the widget's coordinates.
    QPoint handlePoint(int index) const;
    // Where on the strip a position (percent) is.
    QPoint stripPoint(double position) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void currentChanged(int index);
    void stopMoved(int index, double position);
    void stopAdded(double position, huestrand::ColorValue color);
    void stopRemoved(int index);
    void stopActivated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect stripRect() const;
    double positionAt(int x) const;
    int handleAt(const QPoint& point) const;
    bool movable(int index) const;
    bool offTheBar(const QPoint& point) const;
    void renderStrip();

    Gradient m_gradient = Gradient::TwoColor(colors::clBlack, colors::clWhite);
    QList<double> m_positions; // each stop's place, 0..1
    QImage m_strip;
    int m_current = -1;
    int m_dragging = -1;
    bool m_dragOff = false;
};

} // namespace huestrand
