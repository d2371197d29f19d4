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

# zx6_add_library(<target> <export name> <macro base>): a shared library with
# hidden visibility, a generated export header <include dir>/<target>/<lower>_export.h
# and its public headers installed flat below include/<target>/.
function(zx6_add_library target export_name macro_base)
    add_library(${target} SHARED)
    add_library(ZX6::${export_name} ALIAS ${target})
    set_target_properties(${target} PROPERTIES
        EXPORT_NAME ${export_name}
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR}
        INSTALL_RPATH "$ORIGIN")
    zx6_set_warnings(${target})
    string(TOLOWER ${target} lower)
    include(GenerateExportHeader)
    generate_export_header(${target}
        BASE_NAME ${macro_base}
        EXPORT_FILE_NAME ${ZX6_GENERATED_INCLUDE_DIR}/${target}/${lower}_export.h)
    target_include_directories(${target} PUBLIC
        $<BUILD_INTERFACE:${ZX6_GENERATED_INCLUDE_DIR}>
        $<BUILD_INTERFACE:${ZX6_GENERATED_INCLUDE_DIR}/${target}>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/${target}>)
    target_sources(${target} PUBLIC FILE_SET HEADERS
        BASE_DIRS ${ZX6_GENERATED_INCLUDE_DIR}/${target}
        FILES ${ZX6_GENERATED_INCLUDE_DIR}/${target}/${lower}_export.h)
    install(TARGETS ${target} EXPORT ZX6I18nTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${target})
endfunction()

# zx6_public_headers(<target> <header>...): headers of the calling folder that
# are installed as include/<target>/<header> and reachable in the build tree as
# <target>/<header> and <header>.
function(zx6_public_headers target)
    foreach(header IN LISTS ARGN)
        get_filename_component(name ${header} NAME)
        file(CONFIGURE OUTPUT ${ZX6_GENERATED_INCLUDE_DIR}/${target}/${name}
             CONTENT "#include \"${CMAKE_CURRENT_SOURCE_DIR}/${header}\"\n")
    endforeach()
    target_sources(${target} PUBLIC FILE_SET HEADERS
        BASE_DIRS ${CMAKE_CURRENT_SOURCE_DIR}
        FILES ${ARGN})
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    set_property(GLOBAL APPEND PROPERTY ZX6_PUBLIC_HEADERS ${ARGN})
endfunction()

function(zx6_install_package)
    install(EXPORT ZX6I18nTargets
        NAMESPACE ZX6::
        FILE ZX6I18nTargets.cmake
        DESTINATION ${ZX6_INSTALL_CMAKEDIR})
    configure_package_config_file(
        ${PROJECT_SOURCE_DIR}/cmake/ZX6I18nConfig.cmake.in
        ${PROJECT_BINARY_DIR}/ZX6I18nConfig.cmake
        INSTALL_DESTINATION ${ZX6_INSTALL_CMAKEDIR})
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
