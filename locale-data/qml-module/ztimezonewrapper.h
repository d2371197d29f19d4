// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZTIMEZONEWRAPPER_H
#define ZTIMEZONEWRAPPER_H

#include <QJSValue>
#include <QObject>

class QJSEngine;

// The "TimeZone" singleton: IANA zones of places and their countries for QML.
class ZTimeZoneWrapper
{
    Q_GADGET
    // What each lookup's QJSValue holds when it finds something (else
    // undefined), for the module's type information.
    Q_CLASSINFO("fromLocation returns", "QString")
    Q_CLASSINFO("country returns", "ZCountry")

public:
    explicit ZTimeZoneWrapper(QJSEngine *engine = nullptr);

    Q_INVOKABLE QJSValue fromLocation(double latitude, double longitude) const;
    Q_INVOKABLE QJSValue country(const QString &tzId) const;

private:
    QJSEngine *m_engine; // the engine that created the singleton, not owned
};

#endif
