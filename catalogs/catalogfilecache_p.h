// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef CATALOGFILECACHE_P_H
#define CATALOGFILECACHE_P_H

#include "catalogfileidentity_p.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>

#include <memory>

class MessageCatalog;

// What a catalog read from its location.
struct CatalogFile
{
    // Whether the file was read; `catalog` is then null for one without
    // strings, which answers nothing.
    bool loaded = false;
    std::shared_ptr<const MessageCatalog> catalog;
    // The file read: the location itself, or the language's file below a
    // location that is a folder. Empty for the package.
    QByteArray path;
    // That of `path` when it was read or tried; invalid for the package.
    CatalogFileIdentity identity;
};

// The catalogs read from files, one parsed catalog per file shared by every
// ZCatalog of it, for as long as one of them holds it. A file is read under
// a lock of its own: its catalogs wait for the one read, while other files
// load and every loaded catalog answers. The lookups in a loaded catalog
// never come here.
class CatalogFileCache
{
public:
    static CatalogFileCache *instance();

    // The catalog at `location` for `language`: the one read before from
    // the same, unchanged file, or else read now. A file that exists but
    // does not load is warned about once.
    CatalogFile load(const QByteArray &location, const QByteArray &domain,
                     const QByteArray &language);

private:
    // One location's catalog as last read; under `loading`, taken before
    // m_mutex when both are.
    struct Entry
    {
        QMutex loading;
        CatalogFileIdentity identity;
        std::weak_ptr<const MessageCatalog> catalog;
    };

    std::shared_ptr<Entry> entryOf(const QByteArray &location);
    void forget(const QByteArray &location, const std::shared_ptr<Entry> &entry);
    CatalogFile loadPackage(const QByteArray &location);
    bool loadFile(const QByteArray &path, CatalogFile *file, QString *reason);
    void warnOnce(const QByteArray &path, const QString &reason);

    // Guards the two sets, never held while a file is read or a warning
    // printed.
    QMutex m_mutex;
    QHash<QByteArray, std::shared_ptr<Entry>> m_files;
    QSet<QByteArray> m_warned;
};

#endif
