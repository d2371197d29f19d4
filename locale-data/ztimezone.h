// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZTIMEZONE_H
#define ZTIMEZONE_H

#include <ZX6I18nLocaleData/zx6i18nlocaledata_export.h>

#include <ZX6I18nLocaleData/zcountry.h>

/*!
    \namespace ZTimeZone
    \brief IANA time zones at places and of countries.

    \code
    ZTimeZone::fromLocation(52.52f, 13.40f);   // "Europe/Berlin"
    ZTimeZone::country("Europe/Paris");        // France
    \endcode

    In QML: the singleton \c TimeZone of \c zanfor.i18n.localeData.
*/
namespace ZTimeZone {

/*! The zone at \a latitude, \a longitude (degrees, WGS 84), pointing into
    the library's zone-name table (it lives as long as the process); the empty
    string, never null, outside latitudes -60 to 80, at sea, for NaN, or where
    no single zone is known. */
ZX6I18NLOCALEDATA_EXPORT const char *fromLocation(float latitude, float longitude);

/*! The country of the zone \a tzId from Qt's time-zone database; invalid
    for null, an empty or unknown id, and for a zone that several countries
    share ("Asia/Bangkok"). */
ZX6I18NLOCALEDATA_EXPORT ZCountry country(const char *tzId);

} // namespace ZTimeZone

#endif
