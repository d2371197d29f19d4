#ifndef ZTIMEZONE_H
#define ZTIMEZONE_H

#include <zx6i18nlocaledata_export.h>

#include <zcountry.h>

// IANA time zones at places and of countries.
namespace ZTimeZone {

// The zone at a point, pointing into the library's zone-name table; the
// empty string (never null) outside the covered area, at sea, for NaN, or
// where no single zone is known.
ZX6I18NLOCALEDATA_EXPORT const char *fromLocation(float latitude, float longitude);

// The country of a zone from Qt's time-zone database; invalid for null, an
// empty or unknown id, and for "Asia/Bangkok" (shared by several countries).
ZX6I18NLOCALEDATA_EXPORT ZCountry country(const char *tzId);

} // namespace ZTimeZone

#endif
