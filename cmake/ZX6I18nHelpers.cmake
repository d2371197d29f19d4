# SPDX-FileCopyrightText: 2026 The ZX6I18n developers
# SPDX-License-Identifier: MIT

# Catalog helpers for projects that translate with ZX6I18n; installed with
# the package and included by find_package(ZX6I18n).
#
# zx6i18n_add_catalogs(<target> DOMAIN <domain> PO_DIRECTORY <dir>
#                      [OUTPUT_DIRECTORY <dir>] [INSTALL_DESTINATION <dir>] [NO_INSTALL]
#                      [NO_CHECK])
#   Compiles every <dir>/<lang>.po and <dir>/<lang>/<domain>.po with msgfmt at
#   build time into <output>/<lang>/LC_MESSAGES/<domain>.mo (default output:
#   <current binary dir>/share/locale) and installs each under
#   <INSTALL_DESTINATION>/<lang>/LC_MESSAGES/<domain>.mo (default:
#   share/locale of the install prefix, which the library searches through
#   the generic data folders). <target> is a new target built by "all".
#   Languages are taken from the file names, so a new .po file needs a new
#   CMake run.
#   Before compiling, zi18n-check checks each .po file as the library will
#   read it; an error fails the build. NO_CHECK, or the cache option
#   ZX6I18N_CHECK_CATALOGS=OFF, leaves the check out.
#   Also adds <domain>-po-stats (translated, fuzzy and untranslated messages
#   of each language) and, once the template is known from
#   zx6i18n_extract_pot, <domain>-update-po (extracts the template and
#   merges it into every .po file with msgmerge).
#
# zx6i18n_extract_pot(<target> DOMAIN <domain> OUTPUT <file.pot>
#                     SOURCES <file>... [BUGS_ADDRESS <address>] [XGETTEXT_ARGS <arg>...])
#   A target (not built by "all") that writes <file.pot> with xgettext from
#   the C++ and QML/JavaScript sources, with the keywords of the sixteen entry
#   functions (zi18n ... zxi18ndcp), of the QML methods (i18n ... xi18ndcp),
#   of the no-op markers ZI18N_NOOP and ZI18NC_NOOP, and of Qt's tr, qsTr,
#   qsTranslate, QT_TR_NOOP, QT_TRANSLATE_NOOP and QT_TRANSLATE_NOOP3 as the
#   translator bridge looks them up (the disambiguation is the context; Qt's
#   own context is not part of the message). Contexts and plural forms are
#   included. Comments starting with "i18n:" before a call become translator
#   comments. Messages with %1-style placeholders are flagged qt-format,
#   plural ones qt-plural-format, so that msgfmt --check finds placeholders
#   lost or invented in a translation (qt-format would also reject a
#   singular form that leaves the number out); xgettext's c-format flags
#   stay, so that it also rejects C directives swapped or retyped. The
#   template declares charset=UTF-8. Relative sources are taken from the
#   calling folder.

