// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef COUNTRYNAMES_P_H
#define COUNTRYNAMES_P_H

#include "iso3166keys_p.h"

#include <zx6i18nlocaledata_export.h>

#include <QList>
#include <QString>
#include <QStringView>

// A set of at most two countries: enough to tell one from several.
struct CountryCandidates
{
    CountryKey first = 0;
    bool several = false;

    void add(CountryKey key)
    {
        if (key == 0 || key == first)
            return;
        several = first != 0;
        first = key;
    }
};

// The names that one language gives the countries, as its catalog gives them
// (not normalised), in the order of the country table. Matching reads them
// in place, folding each unit as it goes: most names differ from the input
// in their first or last unit.
class ZX6I18NLOCALEDATA_EXPORT CountryNames
{
public:
    // A name of `key`; an empty one is not kept.
    void append(CountryKey key, QStringView name);
    // Room for the name of `key`, `maxLength` units long at most, to be
    // written and then cut with endName().
    QChar *beginName(CountryKey key, qsizetype maxLength);
    void endName(const QChar *end);
    void reserve(qsizetype names, qsizetype units);

    qsizetype size() const { return m_names.size(); }
    qsizetype units() const { return m_text.size(); }
    CountryKey key(qsizetype i) const { return m_names.at(i).key; }
    QStringView name(qsizetype i) const
    {
        const Name &name = m_names.at(i);
        return QStringView(m_text).sliced(name.offset, name.length);
    }

    // The first country whose name normalises to `normalized`, else 0.
    CountryKey exactMatch(QStringView normalized) const;
    // Adds the countries of the names that `normalized`, which none of them
    // normalises to, starts or ends with, or that start or end with it.
    void collectPartial(QStringView normalized, CountryCandidates &candidates) const;

private:
    struct Name
    {
        qsizetype offset;
        qsizetype length;
        CountryKey key;
    };

    QString m_text;
    QList<Name> m_names;
};

#endif
