// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ISO_CACHE_WALK_H
#define ISO_CACHE_WALK_H

#include "locale-data/iso3166cache_p.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>

// A private home for the caches and the iso-codes JSON of one fuzz process.
inline QString makeIsoFuzzHome()
{
    // Being static, the directory outlives this call, so the returned path stays valid for the
    // rest of the process; it is removed at normal exit.
    static QTemporaryDir directory(QDir::tempPath() + QLatin1String("/zx6-iso-fuzz-XXXXXX"));
    const QString home = directory.path();
    // The environment is set before cacheDirectory() is asked for below, so that a path derived
    // from it lies inside the private home.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QLatin1String("/cache")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QLatin1String("/data-home")));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(home + QLatin1String("/data")));
    QDir().mkpath(home + QLatin1String("/data/iso-codes/json"));
    QDir().mkpath(Iso3166Cache::cacheDirectory());
    return home;
}

inline QString isoJsonPath(const QString &home, const char *name)
{
    // Must name the same directory that makeIsoFuzzHome() creates and puts under XDG_DATA_DIRS.
    return home + QLatin1String("/data/iso-codes/json/") + QLatin1String(name);
}

inline void writeFuzzFile(const QString &path, const QByteArray &bytes)
{
    // Truncating matters because successive inputs reuse one path: a shorter input would otherwise
    // keep the tail of a longer one. A short write aborts as well.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        abort();
}

// Every record must be found again by its own key: the tables are sorted.
template<typename Table> void checkFindsEachKey(const Table &table)
{
    for (quint32 i = 0; i < table.count; ++i) {
        // Keys are compared rather than positions, since among equal keys the search may land on
        // another record.
        const qint64 found = Iso3166::find(table, table.key(i));
        if (found < 0 || table.key(quint32(found)) != table.key(i))
            abort();
    }
}

// Reads every record, name and lookup that a loaded cache offers.
inline size_t walkIsoCache(const Iso3166Cache &cache, bool sorted)
{
    // The sum gives each read and lookup a use; strlen also walks a name up to its terminator. A
    // null name adds nothing.
    size_t bytes = 0;
    const auto name = [&bytes](const char *text) { bytes += text ? strlen(text) : 0; };

    const Iso3166::CountryTable countries = cache.countries();
    const Iso3166::Alpha3Table alpha3 = cache.alpha3Codes();
    // One index serves both tables, so the alpha-3 table needs at least as many rows as the
    // country table.
    for (quint32 i = 0; i < countries.count; ++i) {
        name(cache.countryName(countries.nameOffset(i)));
        bytes += Iso3166::find(countries, alpha3.country(i)) >= 0;
        bytes += Iso3166::find(alpha3, alpha3.key(i)) >= 0;
    }
    const Iso3166::SubdivisionTable subdivisions = cache.subdivisions();
    const Iso3166::SubdivisionTable parents = cache.parents();
    for (quint32 i = 0; i < subdivisions.count; ++i) {
        name(cache.subdivisionName(subdivisions.value(i)));
        const Iso3166::Range range
            = Iso3166::countryRange(subdivisions, Iso3166::countryOf(subdivisions.key(i)));
        bytes += range.end - range.begin;
        bytes += Iso3166::find(parents, subdivisions.key(i)) >= 0;
    }
    // A parent record holds only the parent's own part, so the full key borrows the child's
    // country: FR-75 with parent IDF looks up FR-IDF. A parent that is not found just adds 0.
    for (quint32 i = 0; i < parents.count; ++i) {
        const SubdivisionKey parent
            = Iso3166::subdivisionKey(Iso3166::countryOf(parents.key(i)), parents.value(i));
        bytes += Iso3166::find(subdivisions, parent) >= 0;
    }
    // The largest 16-bit offset is tried whatever the tables hold.
    name(cache.countryName(0xFFFF));
    name(cache.subdivisionName(0xFFFF));
    // A binary search may miss keys that are out of order, so a caller with arbitrary cache bytes
    // passes false.
    if (sorted) {
        checkFindsEachKey(countries);
        checkFindsEachKey(alpha3);
        checkFindsEachKey(subdivisions);
        checkFindsEachKey(parents);
    }
    return bytes;
}

#endif