# Run as a script (cmake -D ZX6I18N_POT=<file> -D ZX6I18N_POT_STEP=<step> -P
# <this file>), it rewrites an extracted template in place: step "qt" drops
# the empty contexts of Qt calls (an empty disambiguation is none to the
# bridge), step "formats" sets each message's format flag and the header's
# charset.
if(CMAKE_SCRIPT_MODE_FILE AND ZX6I18N_POT)
    # The entries become a CMake list, which splits at ";" unless it stands
    # inside brackets or after a backslash. So ";", "[", "]" and the backslash
    # turn into two-byte codes, after the code's own byte, so that every byte
    # a message can hold comes back as it was.
    string(ASCII 1 code)
    file(READ "${ZX6I18N_POT}" text)
    string(REPLACE "${code}" "${code}e" text "${text}")
    string(REPLACE "\\" "${code}b" text "${text}")
    string(REPLACE ";" "${code}s" text "${text}")
    string(REPLACE "[" "${code}o" text "${text}")
    string(REPLACE "]" "${code}c" text "${text}")
    string(REPLACE "\n\n" ";" entries "${text}")
    set(result)
    foreach(entry IN LISTS entries)
        set(entry "\n${entry}")
        string(FIND "${entry}" "\nmsgid " msgid_at)
        string(FIND "${entry}" "\nmsgstr" msgstr_at)
        if(ZX6I18N_POT_STEP STREQUAL "qt")
            string(REPLACE "\nmsgctxt \"\"\n" "\n" entry "${entry}")
        elseif(entry MATCHES "\nmsgid \"\"\nmsgstr \"\"\n")
            # Sources are read as UTF-8, so the translations are UTF-8 too;
            # with xgettext's placeholder msginit would declare ASCII.
            string(REPLACE "charset=CHARSET${code}bn" "charset=UTF-8${code}bn" entry "${entry}")
        elseif(msgid_at GREATER_EQUAL 0 AND msgstr_at GREATER msgid_at)
            math(EXPR length "${msgstr_at} - ${msgid_at}")
            string(SUBSTRING "${entry}" ${msgid_at} ${length} source)
            set(flag)
            if(source MATCHES "\nmsgid_plural ")
                if(source MATCHES "%(L?[1-9]|n)")
                    set(flag qt-plural-format)
                endif()
            elseif(source MATCHES "%L?[1-9]")
                set(flag qt-format)
            endif()
            # xgettext's flags stay: with c-format, msgfmt --check rejects a
            # translation whose C directives would crash the program. Only
            # a guess made from "%n" alone goes: that is Qt's number, never
            # a C directive of this library's messages.
            set(flags)
            if(entry MATCHES "\n#, ([^\n]*)")
                string(REPLACE ", " ";" flags "${CMAKE_MATCH_1}")
                string(REGEX REPLACE "\n#, [^\n]*" "" entry "${entry}")
            endif()
            string(REGEX REPLACE "%[%n]" "" c_source "${source}")
            if(NOT c_source MATCHES "%([1-9][0-9]*\\$)?[-+ #'0]*([0-9]+|\\*)?(\\.([0-9]*|\\*))?(hh|h|ll|l|L|q|j|z|t)?[diouxXeEfFgGaAcsp]")
                list(FILTER flags EXCLUDE REGEX "^(possible-)?c-format$")
            endif()
            if(flag)
                list(REMOVE_ITEM flags ${flag})
            endif()
            list(APPEND flags ${flag})
            if(flags)
                # Before the first line of the message itself.
                string(REGEX MATCH "\n(#\\||msgctxt |msgid )" first_line "${entry}")
                string(FIND "${entry}" "${first_line}" at)
                string(SUBSTRING "${entry}" 0 ${at} before)
                string(SUBSTRING "${entry}" ${at} -1 after)
                list(JOIN flags ", " flags)
                set(entry "${before}\n#, ${flags}${after}")
            endif()
        endif()
        string(SUBSTRING "${entry}" 1 -1 entry)
        string(APPEND result "${entry}\n\n")
    endforeach()
    string(REGEX REPLACE "\n?\n\n$" "\n" result "${result}")
    string(REPLACE "${code}c" "]" result "${result}")
    string(REPLACE "${code}o" "[" result "${result}")
    string(REPLACE "${code}s" ";" result "${result}")
    string(REPLACE "${code}b" "\\" result "${result}")
    string(REPLACE "${code}e" "${code}" result "${result}")
    file(WRITE "${ZX6I18N_POT}" "${result}")
    return()
endif()

include_guard(GLOBAL)
include(GNUInstallDirs)

option(ZX6I18N_CHECK_CATALOGS "Check .po files with zi18n-check before compiling them" ON)

# Argument positions: context "c", singular, plural; a domain argument shifts
# them by one. The QML methods of the localization context take the same.
function(_zx6i18n_keyword_args out)
    set(args)
    foreach(prefix zi18 zxi18 i18 xi18)
        foreach(keyword n:1 nc:1c,2 np:1,2 ncp:1c,2,3 nd:2 ndc:2c,3 ndp:2,3 ndcp:2c,3,4)
            list(APPEND args --keyword=${prefix}${keyword})
        endforeach()
    endforeach()
    list(APPEND args --keyword=ZI18N_NOOP:1 --keyword=ZI18NC_NOOP:1c,2)
    set(${out} ${args} PARENT_SCOPE)
endfunction()

# Qt's calls as the translator bridge answers them: the disambiguation is the
# context, a count makes a plural entry whose msgid is its own plural form.
function(_zx6i18n_qt_keyword_args out)
    set(args)
    foreach(keyword tr qsTr)
        list(APPEND args --keyword=${keyword}:1,1t --keyword=${keyword}:1,2c,2t
            --keyword=${keyword}:1,1,2c,3t --keyword=${keyword}:1,1,3t)
    endforeach()
    list(APPEND args --keyword=qsTranslate:2,2t --keyword=qsTranslate:2,3c,3t
        --keyword=qsTranslate:2,2,3c,4t --keyword=qsTranslate:2,2,4t
        --keyword=QT_TR_NOOP:1 --keyword=QT_TRANSLATE_NOOP:2 --keyword=QT_TRANSLATE_NOOP3:2,3c)
    set(${out} ${args} PARENT_SCOPE)
