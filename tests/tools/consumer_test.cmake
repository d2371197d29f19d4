# Installs the built project into a fresh prefix, builds a consumer project
# that uses the catalog helpers, checks its extracted template and runs it
# from its own installed prefix in German.
# -D BUILD_DIR, CONSUMER_DIR, WORK_DIR, GENERATOR, TOOLS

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

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
set(app_prefix ${WORK_DIR}/app)
run(ignored ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(file lib/cmake/ZX6I18n/ZX6I18nHelpers.cmake share/locale/de/LC_MESSAGES/zi18n6.mo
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

# Every kind of message, from C++ and from QML.
file(READ ${WORK_DIR}/build/zx6greeter.pot pot)
foreach(entry
        "msgid \"Hello\"\nmsgstr"
        "msgctxt \"@action:button\"\nmsgid \"Open\""
        "#. i18n: %1 is a number of files\n#: main.cpp"
        "msgid \"%1 file\"\nmsgid_plural \"%1 files\""
        "msgctxt \"@info:shell\"\nmsgid \"Press <shortcut>Ctrl+S</shortcut> to save <filename>%1</filename>.\""
        "#: qml/Greeting.qml:5\nmsgctxt \"@title:window\"\nmsgid \"Greeting\""
        "msgctxt \"@info:tooltip\"\nmsgid \"<emphasis>%1</emphasis> greeting\"\nmsgid_plural \"<emphasis>%1</emphasis> greetings\""
        "Report-Msgid-Bugs-To: greeter@example.org")
    expect_contains("${pot}" "${entry}" "zx6greeter.pot")
endforeach()

# The catalogs are found through the installed locale folders, the
# application's and the library's own (German key names and quotes).
set(ENV{XDG_DATA_DIRS} ${app_prefix}/share:${prefix}/share)
set(ENV{LANGUAGE} de)
run(german ${app_prefix}/bin/zx6greeter 1)
expect_contains("${german}"
    "Hallo\nÖffnen\n1 Datei\nDrücken Sie Strg+S, um ‚notes.txt‘ zu speichern.\n" "German output")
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
expect_contains("${english}" "Hello\nOpen\n1 file\nPress Ctrl+S to save ‘notes.txt’.\n"
    "English output")

# The installed command-line program finds the catalogs of its prefix.
if(TOOLS)
    unset(ENV{XDG_DATA_DIRS})
    set(ENV{LANGUAGE} de)
    set(ENV{XDG_CACHE_HOME} ${WORK_DIR}/cache)
    run(country ${prefix}/bin/zlocale country fr)
    expect_contains("${country}" "Name:            Frankreich\n" "installed zlocale")
endif()
