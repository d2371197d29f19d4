// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZCATALOG_P_H
#define ZCATALOG_P_H

#include "catalogfileidentity_p.h"
#include "coarseclock_p.h"
#include "contextkey_p.h"
#include "messagecatalog_p.h"
#include "zcatalog.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>

struct CatalogFile;

// Every lookup reads it: on cache lines of its own.
class alignas(64) ZCatalogPrivate
{
public:
    // The record of a catalog, for the layers above that read in place.
    static ZCatalogPrivate &get(const ZCatalog &catalog) { return *catalog.d; }

    // The catalog to answer from, null when there is none. Loads it at the
    // first lookup and looks at its file again when that is due at `now`
    // (coarseMilliseconds()); any number of threads may call this at once,
    // each inside a ReadSection, until whose end the catalog stays valid.
    const MessageCatalog *catalog(qint64 now);
    const MessageCatalog *catalog() { return catalog(coarseMilliseconds()); }
    // The time from which catalog() looks at the file again, as far as the
    // clock decides: 0 when it may at once. A moved conversion generation
    // makes it look sooner.
    qint64 checkDue() const;
    // The lookup of a message's key made once (see keyOf(); a null plural
    // is none), as the catalog it answered from and the form found: what it
    // takes to read the text again, and to find it again for another
    // number, without a search. No catalog when there is none.
    struct Found
    {
        const MessageCatalog *catalog = nullptr;
        MessageCatalog::Form form;
    };
    Found lookUp(const LookupKey &key, const QByteArray &plural, qulonglong count, qint64 now);
    // The key of a message (context, 0x04, text, when it has a context, in
    // `storage`); null data when it does not fit in memory.
    static LookupKey keyOf(const QByteArray &context, const QByteArray &text, ContextKey &storage);

    QByteArray domain;
    QByteArray language;
    QByteArray catalogPath;
    // A package asset, whose file is never looked at again.
    bool inPackage = false;
    // Unique in the process, unlike the record's address.
    quint64 catalogId = 0;

private:
    bool checkIsDue(qint64 now) const;
    void check(qint64 now);
    std::shared_ptr<const MessageCatalog> load();
    std::shared_ptr<const MessageCatalog> adopt(CatalogFile file);
    void warnWithoutApplication() const;

    // Loads and checks; never taken by a lookup that finds nothing due.
    QMutex m_mutex;
    std::atomic<bool> m_loaded {false};
    std::atomic<const MessageCatalog *> m_current {nullptr};
    std::atomic<qint64> m_nextCheck {0};
    std::atomic<quint64> m_changeGeneration {0};
    std::atomic<quint64> m_constructions {0};
    // Under m_mutex: the file read (or tried) and its identity then, and
    // the catalog that m_current points to. One it replaces is retired
    // (ReadSection), as lookups of other threads may still be reading it.
    QByteArray m_filePath;
    CatalogFileIdentity m_identity;
    std::shared_ptr<const MessageCatalog> m_answering;
};

#endif
