# SPDX-FileCopyrightText: 2026 The ZX6I18n developers
# SPDX-License-Identifier: MIT

# Build helpers shared by the libraries, tools and tests of this project.

set(ZX6_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
set(ZX6_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZX6I18n)

# ZX6_SANITIZE instruments everything this project builds: "address" adds
# AddressSanitizer and UndefinedBehaviorSanitizer (every report is fatal),
# "thread" ThreadSanitizer. ZX6_FUZZ (clang) adds libFuzzer's coverage
# instrumentation with the same checks as "address".
set(ZX6_SANITIZE "" CACHE STRING "Sanitizer build: address or thread")
set(zx6_asan_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
# Instrumented builds check the code's Q_ASSERTs too, in any build type.
if(ZX6_FUZZ OR ZX6_SANITIZE)
    add_compile_definitions(QT_FORCE_ASSERTS)
endif()
if(ZX6_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "ZX6_FUZZ needs clang (CXX=clang++-14)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link ${zx6_asan_flags})
    add_link_options(-fsanitize=address,undefined)
elseif(ZX6_SANITIZE STREQUAL "address")
    add_compile_options(${zx6_asan_flags})
    add_link_options(-fsanitize=address,undefined)
elseif(ZX6_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(ZX6_SANITIZE)
    message(FATAL_ERROR "ZX6_SANITIZE must be address or thread, not ${ZX6_SANITIZE}")
endif()

function(zx6_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(ZX6_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# Generated headers: each target T of the libraries has its own folder
# <include dir>/T, holding <package>/<header> for the public headers it owns
# (forwarders to the sources) and, for the lowest layer, the export header.
# A target sees only its own folder and those of the targets it links, so a
# public header of a layer above is as unreachable as its private ones.
function(zx6_generated_dir target out)
    set(${out} ${ZX6_GENERATED_INCLUDE_DIR}/${target} PARENT_SCOPE)
endfunction()

# zx6_add_library(<target> <export name> <macro base> EXPORT_HEADER_OWNER <layer>):
# a shared library with hidden visibility, installed with the package, and
# its export header <target>/<lower>_export.h, generated into the folder of
# the layer that owns it (the lowest of the library's layers).
function(zx6_add_library target export_name macro_base)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "EXPORT_HEADER_OWNER" "")
    add_library(${target} SHARED)
    add_library(ZX6::${export_name} ALIAS ${target})
    set_target_properties(${target} PROPERTIES
        EXPORT_NAME ${export_name}
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR}
        INSTALL_RPATH "$ORIGIN")
    zx6_set_warnings(${target})
    string(TOLOWER ${target} lower)
    zx6_generated_dir(${arg_EXPORT_HEADER_OWNER} owner_dir)
    set(export_header ${owner_dir}/${target}/${lower}_export.h)
    include(GenerateExportHeader)
    generate_export_header(${target} BASE_NAME ${macro_base} EXPORT_FILE_NAME ${export_header})
    target_include_directories(${target} INTERFACE
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/${target}>)
    install(FILES ${export_header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${target})
    install(TARGETS ${target} EXPORT ZX6I18nTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# zx6_add_layer(<target> PACKAGE <library> FOLDERS <folder>... [LINKS <item>...]):
# one layer of <library>, compiled once into an object library. Its sources
# include the headers of its own folders and of the layers it links, nothing
# above: an include that points up is a compile error. LINKS names the
# layers below and the external libraries it uses.
function(zx6_add_layer target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PACKAGE" "FOLDERS;LINKS")
    add_library(${target} OBJECT)
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        ZX6_PACKAGE ${arg_PACKAGE})
    list(TRANSFORM arg_FOLDERS PREPEND ${PROJECT_SOURCE_DIR}/)
    zx6_generated_dir(${target} generated)
    target_include_directories(${target} PUBLIC ${arg_FOLDERS} ${generated}
        ${generated}/${arg_PACKAGE})
    target_link_libraries(${target} PUBLIC ${arg_LINKS})
    # The symbols it marks for export are exported by <library>.
    target_compile_definitions(${target} PRIVATE ${arg_PACKAGE}_EXPORTS)
    zx6_set_warnings(${target})
    set_property(GLOBAL APPEND PROPERTY ZX6_LAYERS ${target})
    set_property(GLOBAL PROPERTY ZX6_LAYER_FOLDERS_${target} ${arg_FOLDERS})
    set_property(GLOBAL PROPERTY ZX6_LAYER_LINKS_${target} ${arg_LINKS})
endfunction()

# zx6_link_layers(<library> <layer>...): the layers' objects make up the
# library, and its consumers in the build tree see the layers' public headers.
function(zx6_link_layers library)
    foreach(layer IN LISTS ARGN)
        zx6_generated_dir(${layer} generated)
        target_link_libraries(${library} PRIVATE ${layer})
        target_include_directories(${library} INTERFACE
            $<BUILD_INTERFACE:${generated}> $<BUILD_INTERFACE:${generated}/${library}>)
    endforeach()
endfunction()

# zx6_public_headers(<layer> <header>...): headers of the calling folder that
# are installed as include/<package>/<header> and reachable from the layer,
# the layers above it and the package's consumers as <package>/<header> and
# <header>. A header named after the class or namespace it declares also
# gets a forwarding header named like that (<ZLocalizedString>), as Qt's do.
function(zx6_public_headers layer)
    get_target_property(package ${layer} ZX6_PACKAGE)
    zx6_generated_dir(${layer} generated)
    set(absolute)
    set(forwarding)
    foreach(header IN LISTS ARGN)
        get_filename_component(name ${header} NAME)
        set(source ${CMAKE_CURRENT_SOURCE_DIR}/${header})
        file(CONFIGURE OUTPUT ${generated}/${package}/${name}
             CONTENT "#include \"${source}\"\n")
        list(APPEND absolute ${source})
        zx6_declared_name(${source} declared)
        if(declared)
            set(forward ${generated}/${package}/${declared})
            file(CONFIGURE OUTPUT ${forward} CONTENT "#include \"${name}\"\n")
            list(APPEND forwarding ${forward})
        endif()
    endforeach()
    target_sources(${layer} PRIVATE ${absolute})
    install(FILES ${absolute} ${forwarding} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${package})
    set_property(GLOBAL APPEND PROPERTY ZX6_PUBLIC_HEADERS ${absolute})
endfunction()

# zx6_declared_name(<header> <var>): the exported class or the namespace of
# <header> whose name, in lower case, is the header's; empty when none is.
function(zx6_declared_name header var)
    get_filename_component(base ${header} NAME_WE)
    file(STRINGS ${header} lines REGEX "^(class [A-Z0-9_]+_EXPORT|namespace) [A-Za-z0-9]+")
    set(${var} "" PARENT_SCOPE)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^(class [A-Z0-9_]+_EXPORT|namespace) ([A-Za-z0-9]+).*" "\\2" name
               "${line}")
        string(TOLOWER ${name} lower)
        if(lower STREQUAL base)
            set(${var} ${name} PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()

function(zx6_install_package)
    install(EXPORT ZX6I18nTargets
        NAMESPACE ZX6::
        FILE ZX6I18nTargets.cmake
        DESTINATION ${ZX6_INSTALL_CMAKEDIR})
    configure_package_config_file(
        ${PROJECT_SOURCE_DIR}/cmake/ZX6I18nConfig.cmake.in
        ${PROJECT_BINARY_DIR}/ZX6I18nConfig.cmake
        INSTALL_DESTINATION ${ZX6_INSTALL_CMAKEDIR}
        PATH_VARS ZX6_INSTALL_QMLDIR)
    write_basic_package_version_file(
        ${PROJECT_BINARY_DIR}/ZX6I18nConfigVersion.cmake
        COMPATIBILITY SameMajorVersion)
    install(FILES
        ${PROJECT_BINARY_DIR}/ZX6I18nConfig.cmake
        ${PROJECT_BINARY_DIR}/ZX6I18nConfigVersion.cmake
        DESTINATION ${ZX6_INSTALL_CMAKEDIR})
    # pkg-config files for builds without CMake, relative to their own folder
    # so that the prefix given at installation (or a moved one) is used.
    set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
    file(RELATIVE_PATH ZX6_PC_TO_PREFIX /root/${pc_dir} /root)
    string(REGEX REPLACE "/$" "" ZX6_PC_TO_PREFIX "${ZX6_PC_TO_PREFIX}")
    foreach(pc zx6i18n zx6i18nlocaledata)
        configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
        install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${pc_dir})
    endforeach()
    file(GLOB helpers ${PROJECT_SOURCE_DIR}/cmake/ZX6I18n*Helpers.cmake)
    if(helpers)
        install(FILES ${helpers} DESTINATION ${ZX6_INSTALL_CMAKEDIR})
    endif()
endfunction()

# Adds every subfolder of the calling folder that has a CMakeLists.txt, in name
# order (a macro, so the subfolders see the caller's scope).
macro(zx6_add_subfolders)
    file(GLOB _zx6_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *)
    list(SORT _zx6_children)
    foreach(_zx6_child IN LISTS _zx6_children)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_zx6_child}/CMakeLists.txt)
            add_subdirectory(${_zx6_child})
        endif()
    endforeach()
endmacro()
