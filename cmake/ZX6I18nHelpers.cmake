# Catalog helpers for projects that translate with ZX6I18n; installed with
# the package and included by find_package(ZX6I18n).
#
# zx6i18n_add_catalogs(<target> DOMAIN <domain> PO_DIRECTORY <dir>
#                      [OUTPUT_DIRECTORY <dir>] [INSTALL_DESTINATION <dir>] [NO_INSTALL])
#   Compiles every <dir>/<lang>.po and <dir>/<lang>/<domain>.po with msgfmt at
#   build time into <output>/<lang>/LC_MESSAGES/<domain>.mo (default output:
#   <current binary dir>/share/locale) and installs each under
#   <INSTALL_DESTINATION>/<lang>/LC_MESSAGES/<domain>.mo (default:
#   share/locale of the install prefix, which the library searches through
#   the generic data folders). <target> is a new target built by "all".
#   Languages are taken from the file names, so a new .po file needs a new
#   CMake run.
#
# zx6i18n_extract_pot(<target> DOMAIN <domain> OUTPUT <file.pot>
#                     SOURCES <file>... [BUGS_ADDRESS <address>] [XGETTEXT_ARGS <arg>...])
#   A target (not built by "all") that writes <file.pot> with xgettext from
#   the C++ and QML/JavaScript sources, with the keywords of the sixteen entry
#   functions (zi18n ... zxi18ndcp) and of the QML methods (i18n ... xi18ndcp),
#   contexts and plural forms included. Comments starting with "i18n:" before
#   a call become translator comments. Relative sources are taken from the
#   calling folder.

include_guard(GLOBAL)
include(GNUInstallDirs)

# Argument positions: context "c", singular, plural; a domain argument shifts
# them by one. The QML methods of the localization context take the same.
function(_zx6i18n_keyword_args out)
    set(args)
    foreach(prefix zi18 zxi18 i18 xi18)
        foreach(keyword n:1 nc:1c,2 np:1,2 ncp:1c,2,3 nd:2 ndc:2c,3 ndp:2,3 ndcp:2c,3,4)
            list(APPEND args --keyword=${prefix}${keyword})
        endforeach()
    endforeach()
    set(${out} ${args} PARENT_SCOPE)
endfunction()

function(zx6i18n_add_catalogs target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NO_INSTALL"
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

    file(GLOB flat_po RELATIVE ${po_dir} ${po_dir}/*.po)
    file(GLOB nested_po RELATIVE ${po_dir} ${po_dir}/*/${arg_DOMAIN}.po)
    set(outputs)
    foreach(po IN LISTS flat_po nested_po)
        get_filename_component(dir ${po} DIRECTORY)
        if(dir)
            set(lang ${dir})
        else()
            get_filename_component(lang ${po} NAME_WE)
        endif()
        set(mo ${output_dir}/${lang}/LC_MESSAGES/${arg_DOMAIN}.mo)
        add_custom_command(OUTPUT ${mo}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}/${lang}/LC_MESSAGES
            COMMAND ${ZX6I18N_MSGFMT} --check -o ${mo} ${po_dir}/${po}
            DEPENDS ${po_dir}/${po}
            COMMENT "Compiling ${arg_DOMAIN} catalog for ${lang}"
            VERBATIM)
        list(APPEND outputs ${mo})
        if(NOT arg_NO_INSTALL)
            install(FILES ${mo} DESTINATION ${destination}/${lang}/LC_MESSAGES)
        endif()
    endforeach()
    if(NOT outputs)
        message(WARNING "zx6i18n_add_catalogs: no .po files for ${arg_DOMAIN} in ${po_dir}")
    endif()
    add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()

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
    if(arg_BUGS_ADDRESS)
        list(APPEND keywords --msgid-bugs-address=${arg_BUGS_ADDRESS})
    endif()
    set(common --from-code=UTF-8 --add-comments=i18n: --sort-by-file --package-name=${arg_DOMAIN}
        -k ${keywords} ${arg_XGETTEXT_ARGS})
    # The C++ pass writes the template; the QML pass joins it.
    set(commands)
    if(cpp_sources)
        list(APPEND commands COMMAND ${ZX6I18N_XGETTEXT} ${common} --language=C++
            --force-po -o ${output} ${cpp_sources})
    else()
        list(APPEND commands COMMAND ${CMAKE_COMMAND} -E remove -f ${output})
    endif()
    if(js_sources)
        set(join --join-existing)
        if(NOT cpp_sources)
            set(join --force-po)
        endif()
        list(APPEND commands COMMAND ${ZX6I18N_XGETTEXT} ${common} --language=JavaScript
            ${join} -o ${output} ${js_sources})
    endif()
    add_custom_target(${target}
        ${commands}
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        COMMENT "Extracting ${arg_DOMAIN} messages into ${output}"
        VERBATIM)
endfunction()
