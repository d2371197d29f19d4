// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// ISO cache loader: the first input line is "1" (countries) or "2"
// (subdivisions), the rest the bytes of the cache file. The JSON beside it is
// older, so the cache is taken as it is unless it fails validation.
#include "fuzz_input.h"
#include "iso_cache_walk.h"

#include <QDateTime>

static QString home;

static void writeOldJson(const char *name, const QByteArray &json)
{
    const QString path = isoJsonPath(home, name);
    writeFuzzFile(path, json);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)
        || !file.setFileTime(QDateTime::fromSecsSinceEpoch(946684800),
                             QFileDevice::FileModificationTime))
        abort();
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    home = makeIsoFuzzHome();
    writeOldJson("iso_3166-1.json",
                 R"({"3166-1": [{"alpha_2": "FR", "alpha_3": "FRA", "name": "France"}]})");
    writeOldJson("iso_3166-2.json",
                 R"({"3166-2": [{"code": "FR-75", "name": "Paris", "parent": "FR-IDF"}]})");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> fields = splitFuzzInput(data, size, 2);
    const bool countries = fields[0] != "2";
    writeFuzzFile(Iso3166Cache::cacheDirectory()
                      + QLatin1String(countries ? "iso_3166-1" : "iso_3166-2"),
                  fields[1]);
    Iso3166Cache cache;
    if (countries)
        cache.loadCountries();
    else
        cache.loadSubdivisions();
    walkIsoCache(cache, false);
    return 0;
}
