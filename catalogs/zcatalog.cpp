// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Catalogs of one domain and language.
//
// A ZCatalog locates its file once, when it is made (locateCatalog: the
// registered folder, the installed locale folders, the package store). Its
// first lookup loads the file through CatalogFileCache, which shares one
// parsed, immutable MessageCatalog per file among all catalogs of it. A
// lookup then reads m_current with atomic loads only; it takes the
// catalog's own mutex only for the first load, and when a check of the
// file is due (once per FileCheckInterval, or at once after
// CatalogChanges::recheckAll()) one thread re-reads a changed file while
// the others go on answering from the catalog they have, and a catalog read
// anew moves the conversion generation. Every lookup runs in a ReadSection
// (ZCatalog::translate, or the conversion it belongs to), so the catalog it
// replaces is retired: dropped, with its mapping, once the sections that
// may still read it have closed.

#include "zcatalog.h"
#include "zcatalog_p.h"

#include "catalogchanges_p.h"
#include "catalogfilecache_p.h"
#include "catalogfolders_p.h"
#include "catalogstaticdata_p.h"
#include "coarseclock_p.h"
#include "contextkey_p.h"
#include "conversiongeneration_p.h"
#include "languagename_p.h"
#include "logtext_p.h"
#include "messagecatalog_p.h"
#include "packagestore_p.h"
#include "readsection_p.h"
#include "zi18nlogging_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringBuilder>

#include <cstring>
#include <limits>
#include <mutex>
#include <utility>

namespace {

// A file read before is looked at again at most once per interval: a lookup
// must not cost a file system call.
constexpr qint64 FileCheckInterval = 1000; // ms

// Counts the constructions of catalogs with a location. A catalog that has
// nothing to answer from tries its location again after each.
std::atomic<quint64> catalogConstructions {0};

bool isPackageLocation(const QByteArray &location)
{
    return location.startsWith("assets:/");
}

QString relativeCatalogPath(const QByteArray &domain, const QString &language)
{
    return language % u"/LC_MESSAGES/" % QString::fromLocal8Bit(domain) % u".mo";
}

// The folders that hold a domain's catalog files, in the order searched:
// the directory registered for the domain, then the installed locale
// folders. The package store comes after them. `visit` is called with each
// until it returns true; the installed folders are only listed when it
// gets that far, which locating a catalog of a registered folder never does.
template<typename Visit> void forEachCatalogFolder(const QByteArray &domain, Visit visit)
{
    const QString registered = CatalogStaticData::instance()->customCatalogDir(domain);
    if (!registered.isEmpty() && visit(registered))
        return;
    const QStringList installed = CatalogFolders::installedLocaleFolders(
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("locale"),
                                  QStandardPaths::LocateDirectory));
    for (const QString &folder : installed) {
        if (visit(folder))
            return;
    }
}

// Where the catalog of a domain in a language lives: a file in the first
// catalog folder that has it, else a location in the package store.
QString locateCatalog(const QByteArray &domain, const QString &language)
{
    if (!isLanguageName(language))
        return QString();
    const auto trace = [&](const char *outcome, const QString &where) {
        qCDebug(ZI18N_LOOKUP_LOG).noquote().nospace()
            << "catalog " << LogText::escaped(QString::fromLocal8Bit(domain)) << ' '
            << LogText::escaped(language) << ": " << outcome << LogText::escaped(where);
    };
    const QString relativePath = relativeCatalogPath(domain, language);
    QString found;
    forEachCatalogFolder(domain, [&](const QString &folder) {
        const QString candidate = folder + QLatin1Char('/') + relativePath;
        if (!QFileInfo::exists(candidate)) {
            trace("not in ", folder);
            return false;
        }
        trace("found ", candidate);
        found = candidate;
        return true;
    });
    if (!found.isEmpty())
        return found;
    const QString packaged = packageCatalogLocation(relativePath);
    if (!packaged.isEmpty()) {
        trace("found ", packaged);
        return packaged;
    }
    const QString packageFolder = packageLocaleFolder();
    if (!packageFolder.isEmpty())
        trace("not in ", packageFolder);
    trace("no catalog found", QString());
    return QString();
}

} // namespace

