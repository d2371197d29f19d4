// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ISO3166CACHEBUILDER_P_H
#define ISO3166CACHEBUILDER_P_H

#include <zx6i18nlocaledata_export.h>

#include <QByteArray>
#include <QString>

#include <ctime>

// Builds the bytes of a cache file from an iso-codes JSON file, and writes
// them so that no reader ever sees a partial cache.
namespace Iso3166CacheBuilder {

// JSON files above this size are refused: the real ones are under 1 MB.
constexpr qint64 JsonSizeLimit = 64 * 1024 * 1024;

struct BuiltCache
{
    // Empty when the JSON could not be read (a warning said why).
    QByteArray bytes;
    // The modification time of the JSON that was read: the cache's stamp.
    struct timespec jsonModified
    {
    };
    QString error;
};

ZX6I18NLOCALEDATA_EXPORT BuiltCache buildCountryCache(const QString &jsonPath);
ZX6I18NLOCALEDATA_EXPORT BuiltCache buildSubdivisionCache(const QString &jsonPath);

// Writes the cache to a temporary file in the cache's folder and renames it
// over cachePath: a symlink at cachePath is replaced, never followed. The
// file gets the JSON's modification time, so that it is current for exactly
// that JSON. Returns why it failed, or a null string.
ZX6I18NLOCALEDATA_EXPORT QString writeCache(const QString &cachePath, const BuiltCache &cache);

} // namespace Iso3166CacheBuilder

#endif
