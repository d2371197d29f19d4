// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ISO3166KEYS_P_H
#define ISO3166KEYS_P_H

#include <zx6i18nlocaledata_export.h>

#include <QLatin1String>
#include <QString>
#include <QStringView>

// Compact keys standing for ISO 3166 codes in the caches, the embedded tables
// and the value types. 0 always means "none".
using CountryKey = quint16;
using Alpha3Key = quint16;
using SubdivisionKey = quint32;

namespace Iso3166 {

constexpr CountryKey countryOf(SubdivisionKey key)
{
    return CountryKey(key >> 16);
}

constexpr quint16 partOf(SubdivisionKey key)
{
    return quint16(key & 0xFFFF);
}

constexpr SubdivisionKey subdivisionKey(CountryKey country, quint16 part)
{
    return (SubdivisionKey(country) << 16) | part;
}

// The encoders accept ASCII codes in either case; anything else gives 0.
ZX6I18NLOCALEDATA_EXPORT CountryKey encodeAlpha2(QStringView code);
ZX6I18NLOCALEDATA_EXPORT CountryKey encodeAlpha2(QLatin1String code);
ZX6I18NLOCALEDATA_EXPORT Alpha3Key encodeAlpha3(QStringView code);
ZX6I18NLOCALEDATA_EXPORT Alpha3Key encodeAlpha3(QLatin1String code);
ZX6I18NLOCALEDATA_EXPORT SubdivisionKey encodeSubdivisionCode(QStringView code);
ZX6I18NLOCALEDATA_EXPORT SubdivisionKey encodeSubdivisionCode(QLatin1String code);
// A parent given either as a full code (GB-ENG) or as a bare part (ENG).
ZX6I18NLOCALEDATA_EXPORT quint16 encodeParentReference(QStringView reference);

ZX6I18NLOCALEDATA_EXPORT QString decodeAlpha2(CountryKey key);
// Always three characters; a position of value 0 decodes to U+0000.
ZX6I18NLOCALEDATA_EXPORT QString decodeAlpha3(Alpha3Key key);
ZX6I18NLOCALEDATA_EXPORT QString decodeSubdivisionPart(quint16 part);
ZX6I18NLOCALEDATA_EXPORT QString decodeSubdivisionCode(SubdivisionKey key);

} // namespace Iso3166

#endif
