// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/GradientPanel.h"

#include "gradient/Gradient.h"
#include "markup/DecodeCode.h"
#include "widgets/SystemColors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace huestrand {

namespace {

// The limits forums and chats commonly set on a post, in characters.
constexpr int kCommonLimits[] = {255, 500, 1000, 2000, 5000, 10000, 65535};

QIcon swatch(const QColor& color) {
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.setBrush(color);
    p.drawRect(0, 0, 13, 13);
    return QIcon(pixmap);
}

QGroupBox* group(const QString& title, QWidget* parent, const char* name) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

template <typename W> W* named(W* widget, const char* name, const QString& accessible) {
    widget->setObjectName(QLatin1String(name));
    widget->setAccessibleName(accessible);
    return widget;
}

} // namespace

GradientPanel::GradientPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 8, 8);
    column->setSpacing(4);

    // Preview.
    auto* previewBox = group(tr("Просмотр"), this, "PreviewBox");
    auto* previewLayout = new QVBoxLayout(previewBox);
    previewLayout->setContentsMargins(6, 4, 6, 4);
    previewLayout->setSpacing(2);
    m_preview = named(new QTextBrowser(previewBox), "Preview", tr("Просмотр"));
    m_preview->setOpenLinks(false);
    m_preview->setMinimumHeight(60);
    m_preview->setToolTip(tr("Надпись так, как её увидит читатель"));
    previewLayout->addWidget(m_preview, 1);
    auto* previewRow = new QHBoxLayout;
    m_dark = named(new QCheckBox(tr("Тёмный фон"), previewBox), "PreviewDark", tr("Тёмный фон"));
    m_dark->setToolTip(tr("Проверить, читается ли надпись на тёмной странице"));
    m_previewNote = named(new QLabel(previewBox), "PreviewNote", tr("Сколько показано"));
    m_previewNote->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    previewRow->addWidget(m_dark);
    previewRow->addWidget(m_previewNote, 1);
    previewLayout->addLayout(previewRow);
    column->addWidget(previewBox, 1);

    // Stops.
    auto* stopsBox = group(tr("Опорные цвета"), this, "StopsBox");
    auto* stopsLayout = new QGridLayout(stopsBox);
    stopsLayout->setContentsMargins(6, 4, 6, 4);
    stopsLayout->setSpacing(3);
    m_stopList = named(new QTreeWidget(stopsBox), "StopList", tr("Опорные цвета"));
    m_stopList->setColumnCount(2);
    m_stopList->setHeaderLabels({tr("Цвет"), tr("Место")});
    m_stopList->setRootIsDecorated(false);
    m_stopList->setFixedHeight(76);
    m_stopList->header()->setStretchLastSection(true);
    m_stopList->setColumnWidth(0, 96);
    m_stopList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stopList->setToolTip(tr("Первый и последний цвет - начальный и конечный"));
    stopsLayout->addWidget(m_stopList, 0, 0, 4, 1);
    m_stopAdd = named(new QPushButton(tr("Добавить"), stopsBox), "StopAdd", tr("Добавить цвет"));
    m_stopAdd->setToolTip(tr("Добавить цвет после выбранного"));
    m_stopColor = named(new QPushButton(tr("Цвет..."), stopsBox), "StopColor", tr("Сменить цвет"));
    m_stopColor->setToolTip(tr("Выбрать другой цвет для выбранной строки"));
    m_stopRemove = named(new QPushButton(tr("Убрать"), stopsBox), "StopRemove", tr("Убрать цвет"));
    m_stopRemove->setToolTip(tr("Убрать выбранный промежуточный цвет"));
    m_stopPosition =
        named(new QDoubleSpinBox(stopsBox), "StopPosition", tr("Место выбранного цвета"));
    m_stopPosition->setRange(0, 100);
    m_stopPosition->setDecimals(1);
    m_stopPosition->setSuffix(QStringLiteral(" %"));
    m_stopPosition->setToolTip(tr("Где в тексте стоит выбранный цвет, в процентах длины"));
    m_stopPosition->setKeyboardTracking(false);
    for (QPushButton* b : {m_stopAdd, m_stopColor, m_stopRemove})
        b->setAutoDefault(false);
    stopsLayout->addWidget(m_stopAdd, 0, 1);
    stopsLayout->addWidget(m_stopColor, 1, 1);
    stopsLayout->addWidget(m_stopRemove, 2, 1);
    stopsLayout->addWidget(m_stopPosition, 3, 1);
    stopsLayout->setColumnStretch(0, 1);
    column->addWidget(stopsBox);

    // Colour space, hue, options, template.
    auto* mixBox = group(tr("Смешивание и код"), this, "MixBox");
    auto* mixLayout = new QGridLayout(mixBox);
    mixLayout->setContentsMargins(6, 4, 6, 4);
    mixLayout->setSpacing(3);
    m_space = named(new QComboBox(mixBox), "ColorSpace", tr("Пространство цветов"));
    const struct {
        ColorSpace space;
        QString caption;
        QString hint;
    } spaces[] = {
        {ColorSpace::Srgb, tr("sRGB (как раньше)"),
         tr("Каждый канал по прямой, как в прежних версиях")},
        {ColorSpace::SrgbLinear, tr("Линейный RGB"), tr("Смешивание света: середина светлее")},
        {ColorSpace::Oklab, tr("OKLab"), tr("Ровная на глаз яркость, без серой середины")},
        {ColorSpace::Oklch, tr("OKLCh (по кругу)"), tr("Через оттенки радуги, ровная яркость")},
        {ColorSpace::Hsl, tr("HSL (по кругу)"), tr("Через оттенки радуги, как в редакторах")},
        {ColorSpace::Hsv, tr("HSV (по кругу)"), tr("Через оттенки радуги, яркие цвета")},
    };
    for (const auto& sp : spaces) {
        m_space->addItem(sp.caption, ColorSpaceName(sp.space));
        m_space->setItemData(m_space->count() - 1, sp.hint, Qt::ToolTipRole);
    }
    m_space->setToolTip(tr("Как смешиваются соседние цвета"));
    m_hue = named(new QComboBox(mixBox), "HueDirection", tr("Направление оттенка"));
    const struct {
        HueDirection hue;
        QString caption;
        QString hint;
    } hues[] = {
        {HueDirection::Shorter, tr("короткий путь"), tr("Меньшей дугой круга оттенков")},
        {HueDirection::Longer, tr("длинный путь"),
         tr("Большей дугой, через все остальные оттенки")},
        {HueDirection::Increasing, tr("по возрастанию"), tr("Оттенок только растёт")},
        {HueDirection::Decreasing, tr("по убыванию"), tr("Оттенок только убывает")},
    };
    for (const auto& h : hues) {
        m_hue->addItem(h.caption, HueDirectionName(h.hue));
        m_hue->setItemData(m_hue->count() - 1, h.hint, Qt::ToolTipRole);
    }
    m_hue->setToolTip(tr("Каким путём идти по кругу оттенков"));
    auto* spaceLabel = new QLabel(tr("Смешивать в:"), mixBox);
    spaceLabel->setBuddy(m_space);
    auto* hueLabel = new QLabel(tr("Оттенок:"), mixBox);
    hueLabel->setBuddy(m_hue);
    mixLayout->addWidget(spaceLabel, 0, 0);
    mixLayout->addWidget(m_space, 0, 1);
    mixLayout->addWidget(hueLabel, 1, 0);
    mixLayout->addWidget(m_hue, 1, 1);
    m_skipSpaces = named(new QCheckBox(tr("Пробелы без тегов"), mixBox), "SkipSpaces",
                         tr("Пробелы без тегов"));
    m_skipSpaces->setToolTip(tr("Не красить пробелы: код короче, вид тот же"));
    m_escapeHtml = named(new QCheckBox(tr("Экранировать < > &"), mixBox), "EscapeHtml",
                         tr("Экранировать знаки HTML"));
    m_escapeHtml->setToolTip(tr("Писать знаки < > & \" так, чтобы браузер показал их как текст"));
    mixLayout->addWidget(m_skipSpaces, 2, 0, 1, 2);
    mixLayout->addWidget(m_escapeHtml, 3, 0, 1, 2);
    m_useTemplate =
        named(new QCheckBox(tr("Свой шаблон:"), mixBox), "UseTemplate", tr("Свой шаблон кода"));
    m_useTemplate->setToolTip(tr("Писать код по своему шаблону вместо выбранного слева"));
    m_template = named(new QLineEdit(mixBox), "CodeTemplate", tr("Шаблон кода"));
    m_template->setPlaceholderText(QStringLiteral("[#{hex}]{text}"));
    m_template->setToolTip(tr("Шаблон одного цвета: {text} - знаки, {hex} или {HEX} - цвет "
                              "rrggbb, {r} {g} {b} - его части числами"));
    mixLayout->addWidget(m_useTemplate, 4, 0);
    mixLayout->addWidget(m_template, 4, 1);
    mixLayout->setColumnStretch(1, 1);
    column->addWidget(mixBox);

    // Length.
    auto* lengthBox = group(tr("Длина кода"), this, "LengthBox");
    auto* lengthLayout = new QGridLayout(lengthBox);
    lengthLayout->setContentsMargins(6, 4, 6, 4);
    lengthLayout->setSpacing(3);
    m_length = named(new QLabel(lengthBox), "CodeLength", tr("Длина кода"));
    m_length->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    lengthLayout->addWidget(m_length, 0, 0, 1, 3);
    m_limit = named(new QComboBox(lengthBox), "LengthLimit", tr("Предел длины"));
    m_limit->setEditable(true);
    m_limit->setInsertPolicy(QComboBox::NoInsert);
    // "20" must stay 20, not complete to 2000.
    m_limit->setCompleter(nullptr);
    m_limit->addItem(tr("нет"), 0);
    for (int limit : kCommonLimits)
        m_limit->addItem(QString::number(limit), limit);
    m_limit->lineEdit()->setValidator(new QIntValidator(0, 100000000, m_limit));
    m_limit->setToolTip(tr("Сколько знаков принимает форум или чат"));
    auto* limitLabel = new QLabel(tr("Предел:"), lengthBox);
    limitLabel->setBuddy(m_limit);
    m_fit = named(new QCheckBox(tr("Уложить"), lengthBox), "FitToLimit", tr("Уложить в предел"));
    m_fit->setToolTip(tr("Объединять соседние знаки одного цвета, пока код не уложится в предел"));
    lengthLayout->addWidget(limitLabel, 1, 0);
    lengthLayout->addWidget(m_limit, 1, 1);
    lengthLayout->addWidget(m_fit, 1, 2);
    m_error = named(new QLabel(lengthBox), "ColorError", tr("Отклонение цветов"));
    m_error->setWordWrap(true);
    lengthLayout->addWidget(m_error, 2, 0, 1, 3);
    lengthLayout->setColumnStretch(1, 1);
    column->addWidget(lengthBox);

    // Reading back and presets.
    auto* presetBox = group(tr("Наборы цветов"), this, "PresetBox");
    auto* presetLayout = new QGridLayout(presetBox);
    presetLayout->setContentsMargins(6, 4, 6, 4);
    presetLayout->setSpacing(3);
    m_presets = named(new QComboBox(presetBox), "PresetList", tr("Набор цветов"));
    m_presets->setToolTip(tr("Готовые и сохранённые вами градиенты"));
    m_presetApply =
        named(new QPushButton(tr("Взять"), presetBox), "PresetApply", tr("Взять набор цветов"));
    m_presetSave = named(new QPushButton(tr("Сохранить..."), presetBox), "PresetSave",
                         tr("Сохранить набор цветов"));
    m_presetDelete = named(new QPushButton(tr("Удалить"), presetBox), "PresetDelete",
                           tr("Удалить набор цветов"));
    m_readBack =
        named(new QPushButton(tr("Прочитать код..."), presetBox), "ReadBack", tr("Прочитать код"));
    m_readBack->setToolTip(
        tr("Взять текст и цвета из готового кода: из буфера обмена или вставленного"));
    for (QPushButton* b : {m_presetApply, m_presetSave, m_presetDelete, m_readBack})
        b->setAutoDefault(false);
    presetLayout->addWidget(m_presets, 0, 0, 1, 3);
    presetLayout->addWidget(m_presetApply, 1, 0);
    presetLayout->addWidget(m_presetSave, 1, 1);
    presetLayout->addWidget(m_presetDelete, 1, 2);
    presetLayout->addWidget(m_readBack, 2, 0, 1, 3);
    column->addWidget(presetBox);

    // Tab order: top to bottom, as the panel reads.
    QWidget* order[] = {m_preview,    m_dark,         m_stopList,   m_stopAdd,      m_stopColor,
                        m_stopRemove, m_stopPosition, m_space,      m_hue,          m_skipSpaces,
                        m_escapeHtml, m_useTemplate,  m_template,   m_limit,        m_fit,
                        m_presets,    m_presetApply,  m_presetSave, m_presetDelete, m_readBack};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    auto edited = [this] {
        if (m_updating)
            return;
        Q_EMIT settingsEdited();
        Q_EMIT codeOptionsChanged();
    };
    connect(m_space, &QComboBox::activated, this, [this, edited] {
        updateHueEnabled();
        edited();
    });
    connect(m_hue, &QComboBox::activated, this, edited);
    connect(m_skipSpaces, &QCheckBox::toggled, this, edited);
    connect(m_escapeHtml, &QCheckBox::toggled, this, edited);
    connect(m_useTemplate, &QCheckBox::toggled, this, [this, edited] {
        m_template->setEnabled(m_useTemplate->isChecked());
        edited();
    });
    connect(m_template, &QLineEdit::textEdited, this, edited);
    connect(m_limit, &QComboBox::activated, this, edited);
    connect(m_limit->lineEdit(), &QLineEdit::editingFinished, this, [this, edited] {
        if (!m_limit->lineEdit()->isModified())
            return;
        m_limit->lineEdit()->setModified(false);
        edited();
    });
    connect(m_fit, &QCheckBox::toggled, this, edited);
    connect(m_dark, &QCheckBox::toggled, this, [this](bool dark) {
        applyPreviewBackground();
        if (m_updating)
            return;
        Q_EMIT settingsEdited();
        Q_EMIT darkPreviewToggled(dark);
    });
    connect(m_stopList, &QTreeWidget::currentItemChanged, this, [this] { updateStopButtons(); });
    connect(m_stopList, &QTreeWidget::itemActivated, this,
            [this] { Q_EMIT stopColorRequested(currentStopRow()); });
    connect(m_stopAdd, &QPushButton::clicked, this, &GradientPanel::onAddStop);
    connect(m_stopRemove, &QPushButton::clicked, this, &GradientPanel::onRemoveStop);
    connect(m_stopColor, &QPushButton::clicked, this,
            [this] { Q_EMIT stopColorRequested(currentStopRow()); });
    connect(m_stopPosition, &QDoubleSpinBox::valueChanged, this, &GradientPanel::onPositionChanged);
    connect(m_readBack, &QPushButton::clicked, this, &GradientPanel::readBackRequested);
    connect(m_presetApply, &QPushButton::clicked, this, &GradientPanel::presetApplyRequested);
    connect(m_presetSave, &QPushButton::clicked, this, &GradientPanel::presetSaveRequested);
    connect(m_presetDelete, &QPushButton::clicked, this, &GradientPanel::presetDeleteRequested);
    connect(m_presets, &QComboBox::currentIndexChanged, this, [this] {
        m_presetDelete->setEnabled(currentOwnPreset() >= 0);
        m_presetApply->setEnabled(m_presets->currentIndex() >= 0);
    });

    m_template->setEnabled(false);
    updateHueEnabled();
    rebuildStopList();
    setCurrentStopRow(0);
    applyPreviewBackground();
    showLength(0, 0);
    showColorError(-1);
}

