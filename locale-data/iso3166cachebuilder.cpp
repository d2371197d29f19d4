// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "iso3166cachebuilder_p.h"

#include "iso3166tables_p.h"
#include "zlocaledatalogging_p.h"

#include "regularfile_p.h"

#include "logtext_p.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Iso3166CacheBuilder::BuiltCache;
using Iso3166CacheBuilder::JsonSizeLimit;

namespace {

// Offsets are stored as quint16, so this is the last position where a name can start. The name
// itself may run past it, because only its start is addressed.
constexpr qsizetype LargestNameOffset = 0xFFFF;

// One row of any table while it is being built. The value holds a name offset, a country key or a
// parent part, depending on the table.
struct Record
{
    // Wide enough for a subdivision key. Country and alpha-3 keys need only 16 bits and are
    // narrowed when written.
    quint32 key;
    quint16 value;
};

// The English names, each stored once, addressed by 16-bit offsets. Names
// that would start beyond the last addressable offset get the empty name at
// offset 0, which is only put in front when the names do not fit.
class NameBlock
{
public:
    // Returns an index into m_names, not an offset: offsets exist only after layout(), since the
    // empty name may still have to go in front and shift them all. A name added twice gets its
    // first index again.
    int add(const QByteArray &name)
    {
        auto it = m_index.constFind(name);
        if (it != m_index.constEnd())
            return *it;
        m_names.append(name);
        m_index.insert(name, int(m_names.size() - 1));
        return int(m_names.size() - 1);
    }

    // Lays the names out; offsets()[i] is the offset of the name added as i.
    QByteArray layout(const char *cacheName)
    {
        // The second pass cannot fail, as names without room then share offset 0, so its result is
        // not checked.
        if (!lay(false)) {
            lay(true);
            qCWarning(ZLOCALEDATA_LOG)
                << "Names of the" << cacheName
                << "cache exceed 65536 bytes; names left without a name:" << m_unplaced;
        }
        return m_bytes;
    }

    // Valid only after layout(), for an index that add() returned.
    quint16 offset(int index) const { return m_offsets.at(index); }

private:
    // Starts from scratch on each call because the leading empty name moves every other name by
    // one byte. Returns false only when a name does not fit and there is no empty name to fall
    // back on.
    bool lay(bool withEmptyName)
    {
        m_bytes.clear();
        m_offsets.clear();
        m_unplaced = 0;
        if (withEmptyName)
            m_bytes.append('\0');
        for (const QByteArray &name : std::as_const(m_names)) {
            // Tests where the name would start: with 65535 bytes laid out it still gets offset
            // 65535, with 65536 it does not. Skipped names add no bytes, so once one is skipped
            // all later ones are too.
            if (m_bytes.size() > LargestNameOffset) {
                if (!withEmptyName)
                    return false;
                ++m_unplaced;
                // Skipped names still get an entry, which keeps m_offsets parallel to m_names.
                m_offsets.append(0);
                continue;
            }
            m_offsets.append(quint16(m_bytes.size()));
            m_bytes.append(name);
            m_bytes.append('\0');
        }
        return true;
    }

