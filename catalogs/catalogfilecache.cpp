// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "catalogfilecache_p.h"

#include "logtext_p.h"
#include "messagecatalog_p.h"
#include "messagecatalogruntime_p.h"
#include "packagestore_p.h"
#include "zi18nlogging_p.h"

#include <new>

using namespace Qt::StringLiterals;

Q_GLOBAL_STATIC(CatalogFileCache, catalogFileCache)

namespace {

// Bounded, so that a stream of broken files cannot grow it without end.
constexpr qsizetype MaxWarnedFiles = 1024;

bool isPackageLocation(const QByteArray &location)
{
    return location.startsWith("assets:/");
}

// Whether there is anything at `path`, a dangling or looping link included.
bool exists(const QByteArray &path)
{
    struct stat info;
    return ::lstat(path.constData(), &info) == 0;
}

} // namespace

CatalogFileCache *CatalogFileCache::instance()
{
    return catalogFileCache();
}

CatalogFile CatalogFileCache::load(const QByteArray &location, const QByteArray &domain,
                                   const QByteArray &language)
{
    try {
        if (isPackageLocation(location))
            return loadPackage(location);
        // A location that is a folder holds the file of the catalog's language.
        CatalogFile file;
        QString reason;
        if (loadFile(location, &file, &reason))
            return file;
        CatalogFile below;
        QString belowReason;
        const QByteArray belowPath = QByteArray::fromStdString(
            MoRuntime::catalogFileBelow(location.constData(), language.constData(),
                                        std::size_t(language.size()), domain.constData()));
        if (exists(belowPath) && loadFile(belowPath, &below, &belowReason))
            return below;
        if (exists(location))
            warnOnce(location, reason);
        return file;
    } catch (const std::bad_alloc &) {
        return CatalogFile();
    }
}

std::shared_ptr<CatalogFileCache::Entry> CatalogFileCache::entryOf(const QByteArray &location)
{
    QMutexLocker locker(&m_mutex);
    std::shared_ptr<Entry> &entry = m_files[location];
    if (!entry)
        entry = std::make_shared<Entry>();
    return entry;
}

// Only while it is still the location's entry: another may have replaced it
// since.
void CatalogFileCache::forget(const QByteArray &location, const std::shared_ptr<Entry> &entry)
{
    entry->identity = CatalogFileIdentity();
    entry->catalog.reset();
    QMutexLocker locker(&m_mutex);
    const auto found = m_files.constFind(location);
    if (found != m_files.cend() && found.value() == entry)
        m_files.erase(found);
}

// The package does not change while the application runs.
CatalogFile CatalogFileCache::loadPackage(const QByteArray &location)
{
    CatalogFile file;
    const std::shared_ptr<Entry> entry = entryOf(location);
    QMutexLocker loading(&entry->loading);
    file.catalog = entry->catalog.lock();
    file.loaded = file.catalog != nullptr;
    if (file.loaded)
        return file;
    std::unique_ptr<CatalogBytes> bytes = readPackageCatalog(location);
    const char *reason = nullptr;
    file.loaded = bytes
        && MessageCatalog::read(std::move(bytes), &file.catalog, &reason)
            != MessageCatalog::ReadStatus::Failed;
    entry->catalog = file.catalog;
    return file;
}

// True when the file loaded, or has no strings; `file` then says so.
bool CatalogFileCache::loadFile(const QByteArray &path, CatalogFile *file, QString *reason)
{
    file->path = path;
    CatalogBytes::OpenFile opened(path.constData());
    file->identity = opened.identity();
    const std::shared_ptr<Entry> entry = entryOf(path);
    QMutexLocker loading(&entry->loading);
    if (opened.isOpen() && file->identity == entry->identity) {
        file->catalog = entry->catalog.lock();
        file->loaded = file->catalog != nullptr;
        if (file->loaded)
            return true;
    }
    const char *failure = nullptr;
    std::unique_ptr<CatalogBytes> bytes = CatalogBytes::map(opened, &failure);
    std::shared_ptr<const MessageCatalog> catalog;
    if (!bytes
        || MessageCatalog::read(std::move(bytes), &catalog, &failure)
            == MessageCatalog::ReadStatus::Failed) {
        *reason = QString::fromLocal8Bit(failure);
        forget(path, entry);
        return false;
    }
    // The C library translates nothing from a character set it cannot read.
    if (catalog && catalog->charset().kind() == CatalogCharset::Kind::Unknown) {
        *reason = u"unknown character set "_s + QString::fromLatin1(catalog->charset().name());
        forget(path, entry);
        return false;
    }
    file->loaded = true;
    file->catalog = std::move(catalog);
    entry->identity = file->identity;
    entry->catalog = file->catalog;
    return true;
}

void CatalogFileCache::warnOnce(const QByteArray &path, const QString &reason)
{
    {
        QMutexLocker locker(&m_mutex);
        if (m_warned.contains(path))
            return;
        if (m_warned.size() < MaxWarnedFiles)
            m_warned.insert(path);
    }
    qCWarning(ZI18N_LOOKUP_LOG).noquote().nospace()
        << "Cannot load catalog " << LogText::escaped(QString::fromLocal8Bit(path)) << ": "
        << LogText::escaped(reason);
}