const MessageCatalog *ZCatalogPrivate::catalog(qint64 now)
{
    Q_ASSERT(ReadSection::isOpen());
    if (catalogPath.isEmpty())
        return nullptr;
    if (!m_loaded.load(std::memory_order_acquire)) {
        const std::lock_guard<QMutex> locker(m_mutex);
        if (!m_loaded.load(std::memory_order_relaxed)) {
            const std::shared_ptr<const MessageCatalog> replaced = load();
            Q_ASSERT(!replaced);
            m_loaded.store(true, std::memory_order_release);
        }
    } else if (checkIsDue(now)) {
        check(now);
    }
    warnWithoutApplication();
    return m_current.load(std::memory_order_acquire);
}

qint64 ZCatalogPrivate::checkDue() const
{
    if (!m_loaded.load(std::memory_order_acquire) || !m_current.load(std::memory_order_relaxed))
        return 0;
    if (inPackage)
        return std::numeric_limits<qint64>::max();
    return m_nextCheck.load(std::memory_order_relaxed);
}

// Atomic loads only, and a clock that is read without a system call.
bool ZCatalogPrivate::checkIsDue(qint64 now) const
{
    if (!m_current.load(std::memory_order_relaxed)
        && catalogConstructions.load(std::memory_order_relaxed)
            != m_constructions.load(std::memory_order_relaxed)) {
        return true;
    }
    if (inPackage)
        return false;
    return now >= m_nextCheck.load(std::memory_order_relaxed)
        || ConversionGeneration::current() != m_changeGeneration.load(std::memory_order_relaxed);
}

// One thread checks; the others answer from the current catalog meanwhile.
void ZCatalogPrivate::check(qint64 now)
{
    const std::unique_lock<QMutex> locker(m_mutex, std::try_to_lock);
    if (!locker.owns_lock() || !checkIsDue(now))
        return;
    if (!inPackage) {
        const QByteArray &path = m_filePath.isEmpty() ? catalogPath : m_filePath;
        if (CatalogFileIdentity::of(path.constData()) == m_identity) {
            m_nextCheck.store(now + FileCheckInterval, std::memory_order_relaxed);
            m_changeGeneration.store(ConversionGeneration::current(), std::memory_order_relaxed);
            m_constructions.store(catalogConstructions.load(std::memory_order_relaxed),
                                  std::memory_order_relaxed);
            return;
        }
    }
    const MessageCatalog *before = m_current.load(std::memory_order_relaxed);
    std::shared_ptr<const MessageCatalog> replaced = load();
    // What conversions kept from this catalog is stale now. The generation
    // moves before the catalog replaced is retired: a lookup memo that kept
    // its address is dropped before the address can be used again.
    if (m_current.load(std::memory_order_relaxed) != before)
        ConversionGeneration::advance();
    ReadSection::retire(std::move(replaced));
}

// A file that does not load keeps what was read before; one without strings
// answers nothing. The catalog replaced, if any.
std::shared_ptr<const MessageCatalog> ZCatalogPrivate::load()
{
    m_nextCheck.store(coarseMilliseconds() + FileCheckInterval, std::memory_order_relaxed);
    m_changeGeneration.store(ConversionGeneration::current(), std::memory_order_relaxed);
    m_constructions.store(catalogConstructions.load(std::memory_order_relaxed),
                          std::memory_order_relaxed);
    CatalogFile file = CatalogFileCache::instance()->load(catalogPath, domain, language);
    m_filePath = file.path;
    m_identity = file.identity;
    return file.loaded ? adopt(std::move(file)) : nullptr;
}

std::shared_ptr<const MessageCatalog> ZCatalogPrivate::adopt(CatalogFile file)
{
    if (!file.path.isEmpty())
        CatalogChanges::fileLoaded(QString::fromLocal8Bit(file.path));
    if (file.catalog == m_answering)
        return nullptr;
    std::shared_ptr<const MessageCatalog> replaced
        = std::exchange(m_answering, std::move(file.catalog));
    m_current.store(m_answering.get(), std::memory_order_release);
    return replaced;
}