    QList<QByteArray> m_names;
    QHash<QByteArray, int> m_index;
    QList<quint16> m_offsets;
    QByteArray m_bytes;
    int m_unplaced = 0;
};

// Lays the names out and gives records[i] the offset of name nameIndex[i].
QByteArray placeNames(NameBlock &names, const QList<int> &nameIndex, QList<Record> &records,
                      const char *cacheName)
{
    // Must run before the records are sorted: nameIndex follows the order in which they were
    // appended, and sorting would pair names with the wrong keys.
    const QByteArray bytes = names.layout(cacheName);
    for (qsizetype i = 0; i < records.size(); ++i)
        records[i].value = names.offset(nameIndex.at(i));
    return bytes;
}

struct JsonFile
{
    QByteArray bytes;
    struct timespec modified
    {
    };
    QString error; // null when read
};

// The whole JSON file, if it is a regular file within the size limit.
JsonFile readJsonFile(const QString &jsonPath, const char *jsonName)
{
    JsonFile json;
    if (jsonPath.isEmpty()) {
        json.error = u"not found in the data folders"_s;
        qCWarning(ZLOCALEDATA_LOG) << "Unable to open" << jsonName
                                   << "iso-codes/json/"_L1 + QLatin1String(jsonName) << json.error;
        return json;
    }
    const RegularFile::Opened opened = RegularFile::open(jsonPath, RegularFile::Links::Follow);
    if (opened.fd < 0) {
        json.error = opened.error;
        qCWarning(ZLOCALEDATA_LOG).noquote()
            << "Unable to open" << jsonName << LogText::quoted(jsonPath)
            << LogText::quoted(json.error);
        return json;
    }
    QFile file;
    // The QFile takes over the descriptor, so the returns below close it without further code.
    file.open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    if (opened.info.st_size > JsonSizeLimit) {
        json.error = u"larger than 64 MiB"_s;
        qCWarning(ZLOCALEDATA_LOG).nospace().noquote()
            << "Not reading " << jsonName << " " << LogText::quoted(jsonPath) << ": "
            << opened.info.st_size << " bytes, larger than the limit of 64 MiB";
        return json;
    }
    // Taken at opening, before the read, so that a change made during the read leaves the JSON
    // with a later time than the cache's stamp.
    json.modified = opened.info.st_mtim;
    // Reads no more than the size checked above, even if the file has grown since.
    json.bytes = file.read(opened.info.st_size);
    if (file.error() != QFileDevice::NoError) {
        json.error = file.errorString();
        json.bytes.clear();
        qCWarning(ZLOCALEDATA_LOG).noquote()
            << "Unable to read" << jsonName << LogText::quoted(jsonPath)
            << LogText::quoted(json.error);
    }
    return json;
}

// Reads the JSON and hands its array under `key` to build(); the cache bytes
// or, when the JSON cannot be had, none. Memory running out while the JSON is
// read or parsed must not take the application down: the data is then missing.
template<typename Build>
BuiltCache buildFrom(const QString &jsonPath, const char *jsonName, QLatin1String key, Build build)
{
    BuiltCache cache;
    try {
        const JsonFile json = readJsonFile(jsonPath, jsonName);
        cache.error = json.error;
        if (json.error.isNull()) {
            cache.jsonModified = json.modified;
            // Text that does not parse, or that lacks the key, reaches build() as an empty array.
            cache.bytes = build(QJsonDocument::fromJson(json.bytes).object().value(key).toArray());
        }
    } catch (const std::bad_alloc &) {
        // Drops the time stamp and anything else already filled in, so that only the error
        // remains.
        cache = {};
        cache.error = u"out of memory"_s;
        qCWarning(ZLOCALEDATA_LOG).noquote()
            << "Out of memory while reading" << jsonName << LogText::quoted(jsonPath);
    }
    return cache;
}

// Appends the value's bytes in native order and without padding, which is why the table views read
// with unaligned loads.
template<typename T> void appendRaw(QByteArray &out, T value)
{
    out.append(reinterpret_cast<const char *>(&value), sizeof(T));
}

// A record takes 6 bytes with a wide key and 4 without, the strides that the table views step by.
void appendRecords(QByteArray &out, const QList<Record> &records, bool wideKey)
{
    for (const Record &record : records) {
        if (wideKey)
            appendRaw<quint32>(out, record.key);
        else
            appendRaw<quint16>(out, quint16(record.key));
        appendRaw<quint16>(out, record.value);
    }
}

// Lookups are binary searches and need ascending keys. A subdivision key has its country in the
// upper 16 bits, so this also puts the records of one country next to each other, as
// countryRange() requires.
void sortByKey(QList<Record> &records)
{
    std::sort(records.begin(), records.end(),
              [](const Record &a, const Record &b) { return a.key < b.key; });
}

// Sets *error only on failure. A write that returns 0 sets no errno and is reported as EIO, which
// also keeps the loop from spinning.
bool writeAll(int fd, const QByteArray &bytes, int *error)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        // A short write is retried: the retry reports the real cause (EFBIG, ENOSPC).
        if (n <= 0) {
            *error = n < 0 ? errno : EIO;
            return false;
        }
        written += n;
    }
    return true;
}

