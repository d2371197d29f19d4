#include "iso3166cache_p.h"

#include "iso3166cachebuilder_p.h"

#include "assetstore_p.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QResource>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

constexpr quint64 HeaderSize = 8;

const auto ResourceCacheDirectory = ":/zanfor.zi18n/iso-codes/cache/"_L1;

struct CacheNames
{
    QLatin1String cache;
    QLatin1String json;
};

constexpr CacheNames CountryNames = {"iso_3166-1"_L1, "iso_3166-1.json"_L1};
constexpr CacheNames SubdivisionNames = {"iso_3166-2"_L1, "iso_3166-2.json"_L1};

// An application may ship the iso-codes JSON inside its package.
QString assetStoreJsonPath(QLatin1String jsonName)
{
    const std::unique_ptr<AssetStore> store = AssetStore::fromEnvironment();
    return store ? store->fileName("assets:/share/iso-codes/json/"_L1 + jsonName) : QString();
}

QString jsonPath(QLatin1String jsonName)
{
    const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                "iso-codes/json/"_L1 + jsonName);
    return path.isEmpty() ? assetStoreJsonPath(jsonName) : path;
}

std::unique_ptr<QFile> openAtLeastHeader(const QString &path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly) || quint64(file->size()) < HeaderSize)
        return {};
    return file;
}

// A cache in the cache directory counts only while the JSON exists and is not
// newer; without JSON only the pre-built resource cache is used.
std::unique_ptr<QFile> findCacheFile(const CacheNames &names, const QString &json)
{
    if (json.isEmpty())
        return openAtLeastHeader(ResourceCacheDirectory + names.cache);

    auto file = openAtLeastHeader(Iso3166Cache::cacheDirectory() + names.cache);
    if (file && file->fileTime(QFileDevice::FileModificationTime) < QFileInfo(json).lastModified())
        return {};
    return file;
}

const CacheNames &namesOf(bool countries)
{
    return countries ? CountryNames : SubdivisionNames;
}

} // namespace

quint32 Iso3166Cache::CacheFile::word(quint64 offset) const
{
    return qFromUnaligned<quint32>(view + offset);
}

const char *Iso3166Cache::CacheFile::string(quint64 offset) const
{
    // The last byte is NUL (checked on load), so the string ends inside.
    return view && offset < size ? reinterpret_cast<const char *>(view + offset) : nullptr;
}

Iso3166Cache::Iso3166Cache() = default;

Iso3166Cache::~Iso3166Cache()
{
    m_subdivisions = {};
    m_countries = {};
}

Iso3166Cache *Iso3166Cache::instance()
{
    static Iso3166Cache cache;
    return &cache;
}

QString Iso3166Cache::cacheDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + "/zanfor.zi18n/iso-codes/"_L1;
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

void Iso3166Cache::ensureLoaded(Kind kind)
{
    if (cacheFile(kind).view || load(kind))
        return;
    const bool countries = kind == Kind::Countries;
    const QString json = jsonPath(namesOf(countries).json);
    const QString cache = cacheDirectory() + namesOf(countries).cache;
    QDir().mkpath(cacheDirectory());
    if (countries)
        Iso3166CacheBuilder::buildCountryCache(json, cache);
    else
        Iso3166CacheBuilder::buildSubdivisionCache(json, cache);
    load(kind);
}

static bool isValidCountryCache(const uchar *view, quint64 size)
{
    const quint64 count = qFromUnaligned<quint32>(view + 4);
    return qFromUnaligned<quint32>(view) == Iso3166::CountryCacheMagic && (count + 1) * 8 < size
        && view[size - 1] == 0;
}

static bool isValidSubdivisionCache(const uchar *view, quint64 size)
{
    if (qFromUnaligned<quint32>(view) != Iso3166::SubdivisionCacheMagic || view[size - 1] != 0)
        return false;
    const quint64 parentCountOffset = HeaderSize + 6 * quint64(qFromUnaligned<quint32>(view + 4));
    if (parentCountOffset + 4 >= size)
        return false;
    const quint64 parents = qFromUnaligned<quint32>(view + parentCountOffset);
    return parentCountOffset + 4 + 6 * parents < size;
}

bool Iso3166Cache::load(Kind kind)
{
    const bool countries = kind == Kind::Countries;
    const CacheNames &names = namesOf(countries);
    CacheFile candidate;
    candidate.file = findCacheFile(names, jsonPath(names.json));
    if (!candidate.file || candidate.file->size() > qint64(std::numeric_limits<quint32>::max()))
        return false;
    candidate.size = quint32(candidate.file->size());
    candidate.view = candidate.file->map(0, candidate.size);
    if (!candidate.view && candidate.file->fileName().startsWith(u':')) {
        candidate.inflated = QResource(candidate.file->fileName()).uncompressedData();
        if (quint64(candidate.inflated.size()) == candidate.size)
            candidate.view = reinterpret_cast<const uchar *>(candidate.inflated.constData());
    }
    if (!candidate.view)
        return false;
    const bool valid = countries ? isValidCountryCache(candidate.view, candidate.size)
                                 : isValidSubdivisionCache(candidate.view, candidate.size);
    if (!valid)
        return false;
    cacheFile(kind) = std::move(candidate);
    return true;
}

quint32 Iso3166Cache::countryCount() const
{
    return m_countries.view ? m_countries.word(4) : 0;
}

const uchar *Iso3166Cache::countryTable() const
{
    return m_countries.view ? m_countries.view + HeaderSize : nullptr;
}

const uchar *Iso3166Cache::alpha3Table() const
{
    return m_countries.view ? m_countries.view + HeaderSize + 4 * quint64(countryCount()) : nullptr;
}

const char *Iso3166Cache::countryName(quint16 offset) const
{
    return m_countries.string(HeaderSize + 8 * quint64(countryCount()) + offset);
}

quint32 Iso3166Cache::subdivisionCount() const
{
    return m_subdivisions.view ? m_subdivisions.word(4) : 0;
}

const uchar *Iso3166Cache::subdivisionTable() const
{
    return m_subdivisions.view ? m_subdivisions.view + HeaderSize : nullptr;
}

quint32 Iso3166Cache::parentCount() const
{
    return m_subdivisions.view ? m_subdivisions.word(HeaderSize + 6 * quint64(subdivisionCount()))
                               : 0;
}

const uchar *Iso3166Cache::parentTable() const
{
    return m_subdivisions.view
        ? m_subdivisions.view + HeaderSize + 6 * quint64(subdivisionCount()) + 4
        : nullptr;
}

const char *Iso3166Cache::subdivisionName(quint16 offset) const
{
    const quint64 nameBlock
        = HeaderSize + 4 + 6 * (quint64(subdivisionCount()) + quint64(parentCount()));
    return m_subdivisions.string(nameBlock + offset);
}
