// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ISO3166TABLES_P_H
#define ISO3166TABLES_P_H

#include "iso3166keys_p.h"

#include <QtEndian>

// Read-only views of the record tables inside a mapped ISO 3166 cache. The
// records are packed and the 32-bit fields unaligned, so every field is read
// with an unaligned load. The caller guarantees that count records fit.
namespace Iso3166 {

// First word of each cache file, in native byte order.
constexpr quint32 CountryCacheMagic = 0x5A493101;
constexpr quint32 SubdivisionCacheMagic = 0x5A493201;

// {country key, name offset}, ascending by country key.
struct CountryTable
{
    const uchar *data = nullptr;
    quint32 count = 0;

    CountryKey key(quint32 i) const { return qFromUnaligned<quint16>(data + 4 * quint64(i)); }
    quint16 nameOffset(quint32 i) const
    {
        return qFromUnaligned<quint16>(data + 4 * quint64(i) + 2);
    }
};

// {alpha-3 key, country key}, ascending by alpha-3 key.
struct Alpha3Table
{
    const uchar *data = nullptr;
    quint32 count = 0;

    Alpha3Key key(quint32 i) const { return qFromUnaligned<quint16>(data + 4 * quint64(i)); }
    CountryKey country(quint32 i) const
    {
        return qFromUnaligned<quint16>(data + 4 * quint64(i) + 2);
    }
};

// {subdivision key, 16-bit value}: the name offset in the subdivision table,
// the parent part in the parent table; both ascending by subdivision key.
struct SubdivisionTable
{
    const uchar *data = nullptr;
    quint32 count = 0;

    SubdivisionKey key(quint32 i) const { return qFromUnaligned<quint32>(data + 6 * quint64(i)); }
    quint16 value(quint32 i) const { return qFromUnaligned<quint16>(data + 6 * quint64(i) + 4); }
};

// First index whose key(i) is not less than wanted (count when none).
template<typename Table, typename Key, typename Project>
quint32 lowerBound(const Table &table, Key wanted, Project project)
{
    quint32 first = 0;
    quint32 length = table.count;
    while (length > 0) {
        const quint32 half = length / 2;
        if (project(table.key(first + half)) < wanted) {
            first += half + 1;
            length -= half + 1;
        } else {
            length = half;
        }
    }
    return first;
}

template<typename Table, typename Key> quint32 lowerBound(const Table &table, Key wanted)
{
    return lowerBound(table, wanted, [](auto key) { return key; });
}

// Index of the record with exactly this key, or -1.
template<typename Table, typename Key> qint64 find(const Table &table, Key wanted)
{
    const quint32 i = lowerBound(table, wanted);
    return i < table.count && table.key(i) == wanted ? qint64(i) : -1;
}

// The half-open index range of the records of one country.
struct Range
{
    quint32 begin = 0;
    quint32 end = 0;
};

inline Range countryRange(const SubdivisionTable &table, CountryKey country)
{
    const auto high = [](SubdivisionKey key) { return countryOf(key); };
    Range range;
    range.begin = lowerBound(table, country, high);
    range.end = range.begin;
    while (range.end < table.count && countryOf(table.key(range.end)) == country)
        ++range.end;
    return range;
}

} // namespace Iso3166

#endif
