// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string_view>

namespace huestrand {

// One HTML5 named character reference: its name after the '&' (with its ';'
// where the name has one) and what it stands for, in UTF-8.
struct NamedEntity {
    std::string_view name;
    std::string_view utf8;
};

// Every HTML5 named reference, sorted by name (bytes compared unsigned).
extern const NamedEntity kNamedEntities[];
extern const std::size_t kNamedEntityCount;

// The longest name, its ';' included.
inline constexpr std::size_t kLongestEntityName = 32;

} // namespace huestrand
