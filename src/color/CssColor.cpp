// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/CssColor.h"
#include "color/WebColor.h"

#include "color/GamutMap.h"
#include "color/HslHsv.h"
#include "color/Oklab.h"
#include "text/Ascii.h"
#include "text/HexDigit.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>

namespace huestrand {
namespace {

// Reads a colour written as CSS text into an 8-bit ColorValue and an optional alpha, or gives
// nullopt. ParseCssColor trims the text and chooses by its first and last characters between hex
// digits, a colour function and a name. For a function, takeArguments splits the text into
// components with their units, and one handler per family turns them into channels; the Lab family
// goes through fromOklab, which fits wide colours into sRGB. Names are found by binary search, so
// their table must stay sorted. It holds red in the high byte, ColorValue in the low one.
struct NamedColor {
    const char* name;
    std::uint32_t rgb; // 0xRRGGBB, as the CSS list writes them
};

// The named colours of CSS Color 4, sorted by name.
constexpr NamedColor kNamedColors[] = {
    {"aliceblue", 0xf0f8ff},
    {"antiquewhite", 0xfaebd7},
    {"aqua", 0x00ffff},
    {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff},
    {"beige", 0xf5f5dc},
    {"bisque", 0xffe4c4},
    {"black", 0x000000},
    {"blanchedalmond", 0xffebcd},
    {"blue", 0x0000ff},
    {"blueviolet", 0x8a2be2},
    {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887},
    {"cadetblue", 0x5f9ea0},
    {"chartreuse", 0x7fff00},
    {"chocolate", 0xd2691e},
    {"coral", 0xff7f50},
    {"cornflowerblue", 0x6495ed},
    {"cornsilk", 0xfff8dc},
    {"crimson", 0xdc143c},
    {"cyan", 0x00ffff},
    {"darkblue", 0x00008b},
    {"darkcyan", 0x008b8b},
    {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xa9a9a9},
    {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b},
    {"darkolivegreen", 0x556b2f},
    {"darkorange", 0xff8c00},
    {"darkorchid", 0x9932cc},
    {"darkred", 0x8b0000},
    {"darksalmon", 0xe9967a},
    {"darkseagreen", 0x8fbc8f},
    {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f},
    {"darkslategrey", 0x2f4f4f},
    {"darkturquoise", 0x00ced1},
    {"darkviolet", 0x9400d3},
    {"deeppink", 0xff1493},
    {"deepskyblue", 0x00bfff},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1e90ff},
    {"firebrick", 0xb22222},
    {"floralwhite", 0xfffaf0},
    {"forestgreen", 0x228b22},
    {"fuchsia", 0xff00ff},
    {"gainsboro", 0xdcdcdc},
    {"ghostwhite", 0xf8f8ff},
    {"gold", 0xffd700},
    {"goldenrod", 0xdaa520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xadff2f},
    {"grey", 0x808080},
    {"honeydew", 0xf0fff0},
    {"hotpink", 0xff69b4},
    {"indianred", 0xcd5c5c},
    {"indigo", 0x4b0082},
    {"ivory", 0xfffff0},
    {"khaki", 0xf0e68c},
    {"lavender", 0xe6e6fa},
    {"lavenderblush", 0xfff0f5},
    {"lawngreen", 0x7cfc00},
    {"lemonchiffon", 0xfffacd},
    {"lightblue", 0xadd8e6},
    {"lightcoral", 0xf08080},
    {"lightcyan", 0xe0ffff},
    {"lightgoldenrodyellow", 0xfafad2},
    {"lightgray", 0xd3d3d3},
    {"lightgreen", 0x90ee90},
    {"lightgrey", 0xd3d3d3},
    {"lightpink", 0xffb6c1},
    {"lightsalmon", 0xffa07a},
    {"lightseagreen", 0x20b2aa},
    {"lightskyblue", 0x87cefa},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xb0c4de},
    {"lightyellow", 0xffffe0},
    {"lime", 0x00ff00},
    {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6},
    {"magenta", 0xff00ff},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66cdaa},
    {"mediumblue", 0x0000cd},
    {"mediumorchid", 0xba55d3},
    {"mediumpurple", 0x9370db},
    {"mediumseagreen", 0x3cb371},
    {"mediumslateblue", 0x7b68ee},
    {"mediumspringgreen", 0x00fa9a},
    {"mediumturquoise", 0x48d1cc},
    {"mediumvioletred", 0xc71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xf5fffa},
    {"mistyrose", 0xffe4e1},
    {"moccasin", 0xffe4b5},
    {"navajowhite", 0xffdead},
    {"navy", 0x000080},
    {"oldlace", 0xfdf5e6},
    {"olive", 0x808000},
    {"olivedrab", 0x6b8e23},
    {"orange", 0xffa500},
    {"orangered", 0xff4500},
    {"orchid", 0xda70d6},
    {"palegoldenrod", 0xeee8aa},
    {"palegreen", 0x98fb98},
    {"paleturquoise", 0xafeeee},
    {"palevioletred", 0xdb7093},
    {"papayawhip", 0xffefd5},
    {"peachpuff", 0xffdab9},
    {"peru", 0xcd853f},
    {"pink", 0xffc0cb},
    {"plum", 0xdda0dd},
    {"powderblue", 0xb0e0e6},
    {"purple", 0x800080},
    {"rebeccapurple", 0x663399},
    {"red", 0xff0000},
    {"rosybrown", 0xbc8f8f},
    {"royalblue", 0x4169e1},
    {"saddlebrown", 0x8b4513},
    {"salmon", 0xfa8072},
    {"sandybrown", 0xf4a460},
    {"seagreen", 0x2e8b57},
    {"seashell", 0xfff5ee},
    {"sienna", 0xa0522d},
    {"silver", 0xc0c0c0},
    {"skyblue", 0x87ceeb},
    {"slateblue", 0x6a5acd},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xfffafa},
    {"springgreen", 0x00ff7f},
    {"steelblue", 0x4682b4},
    {"tan", 0xd2b48c},
    {"teal", 0x008080},
    {"thistle", 0xd8bfd8},
    {"tomato", 0xff6347},
    {"turquoise", 0x40e0d0},
    {"violet", 0xee82ee},
    {"wheat", 0xf5deb3},
    {"white", 0xffffff},
    {"whitesmoke", 0xf5f5f5},
    {"yellow", 0xffff00},
    {"yellowgreen", 0x9acd32},
};
constexpr int kNamedColorCount = int(sizeof(kNamedColors) / sizeof(kNamedColors[0]));
// Catches a row lost or added, but not one out of order, which would make the binary search in
// CssNamedColor miss names.
static_assert(kNamedColorCount == 148, "CSS Color 4 names 148 colours");

