// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/GradientPanel.h"

#include "ui_GradientPanel.h"

#include "ui/GradientBar.h"
#include "ui/StopEdits.h"

#include "color/Contrast.h"
#include "color/Legibility.h"
#include "color/WebColor.h"
#include "gradient/Gradient.h"
#include "markup/DecodeCode.h"
#include "markup/RunShape.h"
#include "ui/TargetChoices.h"
#include "unicode/GraphemeClusters.h"
#include "unicode/Utf8.h"
#include "unicode/WhiteSpace.h"
#include "widgets/SystemColors.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QFrame>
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
#include <QRandomGenerator>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace huestrand {

namespace {

// The preview's pages: a light one, a dark one, and the user's own.
constexpr ColorValue kLightPage{0xFFFFFF};
constexpr ColorValue kDarkPage{0x1E1E1E};
// A forum's default text size: the preview is never smaller.
constexpr int kReadablePixels = 13;

// Only these five count as collapsible in showPreview; a no-break space is not among them and so
// stays as written.
bool isHtmlSpace(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\f') || c == QLatin1Char('\r');
}

// A character under 4.5:1 gets a wavy underline in a red that shows on the page.
void markIfWeak(QTextCharFormat& format, ColorValue color, ColorValue page) {
    // The small allowance keeps a ratio that is exactly at the limit from being marked because of
    // floating-point rounding.
    if (ContrastRatio(color, page) >= kReadableContrast - 1e-9)
        return;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    // A page is dark when white stands out on it more than black does; the lighter red is for such
    // a page, the deeper red for a light one.
    const bool darkPage =
        ContrastRatio(colors::clWhite, page) > ContrastRatio(colors::clBlack, page);
    format.setUnderlineColor(darkPage ? QColor(0xff, 0x60, 0x60) : QColor(0xd0, 0x00, 0x00));
}

// The colour as the preview shows it, for the vision chosen (none for
// ordinary vision).
ColorValue seenColor(ColorValue color, std::optional<ColorVision> vision) {
    return vision ? SimulateColorVision(*vision, color) : color;
}

// These kinds get HTML's white space rules in showPreview, where line breaks fold into spaces.
// BBCode is kept apart there because its line breaks survive.
bool isHtmlKind(DecodedKind kind) {
    return kind == DecodedKind::HtmlDoubleQuoted || kind == DecodedKind::HtmlSingleQuoted ||
           kind == DecodedKind::HtmlUnquoted || kind == DecodedKind::Html;
}

// The limits forums and chats commonly set on a post, in characters.
constexpr int kCommonLimits[] = {255, 500, 1000, 2000, 5000, 10000, 65535};
// The game's chat line and a chat message, named in the list.
constexpr int kGameChatLimit = 256;
// Must also be in kCommonLimits to appear: fillChoices only changes the caption of the entry equal
// to it. kGameChatLimit, in contrast, is added as an entry of its own.
constexpr int kChatMessageLimit = 2000;
// The list shows a six-stop gradient whole, like the longest built-in one.
constexpr int kStopRowsShown = 6;
// The longest message (a bad template) takes three lines.
constexpr int kMessageLines = 3;

// The pixmap is cleared first because a new one has undefined contents. A 13 by 13 rectangle with
// a one-pixel outline fills all 14 pixels each way.
QIcon swatch(const QColor& color) {
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.setBrush(color);
    p.drawRect(0, 0, 13, 13);
    return QIcon(pixmap);
}

} // namespace

