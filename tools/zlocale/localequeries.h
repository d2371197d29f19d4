// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZLOCALE_LOCALEQUERIES_H
#define ZLOCALE_LOCALEQUERIES_H

#include "report.h"

#include <zcountry.h>
#include <zcountrysubdivision.h>

#include <QJsonArray>
#include <QList>

// What a country argument resolved to: the country, or the countries whose
// names it could mean when it names none of them alone.
struct CountryMatch
{
    ZCountry country;
    QList<ZCountry> candidates;
};

// Two or three letters are a code and up to three digits a numeric code,
// anything else a name in any installed language, so that "de" is Germany
// and not a prefix of several names.
CountryMatch findCountry(const QString &codeOrName);

Report countryReport(const ZCountry &country);
Report subdivisionReport(const ZCountrySubdivision &subdivision);
Report locationReport(double latitude, double longitude);

// All countries, one line each ("DE  DEU  Germany") or one object each.
QString countryListText();
QJsonArray countryListJson();

// "Germany (DE)", for messages and lists.
QString countryReference(const ZCountry &country);

#endif
