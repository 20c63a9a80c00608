# SPDX-FileCopyrightText: 2026 The Rondelix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Warnings and sanitizers for every target of the project.
add_compile_options(-Wall -Wextra -Wpedantic)

# The stricter warnings of the program's own code (src/ and tools/):
#   rondelix_strict_warnings(<target>...)
set(RONDELIX_STRICT_WARNINGS -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Woverloaded-virtual
    -Wnon-virtual-dtor -Wnull-dereference)
function(rondelix_strict_warnings)
    foreach(target ${ARGN})
        target_compile_options(${target} PRIVATE ${RONDELIX_STRICT_WARNINGS})
    endforeach()
endfunction()
if(RONDELIX_WERROR)
    add_compile_options(-Werror)
endif()

if(RONDELIX_SANITIZE)
    set(_rdx_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_compile_options(${_rdx_san})
    add_link_options(${_rdx_san})
endif()