// m_gradient is the state being edited; the list and the bar are redrawn from it by
// rebuildStopList and setSpace. The order at the end of the constructor matters: the choices are
// filled before anything is connected, so filling them announces no edit, and the list needs its
// rows before fitStopListRows can measure one.
GradientPanel::GradientPanel(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<::Ui::GradientPanel>()) {
    // The form goes into a scroll area: when the window is shorter than the
    // panel, the panel scrolls instead of squeezing its controls.
    auto* content = new QWidget;
    ui->setupUi(content);
    setObjectName(QStringLiteral("Panel"));
    content->setObjectName(QStringLiteral("PanelContent"));
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("PanelScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // The scroll area takes ownership of content, which was created without a parent.
    scroll->setWidget(content);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(scroll);
    // Refilled on every change of the code: no undo history to keep.
    ui->Preview->setUndoRedoEnabled(false);
    ui->StopList->header()->setStretchLastSection(true);
    ui->StopList->setColumnWidth(0, 96);
    ui->LengthLimit->lineEdit()->setAccessibleName(tr("Предел длины"));
    // Room for every message, so none moves a control when it comes or goes.
    const QString lines = QStringList(kMessageLines, QStringLiteral("0")).join(QLatin1Char('\n'));
    // The measured text is three lines of a single digit; the frame and the margin are each added
    // twice, for the top and the bottom.
    ui->ColorError->setFixedHeight(ui->ColorError->fontMetrics().size(0, lines).height() +
                                   2 * ui->ColorError->frameWidth() + 2 * ui->ColorError->margin());
    // A stored template is never cut to the line edit's default limit.
    ui->CodeTemplate->setMaxLength(std::numeric_limits<int>::max());
    m_targets = new TargetChoices(ui->MixBox);
    ui->MixLayout->addWidget(m_targets, ui->MixLayout->rowCount(), 0, 1, 2);
    // Their room is held whether or not there is a figure or a note, so
    // nothing below moves. The figure wraps onto a second line, since its
    // count of weak characters comes last; the note is cut if it must be.
    ui->PreviewContrast->setLines(2);
    // A sample text, put in only so that the size hint on the next line has a line to measure,
    // then cleared.
    ui->PreviewNote->setText(contrastWords(1, 1));
    ui->PreviewNote->setFixedHeight(ui->PreviewNote->sizeHint().height());
    ui->PreviewNote->clear();
    fillChoices();
    connectControls();
    addShortcuts();
    updateHueEnabled();
    rebuildStopList();
    fitStopListRows();
    setCurrentStopRow(0);
    applyPreviewBackground();
    // showLength reads the limit through settings(), so it can run only once the choices are
    // filled and m_targets exists.
    showLength(0, 0);
    // A negative error means that none was measured, and showMessage then leaves the colour line
    // out.
    showColorError(-1);
}

// Defined here because the generated form header is included here: unique_ptr needs the complete
// type to delete the form.
GradientPanel::~GradientPanel() = default;

// Takes the height of row 0 for all rows, so the list must not be empty. With rows of 20 pixels
// the list gets 120, plus its header and the frame at top and bottom.
void GradientPanel::fitStopListRows() {
    QTreeWidget* list = ui->StopList;
    const int rows = list->sizeHintForRow(0) * kStopRowsShown;
    list->setFixedHeight(rows + list->header()->sizeHint().height() + 2 * list->frameWidth());
}

QTextBrowser* GradientPanel::preview() const {
    return ui->Preview;
}

void GradientPanel::fillChoices() {
    const struct {
        ColorSpace space;
        QString caption;
        QString hint;
    } spaces[] = {
        {ColorSpace::Srgb, tr("sRGB (по каналам)"),
         tr("Каждый канал по прямой от цвета к цвету: середина темнее и серее")},
        {ColorSpace::SrgbLinear, tr("Линейный RGB"), tr("Смешивание света: середина светлее")},
        {ColorSpace::Oklab, tr("OKLab"), tr("Ровная на глаз яркость, без серой середины")},
        {ColorSpace::Oklch, tr("OKLCh (по кругу)"), tr("Через оттенки радуги, ровная яркость")},
        {ColorSpace::Hsl, tr("HSL (по кругу)"), tr("Через оттенки радуги, как в редакторах")},
        {ColorSpace::Hsv, tr("HSV (по кругу)"), tr("Через оттенки радуги, яркие цвета")},
    };
    // The item's data is the space's name, not the translated caption. settings() stores that name
    // and setSpace finds the item by it, so stored settings hold in any interface language.
    for (const auto& sp : spaces) {
        ui->ColorSpace->addItem(sp.caption, ColorSpaceName(sp.space));
        ui->ColorSpace->setItemData(ui->ColorSpace->count() - 1, sp.hint, Qt::ToolTipRole);
    }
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
        ui->HueDirection->addItem(h.caption, HueDirectionName(h.hue));
        ui->HueDirection->setItemData(ui->HueDirection->count() - 1, h.hint, Qt::ToolTipRole);
    }
    // "20" must stay 20, not complete to 2000.
    ui->LengthLimit->setCompleter(nullptr);
    // The data 0 is what settings() returns as the limit, and showLength treats 0 as no limit.
    ui->LengthLimit->addItem(tr("нет"), 0);
    for (int limit : kCommonLimits) {
        // Puts 256 in its place by size, once: 255 is not above it, 500 is and adds it first, and
        // from 1000 on findData finds it. This relies on kCommonLimits being in ascending order.
        if (limit > kGameChatLimit && ui->LengthLimit->findData(kGameChatLimit) < 0)
            ui->LengthLimit->addItem(tr("%1 - строка чата игры").arg(kGameChatLimit),
                                     kGameChatLimit);
        ui->LengthLimit->addItem(limit == kChatMessageLimit ? tr("%1 - сообщение в чате").arg(limit)
                                                            : QString::number(limit),
                                 limit);
    }
    // The upper bound fits an int, which is what settings() parses the typed text into.
    ui->LengthLimit->lineEdit()->setValidator(new QIntValidator(0, 100000000, ui->LengthLimit));
    // -1 marks ordinary vision: seenAs() turns a negative number into no simulation. The entries
    // below carry the ColorVision value itself.
    ui->SeenAs->addItem(tr("обычное"), -1);
    ui->SeenAs->setItemData(0, tr("Обычное цветовое зрение"), Qt::ToolTipRole);
    const struct {
        ColorVision vision;
        QString caption;
        QString hint;
    } visions[] = {
        {ColorVision::Protanopia, tr("протанопия"),
         tr("Без красных колбочек: красный тёмный, "
            "красный и зелёный похожи")},
        {ColorVision::Deuteranopia, tr("дейтеранопия"),
         tr("Без зелёных колбочек: красный и зелёный похожи (чаще всего)")},
        {ColorVision::Tritanopia, tr("тританопия"),
         tr("Без синих колбочек: синий и зелёный, жёлтый и розовый похожи")},
        {ColorVision::Achromatopsia, tr("ахроматопсия"), tr("Без цвета, только светлота")},
    };
    for (const auto& v : visions) {
        ui->SeenAs->addItem(v.caption, int(v.vision));
        ui->SeenAs->setItemData(ui->SeenAs->count() - 1, v.hint, Qt::ToolTipRole);
    }
}

