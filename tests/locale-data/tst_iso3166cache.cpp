// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "iso3166cache_p.h"
#include "iso3166cachebuilder_p.h"
#include "testfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QResource>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Four of the six elements become countries: Ghostland has no alpha_2 and the one of Threeland has
// three letters. Noalpha lacks only alpha_3 and is kept. AT repeats the name "France" to show that
// equal names share their storage.
const QByteArray CountriesJson = R"({"3166-1": [
    {"alpha_2": "FR", "alpha_3": "FRA", "name": "France"},
    {"alpha_3": "GHO", "name": "Ghostland"},
    {"alpha_2": "XYZ", "alpha_3": "XYZ", "name": "Threeland"},
    {"alpha_2": "DE", "alpha_3": "DEU", "name": "Germany"},
    {"alpha_2": "NA", "name": "Noalpha"},
    {"alpha_2": "AT", "alpha_3": "AUT", "name": "France"}
]})";

// All five elements are kept, "bad" under key 0. The two parents are written in different forms,
// "GB-ENG" and "ENG", and must lead to the same part.
const QByteArray SubdivisionsJson = R"({"3166-2": [
    {"code": "GB-LND", "name": "London, City of", "parent": "GB-ENG"},
    {"code": "GB-ENG", "name": "England"},
    {"code": "GB-KEN", "name": "Kent", "parent": "ENG"},
    {"code": "bad", "name": "Nowhere"},
    {"code": "FR-75", "name": "Paris"}
]})";

// The cache returns a null pointer for a name when its data is unavailable; that becomes an empty
// string here.
QString nameOf(const char *name)
{
    return name ? QString::fromUtf8(name) : QString();
}

QString countryName(const Iso3166Cache &cache, const char *alpha2)
{
    // find() gives the index of the key in the sorted table, or a negative number when it is not
    // there, so the sign must be checked before the cast to quint32.
    const qint64 i = Iso3166::find(cache.countries(), Iso3166::encodeAlpha2(QLatin1String(alpha2)));
    return i < 0 ? QString() : nameOf(cache.countryName(cache.countries().nameOffset(quint32(i))));
}

QString subdivisionName(const Iso3166Cache &cache, SubdivisionKey key)
{
    const qint64 i = Iso3166::find(cache.subdivisions(), key);
    // The value stored beside a subdivision's key is the offset of its name, which
    // subdivisionName() turns into text.
    return i < 0 ? QString()
                 : nameOf(cache.subdivisionName(cache.subdivisions().value(quint32(i))));
}

ino_t inode(const QString &path)
{
    // Zeroed first, so that a path that cannot be examined gives inode 0.
    struct stat info = {};
    stat(QFile::encodeName(path).constData(), &info);
    return info.st_ino;
}

template<typename T> void putWord(QByteArray &bytes, qsizetype offset, T value)
{
    // Copied bytewise because the offset need not be aligned for T. The caller must keep offset +
    // sizeof(T) within the array. data() detaches, so another QByteArray sharing the bytes stays
    // as it was.
    memcpy(bytes.data() + offset, &value, sizeof(T));
}

} // namespace

using Damage = std::function<void(QByteArray &)>;
// Lets a Damage travel through a test data column, from addColumn to QFETCH.
Q_DECLARE_METATYPE(Damage)

class tst_Iso3166Cache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls init() and cleanup() around each data row too, so rows do not see each other's
    // files.
    void init();
    void cleanup();

    void buildsCountries();
    void buildsSubdivisions();
    void malformedJsonLeavesDataUnavailable();
    void sameTimeCacheUsedNewerJsonRebuilds();
    void damagedCacheRebuilt_data();
    void damagedCacheRebuilt();
    void unwritableCacheDirectory();
    void cachePathTakenByAnotherFile_data();
    void cachePathTakenByAnotherFile();
    void cacheOfFutureJsonIsCurrent();
    void jsonRefused_data();
    void jsonRefused();
    void systemDataAfterDataLocations_data();
    void systemDataAfterDataLocations();
    void notInstalled();
    void outOfMemory();
    void missingJsonAndResource();
    void resourceCacheWithoutJson();
    void overlongNameBlock();

