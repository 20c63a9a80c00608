# The main window, the program's boxes and the program itself.
#   rondelix_ui: everything but main(), so that the tests drive the real window
#   rondelix:    the program, built as ${CMAKE_BINARY_DIR}/rondelix
add_library(rondelix_ui STATIC
    ${CMAKE_CURRENT_LIST_DIR}/dialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialogs.h)
target_include_directories(rondelix_ui PUBLIC
    ${CMAKE_CURRENT_LIST_DIR}
    ${PROJECT_SOURCE_DIR}/src/highscore)
target_link_libraries(rondelix_ui PUBLIC rondelix_engine Qt6::Widgets)