void GradientPanel::connectControls() {
    // The common answer to a control that changes the code: first the settings are reported as
    // edited, then the code as due for rewriting. With m_updating set, the panel itself is moving
    // the controls and nothing is announced.
    auto edited = [this] {
        if (m_updating)
            return;
        Q_EMIT settingsEdited();
        Q_EMIT codeOptionsChanged();
    };
    // Goes through setSpace, so m_gradient, the hue box and the bar already agree when the owner
    // hears of the edit and reads settings().
    auto spaceEdited = [this, edited] {
        setSpace(
            ColorSpaceFromName(ui->ColorSpace->currentData().toString()).value_or(ColorSpace::Srgb),
            HueDirectionFromName(ui->HueDirection->currentData().toString())
                .value_or(HueDirection::Shorter));
        edited();
    };
    // The activated signal comes from the user's choice only, so the setCurrentIndex calls in
    // setSpace do not come back here as edits.
    connect(ui->ColorSpace, &QComboBox::activated, this, spaceEdited);
    connect(ui->HueDirection, &QComboBox::activated, this, spaceEdited);
    connect(ui->SkipSpaces, &QCheckBox::toggled, this, edited);
    connect(ui->EscapeHtml, &QCheckBox::toggled, this, edited);
    connect(m_targets, &TargetChoices::changed, this, edited);
    // The field and the target choices follow the box before the edit is announced, because the
    // owner may read settings() at once and these include the target.
    connect(ui->UseTemplate, &QCheckBox::toggled, this, [this, edited] {
        ui->CodeTemplate->setEnabled(ui->UseTemplate->isChecked());
        m_targets->setTemplateUsed(ui->UseTemplate->isChecked());
        edited();
    });

    connect(ui->CodeTemplate, &QLineEdit::textEdited, this, edited);
    connect(ui->LengthLimit, &QComboBox::activated, this, edited);
    QLineEdit* limitLine = ui->LengthLimit->lineEdit();
    connect(limitLine, &QLineEdit::editingFinished, this, [limitLine, edited] {
        // editingFinished also comes when the field merely loses focus. Only typing sets the
        // modified flag, so tabbing through the field does not have the code written again; the
        // flag is cleared for the next time.
        if (!limitLine->isModified())
            return;
        limitLine->setModified(false);
        edited();
    });
    connect(ui->FitToLimit, &QCheckBox::toggled, this, edited);
    connect(ui->CharsPerColour, &QSpinBox::valueChanged, this, edited);
    // The page is repainted even while the panel sets its own controls; only the signals are held
    // back then. The code is rewritten just when it depends on the page, that is, with
    // MakeReadable on.
    connect(ui->PreviewDark, &QCheckBox::toggled, this, [this](bool dark) {
        applyPreviewBackground();
        if (m_updating)
            return;
        Q_EMIT settingsEdited();
        Q_EMIT darkPreviewToggled(dark);
        // The readable code is made for the page.
        if (ui->MakeReadable->isChecked())
            Q_EMIT codeOptionsChanged();
    });
    connect(ui->PreviewOwnPage, &QCheckBox::toggled, this, [this, edited] {
        applyPreviewBackground();
        if (m_updating)
            return;
        Q_EMIT previewViewChanged();
        edited();
    });
    connect(ui->PreviewPageColor, &QPushButton::clicked, this, &GradientPanel::pageColorRequested);
    connect(ui->SeenAs, &QComboBox::activated, this, &GradientPanel::previewViewChanged);
    connect(ui->MakeReadable, &QCheckBox::toggled, this, edited);
    // Comes for clicks, keys and setCurrentItem alike, so the buttons, the position field and the
    // bar follow the selection whichever way it changed.
    connect(ui->StopList, &QTreeWidget::currentItemChanged, this, [this] { updateStopButtons(); });
    connect(ui->StopList, &QTreeWidget::itemActivated, this,
            [this] { Q_EMIT stopColorRequested(currentStopRow()); });
    connect(ui->GradientBar, &GradientBar::currentChanged, this, &GradientPanel::setCurrentStopRow);
    // The bar's requests run the same methods as the controls beside the list. moveStop answers
    // before it returns, giving the bar the new gradient and the new chosen index, and the bar's
    // drag depends on that to keep hold of a stop that has passed its neighbour.
    connect(ui->GradientBar, &GradientBar::stopMoved, this, &GradientPanel::moveStop);
    connect(ui->GradientBar, &GradientBar::stopAdded, this, &GradientPanel::addStopAt);
    connect(ui->GradientBar, &GradientBar::stopRemoved, this, &GradientPanel::removeStop);
    connect(ui->GradientBar, &GradientBar::stopActivated, this, &GradientPanel::stopColorRequested);
    // Reversing passes true so that the selection moves with its stop to the mirrored row.
    connect(ui->StopReverse, &QPushButton::clicked, this,
            [this] { editWhole(ReversedGradient(m_gradient), true); });
    connect(ui->StopSpread, &QPushButton::clicked, this,
            [this] { editWhole(EvenlySpread(m_gradient)); });
    connect(ui->StopRandom, &QPushButton::clicked, this,
            [this] { editWhole(RandomPleasantStops(m_gradient, *QRandomGenerator::global())); });
    connect(ui->PresetExport, &QPushButton::clicked, this, &GradientPanel::presetExportRequested);
    connect(ui->PresetImport, &QPushButton::clicked, this, &GradientPanel::presetImportRequested);
    connect(ui->StopAdd, &QPushButton::clicked, this, &GradientPanel::onAddStop);
    connect(ui->StopRemove, &QPushButton::clicked, this, &GradientPanel::onRemoveStop);
    connect(ui->StopColor, &QPushButton::clicked, this,
            [this] { Q_EMIT stopColorRequested(currentStopRow()); });
    connect(ui->StopPosition, &QDoubleSpinBox::valueChanged, this,
            &GradientPanel::onPositionChanged);
    connect(ui->ReadBack, &QPushButton::clicked, this, &GradientPanel::readBackRequested);
    connect(ui->PresetApply, &QPushButton::clicked, this, &GradientPanel::presetApplyRequested);
    connect(ui->PresetSave, &QPushButton::clicked, this, &GradientPanel::presetSaveRequested);
    connect(ui->PresetDelete, &QPushButton::clicked, this, &GradientPanel::presetDeleteRequested);
    connect(ui->PresetList, &QComboBox::currentIndexChanged, this, [this] {
        ui->PresetDelete->setEnabled(currentOwnPreset() >= 0);
        ui->PresetApply->setEnabled(ui->PresetList->currentIndex() >= 0);
    });
}

// Collects the controls and the parts of m_gradient that are settings: space, hue and the middle
// stops. The two end colours are not included; setSettings puts the stored middle between whatever
// ends the panel has then.
PanelSettings GradientPanel::settings() const {
    PanelSettings s;
    s.colorSpace = ColorSpaceName(m_gradient.space);
    s.hueDirection = HueDirectionName(m_gradient.hue);
    s.skipSpaces = ui->SkipSpaces->isChecked();
    s.escapeHtml = ui->EscapeHtml->isChecked();
    bool ok = false;
    // A named limit is its item's number; anything else, the number typed.
    const int item = ui->LengthLimit->findText(ui->LengthLimit->currentText());
    // A choice from the list gives its data, so the captioned entry for 256 yields 256. A typed
    // 750 matches no entry and is parsed as it stands. Text that is not a number ends up as 0, no
    // limit.
    const int typed = item >= 0 ? ui->LengthLimit->itemData(item).toInt(&ok)
                                : ui->LengthLimit->currentText().toInt(&ok);
    s.lengthLimit = ok ? std::max(0, typed) : 0;
    s.fitToLimit = ui->FitToLimit->isChecked();
    s.useTemplate = ui->UseTemplate->isChecked();
    s.codeTemplate = ui->CodeTemplate->text();
    s.darkPreview = ui->PreviewDark->isChecked();
    const std::optional<CodeKind> target = m_targets->target();
    s.codeTarget = target ? CodeKindName(*target) : QString();
    s.compactTarget = m_targets->compact();
    const CodeStyles styles = m_targets->checkedStyles();
    s.bold = styles.bold;
    s.italic = styles.italic;
    s.underline = styles.underline;
    s.strike = styles.strike;
    s.middleStops = FormatMiddleStops(middleStops());
    s.charsPerColour = ui->CharsPerColour->value();
    // Left unset while the box is off; setSettings takes a non-empty page colour to mean that the
    // box is on.
    if (ui->PreviewOwnPage->isChecked())
        s.pageColor = FormatWebColor(m_ownPage);
    s.makeReadable = ui->MakeReadable->isChecked();
    return s;
}

void GradientPanel::setSkipSpaces(bool skip) {
    ui->SkipSpaces->setChecked(skip);
}

