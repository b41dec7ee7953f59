// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

namespace huestrand {

// A one-line label that never runs past its width: a text too long for it
// ends in an ellipsis, and its tool tip then begins with the whole text, so
// the label can be narrower than its text without covering its neighbours.
// text() stays the whole text, as screen readers and callers read it.
class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    // The text as drawn: the whole of it, or its beginning and an ellipsis.
    QString shownText() const;
    // The tool tip as shown: the whole text first when it is cut.
    QString shownToolTip() const;

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace huestrand
