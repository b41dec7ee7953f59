// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/Anchors.h"

#include <QWidget>

#include <algorithm>

namespace huestrand {

// Moves and stretches child widgets by how far the parent's size has changed since construction.
// add() records each child's geometry, and apply() starts from that record, not from the present
// geometry, so repeated calls do not add up.
Anchors::Anchors(QWidget* parent) : m_parent(parent), m_designed(parent->size()) {}

void Anchors::add(QWidget* child, int sides) {
    m_entries.push_back({child, child->geometry(), sides});
}

void Anchors::apply() const {
    // Designed 400 wide, now 500 with 60 reserved: dx is 40.
    const int dx = m_parent->width() - m_reservedWidth - m_designed.width();
    const int dy = m_parent->height() - m_designed.height();
    for (const Entry& e : m_entries) {
        QRect r = e.designed;
        if ((e.sides & Left) && (e.sides & Right))
            r.setWidth(std::max(0, r.width() + dx));
        else if (e.sides & Right)
            r.moveLeft(r.left() + dx);
        if ((e.sides & Top) && (e.sides & Bottom))
            r.setHeight(std::max(0, r.height() + dy));
        else if (e.sides & Bottom)
            r.moveTop(r.top() + dy);
        if (e.widget->geometry() != r)
            e.widget->setGeometry(r);
    }
}

} // namespace huestrand
