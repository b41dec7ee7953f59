// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Unit1.h"

#include "ui_Unit1.h"

#include "ui/GradientPanel.h"
#include "ui/PresetBook.h"
#include "ui/ReadBackDialog.h"
#include "ui/TargetChoices.h"

#include "choices/BuiltInPresets.h"
#include "color/Contrast.h"
#include "markup/DecodeCode.h"
#include "markup/MakeGradientCode.h"
#include "markup/ReadSteps.h"
#include "markup/RunShape.h"
#include "parallel/ForEachPart.h"
#include "settings/AppearanceSettings.h"
#include "settings/PanelSettings.h"
#include "store/RegistryStore.h"
#include "ui/StoreMessages.h"
#include "unicode/GraphemeClusters.h"
#include "unicode/Utf8.h"
#include "widgets/Anchors.h"
#include "widgets/ColorShape.h"
#include "widgets/GroupBoxStyle.h"
#include "widgets/RadioGroup.h"
#include "widgets/SystemColors.h"
#include "widgets/TextBox.h"

#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>

namespace huestrand {
namespace {

const QString kIshFace = QStringLiteral("MS Sans Serif");
const QString kCodeFace = QStringLiteral("Courier New");
constexpr int kDefaultFontSize = 10;
constexpr int kTopRight = Anchors::Top | Anchors::Right;
constexpr int kLeftTopRight = Anchors::Left | kTopRight;
// The font dialog offers no more than this; larger stored sizes are damage.
constexpr int kMaxFontSize = 512;

// The preview shows no more text than this; past it, the beginning, so a
// huge post still refreshes in a fraction of a second.
constexpr qsizetype kPreviewMaxBytes = 16 * 1024;
// Code this long is read back on a thread of its own.
constexpr qsizetype kReadAsideBytes = 256 * 1024;

// The font dialog has no option to leave out its effects part (underline,
// strikeout), so the group holding those check boxes is hidden. The sample
// group beside it got its height from the rows the effects filled and would
// shrink to its title: it keeps that room instead.
void hideFontEffects(QFontDialog* dialog) {
    int effectsHeight = 0;
    QGroupBox* sample = nullptr;
    for (QGroupBox* group : dialog->findChildren<QGroupBox*>()) {
        if (group->findChildren<QCheckBox*>().isEmpty()) {
            sample = group;
        } else {
            effectsHeight = group->sizeHint().height();
            group->hide();
        }
    }
    if (sample && effectsHeight > 0)
        sample->setMinimumHeight(sample->sizeHint().height() + effectsHeight);
}

} // namespace

TForm1::TForm1(QWidget* parent, const QString& registryFile)
    : QWidget(parent), ui(std::make_unique<Ui::Form1>()) {
    ui->setupUi(this);
    move(234, 121);
    finishLayout();
    createDialogs();
    anchorControls();
    Registry = registryFile.isEmpty() ? std::make_unique<RegistryStore>()
                                      : std::make_unique<RegistryStore>(registryFile);
    SettingsLoaded = false;
    m_presetBook = std::make_unique<PresetBook>(*Registry);
    createPanel();
    connectControls();
    setDefaultRunners();
    Timer1->start();
}

void TForm1::finishLayout() {
    // The item captions are set by the layout untranslated, before the
    // selection; translated here without touching it.
    ui->CodeType->setItems({tr("HTML (с кавычками \") - для веб-сайтов, блогов"),
                            tr("HTML (с кавычками ') - для веб-сайтов, блогов"),
                            tr("HTML (без кавычек) - для веб-сайтов, блогов"),
                            tr("BB-код - для форумов, гостевых книг")});
    ui->TagType->setItems({tr("font (старый)"), tr("span (рекоменд.)")});
    // A translated caption longer than the designed label widens it.
    for (QLabel* label : {ui->Label1, ui->Label2, ui->Label3})
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());

    // The window's own group boxes (not those inside the dialogs, made later).
    auto* groupStyle = new GroupBoxStyle;
    groupStyle->setParent(this);
    for (QGroupBox* box : findChildren<QGroupBox*>())
        box->setStyle(groupStyle);
    m_groupStyle = groupStyle;
}

void TForm1::createDialogs() {
    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
    ColorDialog1->setOption(QColorDialog::DontUseNativeDialog);

    FontDialog1 = new QFontDialog(this);
    FontDialog1->setObjectName(QStringLiteral("FontDialog1"));
    FontDialog1->setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::ScalableFonts);
    hideFontEffects(FontDialog1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
}

