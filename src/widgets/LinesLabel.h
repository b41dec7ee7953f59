// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

namespace huestrand {

// A word-wrapping label that holds the height of a number of lines whatever
// its text, so a text that wraps or goes away moves nothing below it; its
// layout is never asked for a height at each width, which would make a
// scrolled page taller.
class LinesLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinesLabel(QWidget* parent = nullptr);

    void setLines(int lines);
    bool hasHeightForWidth() const override { return false; }
    // Whether the whole text fits the lines held.
    bool showsWholeText() const;
};

} // namespace huestrand
