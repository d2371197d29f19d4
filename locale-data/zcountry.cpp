// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zcountry.h"

#include "countrynamematcher_p.h"
#include "countrynumericcodes_p.h"
#include "iso3166cache_p.h"
#include "timezonetables_p.h"
#include "zcountrysubdivision.h"
#include "zlocaledatalogging_p.h"

#include "logtext_p.h"

#include <zlocalizedstring.h>

using namespace Iso3166;
using namespace Qt::StringLiterals;

// A country is nothing but its 16-bit key, so copying one costs no more than copying an integer.
// Another data member or a virtual function would stop the build here.
static_assert(std::is_trivially_copyable_v<ZCountry> && sizeof(ZCountry) == 2);

namespace {

// Gives the key back when the ISO data have it, else 0, the key of an invalid country. The cache
// must be loaded before its table is read.
CountryKey findCountry(CountryKey key)
{
    if (key == 0)
        return 0;
    Iso3166Cache *cache = Iso3166Cache::instance();
    cache->loadCountries();
    return find(cache->countries(), key) >= 0 ? key : 0;
}

CountryKey findAlpha3(Alpha3Key key)
{
    // Records without a usable alpha-3 code are stored under key 0, so searching for 0 could
    // return the country of such a record.
    if (key == 0)
        return 0;
    Iso3166Cache *cache = Iso3166Cache::instance();
    cache->loadCountries();
    const Alpha3Table table = cache->alpha3Codes();
    // find() gives a position, negative when the key is absent, so the cast to unsigned has to
    // wait for the check.
    const qint64 i = find(table, key);
    return i >= 0 ? table.country(quint32(i)) : 0;
}

// Runs during static initialization, so it must not rely on a QCoreApplication.
void registerMetaTypes()
{
    qRegisterMetaType<ZCountry>();
    qRegisterMetaType<ZCountrySubdivision>();
    qRegisterMetaType<QList<ZCountry>>();
    qRegisterMetaType<QList<ZCountrySubdivision>>();
}

} // namespace

// The lists must be iterable from QML before any value reaches it.
Q_CONSTRUCTOR_FUNCTION(registerMetaTypes)

QString ZCountry::alpha2() const
{
    return decodeAlpha2(m_key);
}

QString ZCountry::alpha3() const
{
    if (!isValid())
        return {};
    Iso3166Cache *cache = Iso3166Cache::instance();
    cache->loadCountries();
    const Alpha3Table table = cache->alpha3Codes();
    // find() searches this table by alpha-3 key, but here the country is known and the code
    // wanted, hence the linear scan.
    for (quint32 i = 0; i < table.count; ++i) {
        // A record without a usable alpha-3 code has key 0: no code, not three NULs.
        if (table.country(i) == m_key)
            return table.key(i) ? decodeAlpha3(table.key(i)) : QString();
    }
    return {};
}

QString ZCountry::name() const
{
    if (!isValid())
        return {};
    Iso3166Cache *cache = Iso3166Cache::instance();
    cache->loadCountries();
    const CountryTable table = cache->countries();
    const qint64 i = find(table, m_key);
    // The English name is also the message id in the iso_3166-1 catalog, so it must be passed on
    // unchanged for its translation to be found.
    const char *english = i >= 0 ? cache->countryName(table.nameOffset(quint32(i))) : nullptr;
    // A record may have no name (none in the JSON, or beyond the name block).
    return english && *english ? zi18nd("iso_3166-1", english).toString() : QString();
}

QString ZCountry::emojiFlag() const
{
    if (!isValid())
        return {};
    // The key holds the first letter in its high byte and the second in its low byte. "DE" is
    // 0x4445: 0x44 - 'A' is 3 and 0x45 - 'A' is 4, which gives U+1F1E9 and U+1F1EA.
    const char32_t flag[2]
        = {char32_t(0x1F1E6 + (m_key >> 8) - 'A'), char32_t(0x1F1E6 + (m_key & 0xFF) - 'A')};
    return QString::fromUcs4(flag, 2);
}

QLocale::Country ZCountry::country() const
{
    return isValid() ? QLocale::codeToTerritory(alpha2()) : QLocale::AnyCountry;
}

QList<const char *> ZCountry::timeZoneIds() const
{
    return isValid() ? TimeZoneTables::countryTimeZones(m_key) : QList<const char *>();
}

QStringList ZCountry::timeZoneIdList() const
{
    return TimeZoneTables::zoneNameList(timeZoneIds());
}

