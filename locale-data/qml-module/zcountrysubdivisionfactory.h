// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZCOUNTRYSUBDIVISIONFACTORY_H
#define ZCOUNTRYSUBDIVISIONFACTORY_H

#include <QJSValue>
#include <QObject>

class QJSEngine;

// The "CountrySubdivision" singleton: subdivision lookups for QML.
class ZCountrySubdivisionFactory
{
    Q_GADGET
    // What each lookup's QJSValue holds when it finds something (else
    // undefined), for the module's type information.
    Q_CLASSINFO("fromCode returns", "ZCountrySubdivision")
    Q_CLASSINFO("fromLocation returns", "ZCountrySubdivision")

public:
    explicit ZCountrySubdivisionFactory(QJSEngine *engine = nullptr);

    Q_INVOKABLE QJSValue fromCode(const QString &code) const;
    Q_INVOKABLE QJSValue fromLocation(double latitude, double longitude) const;

private:
    QJSEngine *m_engine; // the engine that created the singleton, not owned
};

#endif
