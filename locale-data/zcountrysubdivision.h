// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZCOUNTRYSUBDIVISION_H
#define ZCOUNTRYSUBDIVISION_H

#include <ZX6I18nLocaleData/zx6i18nlocaledata_export.h>

#include <ZX6I18nLocaleData/zcountry.h>

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QStringView>

/*!
    \class ZCountrySubdivision
    \brief An ISO 3166-2 country subdivision: a state, region, province ...

    Subdivisions form a tree below their country (FR-75 lies in FR-IDF);
    names are translated through the iso-codes catalogs. A default-constructed
    subdivision, and every lookup that finds nothing, is invalid.

    \code
    const ZCountrySubdivision paris = ZCountrySubdivision::fromCode("FR-75");
    paris.name();           // "Paris"
    paris.parent().code();  // "FR-IDF"
    ZCountrySubdivision::fromLocation(52.52f, 13.40f).code(); // "DE-BE"
    \endcode

    In QML: the singleton \c CountrySubdivision of \c zanfor.i18n.localeData.
    Its values have the read-only properties \c code, \c name, \c country,
    \c parent and \c subdivisions (the functions of those names) and
    \c timeZoneIds (timeZoneIdList()).

    \sa ZCountry, ZTimeZone
*/
class ZX6I18NLOCALEDATA_EXPORT ZCountrySubdivision
{
    Q_GADGET
    // Each property reads the function of its name; timeZoneIds reads
    // timeZoneIdList(). The class comment lists them.
    Q_PROPERTY(QString code READ code)
    Q_PROPERTY(QString name READ name)
    Q_PROPERTY(ZCountry country READ country)
    Q_PROPERTY(ZCountrySubdivision parent READ parent)
    Q_PROPERTY(QList<ZCountrySubdivision> subdivisions READ subdivisions)
    Q_PROPERTY(QStringList timeZoneIds READ timeZoneIdList)

public:
    /*! An invalid subdivision. */
    ZCountrySubdivision() = default;

    /*! True for a subdivision of the ISO data. */
    bool isValid() const { return m_key != 0; }
    /*! The ISO 3166-2 code ("FR-75"); null when invalid. */
    QString code() const;
    /*! The country the subdivision belongs to; invalid when it is. */
    ZCountry country() const;
    /*! The name in the first of the process's languages that translates it,
        else as the ISO data give it; null when invalid. */
    QString name() const;
    /*! The subdivision this one lies in; invalid at the top level. */
    ZCountrySubdivision parent() const;
    /*! The subdivisions directly below this one, in code order. */
    QList<ZCountrySubdivision> subdivisions() const;
    /*! The IANA time zones of the subdivision; the strings belong to the
        library and live as long as the process. */
    QList<const char *> timeZoneIds() const;
    /*! The zones of timeZoneIds() as strings, for code that keeps them in
        Qt containers (and for the property \c timeZoneIds). */
    QStringList timeZoneIdList() const;

    /*! True when both are the same subdivision, or both invalid. */
    bool operator==(const ZCountrySubdivision &other) const { return m_key == other.m_key; }
    /*! True when the subdivisions differ. */
    bool operator!=(const ZCountrySubdivision &other) const { return m_key != other.m_key; }

    /*! The subdivision with the ISO 3166-2 \a code ("FR-75", in either
        case); invalid when there is none. */
    static ZCountrySubdivision fromCode(QStringView code);
    /*! \overload */
    static ZCountrySubdivision fromCode(const char *code);
    /*! The most specific subdivision recorded at \a latitude, \a longitude
        (degrees) in the embedded tables; invalid where none is. */
    static ZCountrySubdivision fromLocation(float latitude, float longitude);

private:
    explicit ZCountrySubdivision(quint32 key)
        : m_key(key)
    { }

    quint32 m_key = 0;

    friend class ZCountry;
};

Q_DECLARE_METATYPE(ZCountrySubdivision)

#endif
