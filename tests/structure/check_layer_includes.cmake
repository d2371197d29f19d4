# SPDX-FileCopyrightText: 2026 The ZX6I18n developers
# SPDX-License-Identifier: MIT

# Reads every include of every layer's sources and fails when one names a
# header of a layer that is not below it. TABLE (written at configure time)
# gives each layer's folders and links; a layer that links ZX6I18nHeaders
# may include the public headers of every ZX6I18n layer.
cmake_minimum_required(VERSION 3.25)
include(${TABLE})

# Folder -> layer, and every header of the layers by file name.
set(headers_by_name "")
foreach(layer IN LISTS layers)
    foreach(folder IN LISTS folders_${layer})
        set(layer_of_${folder} ${layer})
        file(GLOB files ${folder}/*.h)
        foreach(file IN LISTS files)
            get_filename_component(name ${file} NAME)
            list(APPEND found_${name} ${file})
        endforeach()
    endforeach()
endforeach()

# The layers a layer may include from: itself and every layer it links,
# directly or through another layer.
function(reachable_layers layer out)
    set(reached ${layer})
    set(pending ${layer})
    while(pending)
        list(POP_FRONT pending current)
        foreach(link IN LISTS links_${current})
            if(DEFINED folders_${link} AND NOT link IN_LIST reached)
                list(APPEND reached ${link})
                list(APPEND pending ${link})
            elseif(link STREQUAL "ZX6I18nHeaders" AND NOT link IN_LIST reached)
                list(APPEND reached ${link})
            endif()
        endforeach()
    endwhile()
    set(${out} ${reached} PARENT_SCOPE)
endfunction()

function(layer_of_file file out)
    get_filename_component(folder ${file} DIRECTORY)
    set(${out} "${layer_of_${folder}}" PARENT_SCOPE)
endfunction()

# The file an include names: beside the including file (as a quoted include
# is looked up first), else the layers' header of that name.
function(resolve_include including written out)
    get_filename_component(folder ${including} DIRECTORY)
    set(beside ${folder}/${written})
    cmake_path(NORMAL_PATH beside)
    if(EXISTS ${beside} AND NOT IS_DIRECTORY ${beside})
        set(${out} ${beside} PARENT_SCOPE)
        return()
    endif()
    get_filename_component(name ${written} NAME)
    set(${out} "${found_${name}}" PARENT_SCOPE)
endfunction()

set(violations "")
foreach(layer IN LISTS layers)
    reachable_layers(${layer} allowed)
    foreach(folder IN LISTS folders_${layer})
        file(GLOB sources ${folder}/*.h ${folder}/*.cpp)
        foreach(source IN LISTS sources)
            file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
            foreach(line IN LISTS includes)
                string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1"
                    written "${line}")
                resolve_include(${source} ${written} targets)
                foreach(target IN LISTS targets)
                    layer_of_file(${target} target_layer)
                    if(target_layer IN_LIST allowed)
                        continue()
                    endif()
                    if("ZX6I18nHeaders" IN_LIST allowed AND target IN_LIST public_headers
                       AND package_${target_layer} STREQUAL "ZX6I18n")
                        continue()
                    endif()
                    string(APPEND violations
                        "${source}: includes ${written} (${target}) of ${target_layer}, not below ${layer}\n")
                endforeach()
            endforeach()
        endforeach()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "Includes against the layer rule:\n${violations}")
endif()
list(LENGTH layers count)
message(STATUS "The includes of ${count} layers follow the layer rule")
