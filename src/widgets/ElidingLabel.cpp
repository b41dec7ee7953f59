// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/ElidingLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace huestrand {

// Draws a label's text cut to the present width and shows the whole of it in the tool tip. The cut
// text is worked out anew at each call, so painting and the tool tip agree after a resize or a
// change of font.
ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent) {}

QString ElidingLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QString ElidingLabel::shownToolTip() const {
    // elidedText() gives back the text unchanged when it fits, so a difference means it was cut.
    if (shownText() == text())
        return toolTip();
    return toolTip().isEmpty() ? text() : text() + QLatin1Char('\n') + toolTip();
}

QSize ElidingLabel::minimumSizeHint() const {
    // Room for the ellipsis alone; the layout gives the rest as it can.
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + m.left() + m.right(),
            QLabel::minimumSizeHint().height()};
}

bool ElidingLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const QString tip = shownToolTip();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
        // Handled here even when there is no tip, or the base class would show the plain
        // toolTip().
        return true;
    }
    return QLabel::event(event);
}

void ElidingLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    // Takes the place of QLabel's own painting, which would draw the uncut text.
    style()->drawItemText(&painter, contentsRect(), int(alignment()) | Qt::TextSingleLine,
                          palette(), isEnabled(), shownText(), foregroundRole());
}

} // namespace huestrand
