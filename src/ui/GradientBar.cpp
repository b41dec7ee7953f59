// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/GradientBar.h"

#include "widgets/SystemColors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace huestrand {

namespace {

// Draws a gradient as a strip with one handle under it for each stop, and turns mouse and key
// input into signals about those stops. The widget does not edit its own stops: an edit goes out
// as a signal, and the change shows once the owner calls setGradient, which refreshes the cached
// positions and the strip image that painting and hit testing use. A drag spans press, move and
// release and keeps its state in m_dragging and m_dragOff. While it lasts, the owner must answer
// stopMoved at once with setCurrent, because the drag goes on with the chosen index.
constexpr int kStripHeight = 18;
constexpr int kHandleHeight = 12;
constexpr int kHandleHalfWidth = 6;
constexpr int kMargin = kHandleHalfWidth + 1; // a handle at an end stays whole
// A handle dragged this far above or below the bar is taken off it.
constexpr int kDragOffDistance = 24;

double clampPercent(double percent) {
    return std::clamp(percent, 0.0, 100.0);
}

} // namespace

GradientBar::GradientBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GradientBar"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(tr("Полоса градиента"));
    setToolTip(tr("Тяните метку, чтобы сдвинуть цвет, или прочь с полосы, чтобы убрать; двойной "
                  "щелчок меняет цвет; щелчок по полосе добавляет цвет. Стрелки сдвигают "
                  "на 1 % (с Shift на 10 %), Delete убирает"));
    // The default gradient goes through the setter so that m_positions and m_strip are filled
    // before the first paint or click.
    setGradient(m_gradient);
}

QSize GradientBar::sizeHint() const {
    return QSize(200, kStripHeight + kHandleHeight + 4);
}

QSize GradientBar::minimumSizeHint() const {
    return QSize(60, kStripHeight + kHandleHeight + 4);
}

// The places and the strip image are derived from the gradient, so both are renewed here. A chosen
// index past the new last stop is dropped to -1, or painting and the keys would work with a stop
// that is gone.
void GradientBar::setGradient(const Gradient& gradient) {
    m_gradient = gradient;
    m_positions = FixedPositions(m_gradient);
    if (m_current >= m_gradient.stops.size())
        m_current = -1;
    renderStrip();
    update();
}

// Does not emit currentChanged, so an owner can call it in answer to that signal without a loop.
// An index outside the gradient leaves the choice as it was.
void GradientBar::setCurrent(int index) {
    if (index < -1 || index >= m_gradient.stops.size() || index == m_current)
        return;
    m_current = index;
    update();
}

// At least 2 pixels wide, however narrow the widget: positionAt divides by the width less one.
QRect GradientBar::stripRect() const {
    return QRect(kMargin, 1, std::max(2, width() - 2 * kMargin), kStripHeight);
}

double GradientBar::positionAt(int x) const {
    const QRect strip = stripRect();
    // Whole percents: a pixel is a third of one, and round places read better.
    return clampPercent(std::round(double(x - strip.left()) * 100 / (strip.width() - 1)));
}

// Position 0 falls on the first pixel and 100 on the last, hence the width less one: on a strip
// 201 pixels wide, 25 lies 50 pixels from the left edge.
QPoint GradientBar::stripPoint(double position) const {
    const QRect strip = stripRect();
    return QPoint(strip.left() + int(std::lround(position / 100 * (strip.width() - 1))),
                  strip.center().y());
}

// Takes the place from m_positions (0..1), so a stop without a written position has a handle too.
// An index out of range reads as 0, the strip's left end.
QPoint GradientBar::handlePoint(int index) const {
    const QRect strip = stripRect();
    const int x = strip.left() + int(std::lround(m_positions.value(index) * (strip.width() - 1)));
    return QPoint(x, strip.bottom() + 1 + kHandleHeight / 2);
}

