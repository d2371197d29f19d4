# SPDX-FileCopyrightText: 2026 The ZX6I18n developers
# SPDX-License-Identifier: MIT

# Installs the built project into a fresh prefix, builds a consumer project
# that uses the catalog helpers, checks its extracted template and runs it
# from its own installed prefix in German; then merges the template into its
# catalogs, counts their messages and breaks a catalog, which fails the build.
# -D BUILD_DIR, CONSUMER_DIR, WORK_DIR, GENERATOR, TOOLS, LIBDIR

function(run out)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
        ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "Failed (${status}): ${ARGN}\n${output}\n${errors}")
    endif()
    set(${out} "${output}" PARENT_SCOPE)
endfunction()

function(expect_contains text piece what)
    string(FIND "${text}" "${piece}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${what} lacks:\n${piece}\n--- in:\n${text}")
    endif()
endfunction()

function(run_failing out)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
        ERROR_VARIABLE errors)
    if(status EQUAL 0)
        message(FATAL_ERROR "Succeeded, but should fail: ${ARGN}\n${output}\n${errors}")
    endif()
    set(${out} "${output}${errors}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
# A copy, as the update target rewrites the catalogs.
file(COPY ${CONSUMER_DIR}/ DESTINATION ${WORK_DIR}/src)
file(READ ${CONSUMER_DIR}/po/de.po german_po)
set(CONSUMER_DIR ${WORK_DIR}/src)
set(prefix ${WORK_DIR}/prefix)
set(app_prefix ${WORK_DIR}/app)
run(ignored ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(file ${LIBDIR}/cmake/ZX6I18n/ZX6I18nHelpers.cmake share/locale/de/LC_MESSAGES/zi18n6.mo
        share/locale/fr/LC_MESSAGES/zi18n6.mo)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "Not installed: ${file}")
    endif()
endforeach()

run(ignored ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON)
run(ignored ${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(ignored ${CMAKE_COMMAND} --build ${WORK_DIR}/build --target zx6greeter-pot)
run(ignored ${CMAKE_COMMAND} --install ${WORK_DIR}/build --prefix ${app_prefix})

# Every kind of message, from C++ and from QML, with the format flags that
# let msgfmt --check compare placeholders.
file(READ ${WORK_DIR}/build/zx6greeter.pot pot)
foreach(entry
        "msgid \"Hello\"\nmsgstr"
        "msgctxt \"@action:button\"\nmsgid \"Open\""
        "#. i18n: %1 is a number of files\n#: main.cpp:30\n#, qt-plural-format\nmsgid \"%1 file\"\nmsgid_plural \"%1 files\""
        "#, qt-format\nmsgctxt \"@info:shell\"\nmsgid \"Press <shortcut>Ctrl+S</shortcut> to save <filename>%1</filename>.\""
        "#: main.cpp:12\nmsgid \"Red\"\nmsgstr"
        "#: main.cpp:12\nmsgid \"Green\"\nmsgstr"
        "#: main.cpp:35\nmsgid \"Quit\"\nmsgstr"
        "#: qml/Greeting.qml:5\nmsgid \"Later\"\nmsgstr"
        "#: qml/Greeting.qml:6\nmsgctxt \"@title:window\"\nmsgid \"Greeting\""
        "#, qt-plural-format\nmsgctxt \"@info:tooltip\"\nmsgid \"<emphasis>%1</emphasis> greeting\"\nmsgid_plural \"<emphasis>%1</emphasis> greetings\""
        "#: qml/Greeting.qml:8\n#, qt-format\nmsgid \"Greeting for %1\""
        "Report-Msgid-Bugs-To: greeter@example.org")
    expect_contains("${pot}" "${entry}" "zx6greeter.pot")
endforeach()

# The catalogs are found through the installed locale folders, the
# application's and the library's own (German key names and quotes).
set(ENV{XDG_DATA_DIRS} ${app_prefix}/share:${prefix}/share)
set(ENV{LANGUAGE} de)
run(german ${app_prefix}/bin/zx6greeter 1)
expect_contains("${german}"
    "Hallo\nÖffnen\n1 Datei\nDrücken Sie Strg+S, um ‚notes.txt‘ zu speichern.\nRot\nBeenden\n"
    "German output")
run(plural ${app_prefix}/bin/zx6greeter 5)
expect_contains("${plural}" "\n5 Dateien\n" "German plural")
# French from the po/<lang>/<domain>.po layout; French plurals take 0 as one.
set(ENV{LANGUAGE} fr)
run(french ${app_prefix}/bin/zx6greeter 0)
expect_contains("${french}"
    "Bonjour\nOuvrir\n0 fichier\nAppuyez sur Ctrl+S pour enregistrer « notes.txt ».\n"
    "French output")
set(ENV{LANGUAGE} en_US)
run(english ${app_prefix}/bin/zx6greeter 1)
expect_contains("${english}" "Hello\nOpen\n1 file\nPress Ctrl+S to save ‘notes.txt’.\nRed\nQuit\n"
    "English output")

# The template merged into every catalog: new messages come untranslated (or
# fuzzy, with the text they were matched with) and with their flags,
# translations stay.
run(ignored ${CMAKE_COMMAND} --build ${WORK_DIR}/build --target zx6greeter-update-po)
foreach(po ${CONSUMER_DIR}/po/de.po ${CONSUMER_DIR}/po/fr/zx6greeter.po)
    file(READ ${po} merged)
    expect_contains("${merged}" "msgid \"Later\"\nmsgstr \"\"\n" "${po}")
    expect_contains("${merged}" "#, qt-plural-format\nmsgid \"%1 file\"" "${po}")
endforeach()
expect_contains("${merged}" "msgid \"Hello\"\nmsgstr \"Bonjour\"\n" "merged French catalog")
file(READ ${CONSUMER_DIR}/po/de.po merged)
expect_contains("${merged}" "#, fuzzy, qt-format\n#| msgctxt \"@title:window\"\n#| msgid \"Greeting\"\nmsgid \"Greeting for %1\"\nmsgstr \"Gruß\"\n"
    "merged German catalog")
# msgfmt writes the statistics to standard error, which make (unlike Ninja)
# leaves apart from the output.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build --target zx6greeter-po-stats
    RESULT_VARIABLE status OUTPUT_VARIABLE stats ERROR_VARIABLE stats)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "Failed (${status}): the statistics target\n${stats}")
endif()
expect_contains("${stats}"
    "de.po: 7 translated messages, 2 fuzzy translations, 2 untranslated messages." "statistics")
expect_contains("${stats}" "fr/zx6greeter.po: 6 translated messages, 5 untranslated messages."
    "statistics")

# Each kind of mistake fails the build, naming the file, line and mistake
# (the lost plural form moves the lines after it up by one).
string(REPLACE "msgstr \"Hallo\"" "msgstr \"Hallo %2\"" broken "${german_po}")
string(REPLACE "msgstr[0] \"%1 Datei\"\nmsgstr[1] \"%1 Dateien\""
    "msgstr[0] \"%1 Datei\"" broken "${broken}")
string(REPLACE "<filename>%1</filename> zu speichern" "<filenme>%1</filename> zu speichern"
    broken "${broken}")
file(WRITE ${CONSUMER_DIR}/po/de.po "${broken}")
run_failing(failure ${CMAKE_COMMAND} --build ${WORK_DIR}/build)
foreach(piece
        "de.po:14: error: placeholder %2 is not in the source text (message \"Hello\")"
        "de.po:22: error: plural forms: 1, but Plural-Forms in the header has nplurals=2"
        "de.po:26: error: malformed markup:")
    expect_contains("${failure}" "${piece}" "build with a broken catalog")
endforeach()
# The check can be turned off; msgfmt --check still runs.
string(REPLACE "<filename>%1</filename> zu speichern" "<filenme>%1</filenme> zu speichern"
    broken "${german_po}")
file(WRITE ${CONSUMER_DIR}/po/de.po "${broken}")
run_failing(failure ${CMAKE_COMMAND} --build ${WORK_DIR}/build)
expect_contains("${failure}" "error: markup element <filenme> is not in the source text"
    "build with a misspelt tag")
run(ignored ${CMAKE_COMMAND} -D ZX6I18N_CHECK_CATALOGS=OFF ${WORK_DIR}/build)
run(ignored ${CMAKE_COMMAND} --build ${WORK_DIR}/build)

# The installed command-line program finds the catalogs of its prefix.
if(TOOLS)
    unset(ENV{XDG_DATA_DIRS})
    set(ENV{LANGUAGE} de)
    set(ENV{XDG_CACHE_HOME} ${WORK_DIR}/cache)
    run(country ${prefix}/bin/zlocale country fr)
    expect_contains("${country}" "Name:            Frankreich\n" "installed zlocale")
endif()
