// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gradient/Gradient.h"

#include "color/CssColor.h"
#include "color/WebColor.h"
#include "gradient/GradientPositions.h"
#include "text/Blanks.h"

#include <QLocale>

namespace huestrand {
namespace {

template <typename Kind> struct NamedKind {
    const char* name;
    Kind kind;
};

constexpr NamedKind<ColorSpace> kSpaces[] = {
    {"srgb", ColorSpace::Srgb},   {"srgb-linear", ColorSpace::SrgbLinear},
    {"oklab", ColorSpace::Oklab}, {"oklch", ColorSpace::Oklch},
    {"hsl", ColorSpace::Hsl},     {"hsv", ColorSpace::Hsv},
};

constexpr NamedKind<HueDirection> kHueDirections[] = {
    {"shorter", HueDirection::Shorter},
    {"longer", HueDirection::Longer},
    {"increasing", HueDirection::Increasing},
    {"decreasing", HueDirection::Decreasing},
};

template <typename Kind, std::size_t N>
std::optional<Kind> kindByName(const NamedKind<Kind> (&table)[N], QStringView name) {
    for (const NamedKind<Kind>& row : table) {
        if (name == QLatin1String(row.name))
            return row.kind;
    }
    return std::nullopt;
}

template <typename Kind, std::size_t N>
QString nameOf(const NamedKind<Kind> (&table)[N], Kind kind) {
    for (const NamedKind<Kind>& row : table) {
        if (row.kind == kind)
            return QLatin1String(row.name);
    }
    return QString();
}

// Plain decimal digits with an optional fraction ("40", "12.5", ".5");
// no sign, exponent, or locale's separators, so "1e2" or "inf" are refused.
std::optional<double> parseDecimal(QStringView s) {
    qsizetype digits = 0;
    bool point = false;
    for (QChar c : s) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(s, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString quoted(QStringView s) {
    return QLatin1Char('"') + s.toString() + QLatin1Char('"');
}

void setError(QString* error, const QString& message) {
    if (error)
        *error = message;
}

// Colour functions hold commas and spaces of their own: the stops' syntax
// splits only outside parentheses.
int parenthesisStep(QChar c) {
    return c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
}

QList<QStringView> splitOutsideParentheses(QStringView text) {
    QList<QStringView> items;
    qsizetype start = 0;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        depth = qMax(0, depth + parenthesisStep(text[i]));
        if (text[i] == QLatin1Char(',') && depth == 0) {
            items.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    items.append(text.sliced(start));
    return items;
}

} // namespace

Gradient Gradient::TwoColor(ColorValue begin, ColorValue end) {
    Gradient g;
    g.stops = {{begin, std::nullopt}, {end, std::nullopt}};
    return g;
}

std::optional<Gradient> ParseStops(QStringView text, QString* error) {
    Gradient gradient;
    if (TrimCssSpace(text).isEmpty()) {
        setError(error, QStringLiteral("a gradient needs two or more stops, none given"));
        return std::nullopt;
    }
    qsizetype number = 0;
    for (QStringView item : splitOutsideParentheses(text)) {
        ++number;
        item = TrimCssSpace(item);
        if (item.isEmpty()) {
            setError(error, QStringLiteral("stop %1 is empty").arg(number));
            return std::nullopt;
        }
        qsizetype split = 0;
        for (int depth = 0; split < item.size() && (depth > 0 || !IsCssSpace(item[split])); ++split)
            depth += parenthesisStep(item[split]);
        const QStringView colorText = item.left(split);
        const QStringView positionText = TrimCssSpace(item.mid(split));
        GradientStop stop;
        const std::optional<ColorValue> color = ParseOpaqueCssColor(colorText);
        if (!color) {
            setError(error, QStringLiteral("stop %1: malformed colour %2 (use an opaque CSS "
                                           "colour: #rrggbb, a name, rgb(), oklch() ...)")
                                .arg(number)
                                .arg(quoted(colorText)));
            return std::nullopt;
        }
        stop.color = *color;
        if (!positionText.isEmpty()) {
            if (!positionText.endsWith(QLatin1Char('%'))) {
                setError(error, QStringLiteral("stop %1: position %2 is not a percentage (use "
                                               "e.g. 40%)")
                                    .arg(number)
                                    .arg(quoted(positionText)));
                return std::nullopt;
            }
            const QStringView digits = positionText.chopped(1);
            const bool negative = digits.startsWith(QLatin1Char('-'));
            const std::optional<double> position = parseDecimal(negative ? digits.mid(1) : digits);
            if (position && ((negative && *position > 0) || *position > 100)) {
                setError(error, QStringLiteral("stop %1: position %2 is out of 0-100%")
                                    .arg(number)
                                    .arg(quoted(positionText)));
                return std::nullopt;
            }
            if (!position) {
                setError(
                    error,
                    QStringLiteral("stop %1: bad number %2").arg(number).arg(quoted(positionText)));
                return std::nullopt;
            }
            stop.position = *position;
        }
        gradient.stops.append(stop);
    }
    if (gradient.stops.size() < 2) {
        setError(error, QStringLiteral("a gradient needs two or more stops, %1 given")
                            .arg(gradient.stops.size()));
        return std::nullopt;
    }
    return gradient;
}

QString FormatStops(const Gradient& gradient) {
    QString text;
    for (const GradientStop& stop : gradient.stops) {
        if (!text.isEmpty())
            text += QLatin1String(", ");
        text += FormatWebColor(stop.color);
        if (stop.position) {
            // Shortest digits that read back to the same double, never an exponent.
            text += QLatin1Char(' ') +
                    QString::number(*stop.position, 'f', QLocale::FloatingPointShortest) +
                    QLatin1Char('%');
        }
    }
    return text;
}

std::optional<ColorSpace> ColorSpaceFromName(QStringView name) {
    return kindByName(kSpaces, name);
}

QString ColorSpaceName(ColorSpace space) {
    return nameOf(kSpaces, space);
}

std::optional<HueDirection> HueDirectionFromName(QStringView name) {
    return kindByName(kHueDirections, name);
}

QString HueDirectionName(HueDirection direction) {
    return nameOf(kHueDirections, direction);
}

bool HasHue(ColorSpace space) {
    return space == ColorSpace::Oklch || space == ColorSpace::Hsl || space == ColorSpace::Hsv;
}

QList<double> FixedPositions(const Gradient& gradient) {
    QList<double> positions;
    for (const StopPosition& p : FixStopPositions(gradient.stops))
        positions.append(double(p.numerator) / double(p.denominator));
    return positions;
}

} // namespace huestrand
