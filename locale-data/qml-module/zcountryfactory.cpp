// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zcountryfactory.h"
#include "zscriptvalue_p.h"

// The engine is only stored here; it is first used when a lookup has a valid result to convert.
ZCountryFactory::ZCountryFactory(QJSEngine *engine)
    : m_engine(engine)
{ }

QJSValue ZCountryFactory::fromAlpha2(const QString &code) const
{
    // An unknown code gives undefined, so QML can test the result directly.
    return toScriptValueOrUndefined(m_engine, ZCountry::fromAlpha2(QStringView(code)));
}

QJSValue ZCountryFactory::fromAlpha3(const QString &code) const
{
    return toScriptValueOrUndefined(m_engine, ZCountry::fromAlpha3(QStringView(code)));
}

QJSValue ZCountryFactory::fromName(const QString &name) const
{
    return toScriptValueOrUndefined(m_engine, ZCountry::fromName(QStringView(name)));
}

QJSValue ZCountryFactory::fromLocation(double latitude, double longitude) const
{
    // QML numbers are doubles; both coordinates are narrowed to float before the lookup.
    return toScriptValueOrUndefined(
        m_engine,
        ZCountry::fromLocation(static_cast<float>(latitude), static_cast<float>(longitude)));
}

QList<ZCountry> ZCountryFactory::allCountries() const
{
    // Needs no engine: the list is returned as a typed property value, not as a QJSValue.
    return ZCountry::allCountries();
}
