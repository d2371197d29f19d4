// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZLOCALIZEDTRANSLATOR_P_H
#define ZLOCALIZEDTRANSLATOR_P_H

#include <QSet>
#include <QString>

class ZLocalizedString;

class ZLocalizedTranslatorPrivate
{
public:
    // The message for Qt's request; n >= 0 makes it a plural message.
    ZLocalizedString message(const char *sourceText, const char *disambiguation, int n) const;

    QString translationDomain;
    QSet<QString> monitoredContexts;
};

#endif
