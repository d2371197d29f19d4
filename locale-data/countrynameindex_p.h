// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef COUNTRYNAMEINDEX_P_H
#define COUNTRYNAMEINDEX_P_H

#include "countrynames_p.h"

#include <zx6i18nlocaledata_export.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

// The normalised names of several languages in one index: a later lookup
// costs a few hash lookups and two bisections. Each distinct name is kept
// once, with the first country that has it in matching order (the order of
// the languages, then of the country table) and another one, if any.
class ZX6I18NLOCALEDATA_EXPORT CountryNameIndex
{
public:
    CountryNameIndex() = default;
    CountryNameIndex(CountryNameIndex &&) = default;
    CountryNameIndex &operator=(CountryNameIndex &&) = default;
    // The hash holds views of the names' block, which a copy would not own.
    CountryNameIndex(const CountryNameIndex &) = delete;
    CountryNameIndex &operator=(const CountryNameIndex &) = delete;

    // Indexes the names of each language in turn, the order of matching.
    void build(const QList<const CountryNames *> &languages);

    // The first country whose name is `normalized`, else 0.
    CountryKey exactMatch(QStringView normalized) const;
    // The first exact match, else the one country that matches partially
    // (a name that the text starts or ends with, or that starts or ends
    // with the text), else 0. `normalized` must not be empty.
    CountryKey match(QStringView normalized) const;

private:
    struct Entry
    {
        qsizetype offset;
        qsizetype length;
        CountryKey first;
        CountryKey other;
    };

    QStringView nameOf(qsizetype entry) const
    {
        const Entry &e = m_entries.at(entry);
        return QStringView(m_names).sliced(e.offset, e.length);
    }
    bool add(qsizetype offset, qsizetype length, CountryKey key);
    void addCandidates(qsizetype entry, CountryCandidates &candidates) const;
    void collectPartial(QStringView normalized, CountryCandidates &candidates) const;

    // The distinct names, back to back; never reallocated once built.
    QString m_names;
    QList<Entry> m_entries;
    QHash<QStringView, qsizetype> m_byName;
    // The entries in name order, and in the order of their reversed names
    // (for suffixes).
    QList<qsizetype> m_sorted;
    QList<qsizetype> m_reversed;
};

#endif