PanelSettings GradientPanel::settings() const {
    PanelSettings s;
    s.colorSpace = m_space->currentData().toString();
    s.hueDirection = m_hue->currentData().toString();
    s.skipSpaces = m_skipSpaces->isChecked();
    s.escapeHtml = m_escapeHtml->isChecked();
    bool ok = false;
    const int typed = m_limit->currentText().toInt(&ok);
    s.lengthLimit = ok ? std::max(0, typed) : 0;
    s.fitToLimit = m_fit->isChecked();
    s.useTemplate = m_useTemplate->isChecked();
    s.codeTemplate = m_template->text();
    s.darkPreview = m_dark->isChecked();
    return s;
}

void GradientPanel::setSettings(const PanelSettings& s) {
    m_updating = true;
    const int space = m_space->findData(s.colorSpace);
    m_space->setCurrentIndex(space >= 0 ? space : 0);
    const int hue = m_hue->findData(s.hueDirection);
    m_hue->setCurrentIndex(hue >= 0 ? hue : 0);
    m_skipSpaces->setChecked(s.skipSpaces);
    m_escapeHtml->setChecked(s.escapeHtml);
    const int limit = m_limit->findData(s.lengthLimit);
    if (limit >= 0)
        m_limit->setCurrentIndex(limit);
    else
        m_limit->setEditText(QString::number(s.lengthLimit));
    m_fit->setChecked(s.fitToLimit);
    m_useTemplate->setChecked(s.useTemplate);
    m_template->setEnabled(s.useTemplate);
    m_template->setText(s.codeTemplate);
    m_dark->setChecked(s.darkPreview);
    m_updating = false;
    updateHueEnabled();
    applyPreviewBackground();
}