private:
    // The data folder here is the one that init() puts into XDG_DATA_DIRS, so a file written to
    // this path is found by the lookup in the data locations.
    QString jsonPath(const char *name) const
    {
        return m_home->path() + "/data/iso-codes/json/"_L1 + QLatin1String(name);
    }
    // cacheDirectory() ends with a slash, so the name is appended directly.
    QString cachePath(const char *name) const
    {
        return Iso3166Cache::cacheDirectory() + QLatin1String(name);
    }
    // A failed QVERIFY marks the test as failed but returns only from this helper, not from the
    // calling test.
    void writeFixtures()
    {
        QVERIFY(writeFile(jsonPath("iso_3166-1.json"), CountriesJson));
        QVERIFY(writeFile(jsonPath("iso_3166-2.json"), SubdivisionsJson));
    }

    // Deletes the folder with all files of the test when it is reset.
    std::unique_ptr<QTemporaryDir> m_home;
    // Kept as a member so that cleanup() can unregister the resource even when the test stopped at
    // a failed check. Empty when none is registered.
    QString m_registeredResource;
};

void tst_Iso3166Cache::initTestCase()
{
    // Must come before the first path is asked for, so that the cache directory is not the user's
    // real one.
    QStandardPaths::setTestModeEnabled(true);
}

// Every test gets its own home (hence cache directory) and data directory.
void tst_Iso3166Cache::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    qputenv("HOME", QFile::encodeName(m_home->path()));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_home->path() + "/data"_L1));
    // Nothing from the system's own data folder.
    qputenv("ZX6I18N_SYSTEM_DATA_DIR", QFile::encodeName(m_home->path() + "/no-data"_L1));
}

void tst_Iso3166Cache::cleanup()
{
    // A resource left registered would offer its caches to the tests that follow. It goes before
    // the folder that holds its file.
    if (!m_registeredResource.isEmpty())
        QVERIFY(QResource::unregisterResource(m_registeredResource));
    m_registeredResource.clear();
    m_home.reset();
}

void tst_Iso3166Cache::buildsCountries()
{
    writeFixtures();
    Iso3166Cache cache;
    cache.loadCountries();

    // Elements without a two-letter alpha_2 leave no trace, not even a name.
    QCOMPARE(cache.countryCount(), 4u);
    const QByteArray bytes = readFile(cachePath("iso_3166-1"));
    QVERIFY(!bytes.contains("Ghostland"));
    QVERIFY(!bytes.contains("Threeland"));
    QCOMPARE(bytes.count("France"), 1); // identical names are stored once

    const Iso3166::CountryTable countries = cache.countries();
    QList<CountryKey> keys;
    for (quint32 i = 0; i < countries.count; ++i)
        keys.append(countries.key(i));
    // A key holds the two letters as bytes, the first one high: "AT" is 0x41 and 0x54, so 0x4154.
    // The order is AT, DE, FR, NA, not that of the JSON.
    QCOMPARE(keys, (QList<CountryKey> {0x4154, 0x4445, 0x4652, 0x4E41}));
    QCOMPARE(countryName(cache, "DE"), u"Germany"_s);
    QCOMPARE(countryName(cache, "AT"), u"France"_s);
    QCOMPARE(countryName(cache, "NA"), u"Noalpha"_s);

    // Sorted by alpha-3 key; the country without alpha_3 has key 0 and comes first.
    const Iso3166::Alpha3Table alpha3 = cache.alpha3Codes();
    QCOMPARE(alpha3.key(0), 0);
    QCOMPARE(alpha3.country(0), 0x4E41);
    // Looks up the row by its alpha-3 key and reads the alpha-2 key from it, DEU to DE (0x4445).
    QCOMPARE(alpha3.country(quint32(Iso3166::find(alpha3, Iso3166::encodeAlpha3(u"DEU")))), 0x4445);
}