void TForm1::anchorControls() {
    // Anchors, measured at the designed size the layout has just set.
    m_anchors = std::make_unique<Anchors>(this);
    m_anchors->add(ui->Ish, kLeftTopRight);
    m_anchors->add(ui->CodeType, kLeftTopRight);
    m_anchors->add(ui->TagType, kLeftTopRight);
    m_anchors->add(ui->Code, kLeftTopRight | Anchors::Bottom);
    m_anchors->add(ui->CopyAllCode, Anchors::Left | Anchors::Bottom);
    m_anchors->add(ui->ButtonAbout, kTopRight);
    for (QToolButton* b :
         {ui->FaceAndSizeButton, ui->FontColorButton, ui->BGColorButton, ui->SetDefaultsButton,
          ui->FaceAndSizeButton2, ui->FontColorButton2, ui->BGColorButton2, ui->SetDefaultsButton2})
        m_anchors->add(b, kTopRight);
}

void TForm1::createPanel() {
    // The panel's button sits in the free corner under ButtonAbout and moves
    // with it; none of the designed controls moves for it.
    m_panelButton = new QPushButton(this);
    m_panelButton->setObjectName(QStringLiteral("PanelButton"));
    m_panelButton->setGeometry(205, 72, 123, 25);
    m_panelButton->setAutoDefault(false);
    // Last in the tab cycle, after the designed controls, whose order stays.
    m_panelButton->setFocusPolicy(Qt::StrongFocus);
    setTabOrder(ui->TagType, m_panelButton);
    m_anchors->add(m_panelButton, kTopRight);

    m_panel = new GradientPanel(this);
    m_panel->hide();
    for (QGroupBox* box : m_panel->findChildren<QGroupBox*>())
        box->setStyle(m_groupStyle);
    m_panel->setEnds(ui->ColorBegin->brushColor(), ui->ColorEnd->brushColor());
    m_panel->setPresets(PresetBook::builtIn(), m_presetBook->own());
    setPanelOpen(false);
    // The swatches are the gradient's ends, however they are recoloured.
    auto ends = [this] {
        m_panel->setEnds(ui->ColorBegin->brushColor(), ui->ColorEnd->brushColor());
    };
    connect(ui->ColorBegin, &ColorShape::brushColorChanged, this, ends);
    connect(ui->ColorEnd, &ColorShape::brushColorChanged, this, ends);

    connect(m_panelButton, &QPushButton::clicked, this, &TForm1::PanelButtonClick);
    connect(m_panel, &GradientPanel::codeOptionsChanged, this, &TForm1::UpdateCode);
    connect(m_panel, &GradientPanel::stopsEdited, this, &TForm1::UpdateCode);
    connect(m_panel, &GradientPanel::stopsEdited, this, &TForm1::SavePanelSettings);
    connect(m_panel, &GradientPanel::settingsEdited, this, &TForm1::SavePanelSettings);
    connect(m_panel, &GradientPanel::darkPreviewToggled, this, &TForm1::refreshPanel);
    connect(m_panel, &GradientPanel::previewViewChanged, this, &TForm1::refreshPanel);
    connect(m_panel, &GradientPanel::pageColorRequested, this, &TForm1::PageColorRequest);
    connect(m_panel, &GradientPanel::stopColorRequested, this, &TForm1::StopColorRequest);
    connect(m_panel, &GradientPanel::readBackRequested, this, &TForm1::ReadBackClick);
    connect(m_panel, &GradientPanel::presetApplyRequested, this, &TForm1::PresetApplyClick);
    connect(m_panel, &GradientPanel::presetSaveRequested, this, &TForm1::PresetSaveClick);
    connect(m_panel, &GradientPanel::presetDeleteRequested, this, &TForm1::PresetDeleteClick);
    connect(m_panel, &GradientPanel::copyRequested, this, &TForm1::CopyAllCodeClick);
    connect(m_panel, &GradientPanel::presetExportRequested, this, &TForm1::PresetExportClick);
    connect(m_panel, &GradientPanel::presetImportRequested, this, &TForm1::PresetImportClick);
    connect(m_panel, &GradientPanel::endsEdited, this, [this](ColorValue begin, ColorValue end) {
        ui->ColorBegin->setBrushColor(begin);
        ui->ColorEnd->setBrushColor(end);
    });
}

