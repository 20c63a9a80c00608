# SPDX-FileCopyrightText: 2026 The Rondelix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DSUITE=<Qt Test executable> -DPARTS=<file> -P RondelixCheckParts.cmake
#
# Fails when a test function or data row of SUITE is in none of the parts
# that rondelix_add_test made of it: PARTS holds what the parts name, one a
# line, each "function" (all its rows) or "function:data tag". A function
# added to the suite later must be given a part, or it would never run.
cmake_minimum_required(VERSION 3.16)

execute_process(COMMAND ${SUITE} -datatags
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${SUITE} -datatags failed (${status}):\n${out}${err}")
endif()
file(STRINGS ${PARTS} named)

# One line per row, "<class> <function>[ <data tag>]"; no data: no tag.
string(REPLACE ";" "\\;" out "${out}")
string(REPLACE "\n" ";" rows "${out}")
set(total 0)
set(missing)
foreach(row IN LISTS rows)
    if(NOT row MATCHES "^[^ ]+ ([^ ]+)( (.*))?$")
        continue()
    endif()
    set(function ${CMAKE_MATCH_1})
    set(tag "${CMAKE_MATCH_3}")
    math(EXPR total "${total} + 1")
    if(NOT function IN_LIST named AND NOT "${function}:${tag}" IN_LIST named)
        if(tag STREQUAL "")
            list(APPEND missing "  ${function}")
        else()
            list(APPEND missing "  ${function}:${tag}")
        endif()
    endif()
endforeach()
if(total EQUAL 0)
    message(FATAL_ERROR "${SUITE} -datatags listed no test function:\n${out}")
endif()
if(missing)
    list(JOIN missing "\n" missing)
    message(FATAL_ERROR "in no part of ${SUITE} (rondelix_add_test ... PART):\n${missing}")
endif()
message(STATUS "every one of the ${total} functions and data rows of ${SUITE} is in a part")
