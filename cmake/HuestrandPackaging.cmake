# SPDX-FileCopyrightText: The Huestrand developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Two Debian packages from the install components (scripts/package):
#   huestrand      the window, its desktop entry, icons, metainfo and manual page;
#   huestrand-cli  the command line, its manual page and completions, without
#                  Qt Gui, Qt Widgets or X.
# Their dependencies come from dpkg-shlibdeps.

set(CPACK_PACKAGE_NAME "huestrand")
set(CPACK_PACKAGE_VENDOR "The Huestrand developers")
set(CPACK_PACKAGE_CONTACT "${HUESTRAND_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
# CPack's own default summary, which CPackDeb leaves out, so that the first
# line of each component's description is its package's synopsis.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_COMPONENTS_ALL window cli)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HUESTRAND_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Unpacked files belong to root, as dpkg-deb --root-owner-group makes them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME "huestrand")
set(CPACK_DEBIAN_WINDOW_PACKAGE_SECTION "x11")
# Qt loads its platform plugins at run time, where dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_WINDOW_PACKAGE_SUGGESTS "huestrand-cli")
set(CPACK_DEBIAN_WINDOW_DESCRIPTION
    "gradient-coloured text markup for web pages and forums
Huestrand turns a short text into gradient-coloured markup for web pages,
blogs and forums: every character gets its own colour tag, the colour
stepping from a begin colour to an end colour, through colour stops of one's
own. It writes HTML font or span tags or forum BB-code, shows the code as one
types and copies it to the clipboard.
.
This package holds the window. The same generator for scripts and pipes is
in huestrand-cli.")

set(CPACK_DEBIAN_CLI_PACKAGE_NAME "huestrand-cli")
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION "text")
set(CPACK_DEBIAN_CLI_DESCRIPTION
    "gradient-coloured text markup from the command line
huestrand-cli turns a text into gradient-coloured markup: HTML, BB-code,
terminal colour codes or a template of one's own, one colour tag a
character, from standard input or its arguments to standard output. It reads
such code back too.
.
This package holds the command line and its shell completions; it needs no
display.")

include(CPack)
cpack_add_component(window DISPLAY_NAME "Huestrand window")
cpack_add_component(cli DISPLAY_NAME "Huestrand command line")