void tst_Iso3166Cache::buildsSubdivisions()
{
    writeFixtures();
    Iso3166Cache cache;
    cache.loadSubdivisions();

    // The malformed code "bad" is counted too; unlike a country without alpha_2, such an element
    // is not dropped.
    QCOMPARE(cache.subdivisionCount(), 5u);
    QCOMPARE(cache.subdivisions().key(0), 0u); // the malformed code sorts first
    QCOMPARE(subdivisionName(cache, Iso3166::encodeSubdivisionCode(u"GB-LND")),
             u"London, City of"_s);
    QCOMPARE(subdivisionName(cache, Iso3166::encodeSubdivisionCode(u"FR-75")), u"Paris"_s);

    // Both forms of parent reference give the same part.
    const Iso3166::SubdivisionTable parents = cache.parents();
    // Only GB-KEN and GB-LND name a parent, so the table has two rows, sorted by the child's key.
    // The value is just the part behind the country, as the parent lies in the same country.
    QCOMPARE(parents.count, 2u);
    const quint16 eng = Iso3166::partOf(Iso3166::encodeSubdivisionCode(u"GB-ENG"));
    QCOMPARE(parents.key(0), Iso3166::encodeSubdivisionCode(u"GB-KEN"));
    QCOMPARE(parents.value(0), eng);
    QCOMPARE(parents.key(1), Iso3166::encodeSubdivisionCode(u"GB-LND"));
    QCOMPARE(parents.value(1), eng);
}

void tst_Iso3166Cache::malformedJsonLeavesDataUnavailable()
{
    // Breaks off inside an element, whereas the second file is no JSON from the start.
    QVERIFY(writeFile(jsonPath("iso_3166-1.json"), "{\"3166-1\": [{\"alpha_2\": \"DE\", "));
    QVERIFY(writeFile(jsonPath("iso_3166-2.json"), "not json"));
    Iso3166Cache cache;
    cache.loadCountries();
    cache.loadSubdivisions();
    QCOMPARE(cache.countryCount(), 0u);
    QVERIFY(!cache.countryTable());
    // Offset 0 is the lowest there is, so a null pointer here means that there is no name block at
    // all.
    QVERIFY(!cache.countryName(0));
    QCOMPARE(cache.subdivisionCount(), 0u);
    QCOMPARE(cache.parentCount(), 0u);
    QVERIFY(!cache.subdivisionName(0));
    // The empty caches written are rejected, not used.
    QCOMPARE(readFile(cachePath("iso_3166-1")).size(), 8);
    // With no entries only the fixed fields remain: magic and count for countries, 8 bytes, and a
    // parent count on top for subdivisions, 12 bytes.
    QCOMPARE(readFile(cachePath("iso_3166-2")).size(), 12);
}

void tst_Iso3166Cache::sameTimeCacheUsedNewerJsonRebuilds()
{
    writeFixtures();
    // The temporary object builds and writes the cache, and is gone before the files are changed.
    Iso3166Cache().loadCountries();
    const QDateTime built = QFileInfo(cachePath("iso_3166-1")).lastModified();

    // Different content, same time as the cache: the cache is current.
    QVERIFY(writeFile(jsonPath("iso_3166-1.json"),
                      R"({"3166-1": [{"alpha_2": "JP", "alpha_3": "JPN", "name": "Japan"}]})"));
    // With equal times the four countries of the old cache must still be served, although the JSON
    // now holds just one.
    QVERIFY(setModificationTime(jsonPath("iso_3166-1.json"), built));
    {
        Iso3166Cache cache;
        cache.loadCountries();
        QCOMPARE(cache.countryCount(), 4u);
    }

    // Ten seconds older than the JSON, the cache is out of date and has to be rebuilt, now with
    // Japan alone.
    QVERIFY(setModificationTime(cachePath("iso_3166-1"), built.addSecs(-10)));
    Iso3166Cache cache;
    cache.loadCountries();
    QCOMPARE(cache.countryCount(), 1u);
    QCOMPARE(countryName(cache, "JP"), u"Japan"_s);
}

