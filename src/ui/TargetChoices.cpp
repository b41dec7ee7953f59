// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/TargetChoices.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace huestrand {
namespace {

// Item data: the kind's number, and -1 for the window's own; compact below.
constexpr int kCompactMiniMessage = 1000;

// Makes one checkable style button whose symbol is drawn in the style it stands for; set is the
// QFont setter that turns that style on. The parent owns the button.
QToolButton* styleButton(QWidget* parent, const QString& objectName, const QString& symbol,
                         const QString& name, void (QFont::*set)(bool)) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(symbol);
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setCheckable(true);
    button->setAutoRaise(false);
    QFont font = button->font();
    (font.*set)(true);
    button->setFont(font);
    // Measured with the styled font, since bold or italic can change the symbol's width; 24 pixels
    // are added around it.
    button->setMinimumWidth(QFontMetrics(font).horizontalAdvance(symbol) + 24);
    return button;
}

} // namespace

// Fills the list and wires the signals. No updateAllowed() is needed here: the first item added
// becomes current, it stands for the window's own kind, and that allows all four styles, as new
// buttons are enabled.
TargetChoices::TargetChoices(QWidget* parent) : QWidget(parent) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(3);
    layout->setVerticalSpacing(3);
    auto* label = new QLabel(tr("Куда:"), this);
    m_target = new QComboBox(this);
    m_target->setObjectName(QStringLiteral("Target"));
    m_target->setAccessibleName(tr("Куда пойдёт код"));
    m_target->setToolTip(tr("Код для игры, чата, IRC, LaTeX или рабочего стола вместо выбранного "
                            "слева"));
    label->setBuddy(m_target);
    // The list is wide; the panel is not.
    m_target->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The box asks for room for about eight characters, and longer captions do not widen the
    // panel.
    m_target->setMinimumContentsLength(8);
    const struct {
        int data;
        QString caption;
    } targets[] = {
        {-1, tr("как выбрано слева")},
        {int(CodeKind::McHex), tr("игра: &#rrggbb (плагины)")},
        {int(CodeKind::McSection), tr("игра: §x§r§r… (сервер)")},
        {int(CodeKind::McAmpersand), tr("игра: &x&r&r… (файлы настроек)")},
        {int(CodeKind::MiniMessage), tr("игра: MiniMessage")},
        {kCompactMiniMessage, tr("игра: MiniMessage, одним тегом")},
        {int(CodeKind::McJson), tr("игра: JSON (команды, книги, таблички)")},
        {int(CodeKind::Discord), tr("чат: блок ansi, 8 цветов")},
        {int(CodeKind::Irc), tr("IRC, 16 цветов")},
        {int(CodeKind::Latex), tr("LaTeX (xcolor)")},
        {int(CodeKind::Pango), tr("Pango (панели, уведомления)")},
    };
    // The number stored with each item is what target(), compact() and setTarget() go by, so items
    // can be reordered freely as long as the -1 entry stays first: setTarget() falls back on index
    // 0.
    for (const auto& t : targets)
        m_target->addItem(t.caption, t.data);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_target, 0, 1);

    m_bold = styleButton(this, QStringLiteral("StyleBold"), tr("Ж"), tr("Жирный"), &QFont::setBold);
    m_italic =
        styleButton(this, QStringLiteral("StyleItalic"), tr("К"), tr("Курсив"), &QFont::setItalic);
    m_underline = styleButton(this, QStringLiteral("StyleUnderline"), tr("Ч"), tr("Подчёркнутый"),
                              &QFont::setUnderline);
    m_strike = styleButton(this, QStringLiteral("StyleStrike"), tr("З"), tr("Зачёркнутый"),
                           &QFont::setStrikeOut);
    // One row with the choice, so the panel keeps its height.
    int column = 2;
    for (QToolButton* b : {m_bold, m_italic, m_underline, m_strike}) {
        layout->addWidget(b, 0, column++);
        // toggled also fires when code changes a check, which is why setStyles() has to block it.
        connect(b, &QToolButton::toggled, this, &TargetChoices::changed);
    }
    // Spare width goes to the list; the label and the buttons keep their size.
    layout->setColumnStretch(1, 1);
    // activated fires only on a user's choice, so setTarget() can move the list without emitting
    // changed(). The buttons are updated first, so listeners find them already matching the new
    // target.
    connect(m_target, &QComboBox::activated, this, [this] {
        updateAllowed();
        Q_EMIT changed();
    });
}

