# SPDX-FileCopyrightText: 2026 The Rondelix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Read by cpack before it makes a package: the package's maintainer, taken
# from the environment as Debian's own tools (dch, debchange) take it. The
# name is DEBFULLNAME, else NAME; the address DEBEMAIL, else EMAIL, either of
# which may also be written "Name <address>" (its name then serves when
# neither DEBFULLNAME nor NAME is set). Without both there is no package:
# a made-up address would be worse than none.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

set(_rdx_name "$ENV{DEBFULLNAME}")
if(_rdx_name STREQUAL "")
    set(_rdx_name "$ENV{NAME}")
endif()
set(_rdx_mail "$ENV{DEBEMAIL}")
if(_rdx_mail STREQUAL "")
    set(_rdx_mail "$ENV{EMAIL}")
endif()
if(_rdx_mail MATCHES "^(.*[^ ]) *<([^<>]*)>$")
    if(_rdx_name STREQUAL "")
        set(_rdx_name "${CMAKE_MATCH_1}")
    endif()
    set(_rdx_mail "${CMAKE_MATCH_2}")
endif()
string(STRIP "${_rdx_name}" _rdx_name)
string(STRIP "${_rdx_mail}" _rdx_mail)

if(_rdx_name STREQUAL "" OR NOT _rdx_mail MATCHES "^[^@ <>]+@[^@ <>]+$")
    message(FATAL_ERROR
        "The package names its maintainer, as Debian's tools do, from DEBFULLNAME "
        "and DEBEMAIL (found: name \"${_rdx_name}\", address \"${_rdx_mail}\"). "
        "Set them, for example:\n"
        "  export DEBFULLNAME=\"Your Name\" DEBEMAIL=\"you@example.org\"")
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${_rdx_name} <${_rdx_mail}>")
set(CPACK_PACKAGE_CONTACT "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
