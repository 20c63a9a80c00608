# SPDX-FileCopyrightText: 2026 The Rondelix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Warnings and sanitizers for every target of the project.
add_compile_options(-Wall -Wextra -Wpedantic)
if(RONDELIX_WERROR)
    add_compile_options(-Werror)
endif()

if(RONDELIX_SANITIZE)
    set(_rdx_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_compile_options(${_rdx_san})
    add_link_options(${_rdx_san})
endif()
