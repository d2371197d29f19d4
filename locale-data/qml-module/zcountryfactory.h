// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZCOUNTRYFACTORY_H
#define ZCOUNTRYFACTORY_H

#include <zcountry.h>

#include <QJSValue>
#include <QList>

class QJSEngine;

// The "Country" singleton: country lookups for QML.
class ZCountryFactory
{
    Q_GADGET
    // What each lookup's QJSValue holds when it finds something (else
    // undefined), for the module's type information.
    Q_CLASSINFO("fromAlpha2 returns", "ZCountry")
    Q_CLASSINFO("fromAlpha3 returns", "ZCountry")
    Q_CLASSINFO("fromName returns", "ZCountry")
    Q_CLASSINFO("fromLocation returns", "ZCountry")
    Q_PROPERTY(QList<ZCountry> allCountries READ allCountries)

public:
    explicit ZCountryFactory(QJSEngine *engine = nullptr);

    Q_INVOKABLE QJSValue fromAlpha2(const QString &code) const;
    Q_INVOKABLE QJSValue fromAlpha3(const QString &code) const;
    Q_INVOKABLE QJSValue fromName(const QString &name) const;
    Q_INVOKABLE QJSValue fromLocation(double latitude, double longitude) const;

    QList<ZCountry> allCountries() const;

private:
    QJSEngine *m_engine; // the engine that created the singleton, not owned
};

#endif
