// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZLOCALIZEDTRANSLATOR_P_H
#define ZLOCALIZEDTRANSLATOR_P_H

#include <QByteArray>
#include <QSet>
#include <QString>

class ZLocalizedString;

class ZLocalizedTranslatorPrivate
{
public:
    // The domain that answers: the translation domain, else the application's.
    QByteArray domain() const;
    // The message for Qt's request; n >= 0 makes it a plural message.
    static ZLocalizedString message(const QByteArray &domain, const char *sourceText,
                                    const char *disambiguation, int n);
    // True when a catalog of the domain, in one of the languages before the
    // source language, translates the request.
    static bool catalogsHold(const QByteArray &domain, const char *sourceText,
                             const char *disambiguation, int n);

    QString translationDomain;
    QSet<QString> monitoredContexts;
};

#endif