// An unnamed file in `folder` when the file system has them (nothing is left
// behind by a writer that dies), else a named one.
int createTemporaryFile(const QByteArray &folder, QByteArray *name)
{
    // An empty *name tells the caller that the file is unnamed. Any failure here, not just missing
    // support, leads to the named file.
    const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0)
        return fd;
    *name = folder + "/.iso-cache-XXXXXX";
    // Replaces the X characters in place, so *name ends up holding the real path.
    return mkostemp(name->data(), O_CLOEXEC);
}

// Gives the unnamed file `fd` a fresh name in `folder`.
bool linkTemporaryFile(int fd, const QByteArray &folder, QByteArray *name, int *error)
{
    // An open file without a name can be linked through its /proc entry, provided that linkat
    // follows that symlink.
    const QByteArray source = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = folder + "/.iso-cache-"
            + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        if (linkat(AT_FDCWD, source.constData(), AT_FDCWD, name->constData(), AT_SYMLINK_FOLLOW)
            == 0)
            return true;
        // Only a name already taken is worth another random try; other errors would repeat.
        if (errno != EEXIST)
            break;
    }
    *error = errno;
    // Leaves the caller no name to unlink, since none was created.
    name->clear();
    return false;
}

} // namespace

QString Iso3166CacheBuilder::writeCache(const QString &cachePath, const BuiltCache &cache)
{
    // The temporary file goes in the same folder because rename cannot cross file systems.
    const QString folderPath = QFileInfo(cachePath).path();
    const QByteArray folder = QFile::encodeName(folderPath);
    QByteArray temporary;
    const int fd = createTemporaryFile(folder, &temporary);
    if (fd < 0)
        return RegularFile::describe(u"Cannot create a file in "_s + folderPath, errno);
    int error = 0;
    QString failure;
    // Leaves the access time alone and sets the modification time to the JSON's.
    const struct timespec times[2] = {{0, UTIME_OMIT}, cache.jsonModified};
    // The order matters: writing would change the modification time, so the stamp comes after it,
    // and the file gets a name only once it is complete. The mode is set explicitly because the
    // umask or mkostemp may have made it narrower.
    if (!writeAll(fd, cache.bytes, &error))
        failure = RegularFile::describe(u"Cannot write"_s, error);
    else if (fchmod(fd, 0644) != 0 || futimens(fd, times) != 0)
        failure = RegularFile::describe(u"Cannot stamp the new file"_s, errno);
    else if (temporary.isEmpty() && !linkTemporaryFile(fd, folder, &temporary, &error))
        failure = RegularFile::describe(u"Cannot create a file in "_s + folderPath, error);
    // Closes on every path, since close can report a delayed write error. An earlier failure is
    // kept as the cause.
    if (::close(fd) != 0 && failure.isNull())
        failure = RegularFile::describe(u"Cannot write"_s, errno);
    // Not synced to disk: a cache torn by a crash fails validation and is
    // rebuilt, and the rename alone keeps readers from seeing a partial file.
    if (failure.isNull()
        && ::rename(temporary.constData(), QFile::encodeName(cachePath).constData()) != 0)
        failure = RegularFile::describe(u"Cannot rename the new file to "_s + cachePath, errno);
    // An unnamed file needs no removal: it vanished when it was closed.
    if (!failure.isNull() && !temporary.isEmpty())
        ::unlink(temporary.constData());
    return failure;
}

