// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "color/ColorValue.h"
#include "color/Oklab.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace huestrand {

// The space a gradient is interpolated in; the names are the CSS ones.
enum class ColorSpace { Srgb, SrgbLinear, Oklab, Oklch, Hsl, Hsv };

// Which way round the hue wheel a polar space goes between two stops.
enum class HueDirection { Shorter, Longer, Increasing, Decreasing };

// A colour with an optional position in percent: 0 is the gradient's start,
// 100 its end; as in CSS a stop may lie before or after them.
struct GradientStop {
    ColorValue color;
    std::optional<double> position;

    friend bool operator==(const GradientStop& a, const GradientStop& b) {
        return a.color == b.color && a.position == b.position;
    }
    friend bool operator!=(const GradientStop& a, const GradientStop& b) { return !(a == b); }
};

struct Gradient {
    QList<GradientStop> stops; // two or more
    ColorSpace space = ColorSpace::Srgb;
    HueDirection hue = HueDirection::Shorter;

    // Begin and end colour, no positions: the plain window's gradient.
    static Gradient TwoColor(ColorValue begin, ColorValue end);

    friend bool operator==(const Gradient& a, const Gradient& b) {
        return a.stops == b.stops && a.space == b.space && a.hue == b.hue;
    }
    friend bool operator!=(const Gradient& a, const Gradient& b) { return !(a == b); }
};

// "COLOUR [POS%], COLOUR [POS%], ..." with web colours. On failure returns
// nothing and, when error is given, a message naming the bad item.
std::optional<Gradient> ParseStops(QStringView text, QString* error = nullptr);

// The stops as ParseStops reads them ("#ff0000, #00ff00 40%, #0000ff"),
// positions only where they were given.
QString FormatStops(const Gradient& gradient);

std::optional<ColorSpace> ColorSpaceFromName(QStringView name);
QString ColorSpaceName(ColorSpace space); // "srgb", "srgb-linear", "oklab", ...
std::optional<HueDirection> HueDirectionFromName(QStringView name);
QString HueDirectionName(HueDirection direction); // "shorter", "longer", ...

// Whether the space has a hue, so that a hue direction means something.
bool HasHue(ColorSpace space);

// Every stop's position (0 the start, 1 the end) after the fix-up CSS
// gradients do: a missing
// first or last position is 0 or 1, a position below an earlier one is raised
// to it, and runs of missing ones are spread evenly between their neighbours.
// A given position counts to a millionth of a percent.
QList<double> FixedPositions(const Gradient& gradient);

// A colour in the coordinates of an interpolation space, as the sampler
// interpolates it: the hue, in degrees, is v[HueIndexOf(space)] of a space
// with one, and missing for a grey.
struct SpaceCoords {
    double v[3] = {};
    bool hueMissing = false;
};
SpaceCoords SpaceCoordsOf(ColorValue color, ColorSpace space);
int HueIndexOf(ColorSpace space);
// The 8-bit colour written for coordinates, mapped into sRGB where they lie
// outside it.
ColorValue ColorAtCoords(ColorSpace space, const double v[3]);
// A segment's two stops in the coordinates the sampler interpolates
// between, their hues fixed up for the direction.
struct SegmentEnds {
    double from[3] = {}, to[3] = {};
};
SegmentEnds SegmentEndsOf(ColorValue from, ColorValue to, ColorSpace space, HueDirection hue);
// The colour a segment between two stops gives at fraction u of the way, as
// the sampler gives its pieces in every space but srgb (whose integer rule
// takes an exact fraction).
ColorValue SegmentColorAt(ColorValue from, ColorValue to, ColorSpace space, HueDirection hue,
                          double u);
// That colour before 8-bit rounding, in sRGB (0..1 a channel): a search for
// stops measures by it how far a piece is from rounding to its colour.
Rgb SegmentExactAt(ColorValue from, ColorValue to, ColorSpace space, HueDirection hue, double u);

// Samples piece i of n at t = i / (n - 1). A piece exactly on a stop's
// position belongs to the segment after it, so at a hard edge (stops at one
// place) it takes the later stop; pieces before the first stop or after the
// last take that stop's colour.
//
// srgb is the integer rule: each channel the segment's first colour plus
// trunc(delta * u), with u an exact fraction of the piece index and the stop
// positions, so two stops at 0 % and 100 % give the two-colour integer
// code byte for byte. The other spaces interpolate as CSS Color 4 does, map
// colours outside sRGB back with its gamut mapping and round each channel
// to the nearest 8-bit value, every piece at its own place. A segment longer
// than 4097 pieces finds where its colour changes from 4097 of its pieces,
// splitting the gaps between them where the colour or the way it was gamut
// mapped differs, so long texts cost about as much as short ones.
//
// Construct once per text; each call is cheap, but the first exactAt in a
// long segment works out its steps. colorAt keeps a small cache of the last
// colour run, so one sampler must not be shared between threads.
class GradientSampler {
public:
    GradientSampler(const Gradient& gradient, qsizetype n);
    GradientSampler(const GradientSampler&);
    GradientSampler(GradientSampler&&) noexcept;
    GradientSampler& operator=(const GradientSampler&);
    GradientSampler& operator=(GradientSampler&&) noexcept;
    ~GradientSampler();

    qsizetype count() const { return m_count; }

    // The 8-bit colour written for piece i.
    ColorValue colorAt(qsizetype i) const {
        if (i >= m_cacheLo && i < m_cacheHi)
            return m_cacheColor;
        fillCache(i);
        return m_cacheColor;
    }

    // The exact colour of piece i, before 8-bit rounding and after gamut
    // mapping, to measure colour error against; in a segment longer than
    // 4097 pieces, that of the nearest of its steps (at most 1/8192 of the
    // segment away), so that a long text's fitting asks once a step.
    Oklab exactAt(qsizetype i) const;

    // The first piece after i whose colour may differ from piece i's (at most
    // count()): pieces i..sameColorUntil(i)-1 all have colorAt(i). Lets a
    // writer batch a run without asking piece by piece.
    qsizetype sameColorUntil(qsizetype i) const;

    // The same for exactAt(): pieces i..sameExactUntil(i)-1 all have
    // exactAt(i), so a walk over the exact colours may skip them.
    qsizetype sameExactUntil(qsizetype i) const;

    // The first piece after i that may lie past a stop (at most count()):
    // the exact colours of pieces i..smoothUntil(i)-1 lie on one smooth
    // curve, or are all one colour, with no corner between them.
    qsizetype smoothUntil(qsizetype i) const;

private:
    struct Segment;

    const Segment* segmentOf(qsizetype i) const;
    void fillCache(qsizetype i) const; // the colour run that starts at piece i

    ColorSpace m_space = ColorSpace::Srgb;
    qsizetype m_count = 0;
    ColorValue m_firstColor, m_lastColor;
    Oklab m_firstExact, m_lastExact;
    qsizetype m_firstPiece = 0; // pieces before it take the first stop's colour
    qsizetype m_lastPiece = 0;  // pieces from it on take the last stop's colour
    std::vector<Segment> m_segments;

    // The colour run of the last lookup: pieces [lo, hi) are m_cacheColor.
    mutable qsizetype m_cacheLo = 0, m_cacheHi = 0;
    mutable ColorValue m_cacheColor;
};

} // namespace huestrand
