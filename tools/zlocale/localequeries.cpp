// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "localequeries.h"

#include <zlocalizedstring.h>
#include <ztimezone.h>

#include <QJsonObject>
#include <QStringList>

namespace {

// Turns what the country, subdivision and time zone lookups return into reports and plain lists. A
// country argument is first resolved by findCountry, and a valid result can then go to
// countryReport; subdivisionReport and locationReport start from a subdivision or a pair of
// coordinates. The reports are filled fact by fact: Report::add stores a translated text and a
// JSON value under a fixed key, addJsonOnly the JSON value alone. No results are kept between
// calls, but the name search switches the library's language list for a moment and puts it back.
QString noValue()
{
    return zi18nc("@info:shell no value", "none").toString();
}

QString nameAndCode(const QString &name, const QString &code)
{
    // Without a name the bare code is returned, not a pair of brackets after nothing: "Bavaria"
    // and "DE-BY" give "Bavaria (DE-BY)", an empty name gives "DE-BY".
    if (name.isEmpty())
        return code;
    return zi18nc("@info:shell a place name and its code", "%1 (%2)")
        .subs(name)
        .subs(code)
        .toString();
}

QString subdivisionReference(const ZCountrySubdivision &subdivision)
{
    return nameAndCode(subdivision.name(), subdivision.code());
}

// A long list of codes goes below its count, a few codes a line, so that it
// stays readable in a terminal of 80 columns.
constexpr qsizetype CodesPerLine = 7;

QString codeLines(const QStringList &codes)
{
    QStringList lines;
    // mid() stops at the end of the list, so the last line may be short: 16 codes give lines of 7,
    // 7 and 2. An empty list gives an empty string.
    for (qsizetype at = 0; at < codes.size(); at += CodesPerLine)
        lines.append(codes.mid(at, CodesPerLine).join(QStringLiteral(", ")));
    return lines.join(QStringLiteral(",\n"));
}

QJsonValue nullable(const QString &text)
{
    // Only a null string becomes JSON null; a string that is empty but not null stays "".
    return text.isNull() ? QJsonValue() : QJsonValue(text);
}

QStringList zoneNames(const QList<const char *> &zones)
{
    QStringList names;
    names.reserve(zones.size());
    for (const char *zone : zones)
        names.append(QString::fromUtf8(zone));
    return names;
}

// Shared by the country and subdivision reports, so both use the key "timeZones" with an array. No
// zones read "none" in the text but give an empty array, not null, which a script can loop over
// without a test.
void addTimeZones(Report &report, const QStringList &zones)
{
    const QString label
        = zi18ncp("@label", "Time zone:", "Time zones:").subs(int(zones.size())).toString();
    const QString text = zones.isEmpty() ? noValue() : zones.join(QStringLiteral(", "));
    report.add(QStringLiteral("timeZones"), label, text, QJsonArray::fromStringList(zones));
}

QJsonObject countryJson(const ZCountry &country)
{
    return QJsonObject {{QStringLiteral("alpha2"), country.alpha2()},
                        {QStringLiteral("name"), nullable(country.name())}};
}

QJsonObject subdivisionJson(const ZCountrySubdivision &subdivision)
{
    return QJsonObject {{QStringLiteral("code"), subdivision.code()},
                        {QStringLiteral("name"), nullable(subdivision.name())}};
}

// Keeps the order and length of the list, with an entry even for a country without a name:
// countriesNamedLike pairs names and countries by index.
QStringList countryNames(const QList<ZCountry> &countries)
{
    QStringList names;
    names.reserve(countries.size());
    for (const ZCountry &country : countries)
        names.append(country.name());
    return names;
}

// The names come in the user's languages and in English, where the source
// texts of the names are.
QList<ZCountry> countriesNamedLike(const QString &text)
{
    QList<ZCountry> candidates;
    const QString wanted = text.trimmed();
    // Every name starts with the empty string, so blank input would otherwise match all countries.
    if (wanted.isEmpty())
        return candidates;
    const QList<ZCountry> countries = ZCountry::allCountries();
    const QStringList names = countryNames(countries);
    // name() is read twice for the same countries, first in the user's languages, then in English.
    // The language list belongs to the whole library, so it is saved here and must be restored
    // before anything else is translated; an early return between the two setLanguages calls would
    // leave later output in English.
    const QStringList userLanguages = ZLocalizedString::languages();
    ZLocalizedString::setLanguages({QStringLiteral("en_US")});
    const QStringList englishNames = countryNames(countries);
    ZLocalizedString::setLanguages(userLanguages);

    // Only the two ends of a name count: "guinea" fits both "Guinea-Bissau" and "Equatorial
    // Guinea", while text from the middle of a name fits nothing.
    const auto matches = [&wanted](const QString &name) {
        return name.startsWith(wanted, Qt::CaseInsensitive)
            || name.endsWith(wanted, Qt::CaseInsensitive);
    };
    for (qsizetype i = 0; i < countries.size(); ++i) {
        if (matches(names[i]) || matches(englishNames[i]))
            candidates.append(countries[i]);
    }
    return candidates;
}

// Two or three ASCII letters are a code, never a piece of a name: "xx" is
// no country, even where it happens to end a name in some language.
bool isCode(const QString &text)
{
    if (text.size() != 2 && text.size() != 3)
        return false;
    for (QChar c : text) {
        // isLetter() also accepts letters such as "é", so the second test narrows it to A-Z and
        // a-z. Short text with other letters is then looked up as a name.
        if (!c.isLetter() || c.unicode() > 0x7f)
            return false;
    }
    return true;
}

// ISO 3166-1 numeric codes have three digits; "76" is read as 076.
bool isNumericCode(const QString &text)
{
    // Three digits at most, so toInt() in findCountry cannot overflow; empty text is left to the
    // name lookup.
    if (text.isEmpty() || text.size() > 3)
        return false;
    // A comparison with '0' and '9' instead of isDigit(), which also accepts the digits of other
    // scripts.
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

CountryMatch findCountry(const QString &codeOrName)
{
    CountryMatch match;
    const QString text = codeOrName.trimmed();
    // The three readings exclude one another, and the first that fits decides. A well-formed code
    // that is unknown returns an invalid country with no candidates; it is not tried again as a
    // name.
    if (isNumericCode(text)) {
        match.country = ZCountry::fromNumeric(text.toInt());
        return match;
    }
    if (isCode(text)) {
        match.country = text.size() == 2 ? ZCountry::fromAlpha2(text) : ZCountry::fromAlpha3(text);
        return match;
    }
    match.country = ZCountry::fromName(text);
    // Candidates are gathered only when the name lookup fails, so a caller must test the country
    // first and read the list after that.
    if (!match.country.isValid())
        match.candidates = countriesNamedLike(text);
    return match;
}

QString countryReference(const ZCountry &country)
{
    return nameAndCode(country.name(), country.alpha2());
}

Report countryReport(const ZCountry &country)
{
    Report report;
    const QString alpha3 = country.alpha3();
    const QString currency = country.currencyCode();
    // Rows appear in the text in the order they are added, so moving a call moves its line. The
    // JSON object sorts its keys and does not change.
    report.add(QStringLiteral("name"), zi18nc("@label", "Name:").toString(), country.name(),
               nullable(country.name()));
    report.add(QStringLiteral("alpha2"), zi18nc("@label", "Alpha-2 code:").toString(),
               country.alpha2(), country.alpha2());
    report.add(QStringLiteral("alpha3"), zi18nc("@label", "Alpha-3 code:").toString(),
               alpha3.isEmpty() ? noValue() : alpha3, nullable(alpha3));
    report.add(QStringLiteral("flag"), zi18nc("@label", "Flag:").toString(), country.emojiFlag(),
               country.emojiFlag());
    // Tested with isEmpty() on both sides instead of through nullable(), so that text and JSON
    // agree that there is no currency even when the string is empty but not null.
    report.add(QStringLiteral("currency"), zi18nc("@label", "Currency:").toString(),
               currency.isEmpty() ? noValue() : currency,
               currency.isEmpty() ? QJsonValue() : QJsonValue(currency));
    addTimeZones(report, zoneNames(country.timeZoneIds()));

    const QList<ZCountrySubdivision> subdivisions = country.subdivisions();
    QStringList codes;
    for (const ZCountrySubdivision &subdivision : subdivisions)
        codes.append(subdivision.code());
    report.add(QStringLiteral("subdivisionCount"), zi18nc("@label", "Subdivisions:").toString(),
               zi18np("%1 subdivision", "%1 subdivisions").subs(int(codes.size())).toString(),
               int(codes.size()));
    // The terminal shows only the count from the row above; the codes themselves go to scripts.
    report.addJsonOnly(QStringLiteral("subdivisions"), QJsonArray::fromStringList(codes));
    return report;
}

Report subdivisionReport(const ZCountrySubdivision &subdivision)
{
    Report report;
    report.add(QStringLiteral("code"), zi18nc("@label", "Code:").toString(), subdivision.code(),
               subdivision.code());
    report.add(QStringLiteral("name"), zi18nc("@label", "Name:").toString(), subdivision.name(),
               nullable(subdivision.name()));
    const ZCountry country = subdivision.country();
    report.add(QStringLiteral("country"), zi18nc("@label", "Country:").toString(),
               countryReference(country), countryJson(country));

    // A subdivision directly below its country has no valid parent, which gives "none" and null.
    const ZCountrySubdivision parent = subdivision.parent();
    report.add(QStringLiteral("parent"), zi18nc("@label", "Parent:").toString(),
               parent.isValid() ? subdivisionReference(parent) : noValue(),
               parent.isValid() ? QJsonValue(subdivisionJson(parent)) : QJsonValue());

    const QList<ZCountrySubdivision> children = subdivision.subdivisions();
    QStringList codes;
    QJsonArray childrenJson;
    for (const ZCountrySubdivision &child : children) {
        codes.append(child.code());
        childrenJson.append(subdivisionJson(child));
    }
    // Up to 7 codes follow the count on its line. From 8 on, the text gets a line break before the
    // first code, and Report::toText then indents the lines of codes below the count.
    const QString childrenText = codes.isEmpty()
        ? noValue()
        : zi18ncp("@info:shell", "%1 subdivision: %2", "%1 subdivisions: %2")
              .subs(int(codes.size()))
              .subs(codes.size() > CodesPerLine ? QLatin1Char('\n') + codeLines(codes)
                                                : codes.join(QStringLiteral(", ")))
              .toString();
    report.add(QStringLiteral("subdivisions"), zi18nc("@label", "Subdivisions:").toString(),
               childrenText, childrenJson);
    addTimeZones(report, zoneNames(subdivision.timeZoneIds()));
    return report;
}

Report locationReport(double latitude, double longitude)
{
    Report report;
    report.addJsonOnly(QStringLiteral("latitude"), latitude);
    report.addJsonOnly(QStringLiteral("longitude"), longitude);
    // The lookups take floats, and all three use the same rounded pair, so they ask about one
    // place; the JSON keeps the coordinates as doubles. Each lookup may come back empty on its
    // own, for instance a zone without a country.
    const float lat = float(latitude);
    const float lon = float(longitude);
    const QString zone = QString::fromUtf8(ZTimeZone::fromLocation(lat, lon));
    report.add(QStringLiteral("timeZone"),
               zi18nc("@label the zone at a place", "Time zone:").toString(),
               zone.isEmpty() ? noValue() : zone, zone.isEmpty() ? QJsonValue() : QJsonValue(zone));
    const ZCountry country = ZCountry::fromLocation(lat, lon);
    report.add(QStringLiteral("country"), zi18nc("@label", "Country:").toString(),
               country.isValid() ? countryReference(country) : noValue(),
               country.isValid() ? QJsonValue(countryJson(country)) : QJsonValue());
    const ZCountrySubdivision subdivision = ZCountrySubdivision::fromLocation(lat, lon);
    report.add(QStringLiteral("subdivision"), zi18nc("@label", "Subdivision:").toString(),
               subdivision.isValid() ? subdivisionReference(subdivision) : noValue(),
               subdivision.isValid() ? QJsonValue(subdivisionJson(subdivision)) : QJsonValue());
    return report;
}

QString countryListText()
{
    QString text;
    for (const ZCountry &country : ZCountry::allCountries()) {
        // Padding the alpha-3 code to three characters keeps the names in one column even where
        // that code is missing.
        text += country.alpha2() + QStringLiteral("  ") + country.alpha3().leftJustified(3)
            + QStringLiteral("  ") + country.name() + QLatin1Char('\n');
    }
    return text;
}

QJsonArray countryListJson()
{
    QJsonArray list;
    for (const ZCountry &country : ZCountry::allCountries()) {
        // The extra key goes into this copy only; the country objects inside the reports keep
        // their two keys.
        QJsonObject object = countryJson(country);
        object.insert(QStringLiteral("alpha3"), nullable(country.alpha3()));
        list.append(object);
    }
    return list;
}
