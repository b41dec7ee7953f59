// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QGroupBox>
#include <QStringList>
#include <QVector>

class QRadioButton;

namespace huestrand {

// A captioned group of radio buttons laid out in columns, one of which (or
// none) is selected. Only the user's choices raise itemClicked.
class RadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(int columns READ columns WRITE setColumns)
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex)
public:
    explicit RadioGroup(QWidget* parent = nullptr);

    QStringList items() const { return m_items; }
    void setItems(const QStringList& items);

    int columns() const { return m_columns; }
    void setColumns(int columns);

    // -1 when no item is selected, else 0..count-1.
    int itemIndex() const { return m_itemIndex; }
    void setItemIndex(int index);

    int count() const { return int(m_buttons.size()); }
    QRadioButton* button(int index) const;

Q_SIGNALS:
    void itemClicked(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void arrangeButtons();
    void onToggled(int index, bool checked);
    void updateFocusProxy();

    QStringList m_items;
    QVector<QRadioButton*> m_buttons;
    int m_columns = 1;
    int m_itemIndex = -1;
    bool m_updating = false;
};

} // namespace huestrand
