# The image control, the flat button, the fonts, the program-info window and
# the help viewer (target rondelix_windows).
add_library(rondelix_windows STATIC
    ${CMAKE_CURRENT_LIST_DIR}/image.cpp
    ${CMAKE_CURRENT_LIST_DIR}/image.h
    ${CMAKE_CURRENT_LIST_DIR}/flatbutton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/flatbutton.h
    ${CMAKE_CURRENT_LIST_DIR}/fonts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fonts.h)
target_include_directories(rondelix_windows PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(rondelix_windows PUBLIC Qt6::Widgets)