void TForm1::connectControls() {
    connect(ui->ColorBegin, &ColorShape::mouseUp, this, &TForm1::ColorBeginMouseUp);
    connect(ui->ColorEnd, &ColorShape::mouseUp, this, &TForm1::ColorEndMouseUp);
    connect(ui->ButtonBegin, &QPushButton::clicked, this, &TForm1::ButtonBeginClick);
    connect(ui->ButtonEnd, &QPushButton::clicked, this, &TForm1::ButtonEndClick);
    connect(ui->CodeType, &RadioGroup::itemClicked, this, &TForm1::CodeTypeClick);
    connect(ui->TagType, &RadioGroup::itemClicked, this, &TForm1::TagTypeClick);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(ui->CopyAllCode, &QPushButton::clicked, this, &TForm1::CopyAllCodeClick);
    connect(ui->ButtonAbout, &QPushButton::clicked, this, &TForm1::ButtonAboutClick);
    connect(ui->FaceAndSizeButton, &QToolButton::clicked, this, &TForm1::FaceAndSizeButtonClick);
    connect(ui->FaceAndSizeButton2, &QToolButton::clicked, this, &TForm1::FaceAndSizeButton2Click);
    connect(ui->FontColorButton, &QToolButton::clicked, this, &TForm1::FontColorButtonClick);
    connect(ui->FontColorButton2, &QToolButton::clicked, this, &TForm1::FontColorButton2Click);
    connect(ui->BGColorButton, &QToolButton::clicked, this, &TForm1::BGColorButtonClick);
    connect(ui->BGColorButton2, &QToolButton::clicked, this, &TForm1::BGColorButton2Click);
    connect(ui->SetDefaultsButton, &QToolButton::clicked, this, &TForm1::SetDefaultsButtonClick);
    connect(ui->SetDefaultsButton2, &QToolButton::clicked, this, &TForm1::SetDefaultsButton2Click);
}

void TForm1::setDefaultRunners() {
    m_runColorDialog = [](QColorDialog& d) { return d.exec() == QDialog::Accepted; };
    m_runFontDialog = [](QFontDialog& d) { return d.exec() == QDialog::Accepted; };
    m_showMessage = [this](const QString& caption, const QString& text) {
        QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, this);
        box.exec();
    };
    m_runReadBack = [](ReadBackDialog& d) { return d.exec() == QDialog::Accepted; };
    m_runNameDialog = [](QInputDialog& d) { return d.exec() == QDialog::Accepted; };
    m_askQuestion = [](QMessageBox& box) { return box.exec() == QMessageBox::Yes; };
    m_runFileDialog = [](QFileDialog& d) {
        return d.exec() == QDialog::Accepted ? d.selectedFiles().value(0) : QString();
    };
}

TForm1::~TForm1() = default;

void TForm1::setColorDialogRunner(ColorDialogRunner runner) {
    m_runColorDialog = std::move(runner);
}

void TForm1::setFontDialogRunner(FontDialogRunner runner) {
    m_runFontDialog = std::move(runner);
}

void TForm1::setMessageBoxRunner(MessageBoxRunner runner) {
    m_showMessage = std::move(runner);
}

void TForm1::setReadBackRunner(ReadBackRunner runner) {
    m_runReadBack = std::move(runner);
}

void TForm1::setNameDialogRunner(NameDialogRunner runner) {
    m_runNameDialog = std::move(runner);
}

void TForm1::setAboutWindow(QDialog* about) {
    m_about = about;
}

// --- Regeneration -------------------------------------------------------

void TForm1::UpdateCode() {
    showWhatCounts();
    huestrand::UpdateCode(*this);
}

// The choices' item indices become kinds here; -1 is no item chosen.
std::optional<CodeKind> TForm1::codeKind() const {
    const int index = ui->CodeType->itemIndex();
    if (index < 0)
        return std::nullopt;
    return CodeKind(index);
}

std::optional<TagKind> TForm1::tagKind() const {
    const int index = ui->TagType->itemIndex();
    if (index < 0)
        return std::nullopt;
    return index != 0 ? TagKind::SpanTag : TagKind::FontTag;
}

void TForm1::setTagChoiceEnabled(bool on) {
    ui->TagType->setEnabled(on && !ownTemplateCounts());
}

bool TForm1::ownTemplateCounts() const {
    return m_panelOpen && m_panel->settings().useTemplate;
}

void TForm1::showWhatCounts() {
    // A template of one's own overrides the code kind and tag; escaping
    // means something only where the markup has entities.
    const bool ownTemplate = ownTemplateCounts();
    ui->CodeType->setEnabled(!ownTemplate);
    CodeSettings chosen;
    chosen.kind = codeKind().value_or(CodeKind::HtmlDoubleQuoted);
    if (ownTemplate)
        chosen.templateText = QString();
    m_panel->setEscapeCounts(TakesEntities(chosen));
}