void GradientPanel::setSettings(const PanelSettings& s) {
    m_updating = true;
    setSpace(ColorSpaceFromName(s.colorSpace).value_or(ColorSpace::Srgb),
             HueDirectionFromName(s.hueDirection).value_or(HueDirection::Shorter));
    ui->SkipSpaces->setChecked(s.skipSpaces);
    ui->EscapeHtml->setChecked(s.escapeHtml);
    // A limit outside the list goes into the edit field as plain digits, which settings() parses
    // back to the same number.
    const int limit = ui->LengthLimit->findData(s.lengthLimit);
    if (limit >= 0)
        ui->LengthLimit->setCurrentIndex(limit);
    else
        ui->LengthLimit->setEditText(QString::number(s.lengthLimit));
    ui->FitToLimit->setChecked(s.fitToLimit);
    ui->UseTemplate->setChecked(s.useTemplate);
    ui->CodeTemplate->setEnabled(s.useTemplate);
    m_targets->setTemplateUsed(s.useTemplate);
    ui->CodeTemplate->setText(s.codeTemplate);
    ui->PreviewDark->setChecked(s.darkPreview);
    ui->CharsPerColour->setValue(s.charsPerColour);
    m_targets->setTarget(s.codeTarget.isEmpty() ? std::nullopt : CodeKindFromName(s.codeTarget),
                         s.compactTarget);
    m_targets->setStyles(CodeStyles{s.bold, s.italic, s.underline, s.strike});
    // Text that cannot be parsed leaves the present stops alone. Otherwise the stored stops go
    // between the current ends, so a gradient of at least two stops results even when the stored
    // list is empty.
    if (const std::optional<QList<GradientStop>> middle = ParseMiddleStops(s.middleStops)) {
        Gradient stored = m_gradient;
        stored.stops = QList<GradientStop>{m_gradient.stops.first()} + *middle +
                       QList<GradientStop>{m_gradient.stops.last()};
        setGradient(stored);
    }
    // Set before the box is ticked, because ticking it paints the page in m_ownPage. With an empty
    // or unreadable colour the last own colour is kept for later use.
    if (const std::optional<ColorValue> own = ParseWebColor(s.pageColor))
        m_ownPage = *own;
    ui->PreviewOwnPage->setChecked(!s.pageColor.isEmpty());
    ui->MakeReadable->setChecked(s.makeReadable);
    m_updating = false;
    // The own colour can change while its box stays ticked, and then no toggle repaints the page;
    // this call covers that case.
    applyPreviewBackground();
}

// Keeps the gradient, both boxes, the hue box's enabled state and the bar in step. A name missing
// from a box gives -1 from findData, which becomes the first entry. It sends no signal, so callers
// announce the edit themselves.
void GradientPanel::setSpace(ColorSpace space, HueDirection hue) {
    m_gradient.space = space;
    m_gradient.hue = hue;
    ui->ColorSpace->setCurrentIndex(std::max(0, ui->ColorSpace->findData(ColorSpaceName(space))));
    ui->HueDirection->setCurrentIndex(
        std::max(0, ui->HueDirection->findData(HueDirectionName(hue))));
    updateHueEnabled();
    ui->GradientBar->setGradient(m_gradient);
}

// Takes a gradient from outside without emitting stopsEdited. One with fewer than two stops is
// refused, since the rest of the panel takes the first and last stops for granted. The selected
// row is kept, or moved to the last one if the new gradient is shorter.
void GradientPanel::setGradient(const Gradient& gradient) {
    if (gradient.stops.size() < 2)
        return;
    // Stops keep their places as given: one without a place keeps the even
    // spread, exact as no written percentage is, until a stop is edited.
    const Gradient& taken = gradient;
    const int row = currentStopRow();
    m_gradient.stops = taken.stops;
    setSpace(taken.space, taken.hue);
    rebuildStopList();
    setCurrentStopRow(std::min(row, lastRow()));
}

// Everything between the two ends; with just two stops the length is 0 and the list is empty.
QList<GradientStop> GradientPanel::middleStops() const {
    return m_gradient.stops.mid(1, m_gradient.stops.size() - 2);
}

void GradientPanel::setMiddleStops(QList<GradientStop> stops) {
    // The sort is stable, so stops at the same position keep the order they came in, which decides
    // on which side of the jump each colour lies. A stop without a position counts as 0 and goes
    // to the front.
    std::stable_sort(stops.begin(), stops.end(), [](const GradientStop& a, const GradientStop& b) {
        return a.position.value_or(0) < b.position.value_or(0);
    });
    const GradientStop begin = m_gradient.stops.first();
    const GradientStop end = m_gradient.stops.last();
    m_gradient.stops = QList<GradientStop>{begin} + stops + QList<GradientStop>{end};
    rebuildStopList();
}

void GradientPanel::setEnds(ColorValue begin, ColorValue end) {
    // Ends that are already in place cause no rebuild, so repeating the call costs nothing.
    if (m_gradient.stops.first().color == begin && m_gradient.stops.last().color == end)
        return;
    m_gradient.stops.first().color = begin;
    m_gradient.stops.last().color = end;
    const int row = currentStopRow();
    rebuildStopList();
    setCurrentStopRow(row);
}

int GradientPanel::currentStopRow() const {
    QTreeWidgetItem* item = ui->StopList->currentItem();
    return item ? ui->StopList->indexOfTopLevelItem(item) : -1;
}

// A row out of range leaves the selection alone. The buttons are updated in any case, because
// choosing the item that is already current sends no signal, though the number of stops around it
// may have changed.
void GradientPanel::setCurrentStopRow(int row) {
    if (row >= 0 && row < ui->StopList->topLevelItemCount())
        ui->StopList->setCurrentItem(ui->StopList->topLevelItem(row));
    updateStopButtons();
}

void GradientPanel::setStopColor(int row, ColorValue color) {
    // The middle stops only; the colours of the ends come in through setEnds or with a whole
    // gradient.
    if (row < 1 || row >= lastRow())
        return;
    m_gradient.stops[row].color = color;
    rebuildStopList();
    setCurrentStopRow(row);
    Q_EMIT stopsEdited();
}

void GradientPanel::rebuildStopList() {
    // Read before clear(), which takes the items and with them the current one. The selection is
    // put back at the end by row number, so callers that move a stop choose its new row themselves
    // afterwards.
    const int row = currentStopRow();
    m_updating = true;
    ui->StopList->clear();
    // The bar gets the gradient before any row is selected: its setCurrent refuses an index its
    // own stops do not have, so a new last index would be lost on the old gradient.
    ui->GradientBar->setGradient(m_gradient);
    for (int i = 0; i <= lastRow(); ++i) {
        const GradientStop& stop = m_gradient.stops[i];
        const QColor shown = ResolveColor(stop.color, palette());
        // The ends are named and the middle stops show their place in the user's number format:
        // 0.333 reads as 33.3 % or 33,3 %, depending on the locale.
        const QString where =
            i == 0           ? tr("начало")
            : i == lastRow() ? tr("конец")
                             : QLocale().toString(FixedPositions(m_gradient)[i] * 100, 'f', 1) +
                                   QStringLiteral(" %");
        auto* item = new QTreeWidgetItem(ui->StopList, {shown.name(), where});
        item->setIcon(0, swatch(shown));
    }
    m_updating = false;
    setCurrentStopRow(std::min(row, lastRow()));
}

void GradientPanel::updateStopButtons() {
    const int row = currentStopRow();
    ui->GradientBar->setCurrent(row);
    const bool middle = row >= 1 && row < lastRow();
    ui->StopRemove->setEnabled(middle);
    ui->StopColor->setEnabled(row >= 0);
    // Also enabled with no row selected (-1), when onAddStop starts from the first stop. Only the
    // last stop, with nothing after it, turns it off.
    ui->StopAdd->setEnabled(row < lastRow());
    // setValue emits valueChanged as typing does. The flag lets onPositionChanged tell the two
    // apart; without it, selecting a row would count as moving its stop to the rounded number
    // shown.
    m_updating = true;
    ui->StopPosition->setEnabled(middle);
    ui->StopPosition->setValue(middle ? FixedPositions(m_gradient)[row] * 100 : row == 0 ? 0 : 100);
    m_updating = false;
}

