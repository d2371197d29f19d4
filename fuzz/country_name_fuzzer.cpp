// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Country-name normalisation and matching: the input is a name in UTF-8,
// matched against the English names and every installed translation.
#include "fuzz_input.h"
#include "locale-data/countrynamematcher_p.h"

#include <zcountry.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    static QTemporaryDir cache(QDir::tempPath() + QLatin1String("/zx6-name-fuzz-XXXXXX"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    // Learns every language's names once, and shows that the data is there.
    if (ZCountry::fromName(u"Deutschland").alpha2() != QLatin1String("DE"))
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString name = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    CountryNameMatcher::normalize(name);
    const ZCountry country = ZCountry::fromName(name);
    if (country.isValid() && country.alpha2().size() != 2)
        abort();
    return 0;
}
