# SPDX-FileCopyrightText: 2026 The Rondelix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Run by cpack in the package's staging folder, after the install and before
# the package is made: what only the Debian package carries.
set(_rdx_usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

# The changelog, its newest entry signed by the package's maintainer.
file(READ "${CPACK_RONDELIX_CHANGELOG}" _rdx_log)
string(REPLACE "@PACKAGER@" "${CPACK_DEBIAN_PACKAGE_MAINTAINER}" _rdx_log "${_rdx_log}")
file(WRITE "${CPACK_TOPLEVEL_DIRECTORY}/changelog" "${_rdx_log}")
file(MAKE_DIRECTORY "${_rdx_usr}/share/doc/rondelix")
execute_process(COMMAND gzip -9nc "${CPACK_TOPLEVEL_DIRECTORY}/changelog"
                OUTPUT_FILE "${_rdx_usr}/share/doc/rondelix/changelog.gz"
                RESULT_VARIABLE _rdx_rc)
if(NOT _rdx_rc EQUAL 0)
    message(FATAL_ERROR "gzip of the changelog failed: ${_rdx_rc}")
endif()

# What lintian is told about the package (reasons inside).
file(MAKE_DIRECTORY "${_rdx_usr}/share/lintian/overrides")
file(COPY_FILE "${CPACK_RONDELIX_LINTIAN_OVERRIDES}" "${_rdx_usr}/share/lintian/overrides/rondelix")

# The program stripped as Debian strips it: no symbols, and none of the
# compiler's notes either.
file(GLOB _rdx_programs "${_rdx_usr}/games/*")
if(NOT _rdx_programs)
    message(FATAL_ERROR "no program in ${_rdx_usr}/games")
endif()
foreach(_rdx_program IN LISTS _rdx_programs)
    execute_process(COMMAND "${CPACK_RONDELIX_STRIP}" --remove-section=.comment
                            --remove-section=.note "${_rdx_program}"
                    RESULT_VARIABLE _rdx_rc)
    if(NOT _rdx_rc EQUAL 0)
        message(FATAL_ERROR "strip ${_rdx_program} failed: ${_rdx_rc}")
    endif()
endforeach()
