// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Faults while an ISO cache is written: a writer killed half-way, a writer
// that hits the file-size limit. Writers are forked children; the kill points
// are hooks on the C library's write and rename that only a child arms.
#include "iso3166cache_p.h"
#include "logcapture.h"
#include "testfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <memory>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

enum class DeathPoint { None, MidWrite, BeforePublish };

// Armed only between fork and _exit of a writer child.
volatile DeathPoint deathPoint = DeathPoint::None;
char cacheDirectoryPath[4096];

bool isBelowCacheDirectory(int fd)
{
    char link[64];
    char target[4096] = {};
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    return length > 0 && strncmp(target, cacheDirectoryPath, strlen(cacheDirectoryPath)) == 0;
}

} // namespace

// Qt writes and renames its files through these; exported from the test
// executable, they take precedence over the C library's.
extern "C" Q_DECL_EXPORT ssize_t write(int fd, const void *buffer, size_t count)
{
    if (deathPoint == DeathPoint::MidWrite && count > 1 && isBelowCacheDirectory(fd)) {
        syscall(SYS_write, fd, buffer, count / 2);
        raise(SIGKILL);
    }
    return syscall(SYS_write, fd, buffer, count);
}

static void dieBeforePublishing(const char *path)
{
    if (deathPoint == DeathPoint::BeforePublish
        && strncmp(path, cacheDirectoryPath, strlen(cacheDirectoryPath)) == 0)
        raise(SIGKILL);
}

// The new cache, an unnamed temporary file, is linked under a temporary name
// and renamed over the cache path.
extern "C" Q_DECL_EXPORT int linkat(int fromDirectory, const char *from, int toDirectory,
                                    const char *to, int flags)
{
    dieBeforePublishing(to);
    return int(syscall(SYS_linkat, fromDirectory, from, toDirectory, to, flags));
}

extern "C" Q_DECL_EXPORT int rename(const char *from, const char *to)
{
    dieBeforePublishing(to);
    return int(syscall(SYS_rename, from, to));
}

Q_DECLARE_METATYPE(DeathPoint)

namespace {

// Runs writer(), which must not return normally in a killed writer, in a
// forked child; returns the child's wait status.
template<typename Writer> int runWriterChild(Writer writer)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(writer());
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

QString countryName(const Iso3166Cache &cache, const char *alpha2)
{
    const qint64 i = Iso3166::find(cache.countries(), Iso3166::encodeAlpha2(QLatin1String(alpha2)));
    return i < 0 ? QString()
                 : QString::fromUtf8(cache.countryName(cache.countries().nameOffset(quint32(i))));
}

} // namespace

class tst_IsoCacheFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void killedWriterLeavesNoTornCache_data();
    void killedWriterLeavesNoTornCache();
    void fileSizeLimitLeavesNoCache_data();
    void fileSizeLimitLeavesNoCache();
    void unwritableCache_data();
    void unwritableCache();
    void concurrentWritersAgree();

private:
    QString cachePath() const { return Iso3166Cache::cacheDirectory() + "iso_3166-1"_L1; }
    QStringList cacheDirectoryEntries() const
    {
        return QDir(Iso3166Cache::cacheDirectory()).entryList(QDir::Files | QDir::Hidden);
    }
    // A later process: it must see the whole real data or rebuild it.
    void verifyLaterLoadIsComplete();

    std::unique_ptr<QTemporaryDir> m_home;
    QString m_json;
    quint32 m_countryCount = 0;
};

void tst_IsoCacheFaults::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    const QString real = "/usr/share/iso-codes/json/iso_3166-1.json"_L1;
    const QJsonArray countries
        = QJsonDocument::fromJson(readFile(real)).object().value("3166-1"_L1).toArray();
    for (const QJsonValue &country : countries)
        m_countryCount += country.toObject().value("alpha_2"_L1).toString().size() == 2;
    QVERIFY2(m_countryCount > 200, "iso-codes JSON not installed");
}

// Every test gets its own home (hence cache directory) and a copy of the
// real iso-codes JSON.
void tst_IsoCacheFaults::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    qputenv("HOME", QFile::encodeName(m_home->path()));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_home->path() + "/data"_L1));
    m_json = m_home->path() + "/data/iso-codes/json/iso_3166-1.json"_L1;
    QVERIFY(QDir().mkpath(QFileInfo(m_json).path()));
    QVERIFY(QFile::copy("/usr/share/iso-codes/json/iso_3166-1.json"_L1, m_json));
    QVERIFY(QDir().mkpath(Iso3166Cache::cacheDirectory()));
    const QByteArray directory = QFile::encodeName(Iso3166Cache::cacheDirectory());
    QVERIFY(size_t(directory.size()) < sizeof cacheDirectoryPath);
    strcpy(cacheDirectoryPath, directory.constData());
}

void tst_IsoCacheFaults::verifyLaterLoadIsComplete()
{
    Iso3166Cache cache;
    cache.loadCountries();
    QCOMPARE(cache.countryCount(), m_countryCount);
    QCOMPARE(countryName(cache, "DE"), u"Germany"_s);
    QCOMPARE(countryName(cache, "ZW"), u"Zimbabwe"_s);
}

void tst_IsoCacheFaults::killedWriterLeavesNoTornCache_data()
{
    QTest::addColumn<DeathPoint>("killAt");
    QTest::addColumn<bool>("staleCache");
    QTest::newRow("mid-write") << DeathPoint::MidWrite << false;
    QTest::newRow("before publishing") << DeathPoint::BeforePublish << false;
    QTest::newRow("mid-write over stale cache") << DeathPoint::MidWrite << true;
    QTest::newRow("before publishing over stale cache") << DeathPoint::BeforePublish << true;
}

