# SPDX-FileCopyrightText: 2026 The Rondelix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Hardening as Debian builds its packages: position-independent executables,
# -fstack-protector-strong, -D_FORTIFY_SOURCE=2 and -Wl,-z,relro,-z,now. The
# flags are dpkg-buildflags' own where it is installed, with every hardening
# feature on (bindnow is off by default there); DEB_BUILD_MAINT_OPTIONS may
# still turn single features off. The optimisation and debug flags stay the
# build type's. The sanitizer build goes without: ASan replaces the checks
# that fortify adds.
option(RONDELIX_HARDENING "Build with Debian's hardening flags" ON)
if(NOT RONDELIX_HARDENING OR RONDELIX_SANITIZE)
    return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

find_program(RONDELIX_DPKG_BUILDFLAGS dpkg-buildflags)
if(RONDELIX_DPKG_BUILDFLAGS)
    foreach(_rdx_kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env
                    "DEB_BUILD_MAINT_OPTIONS=hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}"
                    ${RONDELIX_DPKG_BUILDFLAGS} --get ${_rdx_kind}
            OUTPUT_VARIABLE _rdx_flags OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(_rdx_flags UNIX_COMMAND "${_rdx_flags}")
        # -O and -g belong to the build type, the path map to the packager.
        list(FILTER _rdx_flags EXCLUDE REGEX "^-(O.*|g.*|f(file|debug|macro)-prefix-map=.*)$")
        set(_rdx_${_rdx_kind} ${_rdx_flags})
    endforeach()
else()
    set(_rdx_CPPFLAGS -D_FORTIFY_SOURCE=2)
    set(_rdx_CXXFLAGS -fstack-protector-strong -Wformat -Werror=format-security)
    set(_rdx_LDFLAGS -Wl,-z,relro -Wl,-z,now)
endif()

# Fortify works only where the compiler optimises (and warns otherwise).
foreach(_rdx_flag IN LISTS _rdx_CPPFLAGS)
    if(_rdx_flag MATCHES "^-D_FORTIFY_SOURCE")
        add_compile_options($<$<NOT:$<CONFIG:Debug>>:${_rdx_flag}>)
    else()
        add_compile_options(${_rdx_flag})
    endif()
endforeach()
add_compile_options(${_rdx_CXXFLAGS})
add_link_options(${_rdx_LDFLAGS})
message(STATUS "Hardening: ${_rdx_CPPFLAGS} ${_rdx_CXXFLAGS} ${_rdx_LDFLAGS}")