void GradientPanel::setMiddleStops(QList<PanelStop> stops) {
    std::stable_sort(stops.begin(), stops.end(), [](const PanelStop& a, const PanelStop& b) {
        return a.position < b.position;
    });
    m_stops = std::move(stops);
    rebuildStopList();
}

void GradientPanel::setEnds(ColorValue begin, ColorValue end) {
    m_begin = begin;
    m_end = end;
    const int row = currentStopRow();
    rebuildStopList();
    setCurrentStopRow(row);
}

int GradientPanel::currentStopRow() const {
    QTreeWidgetItem* item = m_stopList->currentItem();
    return item ? m_stopList->indexOfTopLevelItem(item) : -1;
}

void GradientPanel::setCurrentStopRow(int row) {
    if (row >= 0 && row < m_stopList->topLevelItemCount())
        m_stopList->setCurrentItem(m_stopList->topLevelItem(row));
    updateStopButtons();
}

void GradientPanel::setStopColor(int row, ColorValue color) {
    if (row < 1 || row > m_stops.size())
        return;
    m_stops[row - 1].color = color;
    rebuildStopList();
    setCurrentStopRow(row);
    Q_EMIT stopsEdited();
}

void GradientPanel::rebuildStopList() {
    const int row = currentStopRow();
    m_updating = true;
    m_stopList->clear();
    auto add = [this](ColorValue color, const QString& where) {
        const QColor shown = ResolveColor(color, palette());
        auto* item = new QTreeWidgetItem(m_stopList, {shown.name(), where});
        item->setIcon(0, swatch(shown));
    };
    add(m_begin, tr("начало"));
    for (const PanelStop& s : m_stops)
        add(s.color, QLocale().toString(s.position, 'f', 1) + QStringLiteral(" %"));
    add(m_end, tr("конец"));
    m_updating = false;
    setCurrentStopRow(std::min(row, m_stopList->topLevelItemCount() - 1));
}

