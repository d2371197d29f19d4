// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZLOCALIZEDCONTEXT_P_H
#define ZLOCALIZEDCONTEXT_P_H

#include <QPointer>
#include <QString>

class QJSEngine;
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

    // Makes the qsTr() bindings of the engine follow the languages too.
    void followEngine(QJSEngine *engine) const;

    QString translationDomain;
    TranslationRevision *const revision; // a child of the context
    // The engine last made to follow, so that a binding costs a comparison.
    mutable QPointer<QJSEngine> followedEngine;
};

#endif
