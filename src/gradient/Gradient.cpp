// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gradient/Gradient.h"

#include "color/CssColor.h"
#include "color/WebColor.h"
#include "gradient/GradientPositions.h"
#include "text/Blanks.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

namespace huestrand {
namespace {

template <typename Kind> struct NamedKind {
    const char* name;
    Kind kind;
};

// Both lookup directions use this one table, so a name written by ColorSpaceName reads back
// through ColorSpaceFromName. A new space needs a row here.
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

// The match is exact and case-sensitive: "Oklab" finds nothing.
template <typename Kind, std::size_t N>
std::optional<Kind> kindByName(const NamedKind<Kind> (&table)[N], QStringView name) {
    for (const NamedKind<Kind>& row : table) {
        if (name == QLatin1String(row.name))
            return row.kind;
    }
    return std::nullopt;
}

// A kind with no row in the table gives an empty string.
template <typename Kind, std::size_t N>
QString nameOf(const NamedKind<Kind> (&table)[N], Kind kind) {
    for (const NamedKind<Kind>& row : table) {
        if (row.kind == kind)
            return QLatin1String(row.name);
    }
    return QString();
}

// A gradient of more stops than this is no gradient anyone draws; refusing it
// keeps a damaged or hostile list from costing time and memory.
constexpr qsizetype kMaxStops = 1000;

// Significant digits a position may spell: more than a double holds. Zeros
// before them count for nothing, however many there are.
constexpr qsizetype kMaxSignificant = 40;

// TooLong is kept apart from Bad so that ParseStops can tell the user the digit limit.
enum class NumberFault { None, Bad, TooLong };

// Plain decimal digits with an optional fraction ("40", "12.5", ".5");
// no sign, exponent, or locale's separators, so "1e2" or "inf" are refused.
std::optional<double> parseDecimal(QStringView s, NumberFault* fault) {
    *fault = NumberFault::Bad;
    // Only the first point splits the number. In "1.2.3" the second stays in the fraction, where
    // the digit check refuses it.
    const qsizetype point = s.indexOf(QLatin1Char('.'));
    QStringView whole = point < 0 ? s : s.left(point);
    QStringView fraction = point < 0 ? QStringView() : s.mid(point + 1);
    const auto allDigits = [](QStringView t) {
        return std::all_of(t.begin(), t.end(),
                           [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    };
    // A lone "." is refused, but "5." passes as 5 because one side may be empty. Only ASCII digits
    // count, not those of other scripts.
    if ((whole.isEmpty() && fraction.isEmpty()) || !allDigits(whole) || !allDigits(fraction))
        return std::nullopt;
    // Zeros that do not change the value go first, so they cannot use up the digit limit: "007.50"
    // becomes "7" and "5", and "0.000" leaves both sides empty.
    while (!whole.isEmpty() && whole.front() == QLatin1Char('0'))
        whole = whole.mid(1);
    while (!fraction.isEmpty() && fraction.back() == QLatin1Char('0'))
        fraction.chop(1);
    qsizetype zeros = 0; // of the fraction, before its first digit that counts
    // Zeros after the point are free only when the whole part is empty: "0.005" has one
    // significant digit, while "1.005" has four.
    while (whole.isEmpty() && zeros < fraction.size() && fraction[zeros] == QLatin1Char('0'))
        ++zeros;
    *fault = NumberFault::TooLong;
    if (whole.size() + fraction.size() - zeros > kMaxSignificant)
        return std::nullopt;
    *fault = NumberFault::None;
    if (zeros >= kMaxSignificant)
        return 0.0; // far below the millionth of a percent that positions count
    bool ok = false;
    // The C locale keeps the point as the decimal separator whatever the user's settings. An empty
    // whole part is spelled "0", so ".5" is read as "0.5".
    const double value = QLocale::c().toDouble(
        (whole.isEmpty() ? QStringLiteral("0") : whole.toString()) +
            (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction.toString()),
        &ok);
    if (!ok) {
        *fault = NumberFault::Bad;
        return std::nullopt;
    }
    return value;
}

QString quoted(QStringView s) {
    return QLatin1Char('"') + s.toString() + QLatin1Char('"');
}

// The messages are the interface's Russian, English from the program's
// catalogue when it is installed.
class StopsWords {
    // Gives the class a static tr() with the translation context Gradient, so catalogue entries
    // must be filed under that name and not StopsWords.
    Q_DECLARE_TR_FUNCTIONS(Gradient)
};

// Callers that do not want the message may pass a null pointer.
void setError(QString* error, const QString& message) {
    if (error)
        *error = message;
}

// Colour functions hold commas and spaces of their own: the stops' syntax
// splits only outside parentheses.
int parenthesisStep(QChar c) {
    return c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
}

// The returned views point into the given text, which must outlive them. Empty items are kept:
// "a,,b" gives three, so ParseStops can name the empty one by number.
QList<QStringView> splitOutsideParentheses(QStringView text) {
    QList<QStringView> items;
    qsizetype start = 0;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Clamping at zero keeps a stray ")" from driving the depth negative, which would stop
        // later commas from splitting.
        depth = qMax(0, depth + parenthesisStep(text[i]));
        if (text[i] == QLatin1Char(',') && depth == 0) {
            items.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    // The remainder is added even when empty, so a trailing comma yields an empty last item. After
    // an unclosed "(" the remainder holds everything from that item on.
    items.append(text.sliced(start));
    return items;
}

} // namespace

// Both positions stay unset, as they do for stops parsed without a percentage; FixedPositions has
// them resolved by FixStopPositions.
Gradient Gradient::TwoColor(ColorValue begin, ColorValue end) {
    Gradient g;
    g.stops = {{begin, std::nullopt}, {end, std::nullopt}};
    return g;
}

std::optional<Gradient> ParseStops(QStringView text, QString* error) {
    Gradient gradient;
    // Checked before splitting, since blank text would split into one blank item and be reported
    // as an empty first stop rather than as no stops.
    if (TrimCssSpace(text).isEmpty()) {
        setError(error,
                 StopsWords::tr("градиенту нужно два опорных цвета или больше, не дано ни одного"));
        return std::nullopt;
    }
    const auto items = splitOutsideParentheses(text);
    // Refused before any colour is parsed, so an overlong list costs only the split.
    if (qsizetype(items.size()) > kMaxStops) {
        setError(error, StopsWords::tr("в градиенте не больше %1 опорных цветов, дано %2")
                            .arg(kMaxStops)
                            .arg(items.size()));
        return std::nullopt;
    }
    // Counts from 1, for the messages.
    qsizetype number = 0;
    for (QStringView item : items) {
        ++number;
        item = TrimCssSpace(item);
        if (item.isEmpty()) {
            setError(error, StopsWords::tr("опорный цвет %1 пуст").arg(number));
            return std::nullopt;
        }
        qsizetype split = 0;
        // Ends the colour at the first space outside parentheses. In "rgb(1, 2, 3) 40%" the inner
        // spaces are passed over and split stops at 12, leaving "40%" as the position. The trim
        // above means the item cannot start with a space, so the colour is never empty.
        for (int depth = 0; split < item.size() && (depth > 0 || !IsCssSpace(item[split])); ++split)
            depth += parenthesisStep(item[split]);
        const QStringView colorText = item.left(split);
        const QStringView positionText = TrimCssSpace(item.mid(split));
        GradientStop stop;
        const std::optional<ColorValue> color = ParseOpaqueCssColor(colorText);
        if (!color) {
            setError(error,
                     StopsWords::tr("опорный цвет %1: неверный цвет %2 (нужен непрозрачный цвет "
                                    "CSS: #rrggbb, имя, rgb(), oklch() ...)")
                         .arg(number)
                         .arg(quoted(colorText)));
            return std::nullopt;
        }
        stop.color = *color;
        if (!positionText.isEmpty()) {
            if (!positionText.endsWith(QLatin1Char('%'))) {
                setError(error, StopsWords::tr("опорный цвет %1: место %2 — не проценты (нужно, "
                                               "например, 40%)")
                                    .arg(number)
                                    .arg(quoted(positionText)));
                return std::nullopt;
            }
            // Only the percent sign is removed, so "40 %" leaves a trailing space that
            // parseDecimal refuses.
            const QStringView digits = positionText.chopped(1);
            // The minus is taken off here because parseDecimal accepts no sign. One is allowed:
            // "-5%" passes, while "--5%" and "+5%" are bad numbers.
            const bool negative = digits.startsWith(QLatin1Char('-'));
            NumberFault fault = NumberFault::None;
            const std::optional<double> position =
                parseDecimal(negative ? digits.mid(1) : digits, &fault);
            if (!position) {
                setError(error, (fault == NumberFault::TooLong
                                     ? StopsWords::tr("опорный цвет %1: число %2 слишком длинное "
                                                      "(нужно не больше %3 цифр)")
                                           .arg(number)
                                           .arg(quoted(positionText))
                                           .arg(kMaxSignificant)
                                     : StopsWords::tr("опорный цвет %1: плохое число %2")
                                           .arg(number)
                                           .arg(quoted(positionText))));
                return std::nullopt;
            }
            // Every position past the far limit draws as the limit does, and a
            // huge one would not be written back in the digits read here.
            stop.position =
                std::clamp(negative ? -*position : *position, -kFarPercent, kFarPercent);
        }
        gradient.stops.append(stop);
    }
    // The blank-text check above does not catch a list with a single stop, which is refused here.
    if (gradient.stops.size() < 2) {
        setError(error, StopsWords::tr("градиенту нужно два опорных цвета или больше, дано %1")
                            .arg(gradient.stops.size()));
        return std::nullopt;
    }
    return gradient;
}

// Writes the same comma-separated syntax that ParseStops reads. A stop without a position gets its
// colour alone, so an unset position stays unset when read back instead of becoming a fixed
// number.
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

// These spaces describe a colour partly by a hue angle, which can be travelled either way round;
// the others have no angle for a HueDirection to act on.
bool HasHue(ColorSpace space) {
    return space == ColorSpace::Oklch || space == ColorSpace::Hsl || space == ColorSpace::Hsv;
}

QList<double> FixedPositions(const Gradient& gradient) {
    QList<double> positions;
    // Both parts become double before the division, so the quotient keeps its fraction.
    for (const StopPosition& p : FixStopPositions(gradient.stops))
        positions.append(double(p.numerator) / double(p.denominator));
    return positions;
}

} // namespace huestrand