endfunction()

# zi18n-check of this build (a target, found when the build is generated), or
# the one installed beside the package.
function(_zx6i18n_check_command out)
    if(PROJECT_NAME STREQUAL "ZX6I18n")
        if(ZX6_BUILD_TOOLS)
            set(${out} zi18n-check PARENT_SCOPE)
        endif()
        return()
    endif()
    get_filename_component(config_dir ${CMAKE_CURRENT_FUNCTION_LIST_FILE} DIRECTORY)
    find_program(ZX6I18N_CHECK zi18n-check
        HINTS ${config_dir}/../../../bin ${config_dir}/../../../../bin)
    if(NOT ZX6I18N_CHECK)
        message(WARNING "zx6i18n_add_catalogs: zi18n-check not found, catalogs are not checked")
        return()
    endif()
    set(${out} ${ZX6I18N_CHECK} PARENT_SCOPE)
endfunction()

# <domain>-update-po, once both the template and the .po files are known.
function(_zx6i18n_add_update_target domain)
    get_property(pot GLOBAL PROPERTY _zx6i18n_pot_${domain})
    get_property(pot_target GLOBAL PROPERTY _zx6i18n_pot_target_${domain})
    get_property(po_files GLOBAL PROPERTY _zx6i18n_po_${domain})
    if(NOT pot OR NOT po_files OR TARGET ${domain}-update-po)
        return()
    endif()
    find_program(ZX6I18N_MSGMERGE msgmerge REQUIRED)
    set(commands)
    foreach(po IN LISTS po_files)
        list(APPEND commands COMMAND ${ZX6I18N_MSGMERGE} --quiet --update --backup=none
            --previous -- ${po} ${pot})
    endforeach()
    add_custom_target(${domain}-update-po ${commands}
        COMMENT "Merging ${pot} into the ${domain} catalogs"
        VERBATIM)
    add_dependencies(${domain}-update-po ${pot_target})
endfunction()

function(zx6i18n_add_catalogs target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NO_INSTALL;NO_CHECK"
        "DOMAIN;PO_DIRECTORY;OUTPUT_DIRECTORY;INSTALL_DESTINATION" "")
    if(NOT arg_DOMAIN OR NOT arg_PO_DIRECTORY)
        message(FATAL_ERROR "zx6i18n_add_catalogs: DOMAIN and PO_DIRECTORY are required")
    endif()
    find_program(ZX6I18N_MSGFMT msgfmt REQUIRED)
    get_filename_component(po_dir ${arg_PO_DIRECTORY} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set(output_dir ${arg_OUTPUT_DIRECTORY})
    if(NOT output_dir)
        set(output_dir ${CMAKE_CURRENT_BINARY_DIR}/share/locale)
    endif()
    set(destination ${arg_INSTALL_DESTINATION})
    if(NOT destination)
        set(destination ${CMAKE_INSTALL_DATADIR}/locale)
    endif()
    set(check)
    if(ZX6I18N_CHECK_CATALOGS AND NOT arg_NO_CHECK)
        _zx6i18n_check_command(check)
    endif()

    file(GLOB flat_po RELATIVE ${po_dir} ${po_dir}/*.po)
    file(GLOB nested_po RELATIVE ${po_dir} ${po_dir}/*/${arg_DOMAIN}.po)
    set(outputs)
    set(po_files)
    set(stats)
    foreach(po IN LISTS flat_po nested_po)
        get_filename_component(dir ${po} DIRECTORY)
        if(dir)
            set(lang ${dir})
        else()
            get_filename_component(lang ${po} NAME_WE)
        endif()
        set(mo ${output_dir}/${lang}/LC_MESSAGES/${arg_DOMAIN}.mo)
        set(check_command)
        if(check)
            set(check_command COMMAND ${check} -- ${po_dir}/${po})
        endif()
        add_custom_command(OUTPUT ${mo}
            ${check_command}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}/${lang}/LC_MESSAGES
            COMMAND ${ZX6I18N_MSGFMT} --check -o ${mo} -- ${po_dir}/${po}
            DEPENDS ${po_dir}/${po}
            COMMENT "Compiling ${arg_DOMAIN} catalog for ${lang}"
            VERBATIM)
        list(APPEND outputs ${mo})
        list(APPEND po_files ${po_dir}/${po})
        list(APPEND stats COMMAND ${ZX6I18N_MSGFMT} --statistics --verbose -o /dev/null -- ${po})
        if(NOT arg_NO_INSTALL)
            install(FILES ${mo} DESTINATION ${destination}/${lang}/LC_MESSAGES)
        endif()
    endforeach()
    if(NOT outputs)
        message(WARNING "zx6i18n_add_catalogs: no .po files for ${arg_DOMAIN} in ${po_dir}")
    endif()
    add_custom_target(${target} ALL DEPENDS ${outputs})
    if(stats AND NOT TARGET ${arg_DOMAIN}-po-stats)
        add_custom_target(${arg_DOMAIN}-po-stats ${stats}
            WORKING_DIRECTORY ${po_dir}
            VERBATIM)
        set_property(GLOBAL PROPERTY _zx6i18n_po_${arg_DOMAIN} ${po_files})
        _zx6i18n_add_update_target(${arg_DOMAIN})
    endif()
