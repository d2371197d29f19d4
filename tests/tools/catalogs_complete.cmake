# SPDX-FileCopyrightText: 2026 The ZX6I18n developers
# SPDX-License-Identifier: MIT

# Extracts each template afresh and checks that every catalog translates all
# of its messages. -D BUILD_DIR, MSGCMP, SETS ("target|pot|po|po..." each)

foreach(set IN LISTS SETS)
    string(REPLACE "|" ";" set "${set}")
    list(POP_FRONT set target pot)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "Extraction failed: ${target}\n${errors}")
    endif()
    foreach(po IN LISTS set)
        execute_process(COMMAND ${MSGCMP} ${po} ${pot} RESULT_VARIABLE status ERROR_VARIABLE errors)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${po} does not translate every message of ${pot}:\n${errors}")
        endif()
    endforeach()
endforeach()
