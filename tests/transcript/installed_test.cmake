# SPDX-FileCopyrightText: 2026 The ZX6I18n developers
# SPDX-License-Identifier: MIT

# Installs the built project into a fresh prefix and converts a scripted
# translation with the installed zi18n: the library must find the installed
# engine by itself, with no plugin path set.
# -D BUILD_DIR, WORK_DIR, LOCALE_DIR, DATA_DIR

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
    RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "Installing failed (${status})")
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=QT_PLUGIN_PATH XDG_DATA_DIRS=${DATA_DIR}
        XDG_DATA_HOME=${WORK_DIR}/data-home TEXTDOMAINDIR=${LOCALE_DIR}
        ${prefix}/bin/zi18n -d tst_transcript -L de "Saved in %1" "die Datei"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
    OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0 OR NOT out STREQUAL "In der Datei gespeichert" OR err)
    message(FATAL_ERROR "zi18n (${status}) printed \"${out}\", warned \"${err}\"")
endif()
