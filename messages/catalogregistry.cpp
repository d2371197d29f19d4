// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "catalogregistry_p.h"

#include "languagename_p.h"
#include "scriptinghost_p.h"
#include "zcatalog.h"
#include "zcatalog_p.h"

#include <QGlobalStatic>
#include <QHashFunctions>
#include <QMutexLocker>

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

std::size_t CatalogRegistry::hashOf(const QByteArray &domain, QStringView language)
{
    return qHashMulti(0, domain, language);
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
