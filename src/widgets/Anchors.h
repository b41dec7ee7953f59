// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>
#include <QSize>
#include <QVector>

class QWidget;

namespace huestrand {

// Keeps child widgets at fixed distances from the sides of their parent that
// they are anchored to, as measured at the designed size. A control anchored
// to both opposite sides stretches; to the far side only, it moves.
class Anchors {
public:
    enum Side { Left = 1, Top = 2, Right = 4, Bottom = 8 };

    // The parent's current size is taken as the designed size.
    explicit Anchors(QWidget* parent);

    // Records the child's current geometry as designed.
    void add(QWidget* child, int sides);

    // Places every recorded child for the parent's current size.
    void apply() const;

    // Width at the parent's right edge that the anchored area leaves out
    // (a side panel); the far sides are measured from its left edge.
    void setReservedWidth(int width) { m_reservedWidth = width; }
    int reservedWidth() const { return m_reservedWidth; }

private:
    struct Entry {
        QWidget* widget;
        QRect designed;
        int sides;
    };
    QWidget* m_parent;
    QSize m_designed;
    int m_reservedWidth = 0;
    QVector<Entry> m_entries;
};

} // namespace huestrand
