# SPDX-FileCopyrightText: 2026 The Rondelix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs one generator into a fresh folder of the build tree and compares what
# it wrote, byte for byte, with the files committed in the source tree: a
# generator changed without re-making its output, or an output edited by
# hand, fails here.
#
#   cmake -DCOMMAND=<generator;args...> -DOUT=<folder>
#         -DPAIRS=<made sub-folder>|<committed folder>|<glob,glob...>;...
#         -P regenerate.cmake
#
# COMMAND's arguments may name @OUT@, the fresh folder. Each pair compares
# the files matching the globs in both folders ("**" for every file in the
# whole tree below them): the same names on both sides and the same bytes in
# each.
cmake_minimum_required(VERSION 3.25)

foreach(var COMMAND OUT PAIRS)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "regenerate.cmake: ${var} is not given")
    endif()
endforeach()

file(REMOVE_RECURSE "${OUT}")
foreach(pair IN LISTS PAIRS)
    string(REGEX REPLACE "\\|.*" "" made "${pair}")
    file(MAKE_DIRECTORY "${OUT}/${made}")
endforeach()
string(REPLACE "@OUT@" "${OUT}" command "${COMMAND}")
execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the generator failed (${rc}): ${command}")
endif()

set(faults 0)
foreach(pair IN LISTS PAIRS)
    string(REPLACE "|" ";" parts "${pair}")
    list(GET parts 0 made)
    list(GET parts 1 committed)
    list(GET parts 2 globs)
    string(REPLACE "," ";" globs "${globs}")
    set(made "${OUT}/${made}")
    set(madeFiles "")
    set(committedFiles "")
    foreach(glob IN LISTS globs)
        if(glob STREQUAL "**")
            file(GLOB_RECURSE m RELATIVE "${made}" "${made}/*")
            file(GLOB_RECURSE c RELATIVE "${committed}" "${committed}/*")
        else()
            file(GLOB m RELATIVE "${made}" "${made}/${glob}")
            file(GLOB c RELATIVE "${committed}" "${committed}/${glob}")
        endif()
        list(APPEND madeFiles ${m})
        list(APPEND committedFiles ${c})
    endforeach()
    list(SORT madeFiles)
    list(REMOVE_DUPLICATES madeFiles)
    list(SORT committedFiles)
    list(REMOVE_DUPLICATES committedFiles)
    if(NOT madeFiles)
        message(SEND_ERROR "nothing made in ${made} for ${globs}")
        math(EXPR faults "${faults} + 1")
    endif()
    foreach(f IN LISTS committedFiles)
        if(NOT f IN_LIST madeFiles)
            message(SEND_ERROR "${committed}/${f}: committed, but the generator no longer makes it")
            math(EXPR faults "${faults} + 1")
        endif()
    endforeach()
    foreach(f IN LISTS madeFiles)
        if(NOT f IN_LIST committedFiles)
            message(SEND_ERROR "${committed}/${f}: made by the generator, but not committed")
            math(EXPR faults "${faults} + 1")
            continue()
        endif()
        file(SHA256 "${made}/${f}" a)
        file(SHA256 "${committed}/${f}" b)
        if(NOT a STREQUAL b)
            message(SEND_ERROR "${committed}/${f}: differs from what the generator makes now (${made}/${f})")
            math(EXPR faults "${faults} + 1")
        endif()
    endforeach()
    list(LENGTH madeFiles n)
    message(STATUS "${committed}: ${n} files compared")
endforeach()
if(faults GREATER 0)
    message(FATAL_ERROR "${faults} files differ from their generator's output (make assets re-makes them)")
endif()
