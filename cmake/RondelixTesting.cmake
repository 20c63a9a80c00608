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
# One Qt Test executable registered with CTest, or (RUN) another run of a
# suite already made, in an environment of its own. GUI tests run on the
# offscreen platform unless the environment names another one. A run whose
# every test function skipped shows as skipped, not as passed. Under the
# sanitizer build a leak fails the suite.
function(rondelix_add_test name)
    cmake_parse_arguments(T "GUI" "TIMEOUT;RUN" "SOURCES;LIBS;LABELS;ENVIRONMENT;ARGS;LAUNCHER" ${ARGN})
    if(T_RUN)
        set(executable ${T_RUN})
    else()
        add_executable(${name} ${T_SOURCES})
        target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
        set(executable ${name})
    endif()
    if(T_LAUNCHER)
        add_test(NAME ${name} COMMAND ${T_LAUNCHER} $<TARGET_FILE:${executable}> ${T_ARGS})
    else()
        add_test(NAME ${name} COMMAND ${executable} ${T_ARGS})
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
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${env}"
        TIMEOUT ${T_TIMEOUT}
        LABELS "${T_LABELS}"
        SKIP_REGULAR_EXPRESSION "Totals: 0 passed, 0 failed, [1-9][0-9]* skipped")
endfunction()
