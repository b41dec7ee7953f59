# SPDX-FileCopyrightText: The Huestrand developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The release history from NEWS.md, whose headings read "## VERSION (YYYY-MM-DD)"
# newest first: the first must be project()'s version. Sets
#   HUESTRAND_RELEASE_DATE       the date of this version
#   HUESTRAND_METAINFO_RELEASES  the AppStream <release> elements
#   HUESTRAND_DEBIAN_CHANGELOG   the same history as a Debian changelog
# Needs HUESTRAND_MAINTAINER.

set(huestrand_news "${PROJECT_SOURCE_DIR}/NEWS.md")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${huestrand_news}")
file(STRINGS "${huestrand_news}" huestrand_news_lines ENCODING UTF-8)

# Weekday and month names for a Debian date, from Sakamoto's weekday formula.
function(huestrand_debian_date iso out)
    string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${iso}")
    math(EXPR y "${CMAKE_MATCH_1}")
    math(EXPR m "${CMAKE_MATCH_2}")
    math(EXPR d "${CMAKE_MATCH_3}")
    set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    math(EXPR mi "${m} - 1")
    list(GET offsets ${mi} t)
    if(m LESS 3)
        math(EXPR y "${y} - 1")
    endif()
    math(EXPR dow "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${t} + ${d}) % 7")
    set(days Sun Mon Tue Wed Thu Fri Sat)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET days ${dow} day)
    list(GET months ${mi} month)
    string(SUBSTRING "${iso}" 8 2 dd)
    string(SUBSTRING "${iso}" 0 4 yyyy)
    set(${out} "${day}, ${dd} ${month} ${yyyy} 12:00:00 +0000" PARENT_SCOPE)
endfunction()

set(HUESTRAND_METAINFO_RELEASES "")
set(HUESTRAND_DEBIAN_CHANGELOG "")
set(HUESTRAND_RELEASE_DATE "")
set(huestrand_entry "")
set(huestrand_entry_date "")
macro(huestrand_end_entry)
    if(NOT huestrand_entry STREQUAL "")
        huestrand_debian_date("${huestrand_entry_date}" huestrand_date)
        string(APPEND HUESTRAND_DEBIAN_CHANGELOG
               "\n -- ${HUESTRAND_MAINTAINER}  ${huestrand_date}\n")
    endif()
endmacro()
foreach(line IN LISTS huestrand_news_lines)
    if(line MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
        huestrand_end_entry()
        set(huestrand_entry "${CMAKE_MATCH_1}")
        set(huestrand_entry_date "${CMAKE_MATCH_2}")
        if(HUESTRAND_RELEASE_DATE STREQUAL "")
            if(NOT huestrand_entry VERSION_EQUAL PROJECT_VERSION)
                message(FATAL_ERROR "NEWS.md begins with ${huestrand_entry}, "
                                    "the project is ${PROJECT_VERSION}: add this version's news")
            endif()
            set(HUESTRAND_RELEASE_DATE "${huestrand_entry_date}")
        endif()
        string(APPEND HUESTRAND_METAINFO_RELEASES
               "    <release version=\"${huestrand_entry}\" date=\"${huestrand_entry_date}\"/>\n")
        if(NOT HUESTRAND_DEBIAN_CHANGELOG STREQUAL "")
            string(APPEND HUESTRAND_DEBIAN_CHANGELOG "\n")
        endif()
        string(APPEND HUESTRAND_DEBIAN_CHANGELOG
               "huestrand (${huestrand_entry}) unstable; urgency=medium\n\n")
    elseif(line MATCHES "^## ")
        message(FATAL_ERROR "NEWS.md: a heading must read \"## VERSION (YYYY-MM-DD)\": ${line}")
    elseif(NOT huestrand_entry STREQUAL "")
        # Line for line, so that the changelog keeps the news' width.
        if(line MATCHES "^- (.*)$")
            string(APPEND HUESTRAND_DEBIAN_CHANGELOG "  * ${CMAKE_MATCH_1}\n")
        elseif(line MATCHES "^  (.*)$")
            string(APPEND HUESTRAND_DEBIAN_CHANGELOG "    ${CMAKE_MATCH_1}\n")
        endif()
    endif()
endforeach()
huestrand_end_entry()
if(HUESTRAND_RELEASE_DATE STREQUAL "")
    message(FATAL_ERROR "NEWS.md has no \"## ${PROJECT_VERSION} (YYYY-MM-DD)\" heading")
endif()
string(STRIP "${HUESTRAND_METAINFO_RELEASES}" HUESTRAND_METAINFO_RELEASES)
