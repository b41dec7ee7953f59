// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"
#include "color/ColorVision.h"
#include "gradient/Gradient.h"
#include "settings/PanelSettings.h"

#include <QColor>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class QFont;
class QTextBrowser;

namespace Ui {
class GradientPanel;
}

namespace huestrand {

struct DecodeResult;
class TargetChoices;

// The main window's side panel: the preview, the gradient's stops, colour
// space and hue, options, the code's length and limit, reading code back,
// presets and the user's own template. It shows and collects; the window
// does the work and the storing.
class GradientPanel : public QWidget {
    Q_OBJECT
public:
    explicit GradientPanel(QWidget* parent = nullptr);
    ~GradientPanel() override;

    static constexpr int kWidth = 320;

    // The values kept in the store (open is the window's business); the
    // colour space and hue are the gradient's.
    PanelSettings settings() const;
    void setSettings(const PanelSettings& settings);

    // The gradient the panel edits. Its first and last stops are the main
    // window's swatches; every stop between has a position.
    const Gradient& gradient() const { return m_gradient; }
    // Takes a gradient whole: the stops between get the places CSS gives
    // them, and the space and hue are chosen. Raises no signal.
    void setGradient(const Gradient& gradient);
    // The stops between begin and end, by position.
    QList<GradientStop> middleStops() const;
    void setMiddleStops(QList<GradientStop> stops);
    // The two swatches' colours, the first and last stops.
    void setEnds(ColorValue begin, ColorValue end);
    // -1 for none; 0 is the begin, middleStops().size() + 1 the end.
    int currentStopRow() const;
    void setCurrentStopRow(int row);
    // Recolours the middle stop of the given row.
    void setStopColor(int row, ColorValue color);

    // The preview: text coloured run by run, as the code read back gives it,
    // laid out as a browser shows the page (HTML's white space collapsed, a
    // forum's line breaks kept), seen with the vision chosen, characters
    // under 4.5:1 marked and the lowest contrast in words; or plain text for
    // code without colours (a reply, a template of one's own). The first
    // maxBytes of UTF-8 only, and then the note says so; utf8 is the text
    // as UTF-8.
    void showPreview(const DecodeResult& decoded, qsizetype maxBytes);
    void showPlainPreview(const QString& text, const QByteArray& utf8, qsizetype maxBytes);
    // The page the preview is on and the contrast is counted against: white,
    // a dark grey, or the user's own colour.
    ColorValue pageColor() const;
    // Takes an own page colour and ticks its switch.
    void setOwnPageColor(ColorValue color);
    // The colour vision the preview is shown for; none for ordinary vision.
    std::optional<ColorVision> seenAs() const;
    // The preview's font: the text box's, at least as large as a forum's text.
    void setPreviewFont(const QFont& font);
    // "контраст 2.1:1 — плохо читается" for the lowest ratio, with the
    // characters below 4.5:1.
    static QString contrastWords(double ratio, qsizetype below);
    void showLength(qsizetype characters, qsizetype bytes);
    // Negative: no figure (fitting off or nothing fitted).
    void showColorError(double error);
    // A fault in the options (a bad template, a limit too short), in words.
    void showCodeProblem(const QString& text);
    // Whether the code shown is marked as longer than the limit.
    bool overLimitShown() const;
    // Whether escaping means anything for the code chosen.
    void setEscapeCounts(bool counts);
    // Whether white space takes a step, as "skip spaces" says.
    void setSkipSpaces(bool skip);

    void setPresets(const QList<GradientPreset>& builtIn, const QList<GradientPreset>& own);
    // Index into the own list of the chosen preset, or -1 for a built-in one
    // or none.
    int currentOwnPreset() const;
    void setCurrentOwnPreset(int index);
    // The chosen preset's gradient text; empty for none.
    QString currentPresetGradient() const;

    // The panel's keys for copying the code, and a hint that names its keys.
    static QKeySequence copyKeys();
    static QString hintWithKeys(const QString& hint, const QKeySequence& keys);

    // Words for a largest colour error (OKLab distance).
    static QString colorErrorWords(double error);

    QTextBrowser* preview() const;
    // Where the code goes and its styles.
    TargetChoices* targets() const { return m_targets; }

Q_SIGNALS:
    // Something the code depends on changed.
    void codeOptionsChanged();
    // A stored value changed by the user.
    void settingsEdited();
    // The stops changed by the user.
    void stopsEdited();
    // The user asks for a new colour for a row (begin and end included).
    void stopColorRequested(int row);
    void readBackRequested();
    void presetApplyRequested();
    void presetSaveRequested();
    void presetDeleteRequested();
    void presetExportRequested();
    void presetImportRequested();
    // The panel's copy shortcut.
    void copyRequested();
    // Reversing or new random stops gave the gradient other ends.
    void endsEdited(huestrand::ColorValue begin, huestrand::ColorValue end);
    void darkPreviewToggled(bool dark);
    // The user asks for the page's own colour.
    void pageColorRequested();
    // The preview's page or the vision it is seen with changed.
    void previewViewChanged();

private:
    void rebuildStopList();
    void placeStops();
    void updateStopButtons();
    void updateHueEnabled();
    void onPositionChanged(double value);
    void onAddStop();
    // Edits of the stop at a row of the list (an index of the gradient).
    void moveStop(int row, double position);
    void addStopAt(double position, ColorValue color);
    void removeStop(int row);
    void onRemoveStop();
    void applyPreviewBackground();
    // The page a target's own reader shows its code on, where it has one.
    struct ReaderPage {
        QColor page;
        QColor text;
    };
    std::optional<ReaderPage> readerPage() const;
    void showContrast(const DecodeResult& decoded);
    void updatePageSwatch();
    void noteShown(qsizetype shown, qsizetype total);

    void fillChoices();
    void addShortcuts();
    // Takes an edit of the whole gradient: stops, space and hue; mirrored
    // keeps the chosen stop chosen where reversing put it.
    void editWhole(const Gradient& edited, bool mirrored = false);
    void fitStopListRows();
    void showMessage();
    void connectControls();
    void setSpace(ColorSpace space, HueDirection hue);
    int lastRow() const { return int(m_gradient.stops.size()) - 1; }

    std::unique_ptr<::Ui::GradientPanel> ui;
    Gradient m_gradient = Gradient::TwoColor(colors::clBlack, colors::clWhite);
    TargetChoices* m_targets = nullptr;
    int m_previewPage = -1; // the DecodedKind the preview shows, -1 for none
    int m_builtInCount = 0;
    QString m_problem;
    double m_colorError = -1;
    qsizetype m_overLimit = 0;      // characters past the limit, with fitting off
    ColorValue m_ownPage{0x221f1e}; // #1e1f22, a dark forum's page
    bool m_updating = false;
};

} // namespace huestrand
