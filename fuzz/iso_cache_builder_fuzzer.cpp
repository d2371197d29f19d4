// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// ISO cache building from arbitrary JSON: the first input line is "1"
// (iso_3166-1.json) or "2" (iso_3166-2.json), the rest the JSON. The cache
// built from it is loaded and read whole; its tables must come out sorted.
#include "fuzz_input.h"
#include "iso_cache_walk.h"

static QString home;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    home = makeIsoFuzzHome();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> fields = splitFuzzInput(data, size, 2);
    const bool countries = fields[0] != "2";
    const char *cacheName = countries ? "iso_3166-1" : "iso_3166-2";
    QFile::remove(Iso3166Cache::cacheDirectory() + QLatin1String(cacheName));
    writeFuzzFile(isoJsonPath(home, countries ? "iso_3166-1.json" : "iso_3166-2.json"), fields[1]);
    Iso3166Cache cache;
    if (countries)
        cache.loadCountries();
    else
        cache.loadSubdivisions();
    walkIsoCache(cache, true);
    return 0;
}
