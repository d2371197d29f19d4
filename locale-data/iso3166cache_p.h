// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ISO3166CACHE_P_H
#define ISO3166CACHE_P_H

#include "iso3166tables_p.h"

#include <zx6i18nlocaledata_export.h>

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>

// The two memory-mapped ISO 3166 caches (countries and subdivisions), built
// from the iso-codes JSON files on first use and whenever the JSON is newer.
// Each is loaded once, by whichever thread asks first; later calls cost one
// atomic load. Once loaded the data is read-only.
//
// Known limit of mapping: a cache file truncated in place by another program
// while it is mapped makes the next read of the lost pages raise SIGBUS. The
// library's own writers never truncate, they rename a complete file over the
// old one, which leaves the mapped file intact.
class ZX6I18NLOCALEDATA_EXPORT Iso3166Cache
{
public:
    // Why a cache has no data, for tools that tell their users.
    enum class Problem { None, NotInstalled, Unreadable };
    struct Failure
    {
        Problem problem = Problem::None;
        QString path; // the JSON file (when one was found)
        QString reason; // the system's error
    };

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

    // Why the last load of a cache found no data; Problem::None once loaded.
    Failure countryFailure() const;
    Failure subdivisionFailure() const;

    static QString cacheDirectory();
    // Searched for iso-codes/json/ after the generic data locations: the data
    // folder of the iso-codes found when the library was built (its own
    // prefix's, else /usr/share), or the folder ZX6I18N_SYSTEM_DATA_DIR names.
    static QString systemDataDirectory();
    // The iso-codes JSON file of that name that the caches are built from,
    // or an empty string; for data the caches do not keep.
    static QString jsonFile(QLatin1String jsonName);

private:
    struct Loaded
    {
        std::unique_ptr<QFile> file;
        // A compressed resource (cannot be mapped), or a cache that could
        // not be written and lives in memory for the process.
        QByteArray bytes;
        const uchar *view = nullptr;
        quint32 size = 0;
    };

    struct CacheFile
    {
        Loaded loaded;
        // Published last, after everything it points to is in place.
        std::atomic<const uchar *> view {nullptr};
        Failure failure;

        const uchar *data() const { return view.load(std::memory_order_acquire); }
        quint32 word(quint64 offset) const;
        const char *string(quint64 offset) const;
    };

    enum class Kind { Countries, Subdivisions };

    void ensureLoaded(Kind kind);
    void loadOrBuild(Kind kind);
    bool load(Kind kind, const QString &json);
    bool adopt(Kind kind, Loaded candidate);
    CacheFile &cacheFile(Kind kind);
    Failure failureOf(Kind kind) const;

    mutable QMutex m_loading;
    CacheFile m_countries;
    CacheFile m_subdivisions;
};

#endif
