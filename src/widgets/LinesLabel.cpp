// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/LinesLabel.h"

#include <QStringList>

namespace huestrand {

LinesLabel::LinesLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
    setLines(1);
}

void LinesLabel::setLines(int lines) {
    // Measured as the label measures a wrapped text, lines of it.
    QStringList probe;
    for (int i = 0; i < lines; ++i)
        probe << QStringLiteral("X");
    const QRect text = fontMetrics().boundingRect(QRect(0, 0, 2000, 2000), Qt::TextWordWrap,
                                                  probe.join(QLatin1Char('\n')));
    const QMargins m = contentsMargins();
    setFixedHeight(text.height() + 2 * margin() + m.top() + m.bottom());
}

bool LinesLabel::showsWholeText() const {
    return QLabel::heightForWidth(width()) <= height();
}

} // namespace huestrand