void tst_Iso3166Cache::damagedCacheRebuilt_data()
{
    QTest::addColumn<bool>("countries");
    QTest::addColumn<Damage>("damage");

    // One byte short of the magic and count that start the file.
    QTest::newRow("7 bytes") << true << Damage([](QByteArray &b) { b.truncate(7); });
    QTest::newRow("wrong magic") << true << Damage([](QByteArray &b) { b[3] = 'X'; });
    QTest::newRow("last byte not NUL") << true << Damage([](QByteArray &b) { b.back() = 'x'; });
    // (N + 1) * 8 wraps to 8 in 32 bits.
    QTest::newRow("count overflows 32 bits")
        << true << Damage([](QByteArray &b) { putWord<quint32>(b, 4, 0x20000000); });
    QTest::newRow("subdivisions: wrong magic") << false << Damage([](QByteArray &b) { b[0] = 0; });
    QTest::newRow("subdivisions: last byte not NUL")
        << false << Damage([](QByteArray &b) { b.back() = 'x'; });
    // 6 * N1 wraps to 0 in 32 bits, so N2 would be read from offset 8.
    QTest::newRow("subdivision count overflows 32 bits")
        << false << Damage([](QByteArray &b) { putWord<quint32>(b, 4, 0xAAAAAAABu * 2); });
    QTest::newRow("parent count overflows 32 bits") << false << Damage([](QByteArray &b) {
        // The parent count stands behind the 8-byte head and six bytes for each subdivision. The
        // fixture has five, so it is at 8 + 6 * 5 = 38.
        const quint32 n1 = qFromUnaligned<quint32>(b.constData() + 4);
        putWord<quint32>(b, 8 + 6 * n1, 0xD5555556u);
    });
    QTest::newRow("parent count past the end") << false << Damage([](QByteArray &b) {
        const quint32 n1 = qFromUnaligned<quint32>(b.constData() + 4);
        // As many parents as the file has bytes cannot fit, but unlike the row above the count is
        // small enough not to overflow.
        putWord<quint32>(b, 8 + 6 * n1, quint32(b.size()));
    });
}

void tst_Iso3166Cache::damagedCacheRebuilt()
{
    QFETCH(bool, countries);
    QFETCH(Damage, damage);
    writeFixtures();
    const char *name = countries ? "iso_3166-1" : "iso_3166-2";
    {
        // Writes a good cache first. The scope ends the object before its file is overwritten with
        // the damaged bytes.
        Iso3166Cache cache;
        countries ? cache.loadCountries() : cache.loadSubdivisions();
    }
    const QByteArray good = readFile(cachePath(name));
    QByteArray bad = good;
    damage(bad);
    // Written after the JSON, so the file's time gives no reason to rebuild; its content has to.
    QVERIFY(writeFile(cachePath(name), bad));

    Iso3166Cache cache;
    countries ? cache.loadCountries() : cache.loadSubdivisions();
    // The rebuilt file must match the first one byte for byte, which also shows that building from
    // the same JSON gives the same bytes.
    QCOMPARE(readFile(cachePath(name)), good);
    QCOMPARE(countries ? cache.countryCount() : cache.subdivisionCount(), countries ? 4u : 5u);
    if (!countries)
        QCOMPARE(cache.parentCount(), 2u);
}

void tst_Iso3166Cache::unwritableCacheDirectory()
{
    writeFixtures();
    // A regular file in the cache directory's place: even root cannot create
    // a file in it.
    const QString blocker = QFileInfo(Iso3166Cache::cacheDirectory()).path();
    // Creates only the parent folder, as the place of the cache directory itself is taken by the
    // file.
    QDir().mkpath(QFileInfo(blocker).path());
    QVERIFY(writeFile(blocker, "in the way"));

    // Built in memory once, with one warning naming the folder and the reason.
    Iso3166Cache cache;
    // The text must match exactly. The reason is ENOTDIR because the path leads through a regular
    // file.
    QTest::ignoreMessage(
        QtWarningMsg,
        u"Failed to write ISO 3166-1 cache: \"Cannot create a file in %1: %2\" \"%3\""_s
            .arg(blocker, qt_error_string(ENOTDIR), cachePath("iso_3166-1"))
            .toUtf8());
    cache.loadCountries();
    // Set only after the expected warning. From here on a warning fails the test, so the second
    // load must not try to write again.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    cache.loadCountries();
    QCOMPARE(cache.countryCount(), 4u);
    QCOMPARE(countryName(cache, "DE"), u"Germany"_s);
    // Failing to write the cache is no failure of the data, which is complete in memory.
    QCOMPARE(cache.countryFailure().problem, Iso3166Cache::Problem::None);

    // A later process writes the cache once the way is clear.
    QVERIFY(QFile::remove(blocker));
    // A new object stands in for the later process, since the first one keeps what it built.
    Iso3166Cache later;
    later.loadCountries();
    QCOMPARE(later.countryCount(), 4u);
    QVERIFY(QFileInfo(cachePath("iso_3166-1")).isFile());
}

