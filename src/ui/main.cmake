# SPDX-FileCopyrightText: 2026 The Rondelix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The main window, the program's boxes and the program itself.
#   rondelix_ui: everything but main(), so that the tests drive the real window
#   rondelix:    the program, built as ${CMAKE_BINARY_DIR}/rondelix
add_library(rondelix_ui STATIC
    ${CMAKE_CURRENT_LIST_DIR}/dialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialogs.h
    ${CMAKE_CURRENT_LIST_DIR}/panel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/panel.h)
target_include_directories(rondelix_ui PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(rondelix_ui PUBLIC rondelix_engine rondelix_highscore Qt6::Widgets)

# The main window needs every other window of the program.
if(TARGET rondelix_windows AND TARGET rondelix_cueplayer AND TARGET rondelix_highscore_window
   AND EXISTS ${CMAKE_CURRENT_LIST_DIR}/infowindow.h AND EXISTS ${CMAKE_CURRENT_LIST_DIR}/helpviewer.h)
    target_sources(rondelix_ui PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/mainwindow.cpp
        ${CMAKE_CURRENT_LIST_DIR}/mainwindow.h
        ${CMAKE_CURRENT_LIST_DIR}/program.cpp
        ${CMAKE_CURRENT_LIST_DIR}/program.h)
    target_link_libraries(rondelix_ui PUBLIC
        rondelix_windows rondelix_cueplayer rondelix_highscore_window rondelix_assets)

    add_executable(rondelix ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
    target_link_libraries(rondelix PRIVATE rondelix_ui)
    set_target_properties(rondelix PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
