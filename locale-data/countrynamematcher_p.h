// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef COUNTRYNAMEMATCHER_P_H
#define COUNTRYNAMEMATCHER_P_H

#include "iso3166keys_p.h"

#include <zx6i18nlocaledata_export.h>

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>

#include <sys/stat.h>

// Finds the country whose English or translated name matches a text. The
// normalised names of every installed language are learned once and indexed:
// a later call costs a few hash lookups and two bisections. The installed
// catalogs are looked at again at most once a second, and the index is rebuilt
// when one came, went or changed.
class ZX6I18NLOCALEDATA_EXPORT CountryNameMatcher
{
public:
    CountryNameMatcher() = default;
    CountryNameMatcher(const CountryNameMatcher &) = delete;
    CountryNameMatcher &operator=(const CountryNameMatcher &) = delete;

    static CountryNameMatcher *instance();

    // Drops punctuation and white space, folds case and strips accents.
    static QString normalize(QStringView text);

    // The country of the first exact match, else the one country that
    // matches partially, else 0. normalized must not be empty.
    CountryKey match(const QString &normalized);

private:
    struct Name
    {
        QString normalized;
        CountryKey key;
    };

    struct CatalogFile
    {
        QString path;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        struct timespec modified
        {
        };

        static CatalogFile of(const QString &path);
        bool operator==(const CatalogFile &other) const;
    };

    // One distinct normalised name: the first country that has it in
    // matching order (English, then every language), and another one, if any.
    struct Entry
    {
        QString name;
        CountryKey first = 0;
        CountryKey other = 0;
    };

    // A set of at most two countries: enough to tell one from several.
    struct Candidates
    {
        CountryKey first = 0;
        bool several = false;
        void add(const Entry &entry);
    };

    void update();
    bool catalogsChanged();
    void rebuild(const QSet<QString> &languages);
    QList<Name> namesOf(const QString &language);
    void addEntries(const QList<Name> &names);
    void collectPartial(QStringView name, Candidates &candidates) const;

    QMutex m_mutex;
    quint32 m_countryCount = 0;
    bool m_built = false;
    QElapsedTimer m_lastCheck;
    QSet<QString> m_languages;
    QHash<QString, CatalogFile> m_catalogFiles;
    QHash<QString, QList<Name>> m_namesByLanguage;

    // The index: entries, reached by exact name, in name order and in the
    // order of the reversed names (for suffixes).
    QList<Entry> m_entries;
    QHash<QStringView, qsizetype> m_byName;
    QList<qsizetype> m_sorted;
    QList<std::pair<QString, qsizetype>> m_reversed;
};

#endif
