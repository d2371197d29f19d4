#ifndef ISO3166CACHE_P_H
#define ISO3166CACHE_P_H

#include "iso3166tables_p.h"

#include <zx6i18nlocaledata_export.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

// The two memory-mapped ISO 3166 caches (countries and subdivisions), built
// from the iso-codes JSON files on first use and whenever the JSON is newer.
// The first load of each cache must not race another call into it; once
// loaded the data is read-only.
class ZX6I18NLOCALEDATA_EXPORT Iso3166Cache
{
public:
    Iso3166Cache();
    ~Iso3166Cache();
    Iso3166Cache(const Iso3166Cache &) = delete;
    Iso3166Cache &operator=(const Iso3166Cache &) = delete;

    static Iso3166Cache *instance();

    void loadCountries();
    void loadSubdivisions();

    quint32 countryCount() const;
    const uchar *countryTable() const;
    const uchar *alpha3Table() const;
    const char *countryName(quint16 offset) const;

    quint32 subdivisionCount() const;
    const uchar *subdivisionTable() const;
    quint32 parentCount() const;
    const uchar *parentTable() const;
    const char *subdivisionName(quint16 offset) const;

    Iso3166::CountryTable countries() const { return {countryTable(), countryCount()}; }
    Iso3166::Alpha3Table alpha3Codes() const { return {alpha3Table(), countryCount()}; }
    Iso3166::SubdivisionTable subdivisions() const
    {
        return {subdivisionTable(), subdivisionCount()};
    }
    Iso3166::SubdivisionTable parents() const { return {parentTable(), parentCount()}; }

    static QString cacheDirectory();

private:
    struct CacheFile
    {
        std::unique_ptr<QFile> file;
        // Only for a compressed resource, which cannot be mapped.
        QByteArray inflated;
        const uchar *view = nullptr;
        quint32 size = 0;

        quint32 word(quint64 offset) const;
        const char *string(quint64 offset) const;
    };

    enum class Kind { Countries, Subdivisions };

    void ensureLoaded(Kind kind);
    bool load(Kind kind);
    CacheFile &cacheFile(Kind kind);

    CacheFile m_countries;
    CacheFile m_subdivisions;
};

#endif