QString TForm1::inputText() const {
    return ui->Ish->text();
}

ColorValue TForm1::beginColor() const {
    return ui->ColorBegin->brushColor();
}

ColorValue TForm1::endColor() const {
    return ui->ColorEnd->brushColor();
}

void TForm1::setCode(const QString& code) {
    showCode(code, code.toUtf8());
}

void TForm1::setCodeUtf8(const QByteArray& utf8) {
    showCode(QString::fromUtf8(utf8), utf8);
}

void TForm1::showCode(const QString& code, const QByteArray& utf8) {
    m_lastCode = code;
    m_lastCodeUtf8 = utf8;
    m_lastCodeKind = m_panelOpen && m_panel->settings().useTemplate ? int(CodeKind::Template)
                     : m_panelOpen && m_panel->targets()->target()
                         ? int(*m_panel->targets()->target())
                         : ui->CodeType->itemIndex();
    // Long code is read back for the panel on a thread of its own while the
    // code box takes it; short code costs less than the thread.
    const bool aside = m_panelOpen && utf8.size() >= kReadAsideBytes;
    std::optional<DecodeResult> readAside;
    ForEachPart(aside ? 2 : 1, [&](std::size_t part) {
        if (part == 0)
            ui->Code->setLongText(code);
        else
            readAside = readBack(utf8, m_lastCodeKind);
    });
    if (m_panelOpen) {
        m_panel->showColorError(-1);
        showPanel(aside ? std::move(readAside) : readBack(utf8, m_lastCodeKind));
    }
}

void TForm1::setCodeVisible(bool on) {
    ui->Code->setVisible(on);
}

void TForm1::hideInput() {
    ui->Ish->setVisible(false);
}

std::optional<CodeSettings> TForm1::codeSettings() const {
    // The panel's choices count while it is open; closed, the window writes
    // its two-colour code, which users of the plain window rely on.
    if (!m_panelOpen)
        return std::nullopt;
    const PanelSettings panel = m_panel->settings();
    CodeSettings settings;
    settings.gradient = currentGradient();
    if (panel.useTemplate)
        settings.templateText = panel.codeTemplate;
    settings.target = m_panel->targets()->target();
    settings.compact = m_panel->targets()->compact();
    settings.styles = m_panel->targets()->styles();
    // One gradient tag colours every character: the switch waits for runs.
    settings.skipSpaces = panel.skipSpaces && !settings.compact;
    settings.charsPerColour = panel.charsPerColour;
    // Where the markup has no entities the switch waits for one that has.
    settings.escape = panel.escapeHtml;
    settings.page = m_panel->pageColor();
    if (panel.makeReadable)
        settings.minContrast = kReadableContrast;
    if (panel.fitToLimit && panel.lengthLimit > 0) {
        settings.maxLength = panel.lengthLimit;
        settings.measure = true;
    }
    return settings;
}

void TForm1::codeReported(const CodeReport& report) {
    switch (report.status) {
    case CodeWriter::Status::BadOptions:
        // The generator's reason is the command line's English: the rules
        // instead, in the interface's language.
        m_panel->showCodeProblem(tr("Ошибка в шаблоне: нужно ровно одно поле {text}, другие "
                                    "поля - {hex}, {HEX}, {digits:§}, {r}, {g}, {b}; фигурная "
                                    "скобка как знак пишется дважды: {{ или }}."));
        return;
    case CodeWriter::Status::TooLong:
        m_panel->showCodeProblem(
            tr("Не уложить: наименьшая возможная длина кода - %1").arg(report.shortestLength));
        return;
    case CodeWriter::Status::Ok:
        m_panel->showColorError(report.measured ? report.stats.maxError : -1);
        return;
    }
}

// --- Events -------------------------------------------------------------

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_anchors)
        m_anchors->apply();
    placePanel();
}

// --- Side panel ---------------------------------------------------------

void TForm1::placePanel() {
    if (!m_panel)
        return;
    const int reserved = m_panelOpen ? GradientPanel::kWidth : 0;
    m_panel->setGeometry(width() - reserved, 0, GradientPanel::kWidth, height());
}