void GradientPanel::onPositionChanged(double value) {
    if (m_updating)
        return;
    moveStop(currentStopRow(), value);
}

// Before an edit, the stops without a place get the one the gradient gives
// them, so that they stay where they are shown.
void GradientPanel::placeStops() {
    // The places are worked out once, before any is written, so all come from the same layout.
    // With five stops and no written places the middle ones become 25, 50 and 75; without this,
    // changing one stop could shift the others. The ends are left as they are.
    const QList<double> positions = FixedPositions(m_gradient);
    for (qsizetype i = 1; i + 1 < m_gradient.stops.size(); ++i) {
        if (!m_gradient.stops[i].position)
            m_gradient.stops[i].position = positions[i] * 100;
    }
}

void GradientPanel::moveStop(int row, double value) {
    if (row < 1 || row >= lastRow())
        return;
    placeStops();
    QList<GradientStop>& stops = m_gradient.stops;
    // Taken out first, so the search below compares the stop with the others only and its index is
    // already right for the shortened list.
    GradientStop moved = stops.takeAt(row);
    moved.position = value;
    // Keep the list ordered by position; the moved stop stays selected.
    int index = 1;
    // With middle stops at 20, 50 and 80, moving the first to 60 passes 50, halts at 80 and
    // inserts at index 2. Equal positions are passed too, so the moved stop lands after them.
    // Starting at 1 and halting before the last keeps the ends at the ends.
    while (index < stops.size() - 1 && stops[index].position.value_or(0) <= value)
        ++index;
    stops.insert(index, moved);
    rebuildStopList();
    setCurrentStopRow(index);
    Q_EMIT stopsEdited();
}

// Position is in percent, while FixedPositions works in 0..1, hence the factor. With stops at 25,
// 50 and 75, one added at 50 goes after the existing 50, at index 3. The new stop is selected.
void GradientPanel::addStopAt(double position, ColorValue color) {
    placeStops();
    const QList<double> positions = FixedPositions(m_gradient);
    int index = 1;
    while (index < lastRow() && positions[index] * 100 <= position)
        ++index;
    m_gradient.stops.insert(index, GradientStop{color, position});
    rebuildStopList();
    setCurrentStopRow(index);
    Q_EMIT stopsEdited();
}

void GradientPanel::removeStop(int row) {
    if (row < 1 || row >= lastRow())
        return;
    placeStops();
    m_gradient.stops.removeAt(row);
    rebuildStopList();
    // The same row now holds the stop that followed the removed one. It exists even when the last
    // middle stop goes, as the end stop then moves into that row.
    setCurrentStopRow(row);
    Q_EMIT stopsEdited();
}

void GradientPanel::onAddStop() {
    // After the selected row, halfway to the next; its colour halfway too.
    const int row = std::max(0, currentStopRow());
    // Without a selection the row was taken as 0, so this is reached only when the end stop is
    // selected and there is no next one.
    if (row >= lastRow())
        return;
    const QList<double> positions = FixedPositions(m_gradient);
    const double from = positions[row] * 100;
    const double to = positions[row + 1] * 100;
    const QColor ca = ResolveColor(m_gradient.stops[row].color, palette());
    const QColor cb = ResolveColor(m_gradient.stops[row + 1].color, palette());
    // The plain mean of each channel in whole numbers: between black and white it is (0 + 255) / 2
    // = 127, placed at 50 if those are the only stops.
    const ColorValue mid = ToColorValue(QColor(
        (ca.red() + cb.red()) / 2, (ca.green() + cb.green()) / 2, (ca.blue() + cb.blue()) / 2));
    m_gradient.stops.insert(row + 1, GradientStop{mid, (from + to) / 2});
    rebuildStopList();
    setCurrentStopRow(row + 1);
    Q_EMIT stopsEdited();
}

// Replaces the whole gradient after a reverse, spread or random fill. Unlike setGradient it counts
// as a user's edit and is announced.
void GradientPanel::editWhole(const Gradient& edited, bool mirrored) {
    // Compared before the stops are overwritten. The ends have a signal of their own, sent ahead
    // of stopsEdited and only when a colour really differs: spreading the stops leaves them alone,
    // reversing usually swaps them.
    const bool endsMoved = edited.stops.first().color != m_gradient.stops.first().color ||
                           edited.stops.last().color != m_gradient.stops.last().color;
    const int row = currentStopRow();
    m_gradient.stops = edited.stops;
    setSpace(edited.space, edited.hue);
    rebuildStopList();
    // In a gradient of five stops the last row is 4, so a selected row 1 becomes 3 when mirrored.
    // No selection (-1) stays none.
    setCurrentStopRow(mirrored && row >= 0 ? lastRow() - row : row);
    if (endsMoved)
        Q_EMIT endsEdited(m_gradient.stops.first().color, m_gradient.stops.last().color);
    Q_EMIT stopsEdited();
}

void GradientPanel::addShortcuts() {
    // Inside the panel only; each is named in its control's hint.
    const struct {
        QKeySequence keys;
        QAbstractButton* button;
    } shortcuts[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), ui->StopAdd},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), ui->StopRemove},
        {QKeySequence(Qt::CTRL | Qt::Key_R), ui->ReadBack},
    };
    for (const auto& sc : shortcuts) {
        auto* shortcut = new QShortcut(sc.keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // Copied out for the lambda, which runs long after the local table and the loop's
        // reference into it are gone.
        QAbstractButton* button = sc.button;
        connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isEnabled())
                button->click();
        });
        button->setToolTip(hintWithKeys(button->toolTip(), sc.keys));
    }
    // Ctrl+= is Ctrl++ without Shift on most keyboards.
    auto* plain = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), this);
    plain->setContext(Qt::WidgetWithChildrenShortcut);
    connect(plain, &QShortcut::activated, ui->StopAdd, [this] {
        if (ui->StopAdd->isEnabled())
            ui->StopAdd->click();
    });
    auto* copy = new QShortcut(copyKeys(), this);
    copy->setContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QShortcut::activated, this, &GradientPanel::copyRequested);
    ui->Preview->setToolTip(hintWithKeys(ui->Preview->toolTip() + QLatin1Char('.') +
                                             QLatin1Char(' ') + tr("Копировать весь код"),
                                         copyKeys()));
}

QKeySequence GradientPanel::copyKeys() {
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
}

QString GradientPanel::hintWithKeys(const QString& hint, const QKeySequence& keys) {
    return tr("%1 (%2)").arg(hint, keys.toString(QKeySequence::NativeText));
}