// 3, 4, 6 or 8 hex digits, as "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa".
std::optional<ColorValue> parseHex(QByteArrayView s, double* alpha) {
    const qsizetype n = s.size();
    // Without an alpha digit the length and the digits are left to ParseHexColor, and alpha keeps
    // the 1 that ParseCssColor has set.
    if (n != 4 && n != 8)
        return ParseHexColor(s);
    const std::optional<quint32> v = ParseHex(s);
    if (!v)
        return std::nullopt;
    // One digit is doubled by the factor 17, as CSS does: 8 becomes 0x88 = 136, an alpha of about
    // 0.533. Eight digits carry it in the low byte.
    if (alpha)
        *alpha = (n == 4 ? int(*v & 15) * 17 : int(*v & 255)) / 255.0;
    // Leaves the colour digits: 3 of 4, or 6 of 8.
    return ParseHexColor(s.first(n / 4 * 3));
}

// One argument of a colour function: a number with its unit, or "none".
struct Component {
    // None is kept apart from the number 0, so that the comma form can refuse it.
    enum class Unit { Number, Percent, Deg, Grad, Rad, Turn, None } unit = Unit::Number;
    double value = 0;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A CSS number ([+-] digits [. digits] [e [+-] digits]) and its unit, from
// the start of s; advances s past it.
std::optional<Component> takeComponent(QByteArrayView& s) {
    qsizetype i = 0;
    // The word must end there: "none)" and "none/" pass, while "nonesuch" goes on to the number
    // code and fails for want of digits.
    if (s.size() >= 4 && EqualsNoCase(s.first(4), "none") &&
        (s.size() == 4 || !std::isalnum(static_cast<unsigned char>(s[4])))) {
        s = s.sliced(4);
        return Component{Component::Unit::None, 0};
    }
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    bool digits = false;
    while (i < s.size() && isDigit(s[i]))
        digits = true, ++i;
    // The point is taken only with a digit after it. ".5" is a number; "5." gives 5 and leaves the
    // point, on which takeArguments then fails.
    if (i + 1 < s.size() && s[i] == '.' && isDigit(s[i + 1])) {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            digits = true, ++i;
    }
    if (!digits)
        return std::nullopt;
    // An exponent only where digits follow the e, as CSS reads "1e3" but not "1em".
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // A second index looks ahead, so that without digits i stays before the e and the letters
        // are read as a unit.
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j]))
                ++j;
            i = j;
        }
    }
    bool ok = false;
    Component c;
    c.value = QByteArray(s.first(i).data(), i).toDouble(&ok);
    // A number too large for a double, such as "1e999", is refused here, so later steps work with
    // finite input.
    if (!ok || !std::isfinite(c.value))
        return std::nullopt;
    s = s.sliced(i);
    static constexpr struct {
        const char* name;
        Component::Unit unit;
    } kUnits[] = {{"%", Component::Unit::Percent},
                  {"deg", Component::Unit::Deg},
                  {"grad", Component::Unit::Grad},
                  {"rad", Component::Unit::Rad},
                  {"turn", Component::Unit::Turn}};
    // Takes the longest run before looking it up: "50%x" is searched for as "%x" and refused, not
    // read as 50% with something after it.
    qsizetype unitLength = 0;
    while (unitLength < s.size() && (std::isalpha(static_cast<unsigned char>(s[unitLength])) ||
                                     (unitLength == 0 && s[0] == '%')))
        ++unitLength;
    if (unitLength == 0)
        return c;
    for (const auto& u : kUnits) {
        if (EqualsNoCase(s.first(unitLength), u.name)) {
            c.unit = u.unit;
            s = s.sliced(unitLength);
            return c;
        }
    }
    // An unknown unit such as "10px" fails the component. s has moved past the number by then, so
    // a caller must not go on with it.
    return std::nullopt;
}