void TForm1::setPanelOpen(bool open) {
    const bool changed = open != m_panelOpen;
    m_panelOpen = open;
    m_panelButton->setText(open ? tr("« &Градиент") : tr("&Градиент »"));
    m_panelButton->setToolTip(open ? tr("Скрыть панель градиента")
                                   : tr("Опорные цвета, просмотр, длина кода и наборы цветов"));
    m_panelButton->setAccessibleName(tr("Панель градиента"));
    m_anchors->setReservedWidth(open ? GradientPanel::kWidth : 0);
    // Open, the window is never narrower than the panel: the panel stays
    // whole, and closing takes off exactly what opening added. The minimum
    // is set after the widening, lest it widen a narrow window first.
    if (!open)
        setMinimumWidth(0);
    if (changed)
        resize(width() + (open ? GradientPanel::kWidth : -GradientPanel::kWidth), height());
    if (open)
        setMinimumWidth(GradientPanel::kWidth);
    m_anchors->apply();
    placePanel();
    m_panel->setVisible(open);
    if (open) {
        setTabOrder(ui->TagType, m_panelButton);
        setTabOrder(m_panelButton, m_panel);
        refreshPanel();
    }
}

void TForm1::PanelButtonClick() {
    setPanelOpen(!m_panelOpen);
    SavePanelSettings();
    // The panel's choices come and go with it.
    UpdateCode();
}

std::optional<DecodeResult> TForm1::readBack(const QByteArray& code, int codeKind) {
    // The reader's view of markup is its text in its colours; other code
    // (a reply, one's own template) is shown as it is.
    const auto kind = CodeKind(std::max(0, codeKind));
    const bool markup =
        kind != CodeKind::Template && kind != CodeKind::Ansi && kind != CodeKind::Ansi256;
    return markup ? DecodeGradientCode(code) : std::optional<DecodeResult>();
}

void TForm1::refreshPanel() {
    showPanel(readBack(m_lastCodeUtf8, m_lastCodeKind));
}

void TForm1::showPanel(const std::optional<DecodeResult>& decoded) {
    const QByteArray& code = m_lastCodeUtf8;
    // Code points, as forums count a post's length.
    m_panel->showLength(CountCodePoints(code), code.size());
    m_panel->setPreviewFont(ui->Ish->font());
    if (decoded)
        m_panel->showPreview(*decoded, kPreviewMaxBytes);
    else
        m_panel->showPlainPreview(m_lastCode, m_lastCodeUtf8, kPreviewMaxBytes);
}

void TForm1::PageColorRequest() {
    m_dialogColor = m_panel->pageColor();
    ColorValue color;
    if (runColorDialog(color))
        m_panel->setOwnPageColor(color);
}

void TForm1::StopColorRequest(int row) {
    const int last = int(m_panel->middleStops().size()) + 1;
    if (row == 0) {
        ColorBeginMouseUp();
    } else if (row == last) {
        ColorEndMouseUp();
    } else if (row > 0) {
        // Opens on the stop's own colour, as the swatches' buttons would set it.
        m_dialogColor = m_panel->gradient().stops[row].color;
        ColorValue color;
        if (runColorDialog(color))
            m_panel->setStopColor(row, color);
    }
}

