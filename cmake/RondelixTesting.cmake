# SPDX-FileCopyrightText: 2026 The Rondelix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# A desktop of a suite's own (X server, window manager, sound server): the
# suites that show windows, move them or drive the pointer run under it and
# beside each other, instead of one at a time on a shared screen.
set(RONDELIX_OWN_DESKTOP ${PROJECT_SOURCE_DIR}/scripts/with-test-env)

# rondelix_add_test(<name> SOURCES <files...> LIBS <targets...>
#                   [GUI] [LABELS <labels...>] [TIMEOUT <s>] [ENVIRONMENT <VAR=value...>])
# rondelix_add_test(<name> RUN <suite> [ARGS <test functions...>] [GUI] [LABELS ...] [TIMEOUT <s>]
#                   [ENVIRONMENT ...])
# Either form takes LAUNCHER <command...>: the suite runs under that command
# (a test environment of its own, say).
#
# Either form may end in parts: PART <part> <test functions...> [PART ...].
# Then the suite runs as one entry per part, <name>_<part>, side by side,
# each with the functions it names ("function" or "function:data tag"), and
# an entry <name>_parts fails when a function or data row of the suite is
# in no part. For a suite that spends its time waiting out real time (sound
# that plays, a lock held for seconds).
#
# One Qt Test executable registered with CTest, or (RUN) another run of a
# suite already made, in an environment of its own. GUI tests run on the
# offscreen platform unless the environment names another one. A run whose
# every test function skipped shows as skipped, not as passed. Under the
# sanitizer build a leak fails the suite.
function(rondelix_add_test name)
    # The parts first: everything from the first PART on.
    set(args ${ARGN})
    set(parts)
    list(FIND args PART first_part)
    if(NOT first_part EQUAL -1)
        list(SUBLIST args ${first_part} -1 parts)
        list(SUBLIST args 0 ${first_part} args)
    endif()
    cmake_parse_arguments(T "GUI" "TIMEOUT;RUN" "SOURCES;LIBS;LABELS;ENVIRONMENT;ARGS;LAUNCHER" ${args})
    if(T_RUN)
        set(executable ${T_RUN})
    else()
        add_executable(${name} ${T_SOURCES})
        target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
        set(executable ${name})
    endif()
    set(env ${T_ENVIRONMENT}
        "QT_LOGGING_RULES=qt.qpa.*=false"
        "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    if(T_GUI)
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    if(T_LAUNCHER)
        set(command ${T_LAUNCHER} $<TARGET_FILE:${executable}>)
    else()
        set(command ${executable})
    endif()

    if(NOT parts)
        _rondelix_register_test(${name} ${T_ARGS})
        return()
    endif()
    # PART <part> <arguments...>, one after the other; the last one ends
    # with the list.
    set(part)
    set(part_args)
    set(listed)
    list(APPEND parts PART)
    foreach(word IN LISTS parts)
        if(word STREQUAL "PART")
            if(part)
                _rondelix_register_test(${name}_${part} ${part_args})
            endif()
            set(part)
            set(part_args)
        elseif(NOT part)
            set(part ${word})
        else()
            list(APPEND part_args "${word}")
            string(APPEND listed "${word}\n")
        endif()
    endforeach()
    # What the parts name, one a line, for the entry that checks them.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.parts "${listed}")
    add_test(NAME ${name}_parts
             COMMAND ${CMAKE_COMMAND} -DSUITE=$<TARGET_FILE:${executable}>
                     -DPARTS=${CMAKE_CURRENT_BINARY_DIR}/${name}.parts -P ${RONDELIX_CHECK_PARTS})
    set_tests_properties(${name}_parts PROPERTIES ENVIRONMENT "${env}" TIMEOUT 60 LABELS "${T_LABELS}")
endfunction()

set(RONDELIX_CHECK_PARTS ${CMAKE_CURRENT_LIST_DIR}/RondelixCheckParts.cmake)

# One entry of rondelix_add_test, with the caller's command, environment,
# time-out and labels.
macro(_rondelix_register_test test)
    add_test(NAME ${test} COMMAND ${command} ${ARGN})
    set_tests_properties(${test} PROPERTIES
        ENVIRONMENT "${env}"
        TIMEOUT ${T_TIMEOUT}
        LABELS "${T_LABELS}"
        SKIP_REGULAR_EXPRESSION "Totals: 0 passed, 0 failed, [1-9][0-9]* skipped")
endmacro()
