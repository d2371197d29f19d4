# SPDX-FileCopyrightText: 2026 The ZX6I18n developers
# SPDX-License-Identifier: MIT

# The library and an application installed into two prefixes of their own:
# each finds its catalogs, and the library the system's ISO data, without
# environment variables naming them, also after both prefixes were moved.
# -D BUILD_DIR, APP_DIR, WORK_DIR, GENERATOR, LIBDIR, TOOLS (zlocale installed)

function(run out)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
        ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "Failed (${status}): ${ARGN}\n${output}\n${errors}")
    endif()
    set(${out} "${output}" PARENT_SCOPE)
endfunction()

function(expect_output program expected what)
    run(output ${program})
    if(NOT output STREQUAL expected)
        message(FATAL_ERROR "${what}: expected\n${expected}--- got:\n${output}")
    endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(library_prefix ${WORK_DIR}/zx6)
set(app_prefix ${WORK_DIR}/app)
run(ignored ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${library_prefix})
run(ignored ${CMAKE_COMMAND} -S ${APP_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${library_prefix} -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON)
run(ignored ${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(ignored ${CMAKE_COMMAND} --install ${WORK_DIR}/build --prefix ${app_prefix})

# Nothing of the user's own data folders takes part.
set(ENV{XDG_DATA_HOME} ${WORK_DIR}/data-home)
set(ENV{XDG_CACHE_HOME} ${WORK_DIR}/cache)
set(ENV{LANGUAGE} de)
set(german "Guten Morgen\nDrücken Sie Strg+S.\nDeutschland\n")

unset(ENV{XDG_DATA_DIRS})
expect_output(${app_prefix}/bin/zx6prefixapp "${german}" "XDG_DATA_DIRS unset")
set(ENV{XDG_DATA_DIRS} ${app_prefix}/share)
expect_output(${app_prefix}/bin/zx6prefixapp "${german}" "XDG_DATA_DIRS the application's")

function(expect_country zlocale what)
    if(NOT TOOLS)
        return()
    endif()
    run(country ${zlocale} country fr)
    string(FIND "${country}" "Name:            Frankreich\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${what}:\n${country}")
    endif()
endfunction()

# Moved: the application's catalogs are found from the program, the
# library's from the library file.
file(RENAME ${library_prefix} ${WORK_DIR}/zx6-moved)
file(RENAME ${app_prefix} ${WORK_DIR}/app-moved)
unset(ENV{XDG_DATA_DIRS})
expect_country(${WORK_DIR}/zx6-moved/bin/zlocale "zlocale moved")
set(ENV{LD_LIBRARY_PATH} ${WORK_DIR}/zx6-moved/${LIBDIR})
expect_output(${WORK_DIR}/app-moved/bin/zx6prefixapp "${german}" "both prefixes moved")
