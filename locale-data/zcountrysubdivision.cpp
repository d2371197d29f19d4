// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zcountrysubdivision.h"

#include "iso3166cache_p.h"
#include "timezonetables_p.h"

#include <zlocalizedstring.h>

using namespace Iso3166;

// Implements a subdivision as a 32-bit key: the country key in the upper half, the part after the
// hyphen in the lower, and 0 for invalid. Names and the tree come from the shared Iso3166Cache,
// which must have loaded its subdivisions before a table is read. The tree is stored only as
// child-to-parent links, so going up is a search and going down a scan. Time zones and locations
// use the embedded tables instead.
static_assert(
    std::is_trivially_copyable_v<ZCountrySubdivision> && sizeof(ZCountrySubdivision) == 4);

namespace {

// Returns the key if the ISO data list it, else 0. A zero key is answered without loading the
// cache.
SubdivisionKey findSubdivision(SubdivisionKey key)
{
    if (key == 0)
        return 0;
    Iso3166Cache *cache = Iso3166Cache::instance();
    cache->loadSubdivisions();
    return find(cache->subdivisions(), key) >= 0 ? key : 0;
}

} // namespace

QString ZCountrySubdivision::code() const
{
    return decodeSubdivisionCode(m_key);
}

ZCountry ZCountrySubdivision::country() const
{
    // Taken from the key alone, without a cache lookup.
    return ZCountry(countryOf(m_key));
}

QString ZCountrySubdivision::name() const
{
    if (!isValid())
        return {};
    Iso3166Cache *cache = Iso3166Cache::instance();
    cache->loadSubdivisions();
    const SubdivisionTable table = cache->subdivisions();
    // The search can fail for a valid object, because fromLocation() accepts keys the cache may
    // lack.
    const qint64 i = find(table, m_key);
    const char *english = i >= 0 ? cache->subdivisionName(table.value(quint32(i))) : nullptr;
    // A record may have no name (none in the JSON, or beyond the name block).
    return english && *english ? zi18nd("iso_3166-2", english).toString() : QString();
}

ZCountrySubdivision ZCountrySubdivision::parent() const
{
    if (!isValid())
        return {};
    Iso3166Cache *cache = Iso3166Cache::instance();
    cache->loadSubdivisions();
    const SubdivisionTable parents = cache->parents();
    const qint64 i = find(parents, m_key);
    // A link stores only the parent's part, so the full key is rebuilt with this subdivision's
    // country: for FR-75 the part IDF becomes FR-IDF. No link means top level.
    return i >= 0 ? ZCountrySubdivision(subdivisionKey(countryOf(m_key), parents.value(quint32(i))))
                  : ZCountrySubdivision();
}

QList<ZCountrySubdivision> ZCountrySubdivision::subdivisions() const
{
    QList<ZCountrySubdivision> children;
    if (!isValid())
        return children;
    Iso3166Cache *cache = Iso3166Cache::instance();
    cache->loadSubdivisions();
    const SubdivisionTable parents = cache->parents();
    // Links are keyed by child, so all links of the country are scanned for those naming this
    // part. Only direct children match, and they keep the table's order.
    const Range range = countryRange(parents, countryOf(m_key));
    for (quint32 i = range.begin; i < range.end; ++i) {
        if (parents.value(i) == partOf(m_key))
            children.append(ZCountrySubdivision(parents.key(i)));
    }
    return children;
}

QList<const char *> ZCountrySubdivision::timeZoneIds() const
{
    return isValid() ? TimeZoneTables::subdivisionTimeZones(m_key) : QList<const char *>();
}

QStringList ZCountrySubdivision::timeZoneIdList() const
{
    return TimeZoneTables::zoneNameList(timeZoneIds());
}

ZCountrySubdivision ZCountrySubdivision::fromCode(QStringView code)
{
    return ZCountrySubdivision(findSubdivision(encodeSubdivisionCode(code)));
}

ZCountrySubdivision ZCountrySubdivision::fromCode(const char *code)
{
    if (!code)
        return {};
    // The longest code, such as "FR-IDF", has six characters; reading a seventh exposes longer
    // input without scanning all of it.
    const QLatin1String latin1(code, qstrnlen(code, 7));
    return ZCountrySubdivision(findSubdivision(encodeSubdivisionCode(latin1)));
}

ZCountrySubdivision ZCountrySubdivision::fromLocation(float latitude, float longitude)
{
    // The key is not checked against the ISO 3166-2 cache.
    const TimeZoneTables::LocationRecord record
        = TimeZoneTables::lookupLocation(latitude, longitude);
    // Without a part the key must be 0, since a key made of the country alone would pass as valid.
    return ZCountrySubdivision(
        record.subdivisionPart != 0 ? subdivisionKey(record.country, record.subdivisionPart) : 0);
}
