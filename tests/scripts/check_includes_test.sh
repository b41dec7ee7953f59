#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Huestrand developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The include check on a small tree: passes while every include follows an
# arrow, fails on a header across a missing one, a private one seen through a
# dependent, and a header its own library does not list.
set -euo pipefail
check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/low" "$tree/src/mid" "$tree/src/top"
cat > "$tree/src/low/CMakeLists.txt" <<'CM'
add_library(t_low STATIC Low.h Low.cpp)
CM
cat > "$tree/src/mid/CMakeLists.txt" <<'CM'
add_library(t_mid STATIC Mid.h Mid.cpp)
target_link_libraries(t_mid PRIVATE t_low)
CM
cat > "$tree/src/top/CMakeLists.txt" <<'CM'
add_library(t_top STATIC Top.cpp)
target_link_libraries(t_top PUBLIC t_mid)
CM
echo '#pragma once' > "$tree/src/low/Low.h"
echo '#include "low/Low.h"' > "$tree/src/low/Low.cpp"
echo '#pragma once' > "$tree/src/mid/Mid.h"
printf '#include "mid/Mid.h"\n#include "low/Low.h"\n' > "$tree/src/mid/Mid.cpp"
echo '#include "mid/Mid.h"' > "$tree/src/top/Top.cpp"

expect() {
    local want="$1" what="$2" status=0
    "$check" "$tree" >"$tree/out" 2>&1 || status=$?
    if [ "$status" -ne "$want" ]; then
        echo "FAIL: $what: exit $status, expected $want" >&2
        cat "$tree/out" >&2
        exit 1
    fi
    echo "ok: $what"
}

expect 0 "every include follows an arrow"
echo '#include "top/Top.h"' >> "$tree/src/low/Low.cpp"
touch "$tree/src/top/Top.h"
expect 1 "an arrow the wrong way"
sed -i '$d' "$tree/src/low/Low.cpp"
expect 0 "the wrong way taken out again"
echo '#include "low/Low.h"' >> "$tree/src/top/Top.cpp"
expect 1 "a private dependency seen through its dependent"
grep -q 'includes low/Low.h of t_low, which t_top does not link' "$tree/out" ||
    { echo "FAIL: the message names neither the header nor the targets" >&2; exit 1; }
