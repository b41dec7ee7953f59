// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/WebColor.h"
#include "markup/DecodeTargets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace huestrand {

// Reads a JSON array in which strings are plain text and objects carry a text and perhaps a
// colour. Elements are added in their order, so the joined texts give the whole text back. An
// element of another sort, or an object without a string as its text, refuses the whole input.
std::optional<DecodeResult> DecodeMcJson(QByteArrayView code) {
    if (!code.startsWith('['))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray::fromRawData(code.data(), code.size()), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().isEmpty())
        return std::nullopt;
    DecodeResult result;
    result.kind = DecodedKind::McJson;
    const QJsonArray elements = doc.array();
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const QJsonValue element = elements[i];
        if (element.isString()) {
            AddPlainText(result, element.toString().toUtf8());
            continue;
        }
        // For a value that is no object, toObject gives an empty one, so numbers and nested arrays
        // fail the test below.
        const QJsonObject object = element.toObject();
        if (!object.value(QLatin1String("text")).isString())
            return std::nullopt;
        const QByteArray text = object.value(QLatin1String("text")).toString().toUtf8();
        // Missing flags read as false. The first element's own text is still added below.
        if (i == 0) { // the parent: the styles every element inherits
            result.styles = CodeStyles{object.value(QLatin1String("bold")).toBool(),
                                       object.value(QLatin1String("italic")).toBool(),
                                       object.value(QLatin1String("underlined")).toBool(),
                                       object.value(QLatin1String("strikethrough")).toBool()};
        }
        // Only # and six digits make a run; a missing colour reads as an empty string and a name
        // such as red has the wrong length, so their text is added uncoloured.
        const QString colorName = object.value(QLatin1String("color")).toString();
        const std::optional<ColorValue> color =
            colorName.size() == 7 && colorName.startsWith(QLatin1Char('#'))
                ? ParseHexColor(QStringView(colorName).sliced(1))
                : std::nullopt;
        if (color)
            AddRunText(result, text, *color);
        else
            AddPlainText(result, text);
    }
    return result;
}

} // namespace huestrand
