// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef TIMEZONETABLES_P_H
#define TIMEZONETABLES_P_H

#include "iso3166keys_p.h"

#include <QByteArrayView>
#include <QList>
#include <QStringList>

// The embedded time-zone and spatial tables (generated, see README.md): zone
// names, the zones of countries and subdivisions, and the location grid.
namespace TimeZoneTables {

struct LocationRecord
{
    quint16 zoneOffset = 0; // the empty name where no single zone is known
    quint16 subdivisionPart = 0;
    CountryKey country = 0;
};

// Grid covered by the spatial index.
constexpr float MinLatitude = -60.0f;
constexpr float MaxLatitude = 80.0f;
constexpr float MinLongitude = -180.0f;
constexpr float MaxLongitude = 180.0f;
constexpr quint32 GridSize = 2048;

// Record sizes of the packed tables.
constexpr qsizetype CountryZoneSize = 4;
constexpr qsizetype SubdivisionZoneSize = 6;
constexpr qsizetype LocationSize = 6;
constexpr qsizetype SpatialEntrySize = 5;

ZX6I18NLOCALEDATA_EXPORT QByteArrayView zoneNameTable();
ZX6I18NLOCALEDATA_EXPORT QByteArrayView countryZoneTable();
ZX6I18NLOCALEDATA_EXPORT QByteArrayView subdivisionZoneTable();
ZX6I18NLOCALEDATA_EXPORT QByteArrayView locationTable();
ZX6I18NLOCALEDATA_EXPORT QByteArrayView spatialIndex();

// The 22-bit z-order key of a grid cell (x: row from the south, y: column).
ZX6I18NLOCALEDATA_EXPORT quint32 cellKey(quint32 x, quint32 y);
ZX6I18NLOCALEDATA_EXPORT LocationRecord locationRecord(quint32 index);
// Offset of the empty name (the table's final NUL byte).
ZX6I18NLOCALEDATA_EXPORT quint16 emptyZoneOffset();

// The NUL-terminated name at an offset of the zone-name table; the empty
// name for an offset outside it.
ZX6I18NLOCALEDATA_EXPORT const char *zoneName(quint16 offset);
ZX6I18NLOCALEDATA_EXPORT QList<const char *> countryTimeZones(CountryKey country);
ZX6I18NLOCALEDATA_EXPORT QList<const char *> subdivisionTimeZones(SubdivisionKey subdivision);
ZX6I18NLOCALEDATA_EXPORT LocationRecord lookupLocation(float latitude, float longitude);

// Zone names as text, as the gadgets' timeZoneIds properties give them.
QStringList zoneNameList(const QList<const char *> &zones);

} // namespace TimeZoneTables

#endif