void tst_Iso3166Cache::cachePathTakenByAnotherFile_data()
{
    QTest::addColumn<QString>("planted");
    QTest::newRow("link to a file") << u"link"_s;
    QTest::newRow("dangling link") << u"dangling"_s;
    QTest::newRow("link to a valid cache") << u"cache link"_s;
    QTest::newRow("FIFO") << u"fifo"_s;
}

// Whatever stands at the cache path is replaced by the new cache: a link is
// never followed (neither read as a cache nor written through), a FIFO never
// blocks.
void tst_Iso3166Cache::cachePathTakenByAnotherFile()
{
    QFETCH(QString, planted);
    writeFixtures();
    const QString path = cachePath("iso_3166-1");
    // The directory must exist before something can be planted in it; no cache has been written
    // yet in most rows.
    QVERIFY(QDir().mkpath(Iso3166Cache::cacheDirectory()));
    const QString victim = m_home->filePath(u"victim"_s);
    QByteArray victimBytes = "precious notes";
    if (planted == "cache link"_L1) {
        // A valid cache of other data, made current for the fixtures' JSON.
        QVERIFY(writeFile(jsonPath("iso_3166-1.json"),
                          R"({"3166-1": [{"alpha_2": "JP", "alpha_3": "JPN", "name": "Japan"}]})"));
        Iso3166Cache().loadCountries();
        // The cache of Japan becomes the link's target, and the path is free for the link.
        QVERIFY(QFile::rename(path, victim));
        writeFixtures();
        // Dated a day ahead, the target would pass as current for the fixtures' JSON. If the link
        // were followed, the count below would be 1 instead of 4.
        QVERIFY(setModificationTime(victim, QDateTime::currentDateTime().addDays(1)));
        victimBytes = readFile(victim);
    } else if (planted != "dangling"_L1) {
        QVERIFY(writeFile(victim, victimBytes));
    }
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test.
    if (planted == "fifo"_L1)
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(victim, path));

    Iso3166Cache cache;
    cache.loadCountries();
    QCOMPARE(cache.countryCount(), 4u);
    QCOMPARE(countryName(cache, "DE"), u"Germany"_s);
    QVERIFY(!QFileInfo(path).isSymLink());
    QVERIFY(QFileInfo(path).isFile());
    // Writing through the dangling link would have created its target; through the other links it
    // would have changed the target's bytes.
    if (planted == "dangling"_L1)
        QVERIFY(!QFileInfo::exists(victim));
    else if (planted != "fifo"_L1)
        QCOMPARE(readFile(victim), victimBytes);
}

// A JSON file dated in the future (clock skew, an unpacked archive): the
// cache built from it carries its time and is current for the next process.
void tst_Iso3166Cache::cacheOfFutureJsonIsCurrent()
{
    writeFixtures();
    const QDateTime future = QDateTime::currentDateTime().addDays(30);
    QVERIFY(setModificationTime(jsonPath("iso_3166-1.json"), future));
    Iso3166Cache().loadCountries();
    // Both times are read back from the file system instead of being compared with "future", which
    // may be finer than what the file system stores.
    QCOMPARE(QFileInfo(cachePath("iso_3166-1")).lastModified(),
             QFileInfo(jsonPath("iso_3166-1.json")).lastModified());
    // A new cache replaces the file at this path instead of being written into it, so an unchanged
    // inode shows that nothing was written.
    const ino_t built = inode(cachePath("iso_3166-1"));

    Iso3166Cache later;
    later.loadCountries();
    QCOMPARE(later.countryCount(), 4u);
    QCOMPARE(inode(cachePath("iso_3166-1")), built); // used, not written again
}