// The arguments of a colour function after its "(": three components and an
// optional alpha, apart by spaces with "/ alpha", or by commas where the
// legacy form is allowed.
struct Arguments {
    Component c[3];
    std::optional<Component> alpha;
    bool legacy = false; // apart by commas
};

std::optional<Arguments> takeArguments(QByteArrayView s, bool legacyCommas) {
    Arguments args;
    bool commas = false;
    for (int k = 0; k < 3; ++k) {
        s = TrimAsciiSpace(s);
        // What follows the first component settles the form. After a comma there, the next gap
        // needs one too; after a space, a later comma as in "1 2, 3" fails in takeComponent.
        if (k == 1 && !s.isEmpty() && s.front() == ',') {
            if (!legacyCommas)
                return std::nullopt;
            commas = true;
        }
        if (k > 0 && commas) {
            if (s.isEmpty() || s.front() != ',')
                return std::nullopt;
            s = TrimAsciiSpace(s.sliced(1));
        }
        const std::optional<Component> c = takeComponent(s);
        if (!c)
            return std::nullopt;
        args.c[k] = *c;
    }
    // The legacy form has no "none".
    for (const Component& c : args.c) {
        // Checked after the loop because the first component is read before the form is known.
        if (commas && c.unit == Component::Unit::None)
            return std::nullopt;
    }
    args.legacy = commas;
    s = TrimAsciiSpace(s);
    // Alpha follows the form's own separator. In "1, 2, 3 / 0.5" the slash is not taken and the
    // test for the closing bracket fails.
    if (!s.isEmpty() && s.front() == (commas ? ',' : '/')) {
        s = TrimAsciiSpace(s.sliced(1));
        args.alpha = takeComponent(s);
        if (!args.alpha)
            return std::nullopt;
        s = TrimAsciiSpace(s);
    }
    // Exactly the closing bracket must remain, so a fourth component without its separator or text
    // after the bracket is refused.
    if (s.size() != 1 || s.front() != ')')
        return std::nullopt;
    return args;
}

