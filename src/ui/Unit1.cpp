#include "Unit1.h"

#include "ui_Unit1.h"

#include "settings/AppearanceSettings.h"
#include "store/RegistryStore.h"
#include "ui/StoreMessages.h"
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
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>

namespace huestrand {
namespace {

const QString kIshFace = QStringLiteral("MS Sans Serif");
const QString kCodeFace = QStringLiteral("Courier New");
constexpr int kDefaultFontSize = 10;
// The font dialog offers no more than this; larger stored sizes are damage.
constexpr int kMaxFontSize = 512;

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

    // The window's own group boxes (not those inside the dialogs, made later).
    auto* groupStyle = new GroupBoxStyle;
    groupStyle->setParent(this);
    for (QGroupBox* box : findChildren<QGroupBox*>())
        box->setStyle(groupStyle);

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

    // Anchors, measured at the designed size the layout has just set.
    m_anchors = std::make_unique<Anchors>(this);
    const int leftTopRight = Anchors::Left | Anchors::Top | Anchors::Right;
    const int topRight = Anchors::Top | Anchors::Right;
    m_anchors->add(ui->Ish, leftTopRight);
    m_anchors->add(ui->CodeType, leftTopRight);
    m_anchors->add(ui->TagType, leftTopRight);
    m_anchors->add(ui->Code, leftTopRight | Anchors::Bottom);
    m_anchors->add(ui->CopyAllCode, Anchors::Left | Anchors::Bottom);
    m_anchors->add(ui->ButtonAbout, topRight);
    for (QToolButton* b :
         {ui->FaceAndSizeButton, ui->FontColorButton, ui->BGColorButton, ui->SetDefaultsButton,
          ui->FaceAndSizeButton2, ui->FontColorButton2, ui->BGColorButton2, ui->SetDefaultsButton2})
        m_anchors->add(b, topRight);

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

    m_runColorDialog = [](QColorDialog& d) { return d.exec() == QDialog::Accepted; };
    m_runFontDialog = [](QFontDialog& d) { return d.exec() == QDialog::Accepted; };
    m_showMessage = [this](const QString& caption, const QString& text) {
        QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, this);
        box.exec();
    };

    Registry = registryFile.isEmpty() ? std::make_unique<RegistryStore>()
                                      : std::make_unique<RegistryStore>(registryFile);
    SettingsLoaded = false;

    Timer1->start();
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

void TForm1::setAboutWindow(QDialog* about) {
    m_about = about;
}

// --- Regeneration -------------------------------------------------------

void TForm1::UpdateCode() {
    huestrand::UpdateCode(*this);
}

int TForm1::codeKind() const {
    return ui->CodeType->itemIndex();
}

int TForm1::tagKind() const {
    return ui->TagType->itemIndex();
}

void TForm1::setTagChoiceEnabled(bool on) {
    ui->TagType->setEnabled(on);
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
    ui->Code->setLongText(code);
}

void TForm1::setCodeVisible(bool on) {
    ui->Code->setVisible(on);
}

void TForm1::hideInput() {
    ui->Ish->setVisible(false);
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
    switch (huestrand::LoadSettings(*Registry, inputLook, codeLook)) {
    case LoadResult::NoKey:
        return;
    case LoadResult::ReadError:
        showError(ReadErrorCaption(), ReadErrorText());
        return;
    case LoadResult::Loaded:
        applyLook(ui->Ish, inputLook);
        applyLook(ui->Code, codeLook);
        return;
    }
}

void TForm1::SaveSettings() {
    if (!huestrand::SaveSettings(*Registry, lookOf(ui->Ish), lookOf(ui->Code)))
        showError(WriteErrorCaption(), WriteErrorText());
}

} // namespace huestrand
