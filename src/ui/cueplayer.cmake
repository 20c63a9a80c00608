# SPDX-FileCopyrightText: 2026 The Rondelix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The cue player: the six sound cues, compiled in from assets/, played on
# Qt Multimedia.
add_library(rondelix_cueplayer STATIC
    ${CMAKE_CURRENT_LIST_DIR}/cueplayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cueplayer.h)
target_include_directories(rondelix_cueplayer PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(rondelix_cueplayer PUBLIC Qt6::Widgets Qt6::Multimedia rondelix_assets)
