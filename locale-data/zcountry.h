// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZCOUNTRY_H
#define ZCOUNTRY_H

#include <ZX6I18nLocaleData/zx6i18nlocaledata_export.h>

#include <QList>
#include <QLocale>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QStringView>

class ZCountrySubdivision;
Q_MOC_INCLUDE(<zcountrysubdivision.h>)

/*!
    \class ZCountry
    \brief An ISO 3166-1 country: codes, translated name, flag, currency,
    time zones and subdivisions.

    Countries come from the iso-codes data of the system (Debian's package
    \c iso-codes), read once into a mapped cache; names are translated into
    the process's languages through the iso-codes catalogs. A
    default-constructed country, and every lookup that finds nothing, is
    invalid: its strings are null and its lists empty.

    \code
    const ZCountry germany = ZCountry::fromAlpha2("de");
    germany.alpha3();       // "DEU"
    germany.name();         // "Germany", with LANGUAGE=de "Deutschland"
    germany.timeZoneIds();  // {"Europe/Berlin"}
    ZCountry::fromName(u"Frankreich") == ZCountry::fromAlpha2("FR"); // true
    \endcode

    In QML the singleton \c Country of the module \c zanfor.i18n.localeData
    has the same lookups. Its values have the read-only properties \c alpha2,
    \c alpha3, \c name, \c emojiFlag, \c currencyCode and \c subdivisions
    (the functions of those names) and \c timeZoneIds (timeZoneIdList()).

    \sa ZCountrySubdivision, ZTimeZone
*/
class ZX6I18NLOCALEDATA_EXPORT ZCountry
{
    Q_GADGET
    // Each property reads the function of its name; timeZoneIds reads
    // timeZoneIdList(). The class comment lists them.
    Q_PROPERTY(QString alpha2 READ alpha2)
    Q_PROPERTY(QString alpha3 READ alpha3)
    Q_PROPERTY(QString name READ name)
    Q_PROPERTY(QString emojiFlag READ emojiFlag)
    Q_PROPERTY(QString currencyCode READ currencyCode)
    Q_PROPERTY(QList<ZCountrySubdivision> subdivisions READ subdivisions)
    Q_PROPERTY(QStringList timeZoneIds READ timeZoneIdList)

public:
    /*! An invalid country. */
    ZCountry() = default;

    /*! True for a country of the ISO data. */
    bool isValid() const { return m_key != 0; }
    /*! The two-letter code, upper case ("DE"); null when invalid. */
    QString alpha2() const;
    /*! The three-letter code ("DEU"); null when invalid or when the data
        give the country none. */
    QString alpha3() const;
    /*! The country's name in the first of the process's languages that
        translates it, else its English name; null when invalid. */
    QString name() const;
    /*! The flag as a pair of regional indicator symbols ("🇩🇪"); null when
        invalid. */
    QString emojiFlag() const;
    /*! The QLocale territory of the country; QLocale::AnyCountry when Qt
        knows none or the country is invalid. */
    QLocale::Country country() const;
    /*! The IANA time zones of the country; the strings belong to the
        library and live as long as the process. */
    QList<const char *> timeZoneIds() const;
    /*! The zones of timeZoneIds() as strings, for code that keeps them in
        Qt containers (and for the property \c timeZoneIds). */
    QStringList timeZoneIdList() const;
    /*! The ISO 4217 code of the currency that Qt's locales give the
        country ("EUR"); empty when Qt has no locale for it, null when the
        country is invalid or its locales disagree. */
    QString currencyCode() const;
    /*! The top-level subdivisions of the country, in code order. */
    QList<ZCountrySubdivision> subdivisions() const;

    /*! True when both are the same country, or both invalid. */
    bool operator==(const ZCountry &other) const { return m_key == other.m_key; }
    /*! True when the countries differ. */
    bool operator!=(const ZCountry &other) const { return m_key != other.m_key; }

    /*! The country with the two-letter \a code, in either case; invalid when
        there is none. */
    static ZCountry fromAlpha2(QStringView code);
    /*! \overload */
    static ZCountry fromAlpha2(const char *code);
    /*! The country with the three-letter \a code, in either case; invalid
        when there is none. */
    static ZCountry fromAlpha3(QStringView code);
    /*! \overload */
    static ZCountry fromAlpha3(const char *code);
    /*! The country with the ISO 3166-1 numeric \a code (276 is Germany), as
        the iso-codes data gives it; invalid when there is none. */
    static ZCountry fromNumeric(int code);
    /*! The country of the QLocale territory \a country; invalid for
        QLocale::AnyCountry and territories without an ISO code. */
    static ZCountry fromQLocale(QLocale::Country country);
    /*! The country at \a latitude, \a longitude (degrees, WGS 84) from the
        library's embedded tables; invalid at sea, outside latitudes -60 to
        80 and for NaN. */
    static ZCountry fromLocation(float latitude, float longitude);
    /*! The country called \a name in English or any installed language,
        compared without case, accents and punctuation, also by a unique
        partial match (a prefix or suffix of exactly one country's names).
        Failing that, two or three letters are taken as a code. Invalid when
        nothing matches. */
    static ZCountry fromName(QStringView name);
    /*! Every country of the ISO data, in code order. */
    static QList<ZCountry> allCountries();

private:
    explicit ZCountry(quint16 key)
        : m_key(key)
    { }

    quint16 m_key = 0;

    friend class ZCountrySubdivision;
};

Q_DECLARE_METATYPE(ZCountry)

#endif