using Unit = Component::Unit;

bool isAngle(Unit u) {
    return u == Unit::Deg || u == Unit::Grad || u == Unit::Rad || u == Unit::Turn;
}

// A number or a percentage of `hundredPercent`; none counts as 0.
std::optional<double> numberOrPercent(const Component& c, double hundredPercent) {
    switch (c.unit) {
    case Unit::Number:
        return c.value;
    case Unit::Percent:
        // With 255 as the whole, 50% gives 127.5; rounding is left to the caller.
        return c.value / 100 * hundredPercent;
    case Unit::None:
        return 0.0;
    default:
        // Angle units end here, so "90deg" is no channel, percentage or alpha.
        return std::nullopt;
    }
}

// Gives degrees without wrapping them: 1.25turn returns 450. A percentage is no hue.
std::optional<double> hueDegrees(const Component& c) {
    switch (c.unit) {
    case Unit::Number:
    case Unit::Deg:
        return c.value;
    case Unit::Grad:
        // A full circle has 400 gradians, and 360 / 400 = 0.9.
        return c.value * 0.9;
    case Unit::Rad:
        return c.value * 180 / M_PI;
    case Unit::Turn:
        return c.value * 360;
    case Unit::None:
        return 0.0;
    case Unit::Percent:
        break;
    }
    return std::nullopt;
}

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// CIE Lab (D50) to linear sRGB, by CSS Color 4's matrices.
Rgb labToLinearSrgb(double L, double a, double b) {
    // Their product is 8, so the lightness switches from the linear part to the cube at L = 8.
    constexpr double kappa = 24389.0 / 27, epsilon = 216.0 / 24389;
    // f1 comes from lightness alone; a shifts f0 and b shifts f2. With a and b at 0 all three are
    // equal, which ends as a neutral grey.
    const double f1 = (L + 16) / 116, f0 = a / 500 + f1, f2 = f1 - b / 200;
    const double x = f0 * f0 * f0 > epsilon ? f0 * f0 * f0 : (116 * f0 - 16) / kappa;
    const double y = L > kappa * epsilon ? f1 * f1 * f1 : L / kappa;
    const double z = f2 * f2 * f2 > epsilon ? f2 * f2 * f2 : (116 * f2 - 16) / kappa;
    // Scales by the D50 white, worked out from its chromaticity x = 0.3457, y = 0.3585 with Y = 1.
    const double X50 = x * 0.3457 / 0.3585, Y50 = y, Z50 = z * (1.0 - 0.3457 - 0.3585) / 0.3585;
    // Adapts from the D50 white to D65, the white of sRGB; without this step neutral greys would
    // come out tinted.
    const double X =
        0.955473421488075 * X50 - 0.02309845494876471 * Y50 + 0.06325924320057072 * Z50;
    const double Y =
        -0.0283697093338637 * X50 + 1.0099953980813041 * Y50 + 0.021041441191917323 * Z50;
    const double Z =
        0.012314014864481998 * X50 - 0.020507649298898964 * Y50 + 1.330365926242124 * Z50;
    // From XYZ to linear sRGB. Channels outside 0 to 1 are kept, since fromOklab has to see them
    // to know that the colour does not fit.
    return Rgb{12831.0 / 3959 * X - 329.0 / 214 * Y - 1974.0 / 3959 * Z,
               -851781.0 / 878810 * X + 1648619.0 / 878810 * Y + 36519.0 / 878810 * Z,
               705.0 / 12673 * X - 2585.0 / 12673 * Y + 705.0 / 667 * Z};
}

