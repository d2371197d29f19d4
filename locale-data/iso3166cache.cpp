// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "iso3166cache_p.h"

#include "iso3166cachebuilder_p.h"
#include "regularfile_p.h"
#include "zlocaledatalogging_p.h"

#include "assetstore_p.h"
#include "logtext_p.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QResource>
#include <QStandardPaths>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Hands out the ISO 3166 country and subdivision tables from two binary caches, each built from
// the iso-codes JSON when no usable one is found. loadCountries() or loadSubdivisions() must come
// first: they go through ensureLoaded() to load() or else to the builder, and both ways end in
// adopt(), which checks the bytes and publishes a pointer to them. The accessors at the end work
// out offsets from that pointer and the counts, and give 0 or null while nothing is loaded.
// m_loading guards loading and the recorded failures.
constexpr quint64 HeaderSize = 8;

const auto ResourceCacheDirectory = ":/zanfor.zi18n/iso-codes/cache/"_L1;

struct CacheNames
{
    QLatin1String cache;
    QLatin1String json;
    const char *title;
};

constexpr CacheNames CountryNames = {"iso_3166-1"_L1, "iso_3166-1.json"_L1, "ISO 3166-1"};
constexpr CacheNames SubdivisionNames = {"iso_3166-2"_L1, "iso_3166-2.json"_L1, "ISO 3166-2"};

// An application may ship the iso-codes JSON inside its package.
QString assetStoreJsonPath(QLatin1String jsonName)
{
    const std::unique_ptr<AssetStore> store = AssetStore::fromEnvironment();
    // This is the last place jsonPath() asks, so an empty result means no JSON at all, and
    // findCacheFile() turns to the resource cache.
    return store ? store->fileName("assets:/share/iso-codes/json/"_L1 + jsonName) : QString();
}

// The generic data locations first, so that a user's or an application's
// copy wins; the system's own data even when they leave it out.
QString jsonPath(QLatin1String jsonName)
{
    const QString relative = "iso-codes/json/"_L1 + jsonName;
    QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation, relative);
    if (path.isEmpty()) {
        const QString system = Iso3166Cache::systemDataDirectory() + u'/' + relative;
        if (QFileInfo(system).isFile())
            path = system;
    }
    return path.isEmpty() ? assetStoreJsonPath(jsonName) : path;
}

std::unique_ptr<QFile> openResourceCache(const QString &path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly) || quint64(file->size()) < HeaderSize)
        return {};
    return file;
}

// A cache in the cache directory counts only while the JSON exists and is not
// newer; without JSON only the pre-built resource cache is used. A link at the
// cache's path is not a cache: the rebuild replaces it.
std::unique_ptr<QFile> findCacheFile(const CacheNames &names, const QString &json)
{
    if (json.isEmpty())
        return openResourceCache(ResourceCacheDirectory + names.cache);

    const QString path = Iso3166Cache::cacheDirectory() + names.cache;
    const RegularFile::Opened cache = RegularFile::open(path, RegularFile::Links::Refuse);
    if (cache.fd < 0)
        return {};
    auto file = std::make_unique<QFile>(path);
    // The file owns the descriptor from here on, so the early return below closes it too.
    file->open(cache.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    struct stat jsonInfo;
    if (quint64(cache.info.st_size) < HeaderSize
        || stat(QFile::encodeName(json).constData(), &jsonInfo) != 0
        || RegularFile::isEarlier(cache.info.st_mtim, jsonInfo.st_mtim))
        return {};
    return file;
}

const CacheNames &namesOf(bool countries)
{
    return countries ? CountryNames : SubdivisionNames;
}

// The caller must have checked that size covers the 8-byte header.
bool isValidCountryCache(const uchar *view, quint64 size)
{
    // Widened to 64 bits so that a huge count cannot overflow the sum. The tables take 8 bytes a
    // country after the header: with 2 countries they end at 24, so at least 25 bytes are needed
    // to leave room for names.
    const quint64 count = qFromUnaligned<quint32>(view + 4);
    return qFromUnaligned<quint32>(view) == Iso3166::CountryCacheMagic && (count + 1) * 8 < size
        && view[size - 1] == 0;
}

bool isValidSubdivisionCache(const uchar *view, quint64 size)
{
    if (qFromUnaligned<quint32>(view) != Iso3166::SubdivisionCacheMagic || view[size - 1] != 0)
        return false;
    // The header is followed by 6 bytes a subdivision, the parent count, 6 bytes a parent and the
    // names. With 3 subdivisions the parent count is at 26, and with 2 parents the names start at
    // 42, so at least 43 bytes are needed.
    const quint64 parentCountOffset = HeaderSize + 6 * quint64(qFromUnaligned<quint32>(view + 4));
    if (parentCountOffset + 4 >= size)
        return false;
    const quint64 parents = qFromUnaligned<quint32>(view + parentCountOffset);
    return parentCountOffset + 4 + 6 * parents < size;
}

// Each missing folder of `path` made in turn, so that a failure names the
// folder that could not be made and why.
QString createFolder(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    // The search starts at 1 to pass over the root's slash: /a/b gives /a, then, with no slash
    // left, /a/b itself.
    for (qsizetype slash = clean.indexOf(u'/', 1);; slash = clean.indexOf(u'/', slash + 1)) {
        const QString folder = slash < 0 ? clean : clean.left(slash);
        // EEXIST is no failure: the folder may have been there, or another process may just have
        // made it.
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0 && errno != EEXIST)
            return RegularFile::describe(u"Cannot create the folder "_s + folder, errno);
        if (slash < 0)
            return {};
    }
}

} // namespace