void GradientPanel::onRemoveStop() {
    removeStop(currentStopRow());
}

void GradientPanel::updateHueEnabled() {
    ui->HueDirection->setEnabled(HasHue(m_gradient.space));
}

// The page and text colour fixed by the kind of code on show, or nothing where the light or dark
// choice applies. It reads m_previewPage, so that must be set before anything that depends on the
// page is worked out; plain text sets it to -1, which matches no case here.
std::optional<GradientPanel::ReaderPage> GradientPanel::readerPage() const {
    if (ui->PreviewOwnPage->isChecked())
        return std::nullopt; // the user's own page comes first
    // Each target's code as its reader shows it: the chat's blocks on its
    // dark page, the game's chat on its translucent dark band, IRC on the
    // classic client's white.
    switch (DecodedKind(m_previewPage)) {
    case DecodedKind::Discord:
        return ReaderPage{QColor(0x2b, 0x2d, 0x31), QColor(0xdb, 0xde, 0xe1)};
    case DecodedKind::McHex:
    case DecodedKind::McSection:
    case DecodedKind::McAmpersand:
    case DecodedKind::MiniMessage:
    case DecodedKind::McJson:
        return ReaderPage{QColor(0, 0, 0, 0x80), QColor(Qt::white)};
    case DecodedKind::Irc:
        return ReaderPage{QColor(Qt::white), QColor(Qt::black)};
    default:
        return std::nullopt;
    }
}

// The one answer to what colour the text is read against, used for the background, the weak marks
// and the contrast figure alike. The user's own page outranks the reader's, which outranks the
// light and dark pair. The half-transparent black band counts as plain black here.
ColorValue GradientPanel::pageColor() const {
    if (ui->PreviewOwnPage->isChecked())
        return m_ownPage;
    // A translucent band counts as its colour: text is read against its darkest.
    if (const std::optional<ReaderPage> reader = readerPage())
        return RgbColor(reader->page.red(), reader->page.green(), reader->page.blue());
    return ui->PreviewDark->isChecked() ? kDarkPage : kLightPage;
}

void GradientPanel::setOwnPageColor(ColorValue color) {
    m_ownPage = color;
    // With the box already on, setting it again would send no signal, so the repaint and the
    // signals are issued here. Otherwise ticking it does both through its handler, which reads the
    // colour stored just above.
    if (ui->PreviewOwnPage->isChecked()) {
        applyPreviewBackground();
        Q_EMIT previewViewChanged();
        Q_EMIT settingsEdited();
        Q_EMIT codeOptionsChanged();
    } else {
        ui->PreviewOwnPage->setChecked(true); // its own signals
    }
}

std::optional<ColorVision> GradientPanel::seenAs() const {
    const int vision = ui->SeenAs->currentData().toInt();
    if (vision < 0)
        return std::nullopt;
    return ColorVision(vision);
}

void GradientPanel::setPreviewFont(const QFont& font) {
    QFont readable = font;
    // QFontInfo gives the pixel size in use even for a font set in points, whose own pixelSize()
    // is -1. A 9-pixel font is raised to 13, a 16-pixel one stays.
    readable.setPixelSize(std::max(kReadablePixels, QFontInfo(font).pixelSize()));
    ui->Preview->setFont(readable);
    // The same font again would lay the whole preview out again.
    QTextDocument* doc = ui->Preview->document();
    if (doc && doc->defaultFont() != readable)
        doc->setDefaultFont(readable);
}

void GradientPanel::updatePageSwatch() {
    ui->PreviewPageColor->setIcon(swatch(ResolveColor(m_ownPage, palette())));
    // pageColor() does not look at the dark box while the own page is on, so the box is disabled
    // then.
    ui->PreviewDark->setEnabled(!ui->PreviewOwnPage->isChecked());
}

// Must run after each change to what pageColor() depends on: the own page and its box, the dark
// box and m_previewPage.
void GradientPanel::applyPreviewBackground() {
    QPalette pal = ui->Preview->palette();
    const ColorValue page = pageColor();
    QColor pageShown = ResolveColor(page, palette());
    // Uncoloured text in whichever of black and white reads better.
    const bool darkPage =
        ContrastRatio(colors::clWhite, page) > ContrastRatio(colors::clBlack, page);
    QColor text = darkPage ? QColor(0xe0, 0xe0, 0xe0) : QColor(Qt::black);
    // A reader's page replaces both colours chosen above. It is shown with its transparency,
    // whereas the contrast is counted against the colour pageColor() gives for it.
    if (const std::optional<ReaderPage> reader = readerPage()) {
        pageShown = reader->page;
        text = reader->text;
    }
    pal.setColor(QPalette::Base, pageShown);
    pal.setColor(QPalette::Text, text);
    ui->Preview->setPalette(pal);
    updatePageSwatch();
}

QString GradientPanel::contrastWords(double ratio, qsizetype below) {
    // Cut, not rounded: 4.49 must not read as 4.5.
    const QString figure = QString::number(std::floor(ratio * 10) / 10, 'f', 1);
    QString words;
    // The grade comes from the uncut ratio, while the text shows the cut figure.
    if (ratio >= 7)
        words = tr("контраст %1:1 — читается легко").arg(figure);
    else if (ratio >= kReadableContrast)
        words = tr("контраст %1:1 — читается").arg(figure);
    else if (ratio >= 3)
        words = tr("контраст %1:1 — читается с трудом").arg(figure);
    else
        words = tr("контраст %1:1 — плохо читается").arg(figure);
    if (below > 0)
        words += tr(", ниже 4.5:1 знаков: %1").arg(below);
    return words;
}

// Counts visible characters, not runs, so a long run weighs as much as its letters do. Colours are
// taken as the chosen vision sees them, and blanks are left out because their colour cannot be
// read.
void GradientPanel::showContrast(const DecodeResult& decoded) {
    ContrastTally tally(pageColor(), kReadableContrast);
    const std::optional<ColorVision> vision = seenAs();
    for (const DecodedRun& run : decoded.runs) {
        const ColorValue color = seenColor(run.color, vision);
        const QByteArrayView text =
            QByteArrayView(decoded.text).sliced(run.textBegin, run.textLength);
        if (text.isEmpty())
            continue;
        // Mostly a run is one code point, and so one cluster: no segmenter.
        const auto* first = reinterpret_cast<const unsigned char*>(text.data());
        if (Utf8SequenceLength(first, first + text.size()) == text.size()) {
            if (!IsWhiteSpaceCluster(text))
                tally.add(color);
            continue;
        }
        GraphemeCursor cursor(text);
        // next() gives the byte length of the next cluster and 0 at the end; at adds these up to
        // where the cluster starts. Two Cyrillic letters of two bytes each are looked at from 0
        // and from 2.
        for (qsizetype at = 0;;) {
            const qsizetype n = cursor.next();
            if (n == 0)
                break;
            if (!IsWhiteSpaceCluster(text.sliced(at, n)))
                tally.add(color);
            at += n;
        }
    }
    const ContrastFigures& f = tally.figures();
    // Text that is empty or all blanks has no lowest ratio to show.
    if (f.pieces == 0)
        ui->PreviewContrast->clear();
    else
        ui->PreviewContrast->setText(contrastWords(f.minRatio, f.below));
}