void tst_Iso3166Cache::jsonRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // The reason is what countryFailure() or the built cache reports; the warning for the large
    // file is worded differently.
    QTest::newRow("above 64 MiB") << u"large"_s << u"larger than 64 MiB"_s;
    QTest::newRow("FIFO") << u"fifo"_s << u"Not a regular file"_s;
    QTest::newRow("folder") << u"folder"_s << u"Not a regular file"_s;
}

// Read only when it is a regular file of a sane size; the data is then
// missing, and the reason kept for tools to tell.
void tst_Iso3166Cache::jsonRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString json = jsonPath("iso_3166-1.json");
    // Creates the folder around the JSON file, since neither a FIFO nor a sparse file can be made
    // without it.
    QVERIFY(QDir().mkpath(QFileInfo(json).path()));
    if (kind == "large"_L1) {
        // One byte above the limit of 64 * 1024 * 1024 = 67108864, hence the 67108865 in the
        // message. A sparse file takes next to no disk space.
        QVERIFY(writeSparseFile(json, Iso3166CacheBuilder::JsonSizeLimit + 1));
        QTest::ignoreMessage(QtWarningMsg,
                             u"Not reading iso_3166-1.json \"%1\": 67108865 bytes, larger than "
                             "the limit of 64 MiB"_s.arg(json)
                                 .toUtf8());
        Iso3166Cache cache;
        cache.loadCountries();
        QCOMPARE(cache.countryCount(), 0u);
        // Unreadable, not NotInstalled: a file was found, so its path and the reason are kept
        // along with the problem.
        QCOMPARE(cache.countryFailure().problem, Iso3166Cache::Problem::Unreadable);
        QCOMPARE(cache.countryFailure().path, json);
        QCOMPARE(cache.countryFailure().reason, reason);
        QVERIFY(!QFileInfo::exists(cachePath("iso_3166-1")));
        // The large file is listed by the data locations and went through the cache; the other two
        // kinds go to the builder directly.
        return;
    }
    // Not listed by the data locations; read directly it must fail at once.
    if (kind == "fifo"_L1)
        QCOMPARE(mkfifo(QFile::encodeName(json).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkpath(json));
    QTest::ignoreMessage(
        QtWarningMsg, u"Unable to open iso_3166-1.json \"%1\" \"%2\""_s.arg(json, reason).toUtf8());
    // Called without the cache object in between. Returning at all matters for the FIFO, which
    // must not block.
    const Iso3166CacheBuilder::BuiltCache built = Iso3166CacheBuilder::buildCountryCache(json);
    QVERIFY(built.bytes.isEmpty());
    QCOMPARE(built.error, reason);
}

// Without environment variables naming it, the system's own data is found
// after the data locations, which still come first.
void tst_Iso3166Cache::systemDataAfterDataLocations_data()
{
    QTest::addColumn<bool>("fixturesInDataLocations");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    // The range allows for changes in the installed country list; the fixtures give exactly 4.
    // Both lists have DE as Germany, which is checked too.
    QTest::newRow("XDG_DATA_DIRS without it") << false << 200 << 1000;
    QTest::newRow("XDG_DATA_DIRS with the fixtures") << true << 4 << 4;
}