// Checks nothing: a cache must be loaded and the four bytes must lie inside it. The read is
// unaligned because offsets such as 14, the parent count after one subdivision, are not multiples
// of four.
quint32 Iso3166Cache::CacheFile::word(quint64 offset) const
{
    return qFromUnaligned<quint32>(data() + offset);
}

const char *Iso3166Cache::CacheFile::string(quint64 offset) const
{
    // The last byte is NUL (checked on load), so the string ends inside.
    const uchar *bytes = data();
    return bytes && offset < loaded.size ? reinterpret_cast<const char *>(bytes + offset) : nullptr;
}

Iso3166Cache::Iso3166Cache() = default;

Iso3166Cache::~Iso3166Cache()
{
    m_subdivisions.loaded = {};
    m_countries.loaded = {};
}

Iso3166Cache *Iso3166Cache::instance()
{
    static Iso3166Cache cache;
    return &cache;
}

// Ends with a slash, so that file names are appended as they are; null when there is no cache
// location.
QString Iso3166Cache::cacheDirectory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return base.isEmpty() ? QString() : base + "/zanfor.zi18n/iso-codes/"_L1;
}

QString Iso3166Cache::jsonFile(QLatin1String jsonName)
{
    return jsonPath(jsonName);
}

QString Iso3166Cache::systemDataDirectory()
{
    const QString configured = qEnvironmentVariable("ZX6I18N_SYSTEM_DATA_DIR");
    return configured.isEmpty() ? QStringLiteral(ZX6_ISO_CODES_DATA_DIR) : configured;
}

Iso3166Cache::CacheFile &Iso3166Cache::cacheFile(Kind kind)
{
    return kind == Kind::Countries ? m_countries : m_subdivisions;
}

void Iso3166Cache::loadCountries()
{
    ensureLoaded(Kind::Countries);
}

void Iso3166Cache::loadSubdivisions()
{
    ensureLoaded(Kind::Subdivisions);
}

Iso3166Cache::Failure Iso3166Cache::failureOf(Kind kind) const
{
    // A load in another thread may be writing the failure.
    QMutexLocker locker(&m_loading);
    return kind == Kind::Countries ? m_countries.failure : m_subdivisions.failure;
}

Iso3166Cache::Failure Iso3166Cache::countryFailure() const
{
    return failureOf(Kind::Countries);
}

Iso3166Cache::Failure Iso3166Cache::subdivisionFailure() const
{
    return failureOf(Kind::Subdivisions);
}

void Iso3166Cache::ensureLoaded(Kind kind)
{
    CacheFile &cache = cacheFile(kind);
    // Once set, the view is not replaced, so pointers handed out earlier stay valid. After a
    // failure it is still null and the next call tries again.
    if (cache.data())
        return;
    QMutexLocker locker(&m_loading);
    // Another thread may have finished the load while this one waited; the mutex gives the
    // ordering, so a relaxed read will do.
    if (!cache.view.load(std::memory_order_relaxed))
        loadOrBuild(kind);
}

// A cache that cannot be written is used from memory all the same: the
// process then parses the JSON once, and warns once.
void Iso3166Cache::loadOrBuild(Kind kind)
{
    const bool countries = kind == Kind::Countries;
    const CacheNames &names = namesOf(countries);
    const QString json = jsonPath(names.json);
    if (load(kind, json))
        return;

    const Iso3166CacheBuilder::BuiltCache built = countries
        ? Iso3166CacheBuilder::buildCountryCache(json)
        : Iso3166CacheBuilder::buildSubdivisionCache(json);
    if (!built.error.isNull()) {
        cacheFile(kind).failure
            = {json.isEmpty() ? Problem::NotInstalled : Problem::Unreadable, json, built.error};
        return;
    }
    // The process that built the cache uses the bytes it wrote: the next
    // process maps the file.
    const QString folder = cacheDirectory();
    const QString cachePath = folder + names.cache;
    // error stays null as long as each step succeeds, so the file is written only once its folder
    // exists.
    QString error = folder.isEmpty() ? u"No cache folder"_s : createFolder(folder);
    if (error.isNull())
        error = Iso3166CacheBuilder::writeCache(cachePath, built);
    if (!error.isNull())
        qCWarning(ZLOCALEDATA_LOG).noquote()
            << "Failed to write" << names.title << "cache:" << LogText::quoted(error)
            << LogText::quoted(cachePath);
    Loaded inMemory;
    inMemory.bytes = built.bytes;
    inMemory.size = quint32(built.bytes.size());
    // Points into inMemory.bytes. Moving the byte array hands over its buffer, so the pointer
    // still holds after adopt().
    inMemory.view = reinterpret_cast<const uchar *>(inMemory.bytes.constData());
    // A bare header with a count of 0 is refused, for instance: its 8 bytes leave no room for
    // names.
    if (!adopt(kind, std::move(inMemory)))
        cacheFile(kind).failure = {Problem::Unreadable, json, u"No data in the file"_s};
}