endfunction()

# One xgettext pass over the sources of one language: the first writes the
# template, the others join it.
macro(_zx6i18n_xgettext_pass language sources)
    if(${sources})
        list(APPEND commands COMMAND ${ZX6I18N_XGETTEXT} ${ARGN} --language=${language}
            ${mode} -o ${output} -- ${${sources}})
        set(mode --join-existing)
    endif()
endmacro()

function(zx6i18n_extract_pot target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DOMAIN;OUTPUT;BUGS_ADDRESS" "SOURCES;XGETTEXT_ARGS")
    if(NOT arg_DOMAIN OR NOT arg_OUTPUT OR NOT arg_SOURCES)
        message(FATAL_ERROR "zx6i18n_extract_pot: DOMAIN, OUTPUT and SOURCES are required")
    endif()
    find_program(ZX6I18N_XGETTEXT xgettext REQUIRED)
    get_filename_component(output ${arg_OUTPUT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
    set(cpp_sources)
    set(js_sources)
    foreach(source IN LISTS arg_SOURCES)
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        file(RELATIVE_PATH path ${CMAKE_CURRENT_SOURCE_DIR} ${path})
        if(path MATCHES "\\.(qml|js|mjs)$")
            list(APPEND js_sources ${path})
        else()
            list(APPEND cpp_sources ${path})
        endif()
    endforeach()

    _zx6i18n_keyword_args(keywords)
    _zx6i18n_qt_keyword_args(qt_keywords)
    set(common --from-code=UTF-8 --add-comments=i18n: --sort-by-file --package-name=${arg_DOMAIN})
    if(arg_BUGS_ADDRESS)
        list(APPEND common --msgid-bugs-address=${arg_BUGS_ADDRESS})
    endif()
    list(APPEND common ${arg_XGETTEXT_ARGS})
    set(rewrite ${CMAKE_COMMAND} -D ZX6I18N_POT=${output})
    # Qt's calls first, so that their empty contexts can be told apart; the
    # entry functions join them.
    set(commands)
    set(mode --force-po)
    _zx6i18n_xgettext_pass(C++ cpp_sources ${common} -k ${qt_keywords})
    _zx6i18n_xgettext_pass(JavaScript js_sources ${common} -k ${qt_keywords})
    list(APPEND commands COMMAND ${rewrite} -D ZX6I18N_POT_STEP=qt
        -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
    _zx6i18n_xgettext_pass(C++ cpp_sources ${common} -k ${keywords})
    _zx6i18n_xgettext_pass(JavaScript js_sources ${common} -k ${keywords})
    list(APPEND commands COMMAND ${rewrite} -D ZX6I18N_POT_STEP=formats
        -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
    add_custom_target(${target}
        ${commands}
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        COMMENT "Extracting ${arg_DOMAIN} messages into ${output}"
        VERBATIM)
    get_property(known GLOBAL PROPERTY _zx6i18n_pot_${arg_DOMAIN} SET)
    if(NOT known)
        set_property(GLOBAL PROPERTY _zx6i18n_pot_${arg_DOMAIN} ${output})
        set_property(GLOBAL PROPERTY _zx6i18n_pot_target_${arg_DOMAIN} ${target})
        _zx6i18n_add_update_target(${arg_DOMAIN})
    endif()
endfunction()
