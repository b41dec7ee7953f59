// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/GroupBoxStyle.h"

#include <QPainter>
#include <QStyleOptionGroupBox>

namespace huestrand {

// Works out the frame, contents and caption rectangles of a group box and paints the box from
// them. Drawing asks subControlRect for the frame and the caption, draws both frame lines with the
// caption's area cut out, then writes the text into that gap. Other controls, and boxes with a
// check box, go to the base style in both methods, so geometry and painting stay in step.
GroupBoxStyle::GroupBoxStyle() : QProxyStyle() {}

QRect GroupBoxStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                    SubControl sub, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box || (box->subControls & SC_GroupBoxCheckBox))
        return QProxyStyle::subControlRect(control, option, sub, widget);
    const int textHeight = option->fontMetrics.height();
    const QRect frame = option->rect.adjusted(0, textHeight / 2, 0, 0);
    switch (sub) {
    case SC_GroupBoxFrame:
        return frame;
    case SC_GroupBoxContents:
        // The frame starts textHeight / 2 down and the rest is added here, so an odd height loses
        // no pixel: 13 gives 6 + 7.
        return frame.adjusted(2, textHeight - textHeight / 2, -2, -2);
    case SC_GroupBoxLabel: {
        if (box->text.isEmpty())
            return QRect();
        const int width = option->fontMetrics.horizontalAdvance(box->text) + 4;
        // In a box 100 wide the caption is cut to 92, ending 2 short of the right edge; at 8 or
        // less it is empty and not drawn.
        return QRect(option->rect.left() + 6, option->rect.top(),
                     qMin(width, option->rect.width() - 8), textHeight);
    }
    default:
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
}

void GroupBoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box || (box->subControls & SC_GroupBoxCheckBox)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect frame = subControlRect(control, option, SC_GroupBoxFrame, widget);
    const QRect label = subControlRect(control, option, SC_GroupBoxLabel, widget);

    painter->save();
    QRegion clip(option->rect);
    if (!label.isEmpty())
        clip -= label;
    painter->setClipRegion(clip);
    painter->setBrush(Qt::NoBrush);
    // Etched: a shadow line with a light line just inside and below it.
    painter->setPen(option->palette.color(QPalette::Light));
    // drawRect covers one pixel more than the width: of a frame 100 wide, columns 1 to 99 here and
    // 0 to 98 for the shadow, which is drawn last and wins where they cross.
    painter->drawRect(frame.adjusted(1, 1, -1, -1));
    painter->setPen(option->palette.color(QPalette::Mid));
    painter->drawRect(frame.adjusted(0, 0, -2, -2));
    // Lifts the clip, which would hide the caption text.
    painter->restore();

    if (!label.isEmpty())
        proxy()->drawItemText(painter, label.adjusted(2, 0, 0, 0),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                              option->palette, option->state & State_Enabled, box->text,
                              QPalette::WindowText);
}

} // namespace huestrand