bool Iso3166Cache::load(Kind kind, const QString &json)
{
    Loaded candidate;
    candidate.file = findCacheFile(namesOf(kind == Kind::Countries), json);
    // The size is kept in 32 bits, so a larger file is refused rather than cut.
    if (!candidate.file || candidate.file->size() > qint64(std::numeric_limits<quint32>::max()))
        return false;
    candidate.size = quint32(candidate.file->size());
    // The mapping ends with its QFile, which is why the file is kept beside the view.
    candidate.view = candidate.file->map(0, candidate.size);
    // A compressed resource cannot be mapped, so its data is unpacked into bytes; with any other
    // size than expected the view stays null and adopt() refuses it.
    if (!candidate.view && candidate.file->fileName().startsWith(u':')) {
        candidate.bytes = QResource(candidate.file->fileName()).uncompressedData();
        if (quint64(candidate.bytes.size()) == candidate.size)
            candidate.view = reinterpret_cast<const uchar *>(candidate.bytes.constData());
    }
    return adopt(kind, std::move(candidate));
}

bool Iso3166Cache::adopt(Kind kind, Loaded candidate)
{
    // The validity checks read the first 8 bytes without testing the size.
    if (!candidate.view || candidate.size < HeaderSize)
        return false;
    const bool valid = kind == Kind::Countries
        ? isValidCountryCache(candidate.view, candidate.size)
        : isValidSubdivisionCache(candidate.view, candidate.size);
    if (!valid)
        return false;
    CacheFile &cache = cacheFile(kind);
    const uchar *view = candidate.view;
    cache.loaded = std::move(candidate);
    cache.failure = {};
    // Stored last, with release, so that a thread that sees the pointer without taking the lock
    // also finds loaded filled in.
    cache.view.store(view, std::memory_order_release);
    return true;
}

quint32 Iso3166Cache::countryCount() const
{
    return m_countries.data() ? m_countries.word(4) : 0;
}

const uchar *Iso3166Cache::countryTable() const
{
    const uchar *view = m_countries.data();
    return view ? view + HeaderSize : nullptr;
}

const uchar *Iso3166Cache::alpha3Table() const
{
    const uchar *view = m_countries.data();
    // Skips the 4-byte entries of the country table: with 2 countries this table starts at 8 + 8 =
    // 16.
    return view ? view + HeaderSize + 4 * quint64(countryCount()) : nullptr;
}

// The offset counts from the start of the names, behind both tables: with 2 countries, offset 5 is
// byte 29. One past the end gives null.
const char *Iso3166Cache::countryName(quint16 offset) const
{
    return m_countries.string(HeaderSize + 8 * quint64(countryCount()) + offset);
}

quint32 Iso3166Cache::subdivisionCount() const
{
    return m_subdivisions.data() ? m_subdivisions.word(4) : 0;
}

const uchar *Iso3166Cache::subdivisionTable() const
{
    const uchar *view = m_subdivisions.data();
    return view ? view + HeaderSize : nullptr;
}

quint32 Iso3166Cache::parentCount() const
{
    return m_subdivisions.data() ? m_subdivisions.word(HeaderSize + 6 * quint64(subdivisionCount()))
                                 : 0;
}

const uchar *Iso3166Cache::parentTable() const
{
    const uchar *view = m_subdivisions.data();
    // The last 4 bytes skipped are the parent count.
    return view ? view + HeaderSize + 6 * quint64(subdivisionCount()) + 4 : nullptr;
}

const char *Iso3166Cache::subdivisionName(quint16 offset) const
{
    // The same place that isValidSubdivisionCache() checks: 3 subdivisions and 2 parents give 8 +
    // 4 + 6 * 5 = 42.
    const quint64 nameBlock
        = HeaderSize + 4 + 6 * (quint64(subdivisionCount()) + quint64(parentCount()));
    return m_subdivisions.string(nameBlock + offset);
}
