# SPDX-FileCopyrightText: 2026 The Rondelix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The highscore record, table and file, and the entry of a new result.
# Plain C++ with POSIX file calls and no Qt, so the fuzzing build (fuzz/) can
# take these sources with clang as they are.
set(RONDELIX_HIGHSCORE_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cp1252.cpp
    ${CMAKE_CURRENT_LIST_DIR}/highscore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/highscore_io.cpp)

add_library(rondelix_highscore STATIC
    ${RONDELIX_HIGHSCORE_CORE_SOURCES}
    ${CMAKE_CURRENT_LIST_DIR}/cp1252.h
    ${CMAKE_CURRENT_LIST_DIR}/highscore.h
    ${CMAKE_CURRENT_LIST_DIR}/highscore_io.h
    ${CMAKE_CURRENT_LIST_DIR}/highscore_dialogs.h)
target_include_directories(rondelix_highscore PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_features(rondelix_highscore PUBLIC cxx_std_20)
# Nothing here for Qt's code generators.
set_target_properties(rondelix_highscore PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
