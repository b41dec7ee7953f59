// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "choices/UpdateCode.h"
#include "settings/PanelSettings.h"
#include "settings/TextBoxLook.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QColorDialog;
class QDialog;
class QFontDialog;
class QFileDialog;
class QInputDialog;
class QMessageBox;
class QPushButton;
class QStyle;
class QTimer;

namespace Ui {
class Form1;
}

namespace huestrand {

class Anchors;
struct DecodeResult;
class GradientPanel;
class PresetBook;
class ReadBackDialog;
class TextBox;
class RegistryStore;

// The main window: the input text, the gradient colours and code choices,
// the generated code, and the look of the two text boxes.
class TForm1 : public QWidget, public CodeWindow {
    Q_OBJECT
public:
    // registryFile: where the appearance is stored; empty for the user's default.
    explicit TForm1(QWidget* parent = nullptr, const QString& registryFile = QString());
    ~TForm1() override;

    // How the window's modal dialogs and message boxes are run. Tests replace
    // these to answer them without a modal loop. A dialog runner returns true
    // for OK and leaves the chosen value as the dialog's current one.
    using ColorDialogRunner = std::function<bool(QColorDialog&)>;
    using FontDialogRunner = std::function<bool(QFontDialog&)>;
    using MessageBoxRunner = std::function<void(const QString& caption, const QString& text)>;
    void setColorDialogRunner(ColorDialogRunner runner);
    void setFontDialogRunner(FontDialogRunner runner);
    void setMessageBoxRunner(MessageBoxRunner runner);
    // The paste box of reading code back, and the preset name question.
    using ReadBackRunner = std::function<bool(ReadBackDialog&)>;
    using NameDialogRunner = std::function<bool(QInputDialog&)>;
    void setReadBackRunner(ReadBackRunner runner);
    void setNameDialogRunner(NameDialogRunner runner);
    // The file dialog of exporting and importing presets; returns the file
    // chosen, empty for none.
    using FileDialogRunner = std::function<QString(QFileDialog&)>;
    void setFileDialogRunner(FileDialogRunner runner) { m_runFileDialog = std::move(runner); }
    // A yes-or-no question (replacing or deleting a preset); true for yes.
    using QuestionRunner = std::function<bool(QMessageBox&)>;
    void setQuestionRunner(QuestionRunner runner) { m_askQuestion = std::move(runner); }

    // The about window that ButtonAbout shows; owned by the caller.
    void setAboutWindow(QDialog* about);

    // The colour ColorDialog1 opens on next.
    ColorValue colorDialogColor() const { return m_dialogColor; }

    // Regenerates the code from the current input, colours and choices.
    void UpdateCode();
    // Applies the stored look of both boxes; reports a damaged store.
    void LoadSettings();
    // Stores the look of both boxes; reports a failing write.
    void SaveSettings();

    // The side panel: opens it (widening the window) or closes it.
    bool panelOpen() const { return m_panelOpen; }
    void setPanelOpen(bool open);
    GradientPanel* panel() const { return m_panel; }

    // The gradient the swatches, the stop list and the panel's space and hue
    // make; with the panel untouched, the two swatches alone.
    Gradient currentGradient() const;
    // Puts a gradient into the swatches, the stop list and the panel.
    void applyGradient(const Gradient& gradient);

    // CodeWindow
    std::optional<CodeKind> codeKind() const override;
    std::optional<TagKind> tagKind() const override;
    void setTagChoiceEnabled(bool on) override;
    QString inputText() const override;
    ColorValue beginColor() const override;
    ColorValue endColor() const override;
    void setCode(const QString& code) override;
    void setCodeUtf8(const QByteArray& utf8) override;
    void setCodeVisible(bool on) override;
    void hideInput() override;
    std::optional<CodeSettings> codeSettings() const override;
    void codeReported(const CodeReport& report) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void finishLayout();
    void createDialogs();
    void anchorControls();
    void createPanel();
    void connectControls();
    void setDefaultRunners();
    bool ask(const QString& caption, const QString& question);
    bool ownTemplateCounts() const;
    void showWhatCounts();
    void showCode(const QString& code, const QByteArray& utf8);

    void ColorBeginMouseUp();
    void ColorEndMouseUp();
    void ButtonBeginClick();
    void ButtonEndClick();
    void CodeTypeClick();
    void TagTypeClick();
    void Timer1Timer();
    void CopyAllCodeClick();
    void ButtonAboutClick();
    void FormShow();
    void PanelButtonClick();
    void PageColorRequest();
    void StopColorRequest(int row);
    void ReadBackClick();
    void PresetApplyClick();
    void PresetSaveClick();
    void PresetDeleteClick();
    void PresetExportClick();
    void PresetImportClick();
    void SavePanelSettings();
    void refreshPanel();
    // The panel's length and preview, for the code shown read back (none
    // for code that is not markup).
    void showPanel(const std::optional<DecodeResult>& decoded);
    static std::optional<DecodeResult> readBack(const QByteArray& code, int codeKind);
    void placePanel();

    void FaceAndSizeButtonClick();
    void FaceAndSizeButton2Click();
    void FontColorButtonClick();
    void FontColorButton2Click();
    void BGColorButtonClick();
    void BGColorButton2Click();
    void SetDefaultsButtonClick();
    void SetDefaultsButton2Click();

    // Runs ColorDialog1 on its remembered colour; on OK remembers and returns
    // the chosen one.
    bool runColorDialog(ColorValue& chosen);
    void chooseFont(TextBox* box);
    void chooseFontColor(TextBox* box);
    void chooseBackground(TextBox* box);
    void resetLook(TextBox* box, const QString& face);
    void showError(const QString& caption, const QString& text);

    static TextBoxLook lookOf(const TextBox* box);
    static void setLook(TextBox* box, const TextBoxLook& look);
    static void applyLook(TextBox* box, const PendingTextBoxLook& pending);

    std::unique_ptr<Ui::Form1> ui; // the controls of the layout
    QColorDialog* ColorDialog1 = nullptr;
    QFontDialog* FontDialog1 = nullptr;
    QTimer* Timer1 = nullptr;
    std::unique_ptr<RegistryStore> Registry;
    bool SettingsLoaded = false;

    ColorValue m_dialogColor = colors::clBlack;
    std::unique_ptr<Anchors> m_anchors;
    QDialog* m_about = nullptr;
    ColorDialogRunner m_runColorDialog;
    FontDialogRunner m_runFontDialog;
    MessageBoxRunner m_showMessage;
    ReadBackRunner m_runReadBack;
    NameDialogRunner m_runNameDialog;
    QuestionRunner m_askQuestion;
    FileDialogRunner m_runFileDialog;

    QStyle* m_groupStyle = nullptr;
    QPushButton* m_panelButton = nullptr;
    GradientPanel* m_panel = nullptr;
    bool m_panelOpen = false;
    std::unique_ptr<PresetBook> m_presetBook;
    QString m_lastCode;
    QByteArray m_lastCodeUtf8; // the same code
    int m_lastCodeKind = 0;
};

} // namespace huestrand