void tst_Iso3166Cache::systemDataAfterDataLocations()
{
    QFETCH(bool, fixturesInDataLocations);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    if (fixturesInDataLocations)
        writeFixtures();
    const pid_t child = fork();
    if (child == 0) {
        // Unset in the child only, so the test process keeps the setting from init().
        qunsetenv("ZX6I18N_SYSTEM_DATA_DIR");
        Iso3166Cache cache;
        cache.loadCountries();
        const bool found = cache.countryCount() >= quint32(minimum)
            && cache.countryCount() <= quint32(maximum) && countryName(cache, "DE") == "Germany"_L1;
        // _exit() skips exit handlers and the flushing of output buffers copied from the parent,
        // which would print their content twice. The exit code is the child's only answer.
        _exit(found ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this must be checked before WEXITSTATUS.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

void tst_Iso3166Cache::notInstalled()
{
    // No fixtures are written, and the system folder set by init() does not exist, so the search
    // finds nothing.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Unable to open iso_3166-1.json"_s));
    Iso3166Cache cache;
    cache.loadCountries();
    QCOMPARE(cache.countryCount(), 0u);
    QCOMPARE(cache.countryFailure().problem, Iso3166Cache::Problem::NotInstalled);
    // No file was found, so there is no path to report.
    QVERIFY(cache.countryFailure().path.isEmpty());
}

// Memory running out while a JSON file is read: the data is missing, the
// process goes on. A child with a small address space; not with the
// sanitizers, whose shadow memory needs a large one.
void tst_Iso3166Cache::outOfMemory()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("The address space limit does not work with a sanitizer");
#endif
    // Below the limit of 64 MiB, so the size check lets it through, but more than the 32 MiB that
    // the child may still allocate.
    QVERIFY(writeSparseFile(jsonPath("iso_3166-1.json"), 60 * 1024 * 1024));
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGABRT, SIG_DFL); // no crash report from a process without memory
        QFile statm(u"/proc/self/statm"_s);
        if (!statm.open(QIODevice::ReadOnly))
            _exit(2);
        // The first field of statm is the size of the address space in pages, taken here as 4096
        // bytes each.
        const rlim_t used = statm.readLine().split(' ').value(0).toULongLong() * 4096;
        // Leaves 32 MiB above what is in use: enough to go on running, too little for the 60 MiB
        // file.
        const rlimit space = {used + 32 * 1024 * 1024, RLIM_INFINITY};
        // Exit code 2 means that the limit could not be set up, 1 that the cache gave the wrong
        // answer.
        if (setrlimit(RLIMIT_AS, &space) != 0)
            _exit(2);
        // Swallows the warnings, which would otherwise go through the test's own message handler
        // in the child.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        Iso3166Cache cache;
        cache.loadCountries();
        _exit(cache.countryCount() == 0 && cache.countryFailure().reason == u"out of memory"_s ? 0
                                                                                               : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // An uncaught std::bad_alloc ends in abort(), that is, in a signal and not in an exit.
    QVERIFY2(WIFEXITED(status), "the allocation failure escaped");
    QCOMPARE(WEXITSTATUS(status), 0);
}

void tst_Iso3166Cache::missingJsonAndResource()
{
    // A cache in the cache directory is ignored while the JSON is missing.
    writeFixtures();
    Iso3166Cache().loadCountries();
    QVERIFY(QFile::remove(jsonPath("iso_3166-1.json")));

    Iso3166Cache cache;
    // No data location has the file, so the warning shows the relative path that was searched for.
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(
            u"^Unable to open iso_3166-1.json \"iso-codes/json/iso_3166-1.json\" \".+\"$"_s));
    cache.loadCountries();
    QCOMPARE(cache.countryCount(), 0u);
}

void tst_Iso3166Cache::resourceCacheWithoutJson()
{
    const QString rcc = qEnvironmentVariable("ZX6_RCC");
    QVERIFY(!rcc.isEmpty());
    // Caches built from the fixtures go into a resource file: the country
    // cache stored (mapped in place), the subdivision cache compressed
    // (cannot be mapped; made large enough to be worth compressing).
    writeFixtures();
    QByteArray subdivisions = SubdivisionsJson;
    // Cuts the closing "]}" off so that more elements can be appended; it is put back when the
    // file is written.
    subdivisions.chop(subdivisions.size() - subdivisions.lastIndexOf(']'));
    // A hundred districts, DE-100 to DE-199, which differ only in their codes, so the cache
    // compresses well.
    for (int i = 100; i < 200; ++i)
        subdivisions += ",{\"code\": \"DE-" + QByteArray::number(i) + "\", \"name\": \"District\"}";
    QVERIFY(writeFile(jsonPath("iso_3166-2.json"), subdivisions + "]}"));
    {
        Iso3166Cache cache;
        cache.loadCountries();
        cache.loadSubdivisions();
    }
    const QString qrc = m_home->filePath("caches.qrc");
    QVERIFY(writeFile(
        qrc,
        u"<RCC><qresource prefix=\"/zanfor.zi18n/iso-codes/cache\">"
        "<file alias=\"iso_3166-1\" compression-algorithm=\"none\">%1</file>"
        "<file alias=\"iso_3166-2\" compression-algorithm=\"zlib\" threshold=\"0\">"
        "%2</file></qresource></RCC>"_s.arg(cachePath("iso_3166-1"), cachePath("iso_3166-2"))
            .toUtf8()));
    const QString rccFile = m_home->filePath("caches.rcc");
    // Waits for rcc to finish and returns its exit code, so the file is complete when it is
    // registered.
    QCOMPARE(QProcess::execute(rcc, {u"--binary"_s, u"-o"_s, rccFile, qrc}), 0);
    QVERIFY(QResource::registerResource(rccFile));
    // Noted right after registering, before the next check can end the test.
    m_registeredResource = rccFile;
    // Had rcc stored the cache as it is, the case of data that cannot be mapped would go untested.
    QCOMPARE(QResource(u":/zanfor.zi18n/iso-codes/cache/iso_3166-2"_s).compressionAlgorithm(),
             QResource::ZlibCompression);

    // A different cache in the cache directory must not be used without JSON.
    QVERIFY(writeFile(jsonPath("iso_3166-1.json"),
                      R"({"3166-1": [{"alpha_2": "JP", "alpha_3": "JPN", "name": "Japan"}]})"));
    // Leaves a cache of Japan alone in the cache directory. The count of 4 below can then come
    // only from the resource.
    Iso3166Cache().loadCountries();
    QVERIFY(QFile::remove(jsonPath("iso_3166-1.json")));
    QVERIFY(QFile::remove(jsonPath("iso_3166-2.json")));

    Iso3166Cache cache;
    cache.loadCountries();
    cache.loadSubdivisions();
    QCOMPARE(cache.countryCount(), 4u);
    QCOMPARE(countryName(cache, "DE"), u"Germany"_s);
    // Read from the compressed subdivision cache, as the check before it read from the stored
    // country cache.
    QCOMPARE(subdivisionName(cache, Iso3166::encodeSubdivisionCode(u"GB-KEN")), u"Kent"_s);
}

void tst_Iso3166Cache::overlongNameBlock()
{
    // 100 distinct names of 1000 bytes: only the first 66 start within the
    // 16-bit offsets once the empty name is put in front.
    QByteArray json = "{\"3166-2\": [";
    // A name is 999 times the letter i % 26 and then the digit i % 10. That pair repeats only
    // after 130 names, so all 100 differ and none can share storage.
    for (int i = 0; i < 100; ++i) {
        json += u"%1{\"code\": \"DE-%2\", \"name\": \"%3\"}"_s.arg(i ? u","_s : QString())
                    .arg(i + 100)
                    .arg(QString(999, QChar(u'a' + i % 26)) + QString::number(i % 10))
                    .toUtf8();
    }
    json += "]}";
    QVERIFY(writeFile(jsonPath("iso_3166-2.json"), json));

    Iso3166Cache cache;
    // The empty name takes byte 0 and a name with its NUL 1001 bytes, so name i starts at 1 + 1001
    // * i. Name 65 starts at 65066, but name 66 at 66067, above 65535, which leaves 100 - 66 = 34.
    QTest::ignoreMessage(QtWarningMsg,
                         "Names of the ISO 3166-2 cache exceed 65536 bytes; names left without a "
                         "name: 34");
    cache.loadSubdivisions();
    // Subdivisions whose name did not fit stay in the table and can still be found; their name is
    // the empty one.
    QCOMPARE(cache.subdivisionCount(), 100u);
    for (int i = 0; i < 100; ++i) {
        const QString name
            = subdivisionName(cache, Iso3166::encodeSubdivisionCode(u"DE-%1"_s.arg(i + 100)));
        if (i < 66)
            QCOMPARE(name, QString(999, QChar(u'a' + i % 26)) + QString::number(i % 10));
        else
            QCOMPARE(name, QString(u""_s));
    }
}

QTEST_GUILESS_MAIN(tst_Iso3166Cache)
#include "tst_iso3166cache.moc"
