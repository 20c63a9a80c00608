# SPDX-FileCopyrightText: 2026 The Rondelix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The image control, the flat button, the fonts, the program-info window and
# the help viewer (target rondelix_windows).
add_library(rondelix_windows STATIC
    ${CMAKE_CURRENT_LIST_DIR}/image.cpp
    ${CMAKE_CURRENT_LIST_DIR}/image.h
    ${CMAKE_CURRENT_LIST_DIR}/flatbutton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/flatbutton.h
    ${CMAKE_CURRENT_LIST_DIR}/fonts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fonts.h
    ${CMAKE_CURRENT_LIST_DIR}/infowindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/infowindow.h
    ${CMAKE_CURRENT_LIST_DIR}/helpviewer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/helpviewer.h)
target_include_directories(rondelix_windows PUBLIC ${CMAKE_CURRENT_LIST_DIR})
# The pictures and the help text are resources of rondelix_assets.
target_link_libraries(rondelix_windows PUBLIC Qt6::Widgets rondelix_assets)