void GradientPanel::updateStopButtons() {
    const int row = currentStopRow();
    const bool middle = row >= 1 && row <= m_stops.size();
    m_stopRemove->setEnabled(middle);
    m_stopColor->setEnabled(row >= 0);
    m_stopAdd->setEnabled(row < 0 || row <= m_stops.size());
    m_updating = true;
    m_stopPosition->setEnabled(middle);
    m_stopPosition->setValue(middle ? m_stops[row - 1].position : row == 0 ? 0 : 100);
    m_updating = false;
}

void GradientPanel::onPositionChanged(double value) {
    if (m_updating)
        return;
    const int row = currentStopRow();
    if (row < 1 || row > m_stops.size())
        return;
    PanelStop moved = m_stops[row - 1];
    moved.position = value;
    m_stops.removeAt(row - 1);
    // Keep the list ordered by position; the moved stop stays selected.
    const auto at = std::upper_bound(m_stops.begin(), m_stops.end(), value,
                                     [](double v, const PanelStop& s) { return v < s.position; });
    const int index = int(at - m_stops.begin());
    m_stops.insert(index, moved);
    rebuildStopList();
    setCurrentStopRow(index + 1);
    Q_EMIT stopsEdited();
}

void GradientPanel::onAddStop() {
    // After the selected row, halfway to the next; its colour halfway too.
    int row = currentStopRow();
    if (row < 0)
        row = 0;
    if (row > m_stops.size())
        return;
    const double from = row == 0 ? 0 : m_stops[row - 1].position;
    const double to = row == m_stops.size() ? 100 : m_stops[row].position;
    const ColorValue a = row == 0 ? m_begin : m_stops[row - 1].color;
    const ColorValue b = row == m_stops.size() ? m_end : m_stops[row].color;
    const QColor ca = ResolveColor(a, palette());
    const QColor cb = ResolveColor(b, palette());
    const ColorValue mid = ToColorValue(QColor(
        (ca.red() + cb.red()) / 2, (ca.green() + cb.green()) / 2, (ca.blue() + cb.blue()) / 2));
    m_stops.insert(row, PanelStop{mid, (from + to) / 2});
    rebuildStopList();
    setCurrentStopRow(row + 1);
    Q_EMIT stopsEdited();
}