// Once each time another catalog than the last one warned about looks up.
void ZCatalogPrivate::warnWithoutApplication() const
{
    if (QCoreApplication::instance())
        return;
    static std::atomic<quint64> lastWarned {0};
    if (lastWarned.exchange(catalogId, std::memory_order_relaxed) != catalogId) {
        qCWarning(ZI18N_LOG) << "ZCatalog being used without a Q*Application instance. Some "
                                "translations won't work";
    }
}

ZCatalog::ZCatalog(const QByteArray &domain, const QString &language)
    : d(new ZCatalogPrivate)
{
    static std::atomic<quint64> lastCatalogId {0};
    d->catalogId = ++lastCatalogId;
    d->domain = domain;
    d->language = language.toLocal8Bit();
    d->catalogPath = catalogLocaleDir(domain, language).toLocal8Bit();
    d->inPackage = isPackageLocation(d->catalogPath);
    if (!d->catalogPath.isEmpty())
        catalogConstructions.fetch_add(1, std::memory_order_relaxed);
}

ZCatalog::~ZCatalog()
{
    delete d;
}

QString ZCatalog::translate(const QByteArray &text) const
{
    const ReadSection reading;
    const MessageCatalog *catalog = d->catalog();
    return catalog ? catalog->translation(text.constData(), std::strlen(text.constData()))
                   : QString();
}

QString ZCatalog::translate(const QByteArray &context, const QByteArray &text) const
{
    const ReadSection reading;
    const MessageCatalog *catalog = d->catalog();
    if (!catalog)
        return QString();
    const ContextKey key(context, text);
    return key.data() ? catalog->translation(key.data(), std::strlen(key.data())) : QString();
}

QString ZCatalog::translate(const QByteArray &text, const QByteArray &plural,
                            qulonglong count) const
{
    const ReadSection reading;
    const MessageCatalog *catalog = d->catalog();
    if (!catalog)
        return QString();
    return catalog->pluralTranslation(text.constData(), std::strlen(text.constData()),
                                      plural.constData(), std::strlen(plural.constData()),
                                      static_cast<unsigned long>(count));
}

QString ZCatalog::translate(const QByteArray &context, const QByteArray &text,
                            const QByteArray &plural, qulonglong count) const
{
    const ReadSection reading;
    const MessageCatalog *catalog = d->catalog();
    if (!catalog)
        return QString();
    const ContextKey key(context, text);
    if (!key.data())
        return QString();
    return catalog->pluralTranslation(key.data(), std::strlen(key.data()), plural.constData(),
                                      std::strlen(plural.constData()),
                                      static_cast<unsigned long>(count));
}

ZCatalogPrivate::Found ZCatalogPrivate::lookUp(const LookupKey &key, const QByteArray &plural,
                                               qulonglong count, qint64 now)
{
    const MessageCatalog *found = catalog(now);
    if (!found)
        return Found();
    return Found {found,
                  found->find(key, plural.isNull() ? nullptr : plural.constData(),
                              std::size_t(plural.size()), static_cast<unsigned long>(count))};
}

LookupKey ZCatalogPrivate::keyOf(const QByteArray &context, const QByteArray &text,
                                 ContextKey &storage)
{
    if (context.isNull())
        return LookupKey::of(text.constData(), std::size_t(text.size()));
    const char *key = storage.make(context, text);
    if (!key)
        return LookupKey {nullptr, 0, 0};
    return LookupKey::of(key, std::size_t(context.size() + 1 + text.size()));
}

QString ZCatalog::catalogLocaleDir(const QByteArray &domain, const QString &language)
{
    return locateCatalog(domain, language);
}

QSet<QString> ZCatalog::availableCatalogLanguages(const QByteArray &domain)
{
    QSet<QString> languages;
    forEachCatalogFolder(domain, [&](const QString &dir) {
        const QDir localeDir(dir);
        const QStringList entries
            = localeDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QString &language : entries) {
            if (localeDir.exists(relativeCatalogPath(domain, language)))
                languages.insert(language);
        }
        return false;
    });
    return languages;
}

void ZCatalog::addDomainLocaleDir(const QByteArray &domain, const QString &directory)
{
    CatalogStaticData::instance()->setCustomCatalogDir(domain, directory);
}
