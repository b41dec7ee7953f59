// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/RadioGroup.h"

#include <QEvent>
#include <QFontMetrics>
#include <QRadioButton>

#include <algorithm>

namespace huestrand {

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent) {
    // A tab stop of its own, handing focus to the selected button, so it can
    // take its place in the window's tab order.
    setFocusPolicy(Qt::TabFocus);
}

QRadioButton* RadioGroup::button(int index) const {
    return index >= 0 && index < count() ? m_buttons[index] : nullptr;
}

void RadioGroup::setItems(const QStringList& items) {
    // Same number of items (a translation): relabel, keeping the choice and
    // the buttons' places in the focus chain.
    if (items.size() == m_buttons.size()) {
        m_items = items;
        for (int i = 0; i < m_items.size(); ++i)
            m_buttons[i]->setText(m_items[i]);
        return;
    }
    m_updating = true;
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_items = items;
    for (int i = 0; i < m_items.size(); ++i) {
        auto* b = new QRadioButton(m_items[i], this);
        b->setObjectName(objectName() + QStringLiteral("_item%1").arg(i));
        connect(b, &QRadioButton::toggled, this, [this, i](bool on) { onToggled(i, on); });
        m_buttons.push_back(b);
        b->show();
    }
    if (m_itemIndex >= count())
        m_itemIndex = -1;
    m_updating = false;
    setItemIndex(m_itemIndex);
    arrangeButtons();
}

void RadioGroup::setColumns(int columns) {
    columns = std::clamp(columns, 1, 16);
    if (m_columns == columns)
        return;
    m_columns = columns;
    arrangeButtons();
}

void RadioGroup::setItemIndex(int index) {
    if (index < -1 || index >= count())
        index = -1;
    m_updating = true;
    // Exclusivity is lifted for the moment, so that "no item" is possible.
    for (int i = 0; i < count(); ++i) {
        m_buttons[i]->setAutoExclusive(false);
        m_buttons[i]->setChecked(i == index);
        m_buttons[i]->setAutoExclusive(true);
    }
    m_itemIndex = index;
    m_updating = false;
    updateFocusProxy();
}

void RadioGroup::onToggled(int index, bool checked) {
    // The button left by the user reports first; the one chosen follows.
    if (m_updating || !checked)
        return;
    m_itemIndex = index;
    updateFocusProxy();
    Q_EMIT itemClicked(index);
}

void RadioGroup::updateFocusProxy() {
    QRadioButton* target = button(m_itemIndex);
    if (!target && count() > 0)
        target = m_buttons[0];
    setFocusProxy(target);
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    arrangeButtons();
}

void RadioGroup::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        arrangeButtons();
}

void RadioGroup::arrangeButtons() {
    if (m_buttons.isEmpty())
        return;
    // Rows share the room below the caption evenly; columns share the width.
    const int rows = (count() + m_columns - 1) / m_columns;
    const int textHeight = QFontMetrics(font()).height();
    const int left = 8;
    const int top = textHeight + 1;
    const int room = std::max(0, height() - textHeight - 5);
    const int rowHeight = room / rows;
    const int extra = (room % rows) / 2;
    const int columnWidth = std::max(0, (width() - 10) / m_columns);
    for (int i = 0; i < count(); ++i) {
        const int column = i / rows;
        const int row = i % rows;
        m_buttons[i]->setGeometry(left + column * columnWidth, top + extra + row * rowHeight,
                                  columnWidth, rowHeight);
    }
}

} // namespace huestrand
