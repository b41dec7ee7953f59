#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Huestrand developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The release history the build takes from NEWS.md: a project whose news
# begins with its version gets the AppStream releases and a Debian changelog
# that dpkg-parsechangelog reads back; news of another version stops the
# configure.
set -euo pipefail
module="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
cat > "$tree/CMakeLists.txt" <<CM
cmake_minimum_required(VERSION 3.24)
project(T VERSION 1.2.0 LANGUAGES NONE)
set(HUESTRAND_MAINTAINER "A Maintainer <a@example.org>")
include("$module")
file(WRITE "\${CMAKE_BINARY_DIR}/releases" "\${HUESTRAND_METAINFO_RELEASES}")
file(WRITE "\${CMAKE_BINARY_DIR}/changelog" "\${HUESTRAND_DEBIAN_CHANGELOG}")
file(WRITE "\${CMAKE_BINARY_DIR}/date" "\${HUESTRAND_RELEASE_DATE}")
CM
cat > "$tree/NEWS.md" <<'MD'
# News

## 1.2.0 (2024-02-29)

- First line of an item that goes on
  to a second line.
- Another.

## 1.1.0 (2023-01-01)

- The first.
MD
cmake -S "$tree" -B "$tree/build" >/dev/null || fail "configure failed on matching news"
[ "$(cat "$tree/build/date")" = 2024-02-29 ] || fail "date: $(cat "$tree/build/date")"
[ "$(cat "$tree/build/releases")" = '<release version="1.2.0" date="2024-02-29"/>
    <release version="1.1.0" date="2023-01-01"/>' ] || fail "releases: $(cat "$tree/build/releases")"
if command -v dpkg-parsechangelog >/dev/null; then
    parsed="$(dpkg-parsechangelog -l "$tree/build/changelog" -S Version)"
    [ "$parsed" = 1.2.0 ] || fail "changelog version: $parsed"
    # 29 February 2024 was a Thursday.
    parsed="$(dpkg-parsechangelog -l "$tree/build/changelog" -S Date)"
    [ "$parsed" = "Thu, 29 Feb 2024 12:00:00 +0000" ] || fail "changelog date: $parsed"
    parsed="$(dpkg-parsechangelog -l "$tree/build/changelog" -o 1 -c 1 -S Version)"
    [ "$parsed" = 1.1.0 ] || fail "the older entry's version: $parsed"
    parsed="$(dpkg-parsechangelog -l "$tree/build/changelog" -o 1 -c 1 -S Date)"
    [ "$parsed" = "Sun, 01 Jan 2023 12:00:00 +0000" ] || fail "the older entry's date: $parsed"
    parsed="$(dpkg-parsechangelog -l "$tree/build/changelog" -S Changes)"
    grep -qx '  \* First line of an item that goes on' <<<"$parsed" || fail "changes: $parsed"
    grep -qx '    to a second line\.' <<<"$parsed" || fail "changes: $parsed"
else
    echo "dpkg-parsechangelog missing: the changelog is not read back"
fi

sed -i 's/^## 1.2.0 (2024-02-29)$/## 1.1.5 (2024-02-29)/' "$tree/NEWS.md"
rm -rf "$tree/build"
if out="$(cmake -S "$tree" -B "$tree/build" 2>&1)"; then
    fail "configure passed with news of another version"
fi
grep -q "NEWS.md begins with 1.1.5" <<<"$out" || fail "no word on the version: $out"
echo PASS
