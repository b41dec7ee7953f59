#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Huestrand developers
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/deps.sh with a package missing: without root and without sudo it
# names the packages and the one apt-get line and exits 1; with sudo it runs
# apt-get through it. Run as an unprivileged user (setpriv) when root; the
# seam HUESTRAND_SUDO stands for sudo, a fake one or none.
set -euo pipefail
deps="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
cp "$deps" "$scratch/deps.sh"
chmod 644 "$scratch/deps.sh"
# A sudo that records what it was asked to run.
cat > "$scratch/fake-sudo" <<'SH'
#!/bin/sh
echo "$*" >> "${0%/*}/asked"
SH
chmod 755 "$scratch/fake-sudo"
touch "$scratch/asked"
chmod 666 "$scratch/asked"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
    if ! command -v setpriv >/dev/null; then
        echo "SKIP: root without setpriv cannot run deps.sh as a user"
        exit 77
    fi
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
run() {
    "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME=/nonexistent HUESTRAND_SUDO="$1" \
        bash -c 'source "$1"; huestrand_install_packages bash huestrand-missing-one huestrand-missing-two
                 echo "returned"' _ "$scratch/deps.sh"
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

status=0
out="$(run huestrand-no-such-sudo 2>&1)" || status=$?
[ "$status" -eq 1 ] || fail "without sudo: exit $status, not 1: $out"
grep -qx 'Missing Debian packages: huestrand-missing-one huestrand-missing-two' <<<"$out" ||
    fail "the missing packages are not named: $out"
grep -qx '    apt-get install huestrand-missing-one huestrand-missing-two' <<<"$out" ||
    fail "no apt-get line for exactly the missing packages: $out"
! grep -q returned <<<"$out" || fail "the caller went on: $out"

status=0
out="$(run "$scratch/fake-sudo" 2>&1)" || status=$?
[ "$status" -eq 0 ] || fail "with sudo: exit $status: $out"
asked="$(cat "$scratch/asked")"
[ "$asked" = "apt-get update -q
apt-get install -y -q --no-install-recommends huestrand-missing-one huestrand-missing-two" ] ||
    fail "with sudo, asked: $asked"
echo "PASS"
