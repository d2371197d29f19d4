# SPDX-FileCopyrightText: 2026 The ZX6I18n developers
# SPDX-License-Identifier: MIT

# Installs the built project into a fresh prefix, then configures, builds and
# runs a small consumer project against the installed package.
# -D BUILD_DIR, CONSUMER_DIR, WORK_DIR, LOCALE_DIR, GENERATOR; optional
# PROGRAM (default consumer) and LINT_TARGET, built after the project.

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "Failed (${status}): ${ARGN}\n${out}\n${err}")
    endif()
    message(STATUS "${out}")
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(header ZX6I18n/zcatalog.h ZX6I18n/zmessagecatalog.h ZX6I18n/zx6i18n_export.h)
    if(NOT EXISTS ${prefix}/include/${header})
        message(FATAL_ERROR "Not installed: include/${header}")
    endif()
endforeach()
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
if(LINT_TARGET)
    run(${CMAKE_COMMAND} --build ${WORK_DIR}/build --target ${LINT_TARGET})
endif()
if(NOT PROGRAM)
    set(PROGRAM consumer)
endif()
# Nothing names the installed QML folder to the program.
unset(ENV{QML_IMPORT_PATH})
unset(ENV{QML2_IMPORT_PATH})
run(${WORK_DIR}/build/${PROGRAM} ${LOCALE_DIR})