namespace {

// Layout: magic, count, alpha-2 records, alpha-3 records, names. With 2 countries the tables start
// at bytes 8 and 16 and the names at 24.
QByteArray countryCacheBytes(const QJsonArray &countries)
{
    QList<Record> alpha2Records;
    QList<Record> alpha3Records;
    QList<int> nameIndex;
    alpha2Records.reserve(countries.size());
    alpha3Records.reserve(countries.size());
    nameIndex.reserve(countries.size());
    NameBlock names;
    for (const QJsonValue &element : countries) {
        const QJsonObject country = element.toObject();
        const QString alpha2 = country.value("alpha_2"_L1).toString();
        // Skipped before anything is appended, so the three lists stay parallel.
        if (alpha2.size() != 2)
            continue;
        const CountryKey key = Iso3166::encodeAlpha2(alpha2);
        alpha2Records.append({key, 0});
        nameIndex.append(names.add(country.value("name"_L1).toString().toUtf8()));
        // Added even when the country has no alpha-3 code, with key 0, because a single count in
        // the file serves both tables.
        alpha3Records.append({Iso3166::encodeAlpha3(country.value("alpha_3"_L1).toString()), key});
    }
    const QByteArray nameBytes = placeNames(names, nameIndex, alpha2Records, "ISO 3166-1");
    sortByKey(alpha2Records);
    sortByKey(alpha3Records);

    QByteArray out;
    out.reserve(8 + 8 * alpha2Records.size() + nameBytes.size());
    appendRaw<quint32>(out, Iso3166::CountryCacheMagic);
    appendRaw<quint32>(out, quint32(alpha2Records.size()));
    appendRecords(out, alpha2Records, false);
    appendRecords(out, alpha3Records, false);
    out.append(nameBytes);
    return out;
}

// Layout: magic, count, subdivision records, parent count, parent records, names. With 3
// subdivisions, one of which has a parent, the parent count is at byte 26, its record at 30 and
// the names at 36.
QByteArray subdivisionCacheBytes(const QJsonArray &subdivisions)
{
    QList<Record> subdivisionRecords;
    QList<Record> parentRecords;
    QList<int> nameIndex;
    subdivisionRecords.reserve(subdivisions.size());
    nameIndex.reserve(subdivisions.size());
    NameBlock names;
    for (const QJsonValue &element : subdivisions) {
        const QJsonObject subdivision = element.toObject();
        const SubdivisionKey key
            = Iso3166::encodeSubdivisionCode(subdivision.value("code"_L1).toString());
        subdivisionRecords.append({key, 0});
        nameIndex.append(names.add(subdivision.value("name"_L1).toString().toUtf8()));
        const quint16 parent
            = Iso3166::encodeParentReference(subdivision.value("parent"_L1).toString());
        // Only subdivisions with a parent get a record here, so this table needs a count of its
        // own.
        if (parent != 0)
            parentRecords.append({key, parent});
    }
    const QByteArray nameBytes = placeNames(names, nameIndex, subdivisionRecords, "ISO 3166-2");
    sortByKey(subdivisionRecords);
    sortByKey(parentRecords);

    QByteArray out;
    out.reserve(12 + 6 * (subdivisionRecords.size() + parentRecords.size()) + nameBytes.size());
    appendRaw<quint32>(out, Iso3166::SubdivisionCacheMagic);
    appendRaw<quint32>(out, quint32(subdivisionRecords.size()));
    appendRecords(out, subdivisionRecords, true);
    appendRaw<quint32>(out, quint32(parentRecords.size()));
    appendRecords(out, parentRecords, true);
    out.append(nameBytes);
    return out;
}

} // namespace

// Only builds the bytes in memory; storing them is left to writeCache(), which does not look at
// the error field.
Iso3166CacheBuilder::BuiltCache Iso3166CacheBuilder::buildCountryCache(const QString &jsonPath)
{
    qCDebug(ZLOCALEDATA_LOG) << "Rebuilding ISO 3166-1 cache";
    return buildFrom(jsonPath, "iso_3166-1.json", "3166-1"_L1, countryCacheBytes);
}

Iso3166CacheBuilder::BuiltCache Iso3166CacheBuilder::buildSubdivisionCache(const QString &jsonPath)
{
    qCDebug(ZLOCALEDATA_LOG) << "Rebuilding ISO 3166-2 cache";
    // The last name is the top-level JSON key whose array holds the entries.
    return buildFrom(jsonPath, "iso_3166-2.json", "3166-2"_L1, subdivisionCacheBytes);
}