void tst_IsoCacheFaults::killedWriterLeavesNoTornCache()
{
    QFETCH(DeathPoint, killAt);
    QFETCH(bool, staleCache);

    QByteArray stale;
    if (staleCache) {
        // A complete cache of older JSON: one country.
        QTemporaryDir old;
        const QString oldJson = old.path() + "/old.json"_L1;
        QVERIFY(writeFile(oldJson,
                          R"({"3166-1": [{"alpha_2": "DE", "alpha_3": "DEU", "name": "Old"}]})"));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(old.path()));
        QVERIFY(QDir().mkpath(old.path() + "/iso-codes/json"_L1));
        QVERIFY(QFile::rename(oldJson, old.path() + "/iso-codes/json/iso_3166-1.json"_L1));
        Iso3166Cache().loadCountries();
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_home->path() + "/data"_L1));
        stale = readFile(cachePath());
        QVERIFY(!stale.isEmpty());
        QVERIFY(setModificationTime(cachePath(), QDateTime::currentDateTime().addDays(-1)));
    }

    const int status = runWriterChild([killAt] {
        deathPoint = killAt;
        Iso3166Cache().loadCountries();
        return 0;
    });
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL,
             "the writer passed its kill point");

    // Either the old cache is untouched or there is none; never a torn one.
    QCOMPARE(readFile(cachePath()), stale);
    verifyLaterLoadIsComplete();
}

void tst_IsoCacheFaults::fileSizeLimitLeavesNoCache_data()
{
    QTest::addColumn<bool>("cutAfterName");
    QTest::newRow("inside the tables") << false;
    // A cut just after a name's NUL leaves a file that would pass validation.
    QTest::newRow("after the next to last name") << true;
}

void tst_IsoCacheFaults::fileSizeLimitLeavesNoCache()
{
    QFETCH(bool, cutAfterName);
    Iso3166Cache().loadCountries();
    const QByteArray complete = readFile(cachePath());
    QVERIFY(QFile::remove(cachePath()));
    QVERIFY(complete.size() > 2048);
    const qsizetype limit = cutAfterName ? complete.lastIndexOf('\0', -2) + 1 : 1024;

    // The process goes on with the cache in memory, and says what went wrong.
    const quint32 expected = m_countryCount;
    const int status = runWriterChild([limit, expected] {
        const rlimit fileSize = {rlim_t(limit), rlim_t(limit)};
        signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
            return 2;
        const LogCapture log(nullptr);
        Iso3166Cache cache;
        cache.loadCountries();
        if (cache.countryCount() != expected || countryName(cache, "DE") != u"Germany"_s)
            return 1;
        const QStringList warnings = log.warnings();
        return !warnings.isEmpty() && warnings.last().contains(qt_error_string(EFBIG)) ? 0 : 3;
    });
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(cacheDirectoryEntries(), QStringList());
    verifyLaterLoadIsComplete();
}

void tst_IsoCacheFaults::unwritableCache_data()
{
    QTest::addColumn<bool>("onProcFileSystem");
    // Root may write anywhere else: a directory in the cache's place, and a
    // file system that has no room for new files at all.
    QTest::newRow("directory in the cache's place") << false;
    QTest::newRow("read-only file system") << true;
}

// The data is then used from memory for the process, with one warning that
// names the folder and the system's reason.
void tst_IsoCacheFaults::unwritableCache()
{
    QFETCH(bool, onProcFileSystem);
    const QByteArray home = qgetenv("HOME");
    if (onProcFileSystem)
        qputenv("HOME", "/proc/self");
    else
        QVERIFY(QDir().mkpath(cachePath()));
    const QString reason = onProcFileSystem
        ? u"Cannot create the folder /proc/self/.qttest: "_s + qt_error_string(ENOENT)
        : u"Cannot rename the new file to "_s + cachePath() + u": "_s + qt_error_string(EISDIR);
    QTest::ignoreMessage(
        QtWarningMsg,
        u"Failed to write ISO 3166-1 cache: \"%1\" \"%2\""_s.arg(reason, cachePath()).toUtf8());
    Iso3166Cache cache;
    cache.loadCountries();
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    cache.loadCountries();
    QCOMPARE(cache.countryCount(), m_countryCount);
    QCOMPARE(countryName(cache, "DE"), u"Germany"_s);
    QCOMPARE(cacheDirectoryEntries(), QStringList());

    qputenv("HOME", home);
    QVERIFY(QDir().rmdir(cachePath()) || onProcFileSystem);
    verifyLaterLoadIsComplete();
}

// Processes that find no cache at the same time all build it; each reads a
// whole cache, its own or another's.
void tst_IsoCacheFaults::concurrentWritersAgree()
{
    const quint32 expected = m_countryCount;
    QList<pid_t> writers;
    for (int i = 0; i < 6; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            Iso3166Cache cache;
            cache.loadCountries();
            _exit(cache.countryCount() == expected && countryName(cache, "DE") == u"Germany"_s ? 0
                                                                                               : 1);
        }
        writers.append(child);
    }
    for (const pid_t writer : std::as_const(writers)) {
        int status = 0;
        QCOMPARE(waitpid(writer, &status, 0), writer);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
    QCOMPARE(cacheDirectoryEntries(), QStringList {u"iso_3166-1"_s});
    verifyLaterLoadIsComplete();
}

QTEST_GUILESS_MAIN(tst_IsoCacheFaults)
#include "tst_isocachefaults.moc"
