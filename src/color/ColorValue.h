// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace huestrand {

// A colour as the window and the stored settings keep it: 0x00BBGGRR for an
// explicit colour (red in the low byte); with the top bit set, the index of a
// system colour, resolved to the palette only when painting. The bits are
// stored unchanged, so they stay what the settings file has always held.
class ColorValue {
public:
    constexpr ColorValue() = default;
    constexpr explicit ColorValue(std::uint32_t bits) : m_bits(bits) {}

    constexpr std::uint32_t bits() const { return m_bits; }
    constexpr explicit operator std::uint32_t() const { return m_bits; }

    friend constexpr bool operator==(ColorValue a, ColorValue b) { return a.m_bits == b.m_bits; }
    friend constexpr bool operator!=(ColorValue a, ColorValue b) { return a.m_bits != b.m_bits; }

private:
    std::uint32_t m_bits = 0;
};

// The named colours the program uses.
namespace colors {
inline constexpr ColorValue clBlack{0x000000};
inline constexpr ColorValue clWhite{0xFFFFFF};
inline constexpr ColorValue clNavy{0x800000};
inline constexpr ColorValue clLime{0x00FF00};
inline constexpr ColorValue clYellow{0x00FFFF};
inline constexpr ColorValue clFuchsia{0xFF00FF};

inline constexpr ColorValue clWindow{0x80000005};
inline constexpr ColorValue clWindowText{0x80000008};
inline constexpr ColorValue clBtnFace{0x8000000F};
} // namespace colors

constexpr bool IsSystemColor(ColorValue c) {
    return (c.bits() & 0x80000000u) != 0;
}
constexpr int RedOf(ColorValue c) {
    return int(c.bits() & 0xFF);
}
constexpr int GreenOf(ColorValue c) {
    return int((c.bits() >> 8) & 0xFF);
}
constexpr int BlueOf(ColorValue c) {
    return int((c.bits() >> 16) & 0xFF);
}
constexpr ColorValue RgbColor(int r, int g, int b) {
    return ColorValue(std::uint32_t(r & 0xFF) | (std::uint32_t(g & 0xFF) << 8) |
                      (std::uint32_t(b & 0xFF) << 16));
}

} // namespace huestrand