QString ZCountry::currencyCode() const
{
    if (!isValid())
        return {};
    const QList<QLocale> locales
        = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, country());
    QString kept;
    for (const QLocale &locale : locales) {
        const QString code = locale.currencySymbol(QLocale::CurrencyIsoCode);
        // The first non-empty code is kept and later locales must agree with it: EUR and EUR give
        // EUR, while EUR and then CHF end the search with a null string.
        if (kept.isEmpty()) {
            kept = code;
        } else if (code != kept) {
            qCDebug(ZLOCALEDATA_LOG).noquote()
                << "conflicting currency information in QLocale for" << LogText::quoted(alpha2());
            return {};
        }
    }
    // Empty, not null, when no locale has a currency: null means a conflict.
    return kept.isNull() ? QString(u""_s) : kept;
}

QList<ZCountrySubdivision> ZCountry::subdivisions() const
{
    QList<ZCountrySubdivision> result;
    if (!isValid())
        return result;
    Iso3166Cache *cache = Iso3166Cache::instance();
    cache->loadSubdivisions();
    const SubdivisionTable subdivisions = cache->subdivisions();
    const SubdivisionTable parents = cache->parents();
    const Range own = countryRange(subdivisions, m_key);
    const Range linked = countryRange(parents, m_key);
    // A view of just this country's records in parents. The start moves 6 units of data per
    // record, so a range from 10 to 14 begins at data + 60 and holds 4 records. The 64-bit factor
    // keeps the product from wrapping.
    const SubdivisionTable linkedParents
        = {parents.data + 6 * quint64(linked.begin), linked.end - linked.begin};
    for (quint32 i = own.begin; i < own.end; ++i) {
        const SubdivisionKey key = subdivisions.key(i);
        // A key listed in parents belongs to a subdivision below another one, so only the top
        // level is kept, in table order.
        if (find(linkedParents, key) < 0)
            result.append(ZCountrySubdivision(key));
    }
    return result;
}

ZCountry ZCountry::fromAlpha2(QStringView code)
{
    return ZCountry(findCountry(encodeAlpha2(code)));
}

ZCountry ZCountry::fromAlpha2(const char *code)
{
    // Reading up to 3 characters, one more than a code has, keeps "DEU" from being cut to "DE" and
    // bounds the read of a long string.
    return code ? ZCountry(findCountry(encodeAlpha2(QLatin1String(code, qstrnlen(code, 3)))))
                : ZCountry();
}

ZCountry ZCountry::fromAlpha3(QStringView code)
{
    return ZCountry(findAlpha3(encodeAlpha3(code)));
}

ZCountry ZCountry::fromAlpha3(const char *code)
{
    // The limit is again one more than the code length, so "DEUX" is not taken for "DEU".
    return code ? ZCountry(findAlpha3(encodeAlpha3(QLatin1String(code, qstrnlen(code, 4)))))
                : ZCountry();
}

ZCountry ZCountry::fromNumeric(int code)
{
    const QString alpha2 = CountryNumericCodes::alpha2For(code);
    // The result still passes through fromAlpha2(), so a numeric code whose country is absent from
    // the country table gives an invalid country.
    return alpha2.isNull() ? ZCountry() : fromAlpha2(alpha2);
}

ZCountry ZCountry::fromQLocale(QLocale::Country country)
{
    return fromAlpha2(QLocale::territoryToCode(country));
}

ZCountry ZCountry::fromLocation(float latitude, float longitude)
{
    // The key comes straight from the embedded tables and is not checked here against the ISO
    // data. If those lack the country, it is still valid but its name() is null.
    return ZCountry(TimeZoneTables::lookupLocation(latitude, longitude).country);
}

ZCountry ZCountry::fromName(QStringView name)
{
    const QString normalized = CountryNameMatcher::normalize(name);
    if (normalized.isEmpty())
        return {};
    // Names go before codes, so a short text that matches a name is never read as a code.
    const CountryKey byName = CountryNameMatcher::instance()->match(normalized);
    if (byName != 0)
        return ZCountry(byName);
    // The length is that of the normalized text, not of the input. A code that is not found ends
    // the search as invalid.
    if (normalized.size() == 2)
        return fromAlpha2(normalized);
    if (normalized.size() == 3)
        return fromAlpha3(normalized);
    return {};
}

QList<ZCountry> ZCountry::allCountries()
{
    Iso3166Cache *cache = Iso3166Cache::instance();
    cache->loadCountries();
    const CountryTable table = cache->countries();
    QList<ZCountry> countries;
    // The record count is an upper bound, since records with key 0 are skipped below.
    countries.reserve(table.count);
    for (quint32 i = 0; i < table.count; ++i) {
        // A record made from a malformed alpha_2 has key 0: not a country.
        if (table.key(i) != 0)
            countries.append(ZCountry(table.key(i)));
    }
    return countries;
}
