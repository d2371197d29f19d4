#ifndef ZCOUNTRY_H
#define ZCOUNTRY_H

#include <zx6i18nlocaledata_export.h>

#include <QList>
#include <QLocale>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QStringView>

class ZCountrySubdivision;
Q_MOC_INCLUDE(<zcountrysubdivision.h>)

// An ISO 3166-1 country. A default-constructed country is invalid.
class ZX6I18NLOCALEDATA_EXPORT ZCountry
{
    Q_GADGET
    Q_PROPERTY(QString alpha2 READ alpha2)
    Q_PROPERTY(QString alpha3 READ alpha3)
    Q_PROPERTY(QString name READ name)
    Q_PROPERTY(QString emojiFlag READ emojiFlag)
    Q_PROPERTY(QString currencyCode READ currencyCode)
    Q_PROPERTY(QList<ZCountrySubdivision> subdivisions READ subdivisions)
    Q_PROPERTY(QStringList timeZoneIds READ timeZoneIdList)

public:
    ZCountry() = default;

    bool isValid() const { return m_key != 0; }
    QString alpha2() const;
    QString alpha3() const;
    QString name() const;
    QString emojiFlag() const;
    QLocale::Country country() const;
    QList<const char *> timeZoneIds() const;
    QString currencyCode() const;
    QList<ZCountrySubdivision> subdivisions() const;

    bool operator==(const ZCountry &other) const { return m_key == other.m_key; }
    bool operator!=(const ZCountry &other) const { return m_key != other.m_key; }

    static ZCountry fromAlpha2(QStringView code);
    static ZCountry fromAlpha2(const char *code);
    static ZCountry fromAlpha3(QStringView code);
    static ZCountry fromAlpha3(const char *code);
    static ZCountry fromQLocale(QLocale::Country country);
    static ZCountry fromLocation(float latitude, float longitude);
    static ZCountry fromName(QStringView name);
    static QList<ZCountry> allCountries();

private:
    explicit ZCountry(quint16 key)
        : m_key(key)
    { }
    QStringList timeZoneIdList() const;

    quint16 m_key = 0;

    friend class ZCountrySubdivision;
};

Q_DECLARE_METATYPE(ZCountry)

#endif