void GradientPanel::onRemoveStop() {
    const int row = currentStopRow();
    if (row < 1 || row > m_stops.size())
        return;
    m_stops.removeAt(row - 1);
    rebuildStopList();
    setCurrentStopRow(row);
    Q_EMIT stopsEdited();
}

void GradientPanel::updateHueEnabled() {
    const auto space = ColorSpaceFromName(m_space->currentData().toString());
    m_hue->setEnabled(space && HasHue(*space));
}

void GradientPanel::applyPreviewBackground() {
    QPalette pal = m_preview->palette();
    const bool dark = m_dark->isChecked();
    pal.setColor(QPalette::Base, dark ? QColor(0x1e, 0x1e, 0x1e) : QColor(Qt::white));
    pal.setColor(QPalette::Text, dark ? QColor(0xe0, 0xe0, 0xe0) : QColor(Qt::black));
    m_preview->setPalette(pal);
}

void GradientPanel::showPreview(const DecodeResult& decoded, qsizetype maxBytes) {
    // Built with a cursor: parsing the code as HTML costs several times more.
    qsizetype shown = std::min(decoded.text.size(), maxBytes);
    while (shown > 0 && shown < decoded.text.size() && (uchar(decoded.text[shown]) & 0xC0) == 0x80)
        --shown; // never half a character
    // Filled apart from the view and handed over whole (the view deletes the
    // document it had): the view lays it out once.
    auto* doc = new QTextDocument(m_preview);
    doc->setDefaultFont(m_preview->font());
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    const QTextCharFormat plain;
    qsizetype at = 0;
    auto insert = [&](qsizetype end, const QTextCharFormat& format) {
        end = std::min(end, shown);
        if (end <= at)
            return;
        QString piece = QString::fromUtf8(decoded.text.constData() + at, end - at);
        piece.remove(QLatin1Char('\r'));
        cursor.insertText(piece, format);
        at = end;
    };
    QTextCharFormat colored;
    for (const DecodedRun& run : decoded.runs) {
        if (run.textBegin >= shown)
            break;
        insert(run.textBegin, plain);
        colored.setForeground(ResolveColor(run.color, palette()));
        insert(run.textBegin + run.textLength, colored);
    }
    insert(shown, plain);
    cursor.endEditBlock();
    m_preview->setDocument(doc);
    noteShown(shown, decoded.text.size());
}