// A colour of a wider space brought into sRGB as CSS does: unchanged when it
// fits, otherwise mapped by lowering its chroma.
ColorValue fromOklab(Oklab lab) {
    const Rgb srgb = OklabToSrgb(lab);
    constexpr double tolerance = 1e-6; // what the conversion's rounding adds
    const bool fits = srgb.r > -tolerance && srgb.r < 1 + tolerance && srgb.g > -tolerance &&
                      srgb.g < 1 + tolerance && srgb.b > -tolerance && srgb.b < 1 + tolerance;
    // Within the tolerance, clipping only removes rounding noise: a channel of 1.0000005 becomes
    // 1. Without that margin a colour on the edge of sRGB, such as white, could be sent through
    // the chroma mapping.
    return NearestColorValue(fits ? ClipToSrgb(srgb) : GamutMapToSrgb(ToOklch(lab)));
}

// Takes the way through Oklab because the fit test and the chroma mapping both start from there.
ColorValue fromLinearSrgb(Rgb linear) {
    return fromOklab(LinearRgbToOklab(linear));
}

std::optional<ColorValue> rgbFunction(const Arguments& a) {
    // The legacy form takes three numbers or three percentages, never both.
    if (a.legacy && (a.c[0].unit != a.c[1].unit || a.c[1].unit != a.c[2].unit))
        return std::nullopt;
    int channel[3];
    for (int k = 0; k < 3; ++k) {
        const std::optional<double> v = numberOrPercent(a.c[k], 255);
        if (!v)
            return std::nullopt;
        // Clamped before rounding, so that a huge number cannot overflow lround: 300 gives 255 and
        // -5 gives 0. A channel of 50% is 127.5 and rounds to 128.
        channel[k] = int(std::lround(std::clamp(*v, 0.0, 255.0)));
    }
    return RgbColor(channel[0], channel[1], channel[2]);
}

// hsl() and hwb(): a hue and two percentages (or plain numbers of percent).
std::optional<std::array<double, 3>> hueAndTwo(const Arguments& a) {
    const std::optional<double> h = hueDegrees(a.c[0]);
    const std::optional<double> x = numberOrPercent(a.c[1], 100);
    const std::optional<double> y = numberOrPercent(a.c[2], 100);
    if (!h || !x || !y)
        return std::nullopt;
    // The hue stays in degrees while the other two become fractions: "120 50% 25%" gives {120,
    // 0.5, 0.25}. They are not clamped yet; both callers do that.
    return std::array<double, 3>{*h, *x / 100, *y / 100};
}

std::optional<ColorValue> hslFunction(const Arguments& a) {
    // The legacy form takes no plain numbers for percentages.
    if (a.legacy && (a.c[1].unit != Unit::Percent || a.c[2].unit != Unit::Percent))
        return std::nullopt;
    const auto v = hueAndTwo(a);
    if (!v)
        return std::nullopt;
    return NearestColorValue(FromHsl(Hsl{(*v)[0], clamp01((*v)[1]), clamp01((*v)[2])}));
}

