// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZLOCALIZEDCONTEXT_P_H
#define ZLOCALIZEDCONTEXT_P_H

#include <QString>

class TranslationRevision;
class ZLocalizedContext;
class ZLocalizedString;

class ZLocalizedContextPrivate
{
public:
    explicit ZLocalizedContextPrivate(ZLocalizedContext *q);

    // The message of one call; the QML binding that makes the call is
    // evaluated again whenever the translations change.
    ZLocalizedString message(const QString &domain, const QString &context, const QString &text,
                             const QString &plural, bool markupAware) const;

    QString translationDomain;
    TranslationRevision *const revision; // a child of the context
};

#endif