int GradientBar::handleAt(const QPoint& point) const {
    // The nearest handle under the strip; the chosen one wins a tie, so a
    // handle on top of another can still be picked up.
    const int top = stripRect().bottom() + 1;
    if (point.y() < top || point.y() > top + kHandleHeight + 2)
        return -1;
    int best = -1;
    // One more than the half width, so a handle is hit up to 6 pixels from its middle; the chosen
    // one, which also wins at an equal distance, is hit at 7.
    int bestDistance = kHandleHalfWidth + 1;
    for (int i = 0; i < m_gradient.stops.size(); ++i) {
        const int distance = std::abs(handlePoint(i).x() - point.x());
        if (distance < bestDistance || (distance == bestDistance && i == m_current)) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// The first and last stops are fixed: with three stops only index 1 can be moved or removed. An
// index of -1 fails as well, so callers need not test for a choice first.
bool GradientBar::movable(int index) const {
    return index >= 1 && index + 1 < m_gradient.stops.size();
}

bool GradientBar::offTheBar(const QPoint& point) const {
    return point.y() < -kDragOffDistance || point.y() > height() + kDragOffDistance;
}

void GradientBar::renderStrip() {
    const QRect strip = stripRect();
    // One row is enough, since paintEvent stretches it over the strip's height. Its width must
    // match the strip's, which is why a resize renders it again.
    m_strip = QImage(strip.width(), 1, QImage::Format_RGB32);
    // The sampler the writer uses, one piece a pixel: the bar shows the
    // colours the code will have.
    const GradientSampler sampler(m_gradient, strip.width());
    for (int x = 0; x < strip.width(); ++x) {
        const ColorValue c = sampler.colorAt(x);
        m_strip.setPixel(x, 0, qRgb(RedOf(c), GreenOf(c), BlueOf(c)));
    }
}

void GradientBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    renderStrip();
}

void GradientBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect strip = stripRect();
    p.drawImage(strip, m_strip);
    p.setPen(palette().color(QPalette::Mid));
    // One less each way, because a one-pixel outline covers a pixel more than the rectangle's
    // width and height.
    p.drawRect(strip.adjusted(0, 0, -1, -1));
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < m_gradient.stops.size(); ++i) {
        // Hidden to show that letting go now removes the stop; it stays in m_gradient until the
        // owner takes it out.
        if (i == m_dragging && m_dragOff)
            continue;
        const QPoint at = handlePoint(i);
        const int top = strip.bottom() + 1;
        QPainterPath handle;
        handle.moveTo(at.x(), top);
        handle.lineTo(at.x() + kHandleHalfWidth, top + 5);
        handle.lineTo(at.x() + kHandleHalfWidth, top + kHandleHeight);
        handle.lineTo(at.x() - kHandleHalfWidth, top + kHandleHeight);
        handle.lineTo(at.x() - kHandleHalfWidth, top + 5);
        handle.closeSubpath();
        const bool chosen = i == m_current;
        p.setPen(QPen(chosen ? palette().color(QPalette::Highlight)
                             : palette().color(QPalette::WindowText),
                      chosen ? 2 : 1));
        p.setBrush(ResolveColor(m_gradient.stops[i].color, palette()));
        p.drawPath(handle);
    }
    if (hasFocus() && m_current >= 0) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void GradientBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    const int handle = handleAt(at);
    if (handle >= 0) {
        // The choice is set here as well as announced, since setCurrent sends no signal. An end
        // stop can be chosen this way but starts no drag.
        setCurrent(handle);
        Q_EMIT currentChanged(handle);
        m_dragging = movable(handle) ? handle : -1;
        m_dragOff = false;
        return;
    }
    if (stripRect().contains(at)) {
        const double position = positionAt(at.x());
        // Same width as in renderStrip, so the pixel's offset in the strip is also the sampler's
        // index and the new stop gets the very colour under the pointer.
        const GradientSampler sampler(m_gradient, stripRect().width());
        Q_EMIT stopAdded(position, sampler.colorAt(at.x() - stripRect().left()));
    }
}

void GradientBar::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging < 0)
        return;
    const QPoint at = event->position().toPoint();
    const bool off = offTheBar(at);
    if (off != m_dragOff) {
        m_dragOff = off;
        update();
    }
    if (off)
        return;
    const double position = positionAt(at.x());
    // Movement within the same whole percent sends nothing. A stop without a position counts as
    // -1, which no place on the strip equals, so its first move goes out.
    if (m_gradient.stops[m_dragging].position.value_or(-1) == position)
        return;
    Q_EMIT stopMoved(m_dragging, position);
    // The owner may have reordered the stops: follow the chosen one.
    m_dragging = m_current;
}

void GradientBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_dragging < 0)
        return;
    // The drag is ended before the signal goes out: the owner's answer may replace the gradient,
    // and m_dragging would then point at another stop.
    const int dragged = m_dragging;
    const bool off = m_dragOff;
    m_dragging = -1;
    m_dragOff = false;
    if (off)
        Q_EMIT stopRemoved(dragged);
    update();
}

void GradientBar::mouseDoubleClickEvent(QMouseEvent* event) {
    const int handle = handleAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && handle >= 0) {
        // The double click follows a press that may have begun a drag; ending it keeps the second
        // release from acting on the handle.
        m_dragging = -1;
        Q_EMIT stopActivated(handle);
    }
}

void GradientBar::keyPressEvent(QKeyEvent* event) {
    const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (movable(m_current)) {
            const double from = m_positions[m_current] * 100;
            const int sign = event->key() == Qt::Key_Left ? -1 : 1;
            // Rounded to a tenth, so a stop at 33.333 goes to 34.3 with Right and to 43.3 with
            // Shift. The result is clamped to 0..100, but passing a neighbour is left to the owner
            // to sort out.
            Q_EMIT stopMoved(m_current, clampPercent(std::round((from + sign * step) * 10) / 10));
        }
        return;
    case Qt::Key_Delete:
        if (movable(m_current))
            Q_EMIT stopRemoved(m_current);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace huestrand
