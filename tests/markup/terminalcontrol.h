// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef TERMINALCONTROL_H
#define TERMINALCONTROL_H

#include <QString>

// Where terminal text holds a character that a terminal takes as a command
// (a C0 control other than tab and line feed, DEL, a C1 control); -1 when
// it holds none. A carriage return before a line feed only ends a line.
inline qsizetype terminalControlAt(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool lineEnd = c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
        if ((c < 0x20 && c != u'\t' && c != u'\n' && !lineEnd) || (c >= 0x7f && c < 0xa0))
            return i;
    }
    return -1;
}

#endif
