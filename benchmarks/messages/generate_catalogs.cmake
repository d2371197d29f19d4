# SPDX-FileCopyrightText: 2026 The ZX6I18n developers
# SPDX-License-Identifier: MIT

# Writes the benchmark's catalogs: de translates every message, fr and es
# every other one of those with an argument. Run with -DOUT_DIR=<dir> -DCOUNT=<messages>.
set(header "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n")
set(de "${header}")
set(fr "${header}")
set(es "${header}")
math(EXPR last "${COUNT} - 1")
foreach(i RANGE ${last})
    set(id "Benchmark message ${i} of the catalog with the argument %1")
    string(APPEND de "msgid \"${id}\"\nmsgstr \"Nachricht ${i} des Katalogs mit dem Argument %1\"\n\n")
    math(EXPR odd "${i} % 2")
    if(NOT odd)
        string(APPEND fr "msgid \"${id}\"\nmsgstr \"Message ${i} du catalogue avec l'argument %1\"\n\n")
        string(APPEND es "msgid \"${id}\"\nmsgstr \"Mensaje ${i} del catálogo con el argumento %1\"\n\n")
    endif()
endforeach()
# Messages without arguments, with and without a context, for the plain
# conversions.
foreach(i RANGE 255)
    string(APPEND de "msgid \"Plain message ${i}\"\nmsgstr \"Einfache Nachricht ${i}\"\n\n")
    string(APPEND de "msgctxt \"@action\"\nmsgid \"Action ${i}\"\nmsgstr \"Aktion ${i}\"\n\n")
endforeach()
string(APPEND de "msgid \"Outer message around %1\"\nmsgstr \"Äußere Nachricht um %1\"\n\n")
file(WRITE ${OUT_DIR}/de.po "${de}")
file(WRITE ${OUT_DIR}/fr.po "${fr}")
file(WRITE ${OUT_DIR}/es.po "${es}")
