#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Huestrand developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build needs, only those that are missing.
# Sourced by scripts/run, scripts/test, scripts/package and .ci/run.
set -euo pipefail

HUESTRAND_PACKAGES=(
    cmake g++ make pkg-config python3
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    libicu-dev unicode-data
    libbenchmark-dev
    fonts-liberation fonts-dejavu-core fontconfig
    xdg-utils
    bash zsh fish
)
# What scripts/package needs besides: dpkg-shlibdeps, and file, with which
# CPack finds the programs to give to it.
HUESTRAND_PACKAGING_PACKAGES=(dpkg-dev file)

# Installs the packages named that are missing, through sudo unless root.
# Without root and without sudo (HUESTRAND_SUDO names another command in its
# place), it says what to install and exits 1.
huestrand_install_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=("${HUESTRAND_SUDO:-sudo}")
        if ! command -v "${sudo[0]}" >/dev/null 2>&1; then
            {
                echo "Missing Debian packages: ${missing[*]}"
                echo "There is no sudo here; as root, install them with:"
                echo "    apt-get install ${missing[*]}"
            } >&2
            exit 1
        fi
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}
