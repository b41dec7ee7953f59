#include "settings/AppearanceSettings.h"

#include "store/Registry.h"

#include <exception>

namespace huestrand {

namespace {

// Value names join a box prefix and a property.
QString name(const QString& box, const char* property) {
    return box + QLatin1StringView(property);
}

void readLook(TRegistry& reg, const QString& box, PendingTextBoxLook& look) {
    if (reg.ValueExists(name(box, "Color")))
        look.color = TColor(reg.ReadInteger(name(box, "Color")));
    if (reg.ValueExists(name(box, "FontColor")))
        look.fontColor = TColor(reg.ReadInteger(name(box, "FontColor")));
    if (reg.ValueExists(name(box, "FontSize")))
        look.fontSize = reg.ReadInteger(name(box, "FontSize"));
    if (reg.ValueExists(name(box, "FontName")))
        look.fontName = reg.ReadString(name(box, "FontName"));
    if (reg.ValueExists(name(box, "FontStyleBold")))
        look.bold = reg.ReadBool(name(box, "FontStyleBold"));
    if (reg.ValueExists(name(box, "FontStyleItalic")))
        look.italic = reg.ReadBool(name(box, "FontStyleItalic"));
}

void writeLook(TRegistry& reg, const QString& box, const TextBoxLook& look) {
    reg.WriteInteger(name(box, "Color"), qint32(look.color));
    reg.WriteInteger(name(box, "FontColor"), qint32(look.fontColor));
    reg.WriteInteger(name(box, "FontSize"), look.fontSize);
    reg.WriteString(name(box, "FontName"), look.fontName);
    reg.WriteBool(name(box, "FontStyleBold"), look.bold);
    reg.WriteBool(name(box, "FontStyleItalic"), look.italic);
}

// On an error path the key is closed as well; a second failure adds nothing.
void closeQuietly(TRegistry& reg) {
    try {
        reg.CloseKey();
    } catch (...) {
    }
}

const QString kIsh = QStringLiteral("Ish");
const QString kCode = QStringLiteral("Code");

} // namespace

LoadResult LoadSettings(TRegistry& registry, PendingTextBoxLook& ish, PendingTextBoxLook& code) {
    ish = {};
    code = {};
    if (!registry.KeyExists(kSettingsKeyPath))
        return LoadResult::NoKey;
    PendingTextBoxLook readIsh;
    PendingTextBoxLook readCode;
    try {
        registry.OpenKeyReadOnly(kSettingsKeyPath); // a key that cannot open has no values
        readLook(registry, kIsh, readIsh);
        readLook(registry, kCode, readCode);
        registry.CloseKey();
    } catch (const std::exception&) {
        closeQuietly(registry);
        return LoadResult::ReadError;
    }
    ish = readIsh;
    code = readCode;
    return LoadResult::Loaded;
}

bool SaveSettings(TRegistry& registry, const TextBoxLook& ish, const TextBoxLook& code) {
    try {
        registry.OpenKey(kSettingsKeyPath, true); // if it fails, so does the first write
        writeLook(registry, kIsh, ish);
        writeLook(registry, kCode, code);
        registry.CloseKey();
    } catch (const std::exception&) {
        closeQuietly(registry);
        return false;
    }
    return true;
}

void ApplyPendingLook(const PendingTextBoxLook& pending, TextBoxLook& look) {
    if (pending.color)
        look.color = *pending.color;
    if (pending.fontColor)
        look.fontColor = *pending.fontColor;
    if (pending.fontName && !pending.fontName->isEmpty())
        look.fontName = *pending.fontName;
    if (pending.fontSize)
        look.fontSize = *pending.fontSize;
    look.bold = pending.bold.value_or(false);
    look.italic = pending.italic.value_or(false);
}

QString ReadErrorCaption() {
    return QStringLiteral("Ошибка при чтении реестра");
}

QString ReadErrorText() {
    return QStringLiteral("Не вы постарались?\n"
                          "Если да, то больше с реестром не играйтесь\n"
                          "Если вы не при чём, то сообщите о глюке автору");
}

QString WriteErrorCaption() {
    return QStringLiteral("Ошибка при записи в реестр");
}

QString WriteErrorText() {
    return QStringLiteral("Глюк???");
}

} // namespace huestrand
