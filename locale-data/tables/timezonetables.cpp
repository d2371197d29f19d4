// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "timezonetables_p.h"

#include <QtEndian>

extern "C" {
// Each table is a packed byte blob between two linker symbols, so its size is only known by
// subtraction. A coordinate becomes a grid cell, the cell a z-order key, the key an entry of the
// spatial index, and that entry a location record holding a zone-name offset and country and
// subdivision keys. Country and subdivision keys instead go straight to the zone tables. The
// searches are binary, so records must be sorted by ascending key.
extern const unsigned char zx6TzZoneNames[], zx6TzZoneNamesEnd[];
extern const unsigned char zx6TzCountryZones[], zx6TzCountryZonesEnd[];
extern const unsigned char zx6TzSubdivisionZones[], zx6TzSubdivisionZonesEnd[];
extern const unsigned char zx6TzLocations[], zx6TzLocationsEnd[];
extern const unsigned char zx6TzSpatialIndex[], zx6TzSpatialIndexEnd[];
}

namespace TimeZoneTables {

namespace {

QByteArrayView table(const unsigned char *begin, const unsigned char *end)
{
    return QByteArrayView(begin, end - begin);
}

// Reads through a byte pointer because records of 5 or 6 bytes leave fields unaligned. Nothing is
// bounds-checked: the caller must keep the whole field inside the table.
quint16 read16(QByteArrayView data, qsizetype at)
{
    return qFromLittleEndian<quint16>(data.data() + at);
}

quint32 read32(QByteArrayView data, qsizetype at)
{
    return qFromLittleEndian<quint32>(data.data() + at);
}

// Half-open record range of a table of fixed-size records.
struct Range
{
    qsizetype begin = 0;
    qsizetype end = 0;
};

// First record whose key is not less than wanted; key(i) reads record i.
template<typename Key> qsizetype lowerBound(qsizetype count, quint64 wanted, Key key)
{
    // The answer stays within first to first + length. With keys 3, 5, 5, 9 and wanted 5, length
    // shrinks 4, 2, 1, then key 3 is skipped and the result is 1. Without a match at the end it
    // returns count, so callers must check before reading.
    qsizetype first = 0;
    qsizetype length = count;
    while (length > 0) {
        const qsizetype half = length / 2;
        if (key(first + half) < wanted) {
            first += half + 1;
            length -= half + 1;
        } else {
            length = half;
        }
    }
    return first;
}

qsizetype subdivisionCount()
{
    return subdivisionZoneTable().size() / SubdivisionZoneSize;
}

quint32 subdivisionKeyAt(qsizetype i)
{
    return read32(subdivisionZoneTable(), i * SubdivisionZoneSize);
}

const char *subdivisionZoneAt(qsizetype i)
{
    return zoneName(read16(subdivisionZoneTable(), i * SubdivisionZoneSize + 4));
}

// Records whose key, shifted right by shift, equals wanted.
Range subdivisionRange(quint64 wanted, int shift)
{
    // The country is the upper half of a subdivision key, so a shift of 16 groups a country's
    // records and 0 compares full keys. Shifting keeps the sort order, which the search needs.
    const auto key = [shift](qsizetype i) { return subdivisionKeyAt(i) >> shift; };
    Range range;
    range.begin = lowerBound(subdivisionCount(), wanted, key);
    // wanted is 64 bits wide, so adding 1 cannot wrap even for the largest 32-bit key.
    range.end = lowerBound(subdivisionCount(), wanted + 1, key);
    return range;
}

// The single zone of a country of the country zone table, or null.
const char *singleCountryZone(CountryKey country)
{
    const QByteArrayView data = countryZoneTable();
    const qsizetype count = data.size() / CountryZoneSize;
    const qsizetype i = lowerBound(
        count, country, [data](qsizetype i) { return quint32(read16(data, i * CountryZoneSize)); });
    if (i < count && read16(data, i * CountryZoneSize) == country)
        return zoneName(read16(data, i * CountryZoneSize + 2));
    return nullptr;
}

// Moves the low 11 bits of v to the even bit positions, leaving gaps for a second coordinate: 5
// (binary 101) becomes 17 (binary 10001). Higher bits are dropped.
quint32 spreadBits(quint32 v)
{
    v &= 0x7FF;
    v = (v | (v << 8)) & 0x00FF00FF;
    v = (v | (v << 4)) & 0x0F0F0F0F;
    v = (v | (v << 2)) & 0x33333333;
    v = (v | (v << 1)) & 0x55555555;
    return v;
}

} // namespace

QByteArrayView zoneNameTable()
{
    return table(zx6TzZoneNames, zx6TzZoneNamesEnd);
}

QByteArrayView countryZoneTable()
{
    return table(zx6TzCountryZones, zx6TzCountryZonesEnd);
}

QByteArrayView subdivisionZoneTable()
{
    return table(zx6TzSubdivisionZones, zx6TzSubdivisionZonesEnd);
}

QByteArrayView locationTable()
{
    return table(zx6TzLocations, zx6TzLocationsEnd);
}

QByteArrayView spatialIndex()
{
    return table(zx6TzSpatialIndex, zx6TzSpatialIndexEnd);
}

quint32 cellKey(quint32 x, quint32 y)
{
    // Row bits take the odd positions and column bits the even ones: row 1, column 2 gives 2 | 4 =
    // 6.
    return (spreadBits(x) << 1) | spreadBits(y);
}

quint16 emptyZoneOffset()
{
    return quint16(zoneNameTable().size() - 1);
}

const char *zoneName(quint16 offset)
{
    const QByteArrayView names = zoneNameTable();
    // An offset past the end is redirected to the final NUL, so the result is an empty string.
    return names.data() + (offset < names.size() ? offset : names.size() - 1);
}

LocationRecord locationRecord(quint32 index)
{
    const QByteArrayView data = locationTable();
    // Record 0 doubles as the answer for "no location", so a bad index falls back to it.
    if (qsizetype(index) >= data.size() / LocationSize)
        index = 0;
    const qsizetype at = qsizetype(index) * LocationSize;
    return {read16(data, at), read16(data, at + 2), read16(data, at + 4)};
}

QList<const char *> countryTimeZones(CountryKey country)
{
    if (country == 0)
        return {};
    if (const char *zone = singleCountryZone(country))
        return {zone};
    QList<const char *> zones;
    const Range range = subdivisionRange(country, 16);
    for (qsizetype i = range.begin; i < range.end; ++i) {
        const char *zone = subdivisionZoneAt(i);
        // Compares pointers, not text: records with the same name offset yield the same pointer.
        // Zones keep the order of their first appearance.
        if (!zones.contains(zone))
            zones.append(zone);
    }
    return zones;
}

QList<const char *> subdivisionTimeZones(SubdivisionKey subdivision)
{
    if (subdivision == 0)
        return {};
    const Range range = subdivisionRange(subdivision, 0);
    if (range.begin < range.end) {
        QList<const char *> zones;
        zones.reserve(range.end - range.begin);
        for (qsizetype i = range.begin; i < range.end; ++i)
            zones.append(subdivisionZoneAt(i));
        return zones;
    }
    // Without records of its own, a subdivision inherits the zone of a single-zone country;
    // otherwise the list is empty.
    if (const char *zone = singleCountryZone(Iso3166::countryOf(subdivision)))
        return {zone};
    return {};
}

LocationRecord lookupLocation(float latitude, float longitude)
{
    // Written so that NaN fails every comparison and lands outside.
    if (!(latitude >= MinLatitude && latitude < MaxLatitude && longitude >= MinLongitude
          && longitude < MaxLongitude))
        return locationRecord(0);
    const float rows = ((latitude - MinLatitude) / (MaxLatitude - MinLatitude)) * float(GridSize);
    const float columns
        = ((longitude - MinLongitude) / (MaxLongitude - MinLongitude)) * float(GridSize);
    // Just below the northern or eastern edge the float arithmetic can round
    // up to GridSize; such points belong to the last row or column.
    const quint32 x = qMin(quint32(rows), GridSize - 1);
    const quint32 y = qMin(quint32(columns), GridSize - 1);
    // Latitude 10, longitude 0 lies halfway along both axes: row 1024, column 1024, key 3145728.
    const quint32 key = cellKey(x, y);

    const QByteArrayView entries = spatialIndex();
    const qsizetype count = entries.size() / SpatialEntrySize;
    // First entry whose key is greater than the wanted one.
    const qsizetype next = lowerBound(count, key + 1, [entries](qsizetype i) {
        return read32(entries, i * SpatialEntrySize) & 0x3FFFFF;
    });
    if (next == 0)
        return locationRecord(0);
    // An entry holds for all keys up to the next entry's, so the last one not above the key
    // applies: with entries at 0, 8 and 20, key 10 uses the one at 8.
    const qsizetype at = (next - 1) * SpatialEntrySize;
    const quint32 word = read32(entries, at);
    // The record index has 12 bits: the top four of the word above the fifth byte, so 3 and 0x10
    // give 0x310. The cast stops a negative char from setting the upper bits.
    return locationRecord(((word >> 28) << 8) | quint8(entries[at + 4]));
}

QStringList zoneNameList(const QList<const char *> &zones)
{
    QStringList names;
    names.reserve(zones.size());
    for (const char *zone : zones)
        names.append(QString::fromUtf8(zone));
    return names;
}

} // namespace TimeZoneTables