std::optional<ColorValue> hwbFunction(const Arguments& a) {
    const auto v = hueAndTwo(a);
    if (!v)
        return std::nullopt;
    double w = clamp01((*v)[1]), b = clamp01((*v)[2]);
    // White and black together leave no room for the hue, so their proportion decides the grey:
    // 80% and 40% give 0.8 / 1.2, about 0.667. The sum is at least 1 here, so the division cannot
    // be by 0.
    if (w + b >= 1) {
        const double grey = w / (w + b);
        return NearestColorValue(Rgb{grey, grey, grey});
    }
    const Rgb pure = FromHsl(Hsl{(*v)[0], 1, 0.5});
    // Squeezes the pure hue between whiteness and 1 - blackness. With w = 0.2 and b = 0.3 the
    // scale is 0.5, so a channel of 1 becomes 0.7 and one of 0 becomes 0.2.
    const double scale = 1 - w - b;
    return NearestColorValue(Rgb{pure.r * scale + w, pure.g * scale + w, pure.b * scale + w});
}

// lab(), lch(), oklab() and oklch(): lightness, then two axes or chroma and hue.
std::optional<ColorValue> labFunction(const Arguments& a, bool ok, bool polar) {
    const double lightnessScale = ok ? 1 : 100;
    // What 100% means for an axis or a chroma: 0.4 in oklab() and oklch(), 150 in lch() and 125 in
    // lab(). So 50% in lch() is a chroma of 75.
    const double axisScale = ok ? 0.4 : (polar ? 150 : 125);
    std::optional<double> L = numberOrPercent(a.c[0], lightnessScale);
    std::optional<double> x = numberOrPercent(a.c[1], axisScale);
    std::optional<double> y = polar ? hueDegrees(a.c[2]) : numberOrPercent(a.c[2], axisScale);
    if (!L || !x || !y || isAngle(a.c[0].unit) || isAngle(a.c[1].unit))
        return std::nullopt;
    // Only lightness has a fixed range to clamp to; axes and chroma may go beyond sRGB and are
    // fitted in fromOklab.
    const double lightness = std::clamp(*L, 0.0, lightnessScale);
    double first = *x, second = *y;
    if (polar) {
        // A negative chroma becomes 0, a grey; left as it is, it would turn the hue by 180
        // degrees.
        const double chroma = std::max(0.0, *x);
        // From polar to the two axes: chroma 0.2 at 90 degrees gives about (0, 0.2).
        first = chroma * std::cos(*y * M_PI / 180);
        second = chroma * std::sin(*y * M_PI / 180);
    }
    if (ok)
        return fromOklab(Oklab{lightness, first, second});
    return fromLinearSrgb(labToLinearSrgb(lightness, first, second));
}

std::optional<double> alphaOf(const Arguments& a) {
    if (!a.alpha)
        return 1.0;
    // 0.5 and 50% mean the same, and "none" counts as 0, fully transparent. Values out of range
    // are clamped below rather than refused.
    const std::optional<double> v = numberOrPercent(*a.alpha, 1);
    if (!v)
        return std::nullopt;
    return clamp01(*v);
}

