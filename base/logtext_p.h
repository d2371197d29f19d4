// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef LOGTEXT_P_H
#define LOGTEXT_P_H

#include <zx6i18n_export.h>

#include <QString>
#include <QStringView>

// Text from outside the program (a file, an environment variable, an
// argument) as a log line or a line that a tool prints may quote it: the
// control characters, the line and paragraph separators, U+FFFE, U+FFFF and
// lone surrogates are shown escaped ("\n", "\t", "\x1b", "\u{2028}"), so
// that the text can neither start a line of its own nor reach a terminal as
// a command. Printable text, non-ASCII letters included, stays as it is.
// Exported for the tools, the locale data and the scripting engine.
namespace LogText {

ZX6I18N_EXPORT QString escaped(QStringView text);

// The escaped text in double quotes, a quote or backslash in it escaped as
// well: the form in which QDebug quotes a string.
ZX6I18N_EXPORT QString quoted(QStringView text);

// How an escaped character is shown, in log lines and in terminal text alike:
// "\x1b" below U+0100, "\u{2028}" above.
ZX6I18N_EXPORT void appendCodeEscape(QString &out, char16_t code);

} // namespace LogText

#endif
