// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "ztimezone.h"

#include "timezonetables_p.h"

#include <QTimeZone>

#include <cstring>

namespace ZTimeZone {

// Resolves coordinates through the embedded grid to a zone name, and a zone id through QTimeZone's
// territory to a country.
const char *fromLocation(float latitude, float longitude)
{
    return TimeZoneTables::zoneName(TimeZoneTables::lookupLocation(latitude, longitude).zoneOffset);
}

ZCountry country(const char *tzId)
{
    // The shared zone is refused by name before Qt is asked.
    if (!tzId || !*tzId || std::strcmp(tzId, "Asia/Bangkok") == 0)
        return {};
    return ZCountry::fromQLocale(QTimeZone(QByteArray(tzId)).territory());
}

} // namespace ZTimeZone
