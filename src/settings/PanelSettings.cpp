// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/PanelSettings.h"

#include "color/WebColor.h"
#include "markup/RunShape.h"
#include "store/RegistryStore.h"

#include <QRegularExpression>

#include <algorithm>

namespace huestrand {

namespace {

// The reader and the writer below share these names. Changing one cuts the panel off from values
// already stored under the old name.
const QString kOpen = QStringLiteral("PanelOpen");
const QString kColorSpace = QStringLiteral("ColorSpace");
const QString kHueDirection = QStringLiteral("HueDirection");
const QString kSkipSpaces = QStringLiteral("SkipSpaces");
const QString kEscapeHtml = QStringLiteral("EscapeHtml");
const QString kLengthLimit = QStringLiteral("LengthLimit");
const QString kFitToLimit = QStringLiteral("FitToLimit");
const QString kUseTemplate = QStringLiteral("UseTemplate");
const QString kCodeTemplate = QStringLiteral("CodeTemplate");
const QString kDarkPreview = QStringLiteral("DarkPreview");
const QString kCodeTarget = QStringLiteral("CodeTarget");
const QString kCompactTarget = QStringLiteral("CompactTarget");
const QString kBold = QStringLiteral("Bold");
const QString kItalic = QStringLiteral("Italic");
const QString kUnderline = QStringLiteral("Underline");
const QString kStrike = QStringLiteral("Strike");
const QString kMiddleStops = QStringLiteral("MiddleStops");
const QString kCharsPerColour = QStringLiteral("CharsPerColour");
const QString kPreviewPage = QStringLiteral("PreviewPage");
const QString kMakeReadable = QStringLiteral("MakeReadable");

// A name never holds the separator, so the first one splits the value.
const QString kPresetSeparator = QStringLiteral(" = ");

// The inverse of presetNumber: 12 gives "Preset12", and that name gives 12 again.
QString presetValueName(int number) {
    return QStringLiteral("Preset%1").arg(number);
}

// The largest N of a value "PresetN": nine digits.
constexpr int kMaxPresetNumber = 999999999;

// N of a value named "PresetN" (any case, N from 1 without leading zeros),
// or 0 for any other name.
int presetNumber(const QString& valueName) {
    // "preset7" gives 7, while "Preset0", "Preset07" and "PresetA" give 0. Nine digits at most
    // always fit an int, so toInt cannot overflow.
    static const QRegularExpression pattern(QStringLiteral("^preset([1-9][0-9]{0,8})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(valueName);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The numbers of every PresetN value, damaged ones included, in order.
QList<int> presetNumbers(const RegistryStore& reg) {
    QList<int> numbers;
    for (const QString& name : reg.valueNames()) {
        // Zero marks a name that is no preset's, so other values under the key are passed over.
        if (const int n = presetNumber(name))
            numbers.append(n);
    }
    // Sorted as numbers, so 10 comes after 2. SavePreset takes the last one as the largest and
    // searches the list by halves; both need this order.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void closeQuietly(RegistryStore& reg) {
    // Called from error handlers whose result is already settled; an exception from closing must
    // not replace it.
    try {
        reg.closeKey();
    } catch (...) {
    }
}

// Each value is read on its own: a damaged one is left out and counted, and
// the good ones still load.
template <typename Read>
void readValue(RegistryStore& reg, const QString& name, bool& damaged, Read read) {
    // A missing value is no damage: its field stays unset and the panel keeps what it has.
    if (!reg.valueExists(name))
        return;
    // Damage is either a RegistryError or a read that returns false because the value is not
    // acceptable. An exception of another type passes through and ends the reading of the whole
    // key.
    try {
        if (!read())
            damaged = true;
    } catch (const RegistryError&) {
        damaged = true;
    }
}

void readBool(RegistryStore& reg, const QString& name, std::optional<bool>& out, bool& damaged) {
    readValue(reg, name, damaged, [&] {
        // Assigned only after the read succeeds, so a damaged value leaves out unset.
        out = reg.readBool(name);
        return true;
    });
}

// A string that must pass check: one that does not is damage and stays unread.
template <typename Check>
void readString(RegistryStore& reg, const QString& name, std::optional<QString>& out, bool& damaged,
                Check check) {
    readValue(reg, name, damaged, [&] {
        const QString text = reg.readString(name);
        if (!check(text))
            return false;
        out = text;
        return true;
    });
}

// True when some value was damaged.
bool readPanel(RegistryStore& reg, PendingPanelSettings& p) {
    bool damaged = false;
    // For text that has no wrong form: the template is taken as stored.
    const auto any = [](const QString&) { return true; };
    readBool(reg, kOpen, p.open, damaged);
    // A name that no colour space answers to is damage, so a later ApplyPendingPanel never puts it
    // into the panel.
    readString(reg, kColorSpace, p.colorSpace, damaged,
               [](const QString& t) { return ColorSpaceFromName(t).has_value(); });
    readString(reg, kHueDirection, p.hueDirection, damaged,
               [](const QString& t) { return HueDirectionFromName(t).has_value(); });
    readBool(reg, kSkipSpaces, p.skipSpaces, damaged);
    readBool(reg, kEscapeHtml, p.escapeHtml, damaged);
    readValue(reg, kLengthLimit, damaged, [&] {
        const qint32 limit = reg.readInteger(kLengthLimit);
        // Zero is accepted; only a negative limit counts as damage.
        if (limit < 0)
            return false;
        p.lengthLimit = limit;
        return true;
    });
    readBool(reg, kFitToLimit, p.fitToLimit, damaged);
    readBool(reg, kUseTemplate, p.useTemplate, damaged);
    readString(reg, kCodeTemplate, p.codeTemplate, damaged, any);
    readBool(reg, kDarkPreview, p.darkPreview, damaged);
    // A target is a kind the panel lists, or none.
    readString(reg, kCodeTarget, p.codeTarget, damaged, [](const QString& t) {
        const std::optional<CodeKind> kind = CodeKindFromName(t);
        // Relies on the order of CodeKind: only kinds declared after Template pass, so Template
        // itself and those before it count as damage here. A kind added to the enum must go on the
        // right side of it.
        return t.isEmpty() || (kind && int(*kind) > int(CodeKind::Template));
    });
    readBool(reg, kCompactTarget, p.compactTarget, damaged);
    readBool(reg, kBold, p.bold, damaged);
    readBool(reg, kItalic, p.italic, damaged);
    readBool(reg, kUnderline, p.underline, damaged);
    readBool(reg, kStrike, p.strike, damaged);
    // Parsed here only as a check; the text itself is kept and is parsed again where the stops are
    // needed.
    readString(reg, kMiddleStops, p.middleStops, damaged,
               [](const QString& t) { return ParseMiddleStops(t).has_value(); });
    readValue(reg, kCharsPerColour, damaged, [&] {
        const qint32 n = reg.readInteger(kCharsPerColour);
        // A colour must cover at least one character, so 0 is damage here, unlike in the length
        // limit.
        if (n < 1)
            return false;
        p.charsPerColour = n;
        return true;
    });
    readString(reg, kPreviewPage, p.pageColor, damaged, [](const QString& t) {
        // Seven characters means the full form such as #ffffff; a short #fff is refused even if
        // the colour parser would take it. Empty stands for no page colour.
        return t.isEmpty() || (t.size() == 7 && ParseWebColor(t).has_value());
    });
    readBool(reg, kMakeReadable, p.makeReadable, damaged);
    return damaged;
}

// Every PresetN in number order, gaps and all; an empty value holds none.
// True when some preset was damaged: it stays in the store as it is and is
// never applied.
bool readPresets(RegistryStore& reg, QList<GradientPreset>& presets,
                 QList<GradientPreset>* damagedPresets) {
    bool damaged = false;
    for (const int number : presetNumbers(reg)) {
        const QString name = presetValueName(number);
        readValue(reg, name, damaged, [&] {
            const QString value = reg.readString(name);
            // Counts as read, not as damaged, and adds nothing to the list.
            if (value.isEmpty())
                return true;
            GradientPreset preset;
            preset.number = number;
            // DecodePreset fills in the name before it judges the gradient. A preset with a good
            // name and a bad gradient can therefore be reported by name, while a value without a
            // separator has no name and only sets the damaged flag.
            if (!DecodePreset(value, preset)) {
                if (damagedPresets && !preset.name.isEmpty())
                    damagedPresets->push_back(preset);
                return false;
            }
            presets.push_back(preset);
            return true;
        });
    }
    return damaged;
}

} // namespace

// Writes the stops, a semicolon, the colour space and, where the space has a hue, the direction.
// ParsePresetGradient reads this form back, so the two must change together.
QString FormatPresetGradient(const Gradient& gradient) {
    QString text = FormatStops(gradient) + QStringLiteral("; ") + ColorSpaceName(gradient.space);
    // Left out for a space without hue, because the parser refuses a direction there.
    if (HasHue(gradient.space))
        text += QLatin1Char(' ') + HueDirectionName(gradient.hue);
    return text;
}

std::optional<Gradient> ParsePresetGradient(QStringView text, QString* stopsError) {
    // The last semicolon splits the text, so what follows it holds only the space and direction
    // words.
    const qsizetype semicolon = text.lastIndexOf(QLatin1Char(';'));
    if (semicolon < 0)
        return std::nullopt;
    // Only the stops parser is given stopsError. When the text fails for its semicolon, space or
    // direction, nothing is reported through it.
    std::optional<Gradient> gradient = ParseStops(text.first(semicolon).trimmed(), stopsError);
    if (!gradient)
        return std::nullopt;
    const QList<QStringView> words =
        text.sliced(semicolon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The space name is required and the direction optional; a third word makes the whole text
    // invalid.
    if (words.isEmpty() || words.size() > 2)
        return std::nullopt;
    const std::optional<ColorSpace> space = ColorSpaceFromName(words[0]);
    if (!space)
        return std::nullopt;
    gradient->space = *space;
    // With one word the gradient keeps the direction that ParseStops left in it, even for a space
    // that has a hue.
    if (words.size() == 2) {
        const std::optional<HueDirection> hue = HueDirectionFromName(words[1]);
        // A direction is refused both when it is unknown and when the space has no hue to turn.
        if (!hue || !HasHue(*space))
            return std::nullopt;
        gradient->hue = *hue;
    }
    return gradient;
}

// Joins the parts without checking them; a name or gradient that DecodePreset would refuse is
// written all the same and is found damaged at the next load.
QString EncodePreset(const GradientPreset& preset) {
    return preset.name + kPresetSeparator + preset.gradient;
}

bool DecodePreset(const QString& value, GradientPreset& preset) {
    const qsizetype at = value.indexOf(kPresetSeparator);
    // -1 means there is no separator and 0 that nothing stands before it; either way preset stays
    // untouched.
    if (at <= 0)
        return false;
    // In "Dusk = #000000, #ffffff" the separator is at 4, so the name is the first four characters
    // and the gradient starts at 4 + 3 = 7. Both fields are set before the check below, so a false
    // result can still leave them filled; the number is never touched.
    preset.name = value.left(at).trimmed();
    preset.gradient = value.mid(at + kPresetSeparator.size()).trimmed();
    return !preset.name.isEmpty() && ParsePresetGradient(preset.gradient).has_value();
}

// Reads two keys, each on its own, so trouble in one does not keep the other from loading.
// ReadError here still comes with every good value filled in, unlike LoadSettings, which then
// returns nothing.
LoadResult LoadPanelSettings(RegistryStore& registry, PendingPanelSettings& panel,
                             QList<GradientPreset>& presets,
                             QList<GradientPreset>* damagedPresets) {
    panel = {};
    presets.clear();
    if (damagedPresets)
        damagedPresets->clear();
    bool damaged = false;
    // Gives false only when the key does not open and raises nothing. A key that raises counts as
    // present and damaged, and what was read from it before the error is kept.
    const auto readKey = [&](const QString& path, auto read) {
        // Opening reads the file once; a damaged or unreadable one raises.
        try {
            if (!registry.openKeyReadOnly(path))
                return false;
            // read() stands first on purpose: the other way round, damage in the main key would
            // short-circuit the test and the presets would never be read.
            damaged = read() || damaged;
            registry.closeKey();
        } catch (const std::exception&) {
            closeQuietly(registry);
            damaged = true;
        }
        return true;
    };
    const bool hasMain = readKey(kSettingsKeyPath, [&] { return readPanel(registry, panel); });
    const bool hasPresets =
        readKey(kPresetsKeyPath, [&] { return readPresets(registry, presets, damagedPresets); });
    // Damage outranks the rest, so one bad value gives ReadError even when everything else loaded.
    if (damaged)
        return LoadResult::ReadError;
    // One of the two keys is enough for Loaded.
    return hasMain || hasPresets ? LoadResult::Loaded : LoadResult::NoKey;
}

bool SavePanelSettings(RegistryStore& registry, const PanelSettings& p) {
    try {
        // The same key that holds the looks of the text boxes, so the value names of both must
        // stay distinct.
        registry.openKey(kSettingsKeyPath, true);
        registry.writeBool(kOpen, p.open);
        registry.writeString(kColorSpace, p.colorSpace);
        registry.writeString(kHueDirection, p.hueDirection);
        registry.writeBool(kSkipSpaces, p.skipSpaces);
        registry.writeBool(kEscapeHtml, p.escapeHtml);
        registry.writeInteger(kLengthLimit, p.lengthLimit);
        registry.writeBool(kFitToLimit, p.fitToLimit);
        registry.writeBool(kUseTemplate, p.useTemplate);
        registry.writeString(kCodeTemplate, p.codeTemplate);
        registry.writeBool(kDarkPreview, p.darkPreview);
        // Written once chosen, so a store whose panel never chose them keeps
        // every byte it had.
        if (!p.codeTarget.isEmpty() || registry.valueExists(kCodeTarget))
            registry.writeString(kCodeTarget, p.codeTarget);
        // A flag that is on is written; one that is off is written only over a value already
        // there. Bold switched off after a save must replace the stored true, or it would come
        // back at the next load.
        for (const auto& [name, on] : {std::pair{kCompactTarget, p.compactTarget},
                                       {kBold, p.bold},
                                       {kItalic, p.italic},
                                       {kUnderline, p.underline},
                                       {kStrike, p.strike}}) {
            if (on || registry.valueExists(name))
                registry.writeBool(name, on);
        }
        // The same rule for the values below, each with its own resting state: empty text, 1
        // character per colour, or false.
        if (!p.middleStops.isEmpty() || registry.valueExists(kMiddleStops))
            registry.writeString(kMiddleStops, p.middleStops);
        if (p.charsPerColour != 1 || registry.valueExists(kCharsPerColour))
            registry.writeInteger(kCharsPerColour, p.charsPerColour);
        if (!p.pageColor.isEmpty() || registry.valueExists(kPreviewPage))
            registry.writeString(kPreviewPage, p.pageColor);
        if (p.makeReadable || registry.valueExists(kMakeReadable))
            registry.writeBool(kMakeReadable, p.makeReadable);
        registry.closeKey();
    } catch (const std::exception&) {
        closeQuietly(registry);
        return false;
    }
    return true;
}

// Saves a new preset under a fresh number or overwrites the one whose number it carries.
bool SavePreset(RegistryStore& registry, GradientPreset& preset) {
    try {
        registry.openKey(kPresetsKeyPath, true);
        // A positive number means the preset is already stored, and its value is replaced in
        // place.
        int number = preset.number;
        if (number <= 0) {
            // After every number in use, damaged values and another
            // instance's saves included, so the list keeps its order.
            const QList<int> used = presetNumbers(registry);
            // With 1, 2 and 5 in use the new one is 6, not 3: presets load in number order, so
            // filling the gap would put it in the middle of the list.
            number = used.isEmpty() ? 1 : used.last() + 1;
            // Runs only when the largest number was taken: its successor has ten digits, which
            // presetNumber would not read back. The smallest free number is used instead, so 1, 2
            // and 999999999 give 3, and the new preset then loses its place at the end.
            for (int n = 1; number > kMaxPresetNumber; ++n) {
                if (!std::binary_search(used.begin(), used.end(), n))
                    number = n;
            }
        }
        registry.writeString(presetValueName(number), EncodePreset(preset));
        registry.closeKey();
        // Set only after the write and the close succeeded, so a preset whose save failed still
        // counts as new and can be saved again.
        preset.number = number;
    } catch (const std::exception&) {
        closeQuietly(registry);
        return false;
    }
    return true;
}

bool DeletePreset(RegistryStore& registry, const GradientPreset& preset) {
    // A preset that was never saved has no value to remove, so this succeeds without opening the
    // store.
    if (preset.number <= 0)
        return true;
    try {
        registry.openKey(kPresetsKeyPath, true);
        // The others keep their numbers, which leaves a gap that loading passes over.
        registry.deleteValue(presetValueName(preset.number));
        registry.closeKey();
    } catch (const std::exception&) {
        closeQuietly(registry);
        return false;
    }
    return true;
}

// A field left unset, whether missing or damaged in the store, keeps the panel's present value.
// That holds for the style flags too, whereas ApplyPendingLook turns a missing one off.
void ApplyPendingPanel(const PendingPanelSettings& p, PanelSettings& panel) {
    panel.open = p.open.value_or(panel.open);
    panel.colorSpace = p.colorSpace.value_or(panel.colorSpace);
    panel.hueDirection = p.hueDirection.value_or(panel.hueDirection);
    panel.skipSpaces = p.skipSpaces.value_or(panel.skipSpaces);
    panel.escapeHtml = p.escapeHtml.value_or(panel.escapeHtml);
    panel.lengthLimit = p.lengthLimit.value_or(panel.lengthLimit);
    panel.fitToLimit = p.fitToLimit.value_or(panel.fitToLimit);
    panel.useTemplate = p.useTemplate.value_or(panel.useTemplate);
    panel.codeTemplate = p.codeTemplate.value_or(panel.codeTemplate);
    panel.darkPreview = p.darkPreview.value_or(panel.darkPreview);
    panel.codeTarget = p.codeTarget.value_or(panel.codeTarget);
    panel.compactTarget = p.compactTarget.value_or(panel.compactTarget);
    panel.bold = p.bold.value_or(panel.bold);
    panel.italic = p.italic.value_or(panel.italic);
    panel.underline = p.underline.value_or(panel.underline);
    panel.strike = p.strike.value_or(panel.strike);
    panel.middleStops = p.middleStops.value_or(panel.middleStops);
    panel.charsPerColour = p.charsPerColour.value_or(panel.charsPerColour);
    panel.pageColor = p.pageColor.value_or(panel.pageColor);
    panel.makeReadable = p.makeReadable.value_or(panel.makeReadable);
}

QString FormatMiddleStops(const QList<GradientStop>& stops) {
    // A carrier for the list, since FormatStops takes a whole gradient.
    Gradient middle;
    middle.stops = stops;
    return FormatStops(middle);
}

std::optional<QList<GradientStop>> ParseMiddleStops(QStringView text) {
    // No middle stops is a valid answer, not a failure: readPanel would count nullopt as damage.
    // It must also be caught here, because the joined text below would have nothing between its
    // two commas.
    if (text.trimmed().isEmpty())
        return QList<GradientStop>();
    // Stand-ins for the two ends let the one stops parser read the list.
    const std::optional<Gradient> whole =
        ParseStops(QStringLiteral("#000000, ") + text.toString() + QStringLiteral(", #000000"));
    if (!whole)
        return std::nullopt;
    // Drops the two added ends: three middle stops come back as five, and mid(1, 3) leaves the
    // three.
    return whole->stops.mid(1, whole->stops.size() - 2);
}

} // namespace huestrand
