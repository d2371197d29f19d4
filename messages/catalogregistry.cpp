// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "catalogregistry_p.h"

#include "languagename_p.h"
#include "lookupcache_p.h"
#include "scriptinghost_p.h"
#include "zcatalog.h"
#include "zcatalog_p.h"

#include <QGlobalStatic>
#include <QMutexLocker>

#include <algorithm>

namespace {
constexpr std::size_t InitialCapacity = 64;
} // namespace

Q_GLOBAL_STATIC(CatalogRegistry, catalogRegistry)

CatalogRegistry &CatalogRegistry::instance()
{
    return *catalogRegistry();
}

CatalogRegistry::Table::Table(std::size_t capacity)
    : mask(capacity - 1)
    , cells(new std::atomic<const Entry *>[capacity]())
{
    Q_ASSERT((capacity & mask) == 0);
}

CatalogRegistry::CatalogRegistry()
{
    m_tables.push_back(std::make_unique<const Table>(InitialCapacity));
    m_table.store(m_tables.back().get(), std::memory_order_release);
}

CatalogRegistry::~CatalogRegistry()
{
    for (const std::unique_ptr<const Entry> &entry : m_entries)
        delete entry->catalog;
}

// A word at a time: a conversion asks for a catalog in each of its languages.
std::size_t CatalogRegistry::hashOf(const QByteArray &domain, QStringView language)
{
    const std::uint64_t domainHash
        = LookupCache::hashOf(domain.constData(), std::size_t(domain.size()));
    const std::uint64_t languageHash = LookupCache::hashOf(
        reinterpret_cast<const char *>(language.utf16()), std::size_t(language.size()) * 2);
    return std::size_t(domainHash ^ (languageHash * 0x9e3779b97f4a7c15ull));
}

// A table is at most half full, so every probe ends at a free slot.
const CatalogRegistry::Entry *CatalogRegistry::find(const Table &table, std::size_t hash,
                                                    const QByteArray &domain, QStringView language)
{
    for (std::size_t slot = hash & table.mask;; slot = (slot + 1) & table.mask) {
        const Entry *entry = table.cells[slot].load(std::memory_order_acquire);
        if (!entry)
            return nullptr;
        if (entry->hash == hash && entry->language == language && entry->domain == domain)
            return entry;
    }
}

const ZCatalog *CatalogRegistry::catalogFor(const QByteArray &domain, QStringView language)
{
    const std::size_t hash = hashOf(domain, language);
    if (const Entry *entry = find(*m_table.load(std::memory_order_acquire), hash, domain, language))
        return entry->catalog;
    if (!isLanguageName(language))
        return nullptr;
    return add(domain, language, hash);
}

const ZCatalog *CatalogRegistry::add(const QByteArray &domain, QStringView language,
                                     std::size_t hash)
{
    const QString name = language.toString();
    // Outside the registry's lock, which the engine's calls may need: the
    // host's lock comes first.
    ScriptingHost::instance().registerScript(domain, name);

    QMutexLocker locker(&m_mutex);
    if (const Entry *entry = find(*m_table.load(std::memory_order_relaxed), hash, domain, language))
        return entry->catalog;
    auto catalog = std::make_unique<ZCatalog>(domain, name);
    if (ZCatalogPrivate::get(*catalog).catalogPath.isEmpty()) {
        catalog.reset();
        if (m_missing == MaxMissingCatalogs)
            return nullptr;
        ++m_missing;
    }
    m_entries.push_back(
        std::make_unique<const Entry>(Entry {hash, domain, name, catalog.release()}));
    insert(m_entries.back().get());
    return m_entries.back()->catalog;
}

// Under m_mutex. A full table's entries move to a larger one, which
// readers see whole once it is published.
void CatalogRegistry::insert(const Entry *entry)
{
    const Table *table = m_table.load(std::memory_order_relaxed);
    if (2 * m_entries.size() > table->mask + 1) {
        auto larger = std::make_unique<const Table>(2 * (table->mask + 1));
        for (const std::unique_ptr<const Entry> &kept : m_entries) {
            if (kept.get() == entry)
                continue;
            std::size_t slot = kept->hash & larger->mask;
            while (larger->cells[slot].load(std::memory_order_relaxed))
                slot = (slot + 1) & larger->mask;
            larger->cells[slot].store(kept.get(), std::memory_order_relaxed);
        }
        table = larger.get();
        m_tables.push_back(std::move(larger));
        m_table.store(table, std::memory_order_release);
    }
    std::size_t slot = entry->hash & table->mask;
    while (table->cells[slot].load(std::memory_order_relaxed))
        slot = (slot + 1) & table->mask;
    table->cells[slot].store(entry, std::memory_order_release);
}

const ZCatalog *CatalogRegistry::Recent::find(const QByteArray &domain, QStringView language)
{
    // From the pair kept last: a conversion asks for its languages in turn.
    for (int i = 0, at = m_next; i < int(std::size(m_pairs)); ++i) {
        at = (at == 0 ? int(std::size(m_pairs)) : at) - 1;
        const Pair &pair = m_pairs[at];
        if (pair.isFor(domain, language)) {
            m_last = at;
            return pair.catalog;
        }
    }
    const ZCatalog *catalog = instance().catalogFor(domain, language);
    // Copies of their own: a shared one would have threads write its count.
    // A name that is no language finds nothing here either way.
    if (catalog || isLanguageName(language)) {
        m_pairs[m_next]
            = Pair {QByteArray(domain.constData(), domain.size()), language.toString(), catalog};
        m_last = m_next;
        m_next = (m_next + 1) % int(std::size(m_pairs));
    }
    return catalog;
}
