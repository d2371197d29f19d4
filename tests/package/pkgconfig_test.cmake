# SPDX-FileCopyrightText: 2026 The ZX6I18n developers
# SPDX-License-Identifier: MIT

# Builds against an installed prefix without CMake: every installed header
# compiles with -I<prefix>/include alone (and Qt's flags), and a program
# built with only `pkg-config --cflags --libs zx6i18n` runs.
# -D BUILD_DIR, SOURCE, WORK_DIR, CXX, PKG_CONFIG, LIBDIR

function(run out)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
        ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "Failed (${status}): ${ARGN}\n${output}\n${errors}")
    endif()
    set(${out} "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run(ignored ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)

run(qt_flags ${PKG_CONFIG} --cflags Qt6Core)
separate_arguments(qt_flags UNIX_COMMAND "${qt_flags}")
file(GLOB headers RELATIVE ${prefix}/include ${prefix}/include/*/*.h)
foreach(header IN LISTS headers)
    file(WRITE ${WORK_DIR}/header.cpp "#include <${header}>\n")
    run(ignored ${CXX} -std=c++20 -fPIC -fsyntax-only -I${prefix}/include ${qt_flags}
        ${WORK_DIR}/header.cpp)
endforeach()

run(flags ${PKG_CONFIG} --cflags --libs zx6i18n)
separate_arguments(flags UNIX_COMMAND "${flags}")
run(ignored ${CXX} -std=c++20 -fPIC ${SOURCE} -o ${WORK_DIR}/consumer ${flags})
set(ENV{LD_LIBRARY_PATH} ${prefix}/${LIBDIR})
run(output ${WORK_DIR}/consumer)
if(NOT output STREQUAL "Strg")
    message(FATAL_ERROR "consumer printed: ${output}")
endif()

# The locale data's file brings the library's with it.
run(data_flags ${PKG_CONFIG} --libs zx6i18nlocaledata)
if(NOT data_flags MATCHES "-lZX6I18nLocaleData" OR NOT data_flags MATCHES "-lZX6I18n( |$)")
    message(FATAL_ERROR "zx6i18nlocaledata: ${data_flags}")
endif()
