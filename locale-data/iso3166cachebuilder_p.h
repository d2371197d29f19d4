#ifndef ISO3166CACHEBUILDER_P_H
#define ISO3166CACHEBUILDER_P_H

#include <zx6i18nlocaledata_export.h>

#include <QString>

// Writes a cache file from an iso-codes JSON file. Nothing is written when the
// JSON cannot be opened; a failed write leaves any previous cache untouched.
namespace Iso3166CacheBuilder {

ZX6I18NLOCALEDATA_EXPORT void buildCountryCache(const QString &jsonPath, const QString &cachePath);
ZX6I18NLOCALEDATA_EXPORT void buildSubdivisionCache(const QString &jsonPath,
                                                    const QString &cachePath);

} // namespace Iso3166CacheBuilder

#endif
