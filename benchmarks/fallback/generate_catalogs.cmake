# SPDX-FileCopyrightText: 2026 The ZX6I18n developers
# SPDX-License-Identifier: MIT

# Writes the fallback benchmark's catalogs into <OUT_DIR>/<lang>/<domain>.po.
# Run with -DOUT_DIR=<dir> -DCOUNT=<messages> -DCHAIN=<10 languages>
# -DPAIR_LANGUAGES=<3 languages> -DPAIR_DOMAINS=<domains>.
#
# zx6chain: the chain messages are in the last language of CHAIN only; every
# other language has filler messages, so each lookup probes a real catalog.
# zx6pairs<d>: in the third pair language every message, in the second those
# with i % 3 != 2, in the first those with i % 3 == 0, so conversions stop in
# each of the three languages alike.
set(header "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n")
math(EXPR last "${COUNT} - 1")

list(GET CHAIN -1 chainLast)
foreach(lang IN LISTS CHAIN)
    set(po "${header}")
    foreach(i RANGE ${last})
        if(lang STREQUAL chainLast)
            string(APPEND po "msgid \"Chain message ${i}\"\nmsgstr \"Ketjun viesti ${i} löytyi\"\n\n")
        else()
            string(APPEND po "msgid \"Filler message ${i}\"\nmsgstr \"${lang} filler ${i}\"\n\n")
        endif()
    endforeach()
    file(WRITE ${OUT_DIR}/${lang}/zx6chain.po "${po}")
endforeach()

list(GET PAIR_LANGUAGES 0 first)
list(GET PAIR_LANGUAGES 1 second)
foreach(domain IN LISTS PAIR_DOMAINS)
    foreach(lang IN LISTS PAIR_LANGUAGES)
        set(po "${header}")
        foreach(i RANGE ${last})
            math(EXPR third "${i} % 3")
            if((lang STREQUAL first AND NOT third EQUAL 0)
               OR (lang STREQUAL second AND third EQUAL 2))
                continue()
            endif()
            string(APPEND po "msgid \"Pair message ${i}\"\nmsgstr \"${lang} ${domain} ${i} ä\"\n\n")
        endforeach()
        file(WRITE ${OUT_DIR}/${lang}/${domain}.po "${po}")
    endforeach()
endforeach()
