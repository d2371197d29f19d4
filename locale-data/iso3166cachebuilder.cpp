#include "iso3166cachebuilder_p.h"

#include "iso3166tables_p.h"
#include "zlocaledatalogging_p.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSaveFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype LargestNameOffset = 0xFFFF;

struct Record
{
    quint32 key;
    quint16 value;
};

// The English names, each stored once, addressed by 16-bit offsets. Names
// that would start beyond the last addressable offset get the empty name at
// offset 0, which is only put in front when the names do not fit.
class NameBlock
{
public:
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
        if (!lay(false)) {
            lay(true);
            qCWarning(ZLOCALEDATA_LOG)
                << "Names of the" << cacheName
                << "cache exceed 65536 bytes; names left without a name:" << m_unplaced;
        }
        return m_bytes;
    }

    quint16 offset(int index) const { return m_offsets.at(index); }

private:
    bool lay(bool withEmptyName)
    {
        m_bytes.clear();
        m_offsets.clear();
        m_unplaced = 0;
        if (withEmptyName)
            m_bytes.append('\0');
        for (const QByteArray &name : std::as_const(m_names)) {
            if (m_bytes.size() > LargestNameOffset) {
                if (!withEmptyName)
                    return false;
                ++m_unplaced;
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
    const QByteArray bytes = names.layout(cacheName);
    for (qsizetype i = 0; i < records.size(); ++i)
        records[i].value = names.offset(nameIndex.at(i));
    return bytes;
}

QJsonArray readJsonArray(const QString &jsonPath, const char *jsonName, QLatin1String key,
                         bool *opened)
{
    *opened = false;
    if (jsonPath.isEmpty()) {
        qCWarning(ZLOCALEDATA_LOG)
            << "Unable to open" << jsonName << "iso-codes/json/"_L1 + QLatin1String(jsonName)
            << QStringLiteral("not found in the generic data locations");
        return {};
    }
    QFile file(jsonPath);
    *opened = file.open(QIODevice::ReadOnly);
    if (!*opened) {
        qCWarning(ZLOCALEDATA_LOG)
            << "Unable to open" << jsonName << jsonPath << file.errorString();
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object().value(key).toArray();
}

template<typename T> void appendRaw(QByteArray &out, T value)
{
    out.append(reinterpret_cast<const char *>(&value), sizeof(T));
}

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

void sortByKey(QList<Record> &records)
{
    std::sort(records.begin(), records.end(),
              [](const Record &a, const Record &b) { return a.key < b.key; });
}

// Written to a temporary file and renamed, so no reader ever sees a torn cache.
// Unbuffered: a write that fails (full disk, file-size limit) must fail here;
// buffered, it would fail in commit's flush, which still publishes the short file.
void writeCache(const QString &cachePath, const char *what, const QByteArray &bytes)
{
    QSaveFile file(cachePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(ZLOCALEDATA_LOG).nospace()
            << "Failed to write " << what << " cache: " << file.errorString() << " "
            << file.fileName();
    }
}

} // namespace

namespace Iso3166CacheBuilder {

void buildCountryCache(const QString &jsonPath, const QString &cachePath)
{
    qCDebug(ZLOCALEDATA_LOG) << "Rebuilding ISO 3166-1 cache";
    bool opened = false;
    const QJsonArray countries = readJsonArray(jsonPath, "iso_3166-1.json", "3166-1"_L1, &opened);
    if (!opened)
        return;

    QList<Record> alpha2Records;
    QList<Record> alpha3Records;
    QList<int> nameIndex;
    NameBlock names;
    for (const QJsonValue &element : countries) {
        const QJsonObject country = element.toObject();
        const QString alpha2 = country.value("alpha_2"_L1).toString();
        if (alpha2.size() != 2)
            continue;
        const CountryKey key = Iso3166::encodeAlpha2(alpha2);
        alpha2Records.append({key, 0});
        nameIndex.append(names.add(country.value("name"_L1).toString().toUtf8()));
        alpha3Records.append({Iso3166::encodeAlpha3(country.value("alpha_3"_L1).toString()), key});
    }
    const QByteArray nameBytes = placeNames(names, nameIndex, alpha2Records, "ISO 3166-1");
    sortByKey(alpha2Records);
    sortByKey(alpha3Records);

    QByteArray out;
    appendRaw<quint32>(out, Iso3166::CountryCacheMagic);
    appendRaw<quint32>(out, quint32(alpha2Records.size()));
    appendRecords(out, alpha2Records, false);
    appendRecords(out, alpha3Records, false);
    out.append(nameBytes);
    writeCache(cachePath, "ISO 3166-1", out);
}

void buildSubdivisionCache(const QString &jsonPath, const QString &cachePath)
{
    qCDebug(ZLOCALEDATA_LOG) << "Rebuilding ISO 3166-2 cache";
    bool opened = false;
    const QJsonArray subdivisions
        = readJsonArray(jsonPath, "iso_3166-2.json", "3166-2"_L1, &opened);
    if (!opened)
        return;

    QList<Record> subdivisionRecords;
    QList<Record> parentRecords;
    QList<int> nameIndex;
    NameBlock names;
    for (const QJsonValue &element : subdivisions) {
        const QJsonObject subdivision = element.toObject();
        const SubdivisionKey key
            = Iso3166::encodeSubdivisionCode(subdivision.value("code"_L1).toString());
        subdivisionRecords.append({key, 0});
        nameIndex.append(names.add(subdivision.value("name"_L1).toString().toUtf8()));
        const quint16 parent
            = Iso3166::encodeParentReference(subdivision.value("parent"_L1).toString());
        if (parent != 0)
            parentRecords.append({key, parent});
    }
    const QByteArray nameBytes = placeNames(names, nameIndex, subdivisionRecords, "ISO 3166-2");
    sortByKey(subdivisionRecords);
    sortByKey(parentRecords);

    QByteArray out;
    appendRaw<quint32>(out, Iso3166::SubdivisionCacheMagic);
    appendRaw<quint32>(out, quint32(subdivisionRecords.size()));
    appendRecords(out, subdivisionRecords, true);
    appendRaw<quint32>(out, quint32(parentRecords.size()));
    appendRecords(out, parentRecords, true);
    out.append(nameBytes);
    writeCache(cachePath, "ISO 3166-2", out);
}

} // namespace Iso3166CacheBuilder