// Fills the preview in text order through the insert lambda, alternating plain gaps with coloured
// pieces up to the byte limit. The page is settled before the first piece, since the marks for
// weak characters are measured against it.
void GradientPanel::showPreview(const DecodeResult& decoded, qsizetype maxBytes) {
    // Built with a cursor: parsing the code as HTML costs several times more.
    qsizetype shown = std::min(decoded.text.size(), maxBytes);
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to a byte that
    // starts one. For two letters of two bytes each and a limit of 3, byte 3 is a continuation and
    // shown becomes 2.
    while (shown > 0 && shown < decoded.text.size() && (uchar(decoded.text[shown]) & 0xC0) == 0x80)
        --shown; // never half a character
    // The view's own document, cleared (formats and all, or every colour
    // ever shown would stay in it) and filled in one edit: the view lays it
    // out once, at its width. The view is not told of the empty page between,
    // which would take its scroll bar away and lay the page out at the
    // width without. A document handed over would be laid out first
    // unwrapped and then again at the width, and would stay behind.
    QTextDocument* doc = ui->Preview->document();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    {
        // Blocked for the clearing only: the scope ends before any text goes in, so the layout's
        // signals about the new text do reach the view.
        const QSignalBlocker quiet(doc->documentLayout());
        doc->clear();
    }
    const QTextCharFormat plain;
    // Bytes of decoded.text already handled. insert() moves it on, so each call names only where
    // its piece ends, and the calls must come in text order.
    qsizetype at = 0;
    // Shown as a browser lays it out: white space in a row is one space,
    // and none begins the text. HTML breaks a line only at <br>, which the
    // writer never writes, so its line breaks are spaces too; a forum's
    // reader makes a post's line breaks into <br> and keeps them.
    const bool html = isHtmlKind(decoded.kind);
    const bool collapse = html || decoded.kind == DecodedKind::BBCode;
    // True at the start, so leading blanks vanish. It lives outside the lambda because a row of
    // blanks may span pieces: one ending in a space followed by one beginning with a space still
    // gives a single space.
    bool afterSpace = true;
    auto insert = [&](qsizetype end, const QTextCharFormat& format) {
        end = std::min(end, shown);
        // Makes an empty gap, or a piece wholly past the cut, a call without effect, so callers
        // need no checks of their own.
        if (end <= at)
            return;
        QString piece = QString::fromUtf8(decoded.text.constData() + at, end - at);
        // Turns a CR LF pair into a single line break.
        piece.remove(QLatin1Char('\r'));
        if (collapse) {
            QString kept;
            for (QChar c : piece) {
                const bool space =
                    html ? isHtmlSpace(c) : c == QLatin1Char(' ') || c == QLatin1Char('\t');
                if (!(space && afterSpace))
                    kept += space ? QChar(QLatin1Char(' ')) : c;
                // In BBCode a line break is not a space here and is kept, but it still sets the
                // flag, so blanks that begin the next line are dropped.
                afterSpace = space || c == QLatin1Char('\n');
            }
            piece = kept;
        }
        cursor.insertText(piece, format);
        at = end;
    };
    if (m_previewPage != int(decoded.kind)) {
        // Stored before the background is applied and before page is read below, as both go
        // through readerPage().
        m_previewPage = int(decoded.kind);
        applyPreviewBackground();
        // The readable code is made for the page its reader shows: once the
        // writing is over.
        if (ui->MakeReadable->isChecked())
            QMetaObject::invokeMethod(this, &GradientPanel::codeOptionsChanged,
                                      Qt::QueuedConnection);
    }
    const ColorValue page = pageColor();
    const std::optional<ColorVision> vision = seenAs();
    const QPalette& pal = palette();
    // The styles are the same for the whole text, so one format holds them and each piece only
    // sets its own colour.
    QTextCharFormat colored;
    colored.setFontWeight(decoded.styles.bold ? QFont::Bold : QFont::Normal);
    colored.setFontItalic(decoded.styles.italic);
    colored.setFontUnderline(decoded.styles.underline);
    colored.setFontStrikeOut(decoded.styles.strike);
    if (decoded.compactStops) {
        // The server spreads the stops' colours: shown evenly in sRGB, one a character.
        QList<qsizetype> clusters;
        GraphemeCursor walk(decoded.text);
        for (qsizetype from = 0, n; (n = walk.next()) > 0; from += n)
            clusters.append(from);
        // The end of the text closes the list, so cluster i runs from entry i to entry i + 1.
        // Three one-byte letters give 0, 1, 2 and 3: three pieces, one fewer than the entries,
        // which is the number the sampler gets.
        clusters.append(decoded.text.size());
        Gradient spread = *decoded.compactStops;
        const GradientSampler sampler(spread, clusters.size() - 1);
        for (qsizetype i = 0; i + 1 < clusters.size() && clusters[i] < shown; ++i) {
            colored.setForeground(ResolveColor(seenColor(sampler.colorAt(i), vision), pal));
            insert(clusters[i + 1], colored);
        }
    }
    // With compact stops the coloured text is already in, so the loop below gets an empty list.
    // The conditional yields a temporary, which this reference keeps alive to the end of the
    // method.
    const std::vector<DecodedRun>& runs =
        decoded.compactStops ? std::vector<DecodedRun>() : decoded.runs;
    // Testing single bytes is enough: every byte of a multi-byte UTF-8 character is 0x80 or above
    // and cannot be mistaken for one of these blanks.
    const auto inked = [&](const DecodedRun& run) {
        const QByteArrayView text =
            QByteArrayView(decoded.text).sliced(run.textBegin, run.textLength);
        return std::any_of(text.begin(), text.end(),
                           [](char c) { return !isHtmlSpace(QLatin1Char(c)); });
    };
    // The inner loop advances i, so there is no step here. If two touching runs of one colour
    // cover bytes 0 to 2 and a third begins at 3, the first pass inserts 0 to 2 as one piece and
    // the second fills the gap up to 3 with plain text.
    for (std::size_t i = 0; i < runs.size() && runs[i].textBegin < shown;) {
        const DecodedRun& run = runs[i];
        insert(run.textBegin, plain);
        // Neighbours that look alike go in as one piece: each format the
        // document holds costs its layout far more than the characters do.
        const ColorValue color = seenColor(run.color, vision);
        const bool ink = inked(run);
        qsizetype end = run.textBegin + run.textLength;
        for (++i; i < runs.size() && runs[i].textBegin == end && runs[i].color == run.color &&
                  inked(runs[i]) == ink;
             ++i)
            end += runs[i].textLength;
        QTextCharFormat runFormat = colored;
        runFormat.setForeground(ResolveColor(color, pal));
        // Blank runs are not marked, or a wavy line would appear under spaces. That is why runs
        // are joined only when they agree on ink as well as on colour.
        if (ink)
            markIfWeak(runFormat, color, page);
        insert(end, runFormat);
    }
    // Text after the last run, or all of it when there are no runs and no compact stops.
    insert(shown, plain);
    cursor.endEditBlock();
    // A new page from its top, as a page handed over would be shown; the
    // view's cursor went along with the text put in.
    ui->Preview->moveCursor(QTextCursor::Start);
    noteShown(shown, decoded.text.size());
    // Works from the decoded text, not from the document, so the figure also covers what the byte
    // limit cut off.
    showContrast(decoded);
}