void TForm1::ReadBackClick() {
    ReadBackDialog dialog(this);
    dialog.setCode(QGuiApplication::clipboard()->text());
    if (!m_runReadBack(dialog))
        return;
    const QString pasted = dialog.code();
    const std::optional<DecodeResult> decoded = DecodeGradientCode(pasted.toUtf8());
    if (!decoded) {
        // The decoder's reason is the command line's English; the box speaks
        // the interface's language.
        showError(tr("Прочитать код"),
                  tr("Здесь нет кода надписи: ни цветных тегов, ни кодов цвета, или код "
                     "оборван на полуслове."));
        return;
    }
    // The post's text, ready to be changed while its colours stay.
    QString text = QString::fromUtf8(decoded->text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ui->Ish->setPlainText(text);
    ui->Ish->setModified(false);
    const DecodedStops read = ReadStopsForDecoded(*decoded);
    applyGradient(read.gradient);
    // White space that took no step in the code takes none here, or every
    // colour after the first space would move.
    const bool terminal =
        decoded->kind == DecodedKind::Ansi24 || decoded->kind == DecodedKind::Ansi256;
    m_panel->setSkipSpaces(terminal ? read.skipSpaces : LeavesSpacesUncoloured(*decoded));
    // The kind of code read, where the window has it, so the post comes out
    // as it went in.
    switch (decoded->kind) {
    case DecodedKind::Html: // another tool's: the window's usual quoting
    case DecodedKind::HtmlDoubleQuoted:
    case DecodedKind::HtmlSingleQuoted:
    case DecodedKind::HtmlUnquoted:
        ui->CodeType->setItemIndex(decoded->kind == DecodedKind::Html
                                       ? int(CodeKind::HtmlDoubleQuoted)
                                       : int(decoded->kind) - int(DecodedKind::HtmlDoubleQuoted));
        ui->TagType->setItemIndex(pasted.contains(QLatin1String("<font"), Qt::CaseInsensitive)
                                      ? int(TagKind::FontTag)
                                      : int(TagKind::SpanTag));
        break;
    case DecodedKind::BBCode:
        ui->CodeType->setItemIndex(int(CodeKind::BBCode));
        break;
    default:
        break;
    }
    // A game's, chat's, IRC's, LaTeX or pango code goes back where it came
    // from, with its styles; the window's own kinds leave "where" to the window.
    const std::optional<CodeKind> target = CodeKindFromName(DecodedKindName(decoded->kind));
    m_panel->targets()->setTarget(target && int(*target) > int(CodeKind::Template) ? target
                                                                                   : std::nullopt,
                                  decoded->compactStops.has_value());
    m_panel->targets()->setStyles(decoded->styles);
    UpdateCode();
    SavePanelSettings();
}

Gradient TForm1::currentGradient() const {
    return m_panel->gradient();
}

void TForm1::applyGradient(const Gradient& gradient) {
    if (gradient.stops.size() < 2)
        return;
    ui->ColorBegin->setBrushColor(gradient.stops.first().color);
    ui->ColorEnd->setBrushColor(gradient.stops.last().color);
    m_panel->setGradient(gradient);
}

void TForm1::PresetApplyClick() {
    const std::optional<Gradient> gradient =
        PresetBook::gradientOf(m_panel->currentPresetGradient());
    if (!gradient)
        return;
    applyGradient(*gradient);
    UpdateCode();
    SavePanelSettings();
}

void TForm1::PresetSaveClick() {
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("PresetNameDialog"));
    dialog.setWindowTitle(tr("Сохранить набор цветов"));
    dialog.setLabelText(tr("Название набора:"));
    if (!m_runNameDialog(dialog))
        return;
    const QString name = PresetBook::cleanName(dialog.textValue());
    if (name.isEmpty())
        return;
    if (m_presetBook->indexOf(name) >= 0 &&
        !ask(tr("Сохранить набор цветов"),
             tr("Набор «%1» уже есть. Заменить его нынешними цветами?").arg(name)))
        return;
    int saved = -1;
    const bool written = m_presetBook->save(name, currentGradient(), saved);
    m_panel->setPresets(PresetBook::builtIn(), m_presetBook->own());
    // The one just saved is shown, by place: its name may be a built-in's.
    m_panel->setCurrentOwnPreset(saved);
    if (!written)
        showError(WriteErrorCaption(), WriteErrorText());
}

void TForm1::PresetDeleteClick() {
    const int index = m_panel->currentOwnPreset();
    if (index < 0)
        return;
    if (!ask(tr("Удалить набор цветов"),
             tr("Удалить набор «%1»?").arg(m_presetBook->own()[index].name)))
        return;
    const bool written = m_presetBook->remove(index);
    m_panel->setPresets(PresetBook::builtIn(), m_presetBook->own());
    if (!written)
        showError(WriteErrorCaption(), WriteErrorText());
}

