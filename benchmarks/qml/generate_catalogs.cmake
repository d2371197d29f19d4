# SPDX-FileCopyrightText: 2026 The ZX6I18n developers
# SPDX-License-Identifier: MIT

# Writes the same German messages twice: de.po for msgfmt and de.ts for
# lrelease, whose context is the benchmark's QML file. Run with -DOUT_DIR=<dir>
# -DCOUNT=<messages>.
set(po "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n")
set(ts "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de\">\n<context>\n<name>Bindings</name>\n")
math(EXPR last "${COUNT} - 1")
foreach(i RANGE ${last})
    string(APPEND po "msgid \"Plain message ${i}\"\nmsgstr \"Einfache Nachricht ${i}\"\n\n")
    string(APPEND po "msgctxt \"@action\"\nmsgid \"Action ${i}\"\nmsgstr \"Aktion ${i}\"\n\n")
    string(APPEND po "msgid \"%1 file ${i}\"\nmsgid_plural \"%1 files ${i}\"\nmsgstr[0] \"%1 Datei ${i}\"\nmsgstr[1] \"%1 Dateien ${i}\"\n\n")
    string(APPEND po "msgctxt \"@info\"\nmsgid \"Open <filename>%1</filename> ${i}\"\nmsgstr \"<filename>%1</filename> öffnen ${i}\"\n\n")
    string(APPEND ts "<message><source>Plain message ${i}</source><translation>Einfache Nachricht ${i}</translation></message>\n")
    string(APPEND ts "<message><source>Action ${i}</source><comment>@action</comment><translation>Aktion ${i}</translation></message>\n")
    string(APPEND ts "<message numerus=\"yes\"><source>%n file(s) ${i}</source><translation><numerusform>%n Datei ${i}</numerusform><numerusform>%n Dateien ${i}</numerusform></translation></message>\n")
    string(APPEND ts "<message><source>Open %1 ${i}</source><comment>@info</comment><translation>%1 öffnen ${i}</translation></message>\n")
endforeach()
string(APPEND ts "</context>\n</TS>\n")
file(WRITE ${OUT_DIR}/de.po "${po}")
file(WRITE ${OUT_DIR}/de.ts "${ts}")
