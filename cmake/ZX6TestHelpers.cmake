# SPDX-FileCopyrightText: 2026 The ZX6I18n developers
# SPDX-License-Identifier: MIT

# Helpers for the test suite and the benchmarks (not installed).

find_program(ZX6_MSGFMT msgfmt REQUIRED)

# zx6_compile_po(<target> <locale dir> <po file>... [ARGS <msgfmt args>...])
# Each <po file> is named <lang>/<domain>.po (relative to the calling folder);
# it is compiled at build time into <locale dir>/<lang>/LC_MESSAGES/<domain>.mo,
# and <target> depends on the result.
function(zx6_compile_po target locale_dir)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "ARGS")
    set(outputs)
    foreach(po IN LISTS arg_UNPARSED_ARGUMENTS)
        get_filename_component(domain ${po} NAME_WE)
        get_filename_component(lang_dir ${po} DIRECTORY)
        get_filename_component(lang ${lang_dir} NAME)
        set(mo ${locale_dir}/${lang}/LC_MESSAGES/${domain}.mo)
        add_custom_command(OUTPUT ${mo}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${locale_dir}/${lang}/LC_MESSAGES
            COMMAND ${ZX6_MSGFMT} ${arg_ARGS} -o ${mo} ${CMAKE_CURRENT_SOURCE_DIR}/${po}
            DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${po}
            VERBATIM)
        list(APPEND outputs ${mo})
    endforeach()
    string(MAKE_C_IDENTIFIER "${target}_${locale_dir}" stamp)
    add_custom_target(${stamp} DEPENDS ${outputs})
    add_dependencies(${target} ${stamp})
endfunction()

# zx6_add_qtest(<name> SOURCES <src>... [LIBS <lib>...] [ENV <VAR=value>...])
# A Qt Test executable registered with CTest, run offscreen in test mode. The
# helpers that tests share (tests/common) are on its include path.
function(zx6_add_qtest name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBS;ENV")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${arg_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
    # A test of the libraries uses this build's catalogs of the framework's
    # own domain, not an installed copy (tests/common/testcatalogs.cpp).
    list(FILTER arg_LIBS INCLUDE REGEX "^ZX6I18n")
    if(arg_LIBS)
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common/testcatalogs.cpp)
        target_compile_definitions(${name} PRIVATE
            ZX6_TEST_OWN_LOCALE_DIR="${PROJECT_BINARY_DIR}/share/locale")
        if(TARGET zi18n6-catalogs)
            add_dependencies(${name} zi18n6-catalogs)
        endif()
    endif()
    zx6_set_warnings(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZX6_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR};${arg_ENV}"
        TIMEOUT 300)
endfunction()