std::optional<ColorValue> parseFunction(QByteArrayView s, double* alpha) {
    const qsizetype open = s.indexOf('(');
    // Covers both a text without a bracket (-1) and one without a name before it (0).
    if (open <= 0)
        return std::nullopt;
    const QByteArrayView name = s.first(open);
    const QByteArrayView rest = s.sliced(open + 1);
    enum class F { Rgb, Hsl, Hwb, Lab, Lch, Oklab, Oklch };
    // The names with and without the final a share a handler, and each takes an optional alpha.
    // Only these older functions allow commas.
    static constexpr struct {
        const char* name;
        F function;
        bool legacyCommas;
    } kFunctions[] = {
        {"rgb", F::Rgb, true},  {"rgba", F::Rgb, true},     {"hsl", F::Hsl, true},
        {"hsla", F::Hsl, true}, {"hwb", F::Hwb, false},     {"lab", F::Lab, false},
        {"lch", F::Lch, false}, {"oklab", F::Oklab, false}, {"oklch", F::Oklch, false}};
    for (const auto& f : kFunctions) {
        // The name is everything before the bracket, so a space there, as in "rgb (", matches no
        // entry.
        if (!EqualsNoCase(name, f.name))
            continue;
        const std::optional<Arguments> args = takeArguments(rest, f.legacyCommas);
        if (!args)
            return std::nullopt;
        const std::optional<double> a = alphaOf(*args);
        if (!a)
            return std::nullopt;
        // Written before the handler checks the components, so alpha can have changed even when
        // the result is nullopt; look at the result first.
        if (alpha)
            *alpha = *a;
        switch (f.function) {
        case F::Rgb:
            return rgbFunction(*args);
        case F::Hsl:
            return hslFunction(*args);
        case F::Hwb:
            return hwbFunction(*args);
        case F::Lab:
            return labFunction(*args, false, false);
        case F::Lch:
            return labFunction(*args, false, true);
        case F::Oklab:
            return labFunction(*args, true, false);
        case F::Oklch:
            return labFunction(*args, true, true);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<ColorValue> CssNamedColor(QByteArrayView name) {
    char key[24];
    // The longest name in the table has 20 letters, so a text that does not fit the buffer with
    // its final zero cannot be a name.
    if (name.isEmpty() || name.size() >= qsizetype(sizeof(key)))
        return std::nullopt;
    // The table is in lower case and strcmp compares bytes, so the key is folded first. The copy
    // also adds the final zero, which a view need not have.
    for (qsizetype i = 0; i < name.size(); ++i)
        key[i] = AsciiLower(name[i]);
    key[name.size()] = '\0';
    const NamedColor* end = kNamedColors + kNamedColorCount;
    const NamedColor* it =
        std::lower_bound(kNamedColors, end, key, [](const NamedColor& entry, const char* k) {
            return std::strcmp(entry.name, k) < 0;
        });
    // lower_bound gives the first entry not below the key, which need not be equal: "grex" lands
    // on "grey".
    if (it == end || std::strcmp(it->name, key) != 0)
        return std::nullopt;
    // Taken apart because the byte orders differ: orange, 0xffa500, becomes the bits 0x00A5FF.
    return RgbColor(int(it->rgb >> 16), int((it->rgb >> 8) & 0xFF), int(it->rgb & 0xFF));
}

std::optional<ColorValue> ParseCssColor(QByteArrayView text, double* alpha) {
    // Set before anything can fail, so names and hex colours without alpha digits report an opaque
    // colour.
    if (alpha)
        *alpha = 1;
    const QByteArrayView s = TrimAsciiSpace(text);
    if (s.isEmpty())
        return std::nullopt;
    if (s.front() == '#')
        return parseHex(s.sliced(1), alpha);
    if (s.back() == ')')
        return parseFunction(s, alpha);
    if (const std::optional<ColorValue> named = CssNamedColor(s))
        return named;
    // Only six digits may go without '#', so "fff" is refused. Names are tried first, and what is
    // left, such as "facade", is read as digits.
    if (s.size() == 6) // old HTML wrote the digits without '#'
        return parseHex(s, alpha);
    return std::nullopt;
}

std::optional<ColorValue> ParseOpaqueCssColor(QStringView text) {
    for (QChar c : text) {
        // Checked before toLatin1, which puts '?' for what it cannot hold; after this each
        // character is exactly one byte.
        if (c.unicode() > 0x7E)
            return std::nullopt;
    }
    // The stops parser trims its items; a colour of its own is taken as given.
    const QByteArray latin1 = text.toLatin1();
    // A shorter length after trimming means there was space around the text, which ParseCssColor
    // alone would accept.
    if (TrimAsciiSpace(latin1).size() != latin1.size())
        return std::nullopt;
    double alpha = 1;
    const std::optional<ColorValue> color = ParseCssColor(latin1, &alpha);
    // An alpha that is written out but full passes, as in "#ff0000ff"; anything less is refused,
    // not blended.
    if (!color || alpha < 1)
        return std::nullopt;
    return color;
}

int CssNamedColorCount() {
    return kNamedColorCount;
}

} // namespace huestrand
