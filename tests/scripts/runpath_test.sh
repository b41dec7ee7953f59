#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Huestrand developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The programs find their libraries where the system keeps them: no run path
# entry may be empty or relative, or a library could be loaded from whatever
# directory the program is started in.
set -euo pipefail
command -v readelf >/dev/null || { echo "SKIP: readelf is missing" >&2; exit 77; }
for program in "$@"; do
    paths="$(readelf -d "$program" | sed -n 's/.*(\(RUN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p')"
    [ -z "$paths" ] && continue
    IFS=':' read -r -a entries <<< "$paths:"
    for entry in "${entries[@]}"; do
        case "$entry" in
        /* | '$ORIGIN'*) ;;
        *) echo "FAIL: $program has the run path entry '$entry' in [$paths]" >&2; exit 1 ;;
        esac
    done
done