void GradientPanel::showPlainPreview(const QString& text, qsizetype maxBytes) {
    const QByteArray utf8 = text.toUtf8();
    qsizetype shown = std::min(utf8.size(), maxBytes);
    while (shown > 0 && shown < utf8.size() && (uchar(utf8[shown]) & 0xC0) == 0x80)
        --shown; // never half a character
    m_preview->setPlainText(shown < utf8.size() ? QString::fromUtf8(utf8.first(shown)) : text);
    noteShown(shown, utf8.size());
}

void GradientPanel::noteShown(qsizetype shown, qsizetype total) {
    if (shown < total)
        m_previewNote->setText(
            tr("показано начало: %1 из %2 КБ").arg(shown / 1024).arg((total + 1023) / 1024));
    else
        m_previewNote->clear();
}

void GradientPanel::showLength(qsizetype characters, qsizetype bytes) {
    // The noun before its number: right for every number, in both languages.
    m_length->setText(tr("знаков: %1, байт: %2").arg(characters).arg(bytes));
}

QString GradientPanel::colorErrorWords(double error) {
    // OKLab distances: about 0.02 is the least difference most people see
    // side by side; past 0.1 two colours read as different ones.
    if (error < kJustNoticeableDifference)
        return tr("незаметно");
    if (error < 0.05)
        return tr("едва заметно");
    if (error < 0.1)
        return tr("заметно");
    return tr("сильно заметно");
}

