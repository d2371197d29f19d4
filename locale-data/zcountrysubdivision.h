#ifndef ZCOUNTRYSUBDIVISION_H
#define ZCOUNTRYSUBDIVISION_H

#include <zx6i18nlocaledata_export.h>

#include <zcountry.h>

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QStringView>

// An ISO 3166-2 country subdivision. A default-constructed one is invalid.
class ZX6I18NLOCALEDATA_EXPORT ZCountrySubdivision
{
    Q_GADGET
    Q_PROPERTY(QString code READ code)
    Q_PROPERTY(QString name READ name)
    Q_PROPERTY(ZCountry country READ country)
    Q_PROPERTY(ZCountrySubdivision parent READ parent)
    Q_PROPERTY(QList<ZCountrySubdivision> subdivisions READ subdivisions)
    Q_PROPERTY(QStringList timeZoneIds READ timeZoneIdList)

public:
    ZCountrySubdivision() = default;

    bool isValid() const { return m_key != 0; }
    QString code() const;
    ZCountry country() const;
    QString name() const;
    ZCountrySubdivision parent() const;
    QList<ZCountrySubdivision> subdivisions() const;
    QList<const char *> timeZoneIds() const;

    bool operator==(const ZCountrySubdivision &other) const { return m_key == other.m_key; }
    bool operator!=(const ZCountrySubdivision &other) const { return m_key != other.m_key; }

    static ZCountrySubdivision fromCode(QStringView code);
    static ZCountrySubdivision fromCode(const char *code);
    static ZCountrySubdivision fromLocation(float latitude, float longitude);

private:
    explicit ZCountrySubdivision(quint32 key)
        : m_key(key)
    { }
    QStringList timeZoneIdList() const;

    quint32 m_key = 0;

    friend class ZCountry;
};

Q_DECLARE_METATYPE(ZCountrySubdivision)

#endif
