#include "zcatalog.h"
#include "zcatalog_p.h"

#include "catalogchanges_p.h"
#include "catalogfolders_p.h"
#include "catalogstaticdata_p.h"
#include "contextkey_p.h"
#include "messagecatalog_p.h"
#include "messagecatalogruntime_p.h"
#include "packagestore_p.h"
#include "zi18nlogging_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>
#include <cstring>
#include <ctime>

namespace {

constexpr qint64 FileCheckInterval = 1000; // ms

qint64 coarseMilliseconds()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

QString relativeCatalogPath(const QByteArray &domain, const QString &language)
{
    return QStringLiteral("%1/LC_MESSAGES/%2.mo").arg(language, QString::fromLocal8Bit(domain));
}

QStringList installedLocaleDirs()
{
    return CatalogFolders::installedLocaleFolders(
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("locale"),
                                  QStandardPaths::LocateDirectory));
}

QString fromCatalog(const MessageString &translation)
{
    return translation.data ? QString::fromUtf8(translation.data, translation.length) : QString();
}

QString untranslatedUnless(const char *translation, const char *untranslated,
                           const char *untranslatedPlural)
{
    if (!translation || translation == untranslated || translation == untranslatedPlural)
        return QString();
    return QString::fromUtf8(translation);
}

// Copies into the target's own storage, keeping its capacity: switching
// between catalogs then neither allocates nor shares (and counts) the bytes.
void copyBytes(QByteArray &target, QByteArrayView source)
{
    target.resize(source.size());
    if (!source.isEmpty())
        std::memcpy(target.data(), source.data(), size_t(source.size()));
}

// The lookup protocol: catalog lock, "LANGUAGE" switched to the catalog's
// language and the runtime bound to its file, restored on every path.
class CatalogLookup
{
public:
    explicit CatalogLookup(ZCatalogPrivate *d)
        : m_data(CatalogStaticData::instance())
        , m_d(d)
    {
        if (!m_data)
            return;
        m_data->mutex.lock();
        m_ready = m_d->prepareLookup(m_data);
    }
    ~CatalogLookup()
    {
        if (!m_data)
            return;
        m_d->restoreAfterLookup(m_data);
        m_data->mutex.unlock();
    }
    CatalogLookup(const CatalogLookup &) = delete;
    CatalogLookup &operator=(const CatalogLookup &) = delete;

    bool isReady() const { return m_ready; }

private:
    CatalogStaticData *const m_data;
    ZCatalogPrivate *const m_d;
    bool m_ready = false;
};

} // namespace

CatalogFileIdentity CatalogFileIdentity::of(const char *path)
{
    CatalogFileIdentity identity;
    struct stat info;
    if (::stat(path, &info) == 0) {
        identity.device = info.st_dev;
        identity.inode = info.st_ino;
        identity.size = info.st_size;
        identity.modified = info.st_mtim;
    }
    return identity;
}