// The compact entry is not a CodeKind number and has to be mapped back before the cast: 1000 gives
// MiniMessage here, while compact() tells it from the plain MiniMessage entry.
std::optional<CodeKind> TargetChoices::target() const {
    const int item = m_target->currentData().toInt();
    if (item < 0)
        return std::nullopt;
    return item == kCompactMiniMessage ? CodeKind::MiniMessage : CodeKind(item);
}

bool TargetChoices::compact() const {
    return m_target->currentData().toInt() == kCompactMiniMessage;
}

// The fields run bold, italic, underline, strike. A template rules out all four whatever the
// target; with the window's own kind target() is empty, compares unequal to Discord and leaves all
// four allowed.
CodeStyles TargetChoices::allowed() const {
    if (m_templateUsed)
        return CodeStyles{};
    if (target() == CodeKind::Discord) // its blocks show bold and underline only
        return CodeStyles{true, false, true, false};
    return CodeStyles{true, true, true, true};
}

// A style counts only if it is both checked and allowed: with all four checked and Discord chosen,
// the result is bold and underline.
CodeStyles TargetChoices::styles() const {
    const CodeStyles a = allowed();
    return CodeStyles{a.bold && m_bold->isChecked(), a.italic && m_italic->isChecked(),
                      a.underline && m_underline->isChecked(), a.strike && m_strike->isChecked()};
}

// Leaves out allowed(), so checks on disabled buttons are still reported and can be given back
// through setStyles().
CodeStyles TargetChoices::checkedStyles() const {
    return CodeStyles{m_bold->isChecked(), m_italic->isChecked(), m_underline->isChecked(),
                      m_strike->isChecked()};
}

// Changes which styles count without emitting changed(); a caller that needs new code has to ask
// for it.
void TargetChoices::setTemplateUsed(bool used) {
    m_templateUsed = used;
    updateAllowed();
}

void TargetChoices::setTarget(std::optional<CodeKind> kind, bool compactForm) {
    // compactForm matters only for MiniMessage, which then becomes 1000; with any other kind it is
    // ignored.
    const int item = !kind                                           ? -1
                     : compactForm && *kind == CodeKind::MiniMessage ? kCompactMiniMessage
                                                                     : int(*kind);
    // findData() gives -1 for a kind the list lacks, such as HtmlDoubleQuoted; max() turns that
    // into item 0, the window's own.
    m_target->setCurrentIndex(std::max(0, m_target->findData(item)));
    updateAllowed();
}

void TargetChoices::setStyles(CodeStyles s) {
    // The blockers last until the method returns, so setting four checks does not send up to four
    // changed() signals.
    const QSignalBlocker blocks[] = {QSignalBlocker(m_bold), QSignalBlocker(m_italic),
                                     QSignalBlocker(m_underline), QSignalBlocker(m_strike)};
    m_bold->setChecked(s.bold);
    m_italic->setChecked(s.italic);
    m_underline->setChecked(s.underline);
    m_strike->setChecked(s.strike);
}

// Only enables or disables the buttons and leaves their checks alone, so italic set before a
// switch to Discord is back in force once another target is chosen.
void TargetChoices::updateAllowed() {
    const CodeStyles a = allowed();
    m_bold->setEnabled(a.bold);
    m_italic->setEnabled(a.italic);
    m_underline->setEnabled(a.underline);
    m_strike->setEnabled(a.strike);
}

} // namespace huestrand
