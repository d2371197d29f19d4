// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zcountrysubdivisionfactory.h"
#include "zscriptvalue_p.h"

#include <zcountrysubdivision.h>

ZCountrySubdivisionFactory::ZCountrySubdivisionFactory(QJSEngine *engine)
    : m_engine(engine)
{ }

QJSValue ZCountrySubdivisionFactory::fromCode(const QString &code) const
{
    // The conversion helper checks isValid() first, so a code without a match reaches QML as
    // undefined.
    return toScriptValueOrUndefined(m_engine, ZCountrySubdivision::fromCode(QStringView(code)));
}

QJSValue ZCountrySubdivisionFactory::fromLocation(double latitude, double longitude) const
{
    // Coordinates lose their double precision here, before the lookup; an invalid result becomes
    // undefined, as in fromCode.
    return toScriptValueOrUndefined(
        m_engine,
        ZCountrySubdivision::fromLocation(static_cast<float>(latitude),
                                          static_cast<float>(longitude)));
}