// Both arguments must hold the same text: the limit and the totals are counted on the UTF-8 bytes,
// while the ready string saves decoding when nothing is cut.
void GradientPanel::showPlainPreview(const QString& text, const QByteArray& utf8,
                                     qsizetype maxBytes) {
    qsizetype shown = std::min(utf8.size(), maxBytes);
    while (shown > 0 && shown < utf8.size() && (uchar(utf8[shown]) & 0xC0) == 0x80)
        --shown; // never half a character
    // -1 stands for no kind of code, so the page returns to the user's choice. The next
    // showPreview then sees a different kind and applies its page again.
    if (m_previewPage != -1) {
        m_previewPage = -1;
        applyPreviewBackground();
    }
    ui->Preview->setPlainText(shown < utf8.size() ? QString::fromUtf8(utf8.first(shown)) : text);
    ui->PreviewContrast->clear();
    noteShown(shown, utf8.size());
}

void GradientPanel::noteShown(qsizetype shown, qsizetype total) {
    // The part shown is rounded down and the total up, so a cut text cannot seem whole: 65536 of
    // 66000 bytes reads as 64 of 65.
    if (shown < total)
        ui->PreviewNote->setText(
            tr("показано начало: %1 из %2 КБ").arg(shown / 1024).arg((total + 1023) / 1024));
    else
        ui->PreviewNote->clear();
    // What the note says is what a screen reader says.
    ui->PreviewNote->setAccessibleName(
        ui->PreviewNote->text().isEmpty() ? tr("Показана вся надпись") : ui->PreviewNote->text());
}

void GradientPanel::showLength(qsizetype characters, qsizetype bytes) {
    // The noun before its number: right for every number, in both languages.
    ui->CodeLength->setText(tr("знаков: %1, байт: %2").arg(characters).arg(bytes));
    ui->CodeLength->setAccessibleName(tr("Длина кода: %1").arg(ui->CodeLength->text()));
    const int limit = settings().lengthLimit;
    // The limit is held against characters, not bytes: 2050 with a limit of 2000 gives 50 over.
    // The result is stored, so a changed limit shows only after the next call.
    m_overLimit = limit > 0 && characters > limit ? characters - limit : 0;
    showMessage();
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

// A new colour result means the code could be written, so it replaces an earlier problem. A
// negative error clears the problem and shows no colour line.
void GradientPanel::showColorError(double error) {
    m_problem.clear();
    m_colorError = error;
    showMessage();
}

// The colour error and the excess length are kept while the problem hides them.
void GradientPanel::showCodeProblem(const QString& text) {
    m_problem = text;
    showMessage();
}

void GradientPanel::showMessage() {
    // A fault first; else the colour error and a code over the limit.
    QStringList lines;
    bool warning = !m_problem.isEmpty();
    if (warning) {
        lines << m_problem;
    } else {
        if (m_colorError >= 0)
            lines << tr("Отличие цветов: %1").arg(colorErrorWords(m_colorError));
        if (m_overLimit > 0) {
            lines << tr("Код длиннее предела на %1 зн.").arg(m_overLimit);
            warning = true;
        }
    }
    ui->ColorError->setText(lines.join(QLatin1Char('\n')));
    // Starts from the panel's own palette each time, so the red of an earlier warning is gone once
    // the warning is.
    QPalette pal = palette();
    if (warning)
        pal.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x20));
    ui->ColorError->setPalette(pal);
    ui->ColorError->setAccessibleName(ui->ColorError->text().isEmpty() ? tr("Отклонение цветов")
                                                                       : ui->ColorError->text());
}

// Matches the choice in showMessage, where a problem hides the line about the limit.
bool GradientPanel::overLimitShown() const {
    return m_problem.isEmpty() && m_overLimit > 0;
}

void GradientPanel::setEscapeCounts(bool counts) {
    ui->EscapeHtml->setEnabled(counts);
}

void GradientPanel::setPresets(const QList<GradientPreset>& builtIn,
                               const QList<GradientPreset>& own) {
    // The selection is carried over by name, since positions shift when presets come or go. If the
    // name is gone, the first entry is chosen.
    const QString current = ui->PresetList->currentText();
    ui->PresetList->clear();
    for (const GradientPreset& p : builtIn)
        ui->PresetList->addItem(p.name, p.gradient);
    m_builtInCount = int(builtIn.size());
    // The separator takes up an index of its own, so own presets begin at m_builtInCount + 1.
    // Without own presets there is no separator and no index reaches that far.
    if (!own.isEmpty())
        ui->PresetList->insertSeparator(ui->PresetList->count());
    for (const GradientPreset& p : own)
        ui->PresetList->addItem(p.name, p.gradient);
    const int index = ui->PresetList->findText(current);
    ui->PresetList->setCurrentIndex(index >= 0 ? index : 0);
    // Needed besides the handler on the list: while the list was refilled the handler could run
    // with the old m_builtInCount, and choosing the index that is already current sends no signal.
    ui->PresetDelete->setEnabled(currentOwnPreset() >= 0);
}

QString GradientPanel::currentPresetGradient() const {
    return ui->PresetList->currentData().toString();
}

// The index counts within the own presets: with ten built-in ones, own preset 0 is at list index
// 11, after the separator at 10. An index with no entry leaves the choice as it is.
void GradientPanel::setCurrentOwnPreset(int index) {
    const int at = m_builtInCount + 1 + index;
    if (index >= 0 && at < ui->PresetList->count())
        ui->PresetList->setCurrentIndex(at);
}

int GradientPanel::currentOwnPreset() const {
    const int index = ui->PresetList->currentIndex();
    // The separator sits between the built-in and the own ones.
    const int first = m_builtInCount + 1;
    // The reverse of setCurrentOwnPreset: with ten built-in presets, list index 12 is own preset
    // 1. A built-in preset or an empty list gives -1, which keeps the delete button off.
    return index >= first ? index - first : -1;
}

} // namespace huestrand