void TForm1::PresetExportClick() {
    QFileDialog dialog(this, tr("Экспорт наборов цветов"));
    dialog.setObjectName(QStringLiteral("PresetFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilter(tr("Наборы цветов (*.txt)"));
    dialog.selectFile(tr("наборы-цветов.txt"));
    const QString path = m_runFileDialog(dialog);
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    const QByteArray text = m_presetBook->exportText().toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        showError(
            tr("Экспорт наборов цветов"),
            tr("Не записать файл %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

void TForm1::PresetImportClick() {
    QFileDialog dialog(this, tr("Импорт наборов цветов"));
    dialog.setObjectName(QStringLiteral("PresetFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(tr("Наборы цветов (*.txt)"));
    const QString path = m_runFileDialog(dialog);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showError(
            tr("Импорт наборов цветов"),
            tr("Не прочитать файл %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    QList<int> bad;
    const QList<GradientPreset> read =
        PresetBook::parseExport(QString::fromUtf8(file.readAll()), &bad);
    int taken = 0;
    int index = -1;
    bool written = true;
    for (const GradientPreset& preset : read) {
        const QString name = PresetBook::cleanName(preset.name);
        const std::optional<Gradient> gradient = PresetBook::gradientOf(preset.gradient);
        if (name.isEmpty() || !gradient)
            continue;
        if (m_presetBook->indexOf(name) >= 0 &&
            !ask(tr("Импорт наборов цветов"),
                 tr("Набор «%1» уже есть. Заменить его набором из файла?").arg(name)))
            continue;
        written = m_presetBook->save(name, *gradient, index) && written;
        ++taken;
    }
    m_panel->setPresets(PresetBook::builtIn(), m_presetBook->own());
    if (index >= 0)
        m_panel->setCurrentOwnPreset(index);
    if (!written)
        showError(WriteErrorCaption(), WriteErrorText());
    if (!bad.isEmpty() || read.isEmpty()) {
        QStringList lines;
        for (int line : bad)
            lines << QString::number(line);
        showError(tr("Импорт наборов цветов"),
                  read.isEmpty() && bad.isEmpty()
                      ? tr("В файле нет ни одного набора.")
                      : tr("Добавлено наборов: %1. Не прочитаны строки: %2 (нужно «ИМЯ = "
                           "ЦВЕТА; ПРОСТРАНСТВО ОТТЕНОК»).")
                            .arg(taken)
                            .arg(lines.join(QStringLiteral(", "))));
    }
}

bool TForm1::ask(const QString& caption, const QString& question) {
    QMessageBox box(QMessageBox::Question, caption, question, QMessageBox::Yes | QMessageBox::No,
                    this);
    box.setObjectName(QStringLiteral("Question"));
    box.setDefaultButton(QMessageBox::No);
    return m_askQuestion && m_askQuestion(box);
}

void TForm1::SavePanelSettings() {
    PanelSettings settings = m_panel->settings();
    settings.open = m_panelOpen;
    if (!huestrand::SavePanelSettings(*Registry, settings))
        showError(WriteErrorCaption(), WriteErrorText());
}

void TForm1::FormShow() {
    if (!SettingsLoaded) {
        // Set first: the read-error box runs a nested loop in which the
        // window can be shown again.
        SettingsLoaded = true;
        LoadSettings();
    }
}

bool TForm1::runColorDialog(ColorValue& chosen) {
    ColorDialog1->setCurrentColor(ResolveColor(m_dialogColor, palette()));
    if (!m_runColorDialog(*ColorDialog1))
        return false;
    m_dialogColor = ToColorValue(ColorDialog1->currentColor());
    chosen = m_dialogColor;
    return true;
}

void TForm1::ColorBeginMouseUp() {
    ColorValue color;
    if (!runColorDialog(color))
        return;
    ui->ColorBegin->setBrushColor(color);
    UpdateCode();
}

void TForm1::ColorEndMouseUp() {
    ColorValue color;
    if (!runColorDialog(color))
        return;
    ui->ColorEnd->setBrushColor(color);
    UpdateCode();
}

void TForm1::ButtonBeginClick() {
    m_dialogColor = ui->ColorBegin->brushColor();
}

void TForm1::ButtonEndClick() {
    m_dialogColor = ui->ColorEnd->brushColor();
}

void TForm1::CodeTypeClick() {
    UpdateCode();
}

void TForm1::TagTypeClick() {
    UpdateCode();
}

void TForm1::Timer1Timer() {
    if (!ui->Ish->modified())
        return;
    UpdateCode();
    ui->Ish->setModified(false);
}

void TForm1::CopyAllCodeClick() {
    ui->Code->selectAll();
    // Copying an empty selection leaves the clipboard alone, as in an edit box.
    const QString code = ui->Code->text();
    if (!code.isEmpty())
        QGuiApplication::clipboard()->setText(code);
}

void TForm1::ButtonAboutClick() {
    if (m_about)
        m_about->exec();
}

// --- Text box appearance ------------------------------------------------

void TForm1::chooseFont(TextBox* box) {
    // The stored face ("Courier New") is often not installed, and the dialog
    // would select some unrelated face for it; open it on the face drawn.
    const QFont stored = box->font();
    const QString drawn = QFontInfo(stored).family();
    QFont shown = stored;
    shown.setFamily(drawn);
    FontDialog1->setCurrentFont(shown);
    if (!m_runFontDialog(*FontDialog1))
        return;
    QFont chosen = FontDialog1->currentFont();
    // The face drawn for the stored one: keep the stored name.
    if (chosen.family().compare(drawn, Qt::CaseInsensitive) == 0)
        chosen.setFamily(stored.family());
    box->setFont(chosen);
    SaveSettings();
}

void TForm1::chooseFontColor(TextBox* box) {
    ColorValue color;
    if (!runColorDialog(color))
        return;
    box->setFontColor(color);
    SaveSettings();
}

void TForm1::chooseBackground(TextBox* box) {
    ColorValue color;
    if (!runColorDialog(color))
        return;
    box->setColor(color);
    SaveSettings();
}

void TForm1::resetLook(TextBox* box, const QString& face) {
    TextBoxLook look;
    look.color = colors::clWindow;
    look.fontColor = colors::clWindowText;
    look.fontName = face;
    look.fontSize = kDefaultFontSize;
    setLook(box, look);
    SaveSettings();
}

void TForm1::FaceAndSizeButtonClick() {
    chooseFont(ui->Ish);
}
void TForm1::FaceAndSizeButton2Click() {
    chooseFont(ui->Code);
}
void TForm1::FontColorButtonClick() {
    chooseFontColor(ui->Ish);
}
void TForm1::FontColorButton2Click() {
    chooseFontColor(ui->Code);
}
void TForm1::BGColorButtonClick() {
    chooseBackground(ui->Ish);
}
void TForm1::BGColorButton2Click() {
    chooseBackground(ui->Code);
}
void TForm1::SetDefaultsButtonClick() {
    resetLook(ui->Ish, kIshFace);
}
void TForm1::SetDefaultsButton2Click() {
    resetLook(ui->Code, kCodeFace);
}

// --- Settings store -----------------------------------------------------

TextBoxLook TForm1::lookOf(const TextBox* box) {
    const QFont font = box->font();
    TextBoxLook look;
    look.color = box->color();
    look.fontColor = box->fontColor();
    look.fontName = font.family();
    look.fontSize = font.pointSize() > 0 ? font.pointSize()
                                         : qRound(font.pixelSize() * 72.0 / box->logicalDpiY());
    look.bold = font.bold();
    look.italic = font.italic();
    return look;
}

void TForm1::setLook(TextBox* box, const TextBoxLook& look) {
    box->setColor(look.color);
    box->setFontColor(look.fontColor);
    QFont font = box->font();
    if (!look.fontName.isEmpty())
        font.setFamily(look.fontName);
    // Sizes no font can have are left alone, as a missing value would be.
    if (look.fontSize > 0 && look.fontSize <= kMaxFontSize)
        font.setPointSize(look.fontSize);
    // A style name from the font dialog ("Bold") would override the flags.
    font.setStyleName(QString());
    font.setBold(look.bold);
    font.setItalic(look.italic);
    font.setUnderline(false);
    font.setStrikeOut(false);
    box->setFont(font);
}

void TForm1::applyLook(TextBox* box, const PendingTextBoxLook& pending) {
    TextBoxLook look = lookOf(box);
    ApplyPendingLook(pending, look);
    setLook(box, look);
}

void TForm1::showError(const QString& caption, const QString& text) {
    if (m_showMessage)
        m_showMessage(caption, text);
}

void TForm1::LoadSettings() {
    PendingTextBoxLook inputLook;
    PendingTextBoxLook codeLook;
    const LoadResult looks = huestrand::LoadSettings(*Registry, inputLook, codeLook);
    PendingPanelSettings pendingPanel;
    QList<GradientPreset> presets;
    const LoadResult panel = LoadPanelSettings(*Registry, pendingPanel, presets);
    // One box for damage anywhere. A damaged look applies none of the
    // twelve; the panel's good values and presets apply all the same, so
    // that its next save keeps them.
    if (looks == LoadResult::ReadError || panel == LoadResult::ReadError)
        showError(ReadErrorCaption(), ReadErrorText());
    if (looks == LoadResult::Loaded) {
        applyLook(ui->Ish, inputLook);
        applyLook(ui->Code, codeLook);
    }
    if (panel != LoadResult::NoKey) {
        PanelSettings settings = m_panel->settings();
        settings.open = m_panelOpen;
        ApplyPendingPanel(pendingPanel, settings);
        m_panel->setSettings(settings);
        m_presetBook->setOwn(presets);
        m_panel->setPresets(PresetBook::builtIn(), m_presetBook->own());
        setPanelOpen(settings.open);
    }
}

void TForm1::SaveSettings() {
    if (!huestrand::SaveSettings(*Registry, lookOf(ui->Ish), lookOf(ui->Code)))
        showError(WriteErrorCaption(), WriteErrorText());
}

} // namespace huestrand