bool CatalogFileIdentity::operator==(const CatalogFileIdentity &other) const
{
    return device == other.device && inode == other.inode && size == other.size
        && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

bool ZCatalogPrivate::prepareLookup(CatalogStaticData *data)
{
    bool registered;
    const QByteArrayView current = data->languageEnvironment.current(&registered);
    languageSwitched = current != QByteArrayView(language);
    if (languageSwitched) {
        copyBytes(lastLanguageEnv, current);
        data->languageEnvironment.write(language, registered);
    }
    if (!needsBinding())
        return binding->loaded;
    if (!QCoreApplication::instance()) {
        qCWarning(ZI18N_LOG) << "ZCatalog being used without a Q*Application instance. Some "
                                "translations won't work";
    }
    bound = true;
    binding->catalogId = catalogId;
    copyBytes(binding->path, catalogPath);
    copyBytes(binding->language, language);
    binding->loaded = bind();
    return binding->loaded;
}

void ZCatalogPrivate::restoreAfterLookup(CatalogStaticData *data)
{
    if (languageSwitched)
        data->languageEnvironment.write(lastLanguageEnv, true);
}

// The catalog this one read itself is asked directly; one bound by another
// catalog of the same file, or from the package, through the runtime.
QString ZCatalogPrivate::translation(const char *key)
{
    if (!boundCatalog)
        return untranslatedUnless(MoRuntime::dgettext(domain.constData(), key), key, nullptr);
    const std::ptrdiff_t entry = boundCatalog->translationEntry(key, std::strlen(key));
    return entry < 0 ? QString() : decodedTranslation(std::size_t(entry));
}

// A hit hands out the text decoded before, shared, instead of decoding it
// again; the table is only made once the catalog is used.
QString ZCatalogPrivate::decodedTranslation(std::size_t entry)
{
    if (decoded.empty())
        decoded.resize(boundCatalog->count());
    QString &text = decoded[entry];
    if (text.isNull())
        text = fromCatalog(boundCatalog->translationOfEntry(entry));
    return text;
}

QString ZCatalogPrivate::pluralTranslation(const char *key, const char *plural,
                                           qulonglong count) const
{
    const unsigned long n = static_cast<unsigned long>(count);
    if (boundCatalog) {
        return fromCatalog(
            boundCatalog->pluralTranslation(key, std::strlen(key), plural, std::strlen(plural), n));
    }
    return untranslatedUnless(MoRuntime::dngettext(domain.constData(), key, plural, n), key,
                              plural);
}

// Another catalog of the same file and language may have bound it: then the
// runtime already holds what this one needs.
bool ZCatalogPrivate::needsBinding()
{
    if (!bound || checkedGeneration != CatalogChanges::generation())
        return true;
    if (binding->catalogId == catalogId)
        return false;
    if (binding->path != catalogPath || binding->language != language)
        return true;
    binding->catalogId = catalogId;
    boundCatalog = nullptr;
    return false;
}

bool ZCatalogPrivate::bind()
{
    boundCatalog = nullptr;
    if (catalogPath.startsWith("assets:/"))
        return bindPackageCatalog();
    return bindFile();
}

// The package does not change while the application runs: a catalog read
// from it once is handed back to the runtime on later bindings.
bool ZCatalogPrivate::bindPackageCatalog()
{
    if (parsed)
        return registerParsed();
    if (!loadPackageCatalog(domain, catalogPath))
        return false;
    setParsed(MoRuntime::loadedMessageCatalog(domain.constData()));
    boundCatalog = parsed.get();
    return true;
}

// A file read before is handed back to the runtime as it is, unless it has
// changed on disk; that is checked at most once per interval, since
// switching between languages must not cost a file system call each time.
bool ZCatalogPrivate::bindFile()
{
    const qint64 now = coarseMilliseconds();
    const quint64 generation = std::exchange(checkedGeneration, CatalogChanges::generation());
    if (parsed && now - parsedCheckedAt < FileCheckInterval && generation == checkedGeneration)
        return registerParsed();
    const CatalogFileIdentity identity = CatalogFileIdentity::of(catalogPath.constData());
    if (parsed && identity.isValid() && identity == parsedIdentity) {
        parsedCheckedAt = now;
        return registerParsed();
    }

    // A file without strings loads without replacing the domain's catalog,
    // which then belongs to another file: this one answers nothing.
    const std::shared_ptr<const MessageCatalog> before
        = MoRuntime::loadedMessageCatalog(domain.constData());
    const bool loaded = MoRuntime::bindtextdomain(domain.constData(), catalogPath.constData()) == 1;
    std::shared_ptr<const MessageCatalog> after
        = MoRuntime::loadedMessageCatalog(domain.constData());
    // A file that no longer loads (removed, cut short, damaged) keeps what was
    // read from it before; it is looked at again after the interval.
    if (!loaded && parsed) {
        parsedCheckedAt = now;
        return MoRuntime::registerMessageCatalog(domain.constData(), parsed);
    }
    if (!loaded || !after || after == before) {
        setParsed(nullptr);
        return false;
    }
    setParsed(std::move(after));
    CatalogChanges::fileLoaded(QString::fromLocal8Bit(catalogPath));
    parsedIdentity = identity;
    parsedCheckedAt = now;
    boundCatalog = parsed.get();
    return true;
}

void ZCatalogPrivate::setParsed(std::shared_ptr<const MessageCatalog> catalog)
{
    parsed = std::move(catalog);
    decoded = {};
}

bool ZCatalogPrivate::registerParsed()
{
    if (!MoRuntime::registerMessageCatalog(domain.constData(), parsed))
        return false;
    boundCatalog = parsed.get();
    return true;
}

ZCatalog::ZCatalog(const QByteArray &domain, const QString &language)
    : d(new ZCatalogPrivate)
{
    static std::atomic<quint64> lastCatalogId {0};
    d->catalogId = ++lastCatalogId;
    d->domain = domain;
    d->language = language.toLocal8Bit();
    d->catalogPath = catalogLocaleDir(domain, language).toLocal8Bit();
    if (d->catalogPath.isEmpty())
        return;

    MoRuntime::bind_textdomain_codeset(domain.constData(), "UTF-8");
    CatalogStaticData *data = CatalogStaticData::instance();
    QMutexLocker locker(&data->mutex);
    d->binding = data->bindingFor(domain);
    data->forgetBindings();
    if (!data->languageEnvironment.isInstalled())
        data->languageEnvironment.install();
}

ZCatalog::~ZCatalog()
{
    delete d;
}

QString ZCatalog::translate(const QByteArray &text) const
{
    if (d->catalogPath.isEmpty())
        return QString();
    CatalogLookup lookup(d);
    if (!lookup.isReady())
        return QString();
    return d->translation(text.constData());
}

QString ZCatalog::translate(const QByteArray &context, const QByteArray &text) const
{
    if (d->catalogPath.isEmpty())
        return QString();
    CatalogLookup lookup(d);
    const ContextKey key(context, text);
    if (!lookup.isReady() || !key.data())
        return QString();
    return d->translation(key.data());
}

QString ZCatalog::translate(const QByteArray &text, const QByteArray &plural,
                            qulonglong count) const
{
    if (d->catalogPath.isEmpty())
        return QString();
    CatalogLookup lookup(d);
    if (!lookup.isReady())
        return QString();
    return d->pluralTranslation(text.constData(), plural.constData(), count);
}

QString ZCatalog::translate(const QByteArray &context, const QByteArray &text,
                            const QByteArray &plural, qulonglong count) const
{
    if (d->catalogPath.isEmpty())
        return QString();
    CatalogLookup lookup(d);
    const ContextKey key(context, text);
    if (!lookup.isReady() || !key.data())
        return QString();
    return d->pluralTranslation(key.data(), plural.constData(), count);
}

QString ZCatalog::catalogLocaleDir(const QByteArray &domain, const QString &language)
{
    const QString relativePath = relativeCatalogPath(domain, language);
    QString customDir;
    {
        CatalogStaticData *data = CatalogStaticData::instance();
        QMutexLocker locker(&data->mutex);
        customDir = data->customCatalogDirs.value(domain);
    }
    if (!customDir.isEmpty()) {
        const QString candidate = customDir + QLatin1Char('/') + relativePath;
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    for (const QString &dir : installedLocaleDirs()) {
        const QString candidate = dir + QLatin1Char('/') + relativePath;
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return packageCatalogLocation(relativePath);
}

QSet<QString> ZCatalog::availableCatalogLanguages(const QByteArray &domain)
{
    QStringList dirs = installedLocaleDirs();
    {
        CatalogStaticData *data = CatalogStaticData::instance();
        QMutexLocker locker(&data->mutex);
        const QString customDir = data->customCatalogDirs.value(domain);
        if (!customDir.isEmpty())
            dirs.prepend(customDir);
    }
    QSet<QString> languages;
    for (const QString &dir : std::as_const(dirs)) {
        const QDir localeDir(dir);
        const QStringList entries
            = localeDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QString &language : entries) {
            if (localeDir.exists(relativeCatalogPath(domain, language)))
                languages.insert(language);
        }
    }
    return languages;
}

void ZCatalog::addDomainLocaleDir(const QByteArray &domain, const QString &directory)
{
    CatalogStaticData *data = CatalogStaticData::instance();
    QMutexLocker locker(&data->mutex);
    data->customCatalogDirs.insert(domain, directory);
}
