// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef COUNTRYNAMECATALOG_P_H
#define COUNTRYNAMECATALOG_P_H

#include "catalogfileidentity_p.h"
#include "countrynames_p.h"
#include "iso3166keys_p.h"

#include <zx6i18nlocaledata_export.h>

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace MoFormat {
struct Bytes;
}

// Reads the names that each language's iso_3166-1 catalog gives the
// countries: for every country, what ZCatalog::translate() gives for its
// English name. A UTF-8 catalog as msgfmt writes it is read in one pass,
// its sorted keys walked beside the English names sorted the same way,
// nothing decoded but the names; any other file (another character set,
// system-dependent strings, keys out of order, anything outside the file)
// is asked through ZCatalog, which then decides.
class ZX6I18NLOCALEDATA_EXPORT CountryNameCatalog
{
public:
    struct EnglishName
    {
        CountryKey key;
        QByteArrayView text; // NUL-terminated; empty names are left out
    };

    // The English names in the order of the country table; their bytes
    // must outlive the reader.
    explicit CountryNameCatalog(const QList<EnglishName> &english);

    // The English names themselves, as the names of no catalog.
    CountryNames englishNames() const;

    // The names of `language` from its catalog at `path` (where ZCatalog
    // finds it; empty when there is none), and the identity of the file
    // read.
    CountryNames read(const QString &language, const QString &path,
                      CatalogFileIdentity *identity) const;
    // The same from the MO file in `bytes`; false when it is not one that
    // the single pass reads as ZCatalog does.
    bool readSorted(const QByteArray &bytes, CountryNames *names) const;
    // The same through ZCatalog, a name at a time.
    CountryNames translateEach(const QString &language) const;

private:
    bool findTranslations(const MoFormat::Bytes &file, quint32 count, quint32 keyTable,
                          quint32 translationTable, QByteArrayView *translations) const;

    QList<EnglishName> m_english;
    // Indices of m_english in the order of the catalogs' keys.
    QList<qsizetype> m_byKey;
};

#endif
