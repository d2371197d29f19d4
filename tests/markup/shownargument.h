// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef SHOWNARGUMENT_H
#define SHOWNARGUMENT_H

#include "zuitsetup.h"

#include <QString>

// An argument as each format must show it: its characters as text. Lone
// surrogates cannot be carried by any output; terminal text shows control
// characters escaped.
inline QString shownArgument(const QString &argument, Zuit::VisualFormat format)
{
    QString shown;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const QChar c = argument[i];
        const bool lone = (c.isHighSurrogate()
                           && (i + 1 == argument.size() || !argument[i + 1].isLowSurrogate()))
            || (c.isLowSurrogate() && (i == 0 || !argument[i - 1].isHighSurrogate()));
        const char16_t u = c.unicode();
        const bool control = (u < 0x20 && u != u'\t' && u != u'\n') || (u >= 0x7f && u < 0xa0);
        if (lone)
            shown += QChar(QChar::ReplacementCharacter);
        else if (format == Zuit::RichText)
            shown += Zuit::escape(QString(c));
        else if (format == Zuit::TermText && control)
            shown += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QChar(u'0'));
        else
            shown += c;
    }
    return shown;
}

#endif
