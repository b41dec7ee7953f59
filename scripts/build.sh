#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Huestrand developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds one build tree from a preset of CMakePresets.json.
# Usage: build.sh PRESET [cmake options...]
# The tree is the preset's own, or HUESTRAND_BUILD_DIR when that is set.
# Configuring every time is cheap once cached, recovers from a configure that
# failed half-way, and applies options given to an existing tree.
set -euo pipefail
preset="$1"
shift
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -n "${HUESTRAND_BUILD_DIR:-}" ]; then
    cmake -S "$root" --preset "$preset" -B "$HUESTRAND_BUILD_DIR" "$@" >/dev/null
    cmake --build "$HUESTRAND_BUILD_DIR" --parallel "$(nproc)"
else
    cmake -S "$root" --preset "$preset" "$@" >/dev/null
    (cd "$root" && cmake --build --preset "$preset" --parallel "$(nproc)")
fi
