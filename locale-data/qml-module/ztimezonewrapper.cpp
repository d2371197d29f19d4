// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "ztimezonewrapper.h"
#include "zscriptvalue_p.h"

#include <ztimezone.h>

ZTimeZoneWrapper::ZTimeZoneWrapper(QJSEngine *engine)
    : m_engine(engine)
{ }

QJSValue ZTimeZoneWrapper::fromLocation(double latitude, double longitude) const
{
    // No zone is the empty string, not undefined.
    return QJSValue(QString::fromUtf8(
        ZTimeZone::fromLocation(static_cast<float>(latitude), static_cast<float>(longitude))));
}

QJSValue ZTimeZoneWrapper::country(const QString &tzId) const
{
    return toScriptValueOrUndefined(m_engine, ZTimeZone::country(tzId.toUtf8().constData()));
}
