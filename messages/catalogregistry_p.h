// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef CATALOGREGISTRY_P_H
#define CATALOGREGISTRY_P_H

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

class ZCatalog;

// The catalogs that conversions use, one per (domain, language), made on
// first use and kept for the life of the process. Finding one takes no lock
// and writes nothing shared, for any number of pairs:
// - the pairs sit in an open-addressing table of cells, each published once
//   with a release store of an entry that never changes;
// - a table at half its capacity is replaced by a copy twice its size, and
//   kept, since readers may still be probing it;
// - pairs without a catalog are remembered too, up to a bound, so that a
//   stream of distinct names cannot grow the registry without end; past the
//   bound they are looked for again at each use.
// Only a pair seen for the first time takes the lock. Its script file is
// registered before its catalog is handed out.
class CatalogRegistry
{
public:
    static CatalogRegistry &instance();

    CatalogRegistry();
    ~CatalogRegistry();
    CatalogRegistry(const CatalogRegistry &) = delete;
    CatalogRegistry &operator=(const CatalogRegistry &) = delete;

    // The catalog of the pair, null when the language has none for the
    // domain or is no language name.
    const ZCatalog *catalogFor(const QByteArray &domain, QStringView language);

    // The pairs a thread asked for last, in front of the registry: a
    // conversion asks again for the few pairs of its languages, which this
    // finds by comparing them, without hashing. Any other pair is found in
    // the registry, still without a lock.
    class Recent
    {
    public:
        // The pair asked for last is compared here, in line: a conversion
        // with one language asks for the same pair again and again.
        const ZCatalog *catalogFor(const QByteArray &domain, QStringView language)
        {
            const Pair &last = m_pairs[m_last];
            return last.isFor(domain, language) ? last.catalog : find(domain, language);
        }

    private:
        struct Pair
        {
            QByteArray domain;
            QString language;
            const ZCatalog *catalog = nullptr;

            // Names are short: compared in line, without a call.
            bool isFor(const QByteArray &otherDomain, QStringView otherLanguage) const
            {
                return language.size() == otherLanguage.size()
                    && domain.size() == otherDomain.size() && !language.isNull()
                    && std::equal(otherLanguage.begin(), otherLanguage.end(), language.cbegin())
                    && std::equal(otherDomain.cbegin(), otherDomain.cend(), domain.cbegin());
            }
        };
        const ZCatalog *find(const QByteArray &domain, QStringView language);

        Pair m_pairs[8];
        int m_next = 0;
        int m_last = 0;
    };

private:
    struct Entry
    {
        std::size_t hash;
        QByteArray domain;
        QString language;
        ZCatalog *catalog;
    };
    struct Table
    {
        explicit Table(std::size_t capacity);
        const std::size_t mask;
        const std::unique_ptr<std::atomic<const Entry *>[]> cells;
    };
    static constexpr std::size_t MaxMissingCatalogs = 1024;

    static std::size_t hashOf(const QByteArray &domain, QStringView language);
    static const Entry *find(const Table &table, std::size_t hash, const QByteArray &domain,
                             QStringView language);
    const ZCatalog *add(const QByteArray &domain, QStringView language, std::size_t hash);
    void insert(const Entry *entry);

    std::atomic<const Table *> m_table;
    // Under m_mutex: every table made and every entry, freed at exit.
    QMutex m_mutex;
    std::vector<std::unique_ptr<const Table>> m_tables;
    std::vector<std::unique_ptr<const Entry>> m_entries;
    std::size_t m_missing = 0;
};

#endif
