# SPDX-FileCopyrightText: 2026 The Rondelix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The highscore window (Qt Widgets), on the table and file of the core.
add_library(rondelix_highscore_window STATIC
    ${CMAKE_CURRENT_LIST_DIR}/highscorewindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/highscorewindow.h)
target_include_directories(rondelix_highscore_window PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(rondelix_highscore_window PUBLIC rondelix_highscore rondelix_windows Qt6::Widgets)
