// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/TargetKinds.h"

#include "markup/RunShape.h"
#include "unicode/GraphemeClusters.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace huestrand {
namespace {

// The first style set, by its option's name.
QString firstStyle(CodeStyles styles) {
    // The order of these tests decides which style a message names when several are set: bold and
    // strike together give "bold".
    if (styles.bold)
        return QStringLiteral("bold");
    if (styles.italic)
        return QStringLiteral("italic");
    if (styles.underline)
        return QStringLiteral("underline");
    // Reached when none of the three above is set; CheckTargetOptions asks only after
    // styles.any(), so strike is what remains.
    return QStringLiteral("strike");
}

constexpr int kMaxCompactSteps = 20;

// Colours evenly spaced that draw the gradient: its stops when they are.
std::vector<ColorValue> evenColors(const Gradient& gradient) {
    const QList<double> positions = FixedPositions(gradient);
    const qsizetype n = positions.size();
    bool even = true;
    // Stop i of n belongs at i / (n - 1): three stops are even at 0, 0.5 and 1, while 0, 0.3 and 1
    // fail at the middle one. The tolerance forgives rounding in the division.
    for (qsizetype i = 0; i < n; ++i)
        even = even && std::abs(positions[i] - double(i) / double(n - 1)) < 1e-9;
    std::vector<ColorValue> colors;
    if (even) {
        for (const GradientStop& stop : gradient.stops)
            colors.push_back(stop.color);
        return colors;
    }
    // Stays at the maximum when no grid fits, so such stops are only approximated by the samples.
    int steps = kMaxCompactSteps;
    // Tried from the smallest m up, so the tag gets as few colours as will do. Positions 0, 0.25
    // and 1 miss at m = 1, 2 and 3 (0.25, 0.5, 0.75) and fit at 4, which gives five colours.
    for (int m = 1; m <= kMaxCompactSteps; ++m) {
        bool onGrid = true;
        for (const double t : positions)
            onGrid = onGrid && std::abs(t * m - std::round(t * m)) < 1e-6;
        if (onGrid) {
            steps = m;
            break;
        }
    }
    // A grid of so many steps has one more point than steps, as both ends are sampled.
    const GradientSampler sampler(gradient, steps + 1);
    for (int i = 0; i <= steps; ++i)
        colors.push_back(sampler.colorAt(i));
    return colors;
}

} // namespace

// Returns the first fault found. The style check comes before the early return for a plain form
// because it holds for a template whether or not compact is set; the checks after that return
// concern the compact form alone.
QString CheckTargetOptions(const CodeOptions& options) {
    if (options.kind == CodeKind::Template && options.styles.any())
        return QCoreApplication::translate("CodeWriter",
                                           "шаблон не показывает %1: впишите это в сам шаблон")
            .arg(firstStyle(options.styles));
    if (!options.compact)
        return QString();
    if (options.kind != CodeKind::MiniMessage)
        return QCoreApplication::translate("CodeWriter",
                                           "краткая запись есть только у minimessage, не у %1")
            .arg(options.kind == CodeKind::Template
                     ? QCoreApplication::translate("CodeWriter", "шаблона")
                     : CodeKindName(options.kind));
    if (options.skipSpaces)
        return QCoreApplication::translate(
            "CodeWriter", "краткая запись красит каждый знак: пропускать пробелы она не может");
    if (options.merge)
        return QCoreApplication::translate("CodeWriter",
                                           "краткая запись — один тег: сливать в ней нечего");
    return QString();
}

QByteArray MiniMessageCompact(QByteArrayView utf8Text, const Gradient& gradient, CodeStyles styles,
                              qsizetype* clusters) {
    *clusters = CountGraphemeClusters(utf8Text, std::numeric_limits<qsizetype>::max());
    if (*clusters < 2)
        return QByteArray();
    QString unused;
    std::optional<RunShape> shape =
        RunShapeOf(CodeKind::MiniMessage, TagKind::SpanTag, false, styles, &unused);
    QByteArray code = shape->prefix + "<gradient";
    QByteArray hex;
    // Each colour adds one ":#" argument to the opening tag, in gradient order.
    for (const ColorValue color : evenColors(gradient)) {
        RenderParts({Part{Part::Hex, {}}}, color, 0, nullptr, hex);
        code += ":#" + hex;
    }
    code += '>';
    // The escapes go into the code only; the count above was taken from the text as given.
    TextEscaper(TextEscape::MiniMessage).append(utf8Text.data(), utf8Text.size(), code);
    code += "</gradient>";
    return code;
}

std::vector<ColorRun> PaletteRuns(std::vector<ColorRun> runs, const GradientSampler& sampler,
                                  qsizetype steps, const TargetPalette& palette,
                                  const std::function<ColorValue(ColorValue)>& recolor) {
    // Without fitted runs the sampler supplies one run for each step, and the loop below treats
    // both sources alike.
    if (runs.empty()) {
        runs.reserve(std::size_t(steps));
        for (qsizetype i = 0; i < steps; ++i)
            runs.push_back(ColorRun{i, 1, sampler.colorAt(i), 0});
    }
    std::vector<ColorRun> joined;
    // Neighbours mostly share a colour: the last one's answer is kept.
    ColorValue last;
    // Negative means no answer is kept yet, so the first run is looked up even if its colour
    // equals the initial value of last.
    int lastIndex = -1;
    for (ColorRun& run : runs) {
        const ColorValue color = recolor ? recolor(run.color) : run.color;
        // Compares the colour before the palette lookup, as that is what nearest was asked about.
        if (lastIndex < 0 || color != last) {
            last = color;
            lastIndex = palette.nearest(color);
        }
        // Replaced before the comparison below, so different colours that land on one entry join:
        // in the Discord palette #fefefe and #fdfdfd both become white and end as one run with
        // their counts added.
        run.color = palette.colors[lastIndex];
        if (!joined.empty() && joined.back().color == run.color)
            joined.back().count += run.count;
        else
            joined.push_back(run);
    }
    return joined;
}

} // namespace huestrand