void GradientPanel::showColorError(double error) {
    if (error < 0) {
        m_error->clear();
        return;
    }
    m_error->setText(tr("Отличие цветов: %1").arg(colorErrorWords(error)));
}

void GradientPanel::showCodeProblem(const QString& text) {
    m_error->setText(text);
}

void GradientPanel::setPresets(const QList<GradientPreset>& builtIn,
                               const QList<GradientPreset>& own) {
    const QString current = m_presets->currentText();
    m_presets->clear();
    for (const GradientPreset& p : builtIn)
        m_presets->addItem(p.name, p.gradient);
    m_builtInCount = int(builtIn.size());
    if (!own.isEmpty())
        m_presets->insertSeparator(m_presets->count());
    for (const GradientPreset& p : own)
        m_presets->addItem(p.name, p.gradient);
    const int index = m_presets->findText(current);
    m_presets->setCurrentIndex(index >= 0 ? index : 0);
    m_presetDelete->setEnabled(currentOwnPreset() >= 0);
}

QString GradientPanel::currentPresetGradient() const {
    return m_presets->currentData().toString();
}

void GradientPanel::setCurrentOwnPreset(int index) {
    const int at = m_builtInCount + 1 + index;
    if (index >= 0 && at < m_presets->count())
        m_presets->setCurrentIndex(at);
}

int GradientPanel::currentOwnPreset() const {
    const int index = m_presets->currentIndex();
    // The separator sits between the built-in and the own ones.
    const int first = m_builtInCount + 1;
    return index >= first ? index - first : -1;
}

} // namespace huestrand
