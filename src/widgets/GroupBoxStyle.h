// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProxyStyle>

namespace huestrand {

// Draws a group box the classic way: an etched frame whose top line runs
// through the middle of the caption, so controls placed 16 pixels down sit
// well inside the frame. Everything else is the application style's.
class GroupBoxStyle : public QProxyStyle {
    Q_OBJECT
public:
    GroupBoxStyle();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
};

} // namespace huestrand
