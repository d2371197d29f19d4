// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// zlocale without usable ISO data: missing, unreadable, or an unwritable
// cache; and the system's data found when XDG_DATA_DIRS leaves it out.
#include "testfiles.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Runs the zlocale program as a separate process, once per data row, and checks its exit code,
// standard output and standard error. initTestCase() first lays out a temporary directory with an
// empty data directory, an oversized data file and a plain file in place of a cache directory. The
// rows name these by relative path, and data() turns them into environment variables for the child
// process. The directory therefore has to be complete before the first row runs.
class tst_ZlocaleIsoData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void data_data();
    void data();

private:
    QTemporaryDir m_home;
};

void tst_ZlocaleIsoData::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The path of the program comes from the environment; without it no row could run.
    QVERIFY(QFile::exists(qEnvironmentVariable("ZX6_ZLOCALE")));
    QVERIFY(QDir().mkpath(m_home.filePath(u"empty"_s)));
    // Sparse: larger than the 64 MiB limit, no room taken.
    QVERIFY(writeSparseFile(m_home.filePath(u"large/iso-codes/json/iso_3166-1.json"_s),
                            65 * 1024 * 1024));
    // A regular file used as the cache directory: creating anything below it fails with "Not a
    // directory", whatever the user's permissions are.
    QVERIFY(writeFile(m_home.filePath(u"blocked-cache"_s), {}));
}

// An empty dataDirs or systemData column means that the variable is left unset, while "empty"
// names a directory that exists but holds nothing. The last two columns hold pieces that must
// occur in the output, not the full text.
void tst_ZlocaleIsoData::data_data()
{
    QTest::addColumn<QString>("dataDirs");
    QTest::addColumn<QString>("systemData");
    QTest::addColumn<QString>("cacheHome");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<QStringList>("errors");

    const QString json = m_home.filePath(u"large/iso-codes/json/iso_3166-1.json"_s);
    QTest::newRow("not installed")
        << "empty"
        << "empty"
        << "cache" << 1 << QStringList()
        << QStringList {u"No ISO 3166 data is installed."_s, u"iso-codes"_s};
    QTest::newRow("cannot be read")
        << "large"
        << "empty"
        << "cache" << 3 << QStringList()
        << QStringList {u"The ISO 3166 data in"_s, json, u"cannot be read: larger than 64 MiB."_s};
    // The data is used from memory, after one warning.
    QTest::newRow("cache cannot be written")
        << ""
        << ""
        << "blocked-cache" << 0 << QStringList {u"Germany"_s}
        << QStringList {u"Failed to write ISO 3166-1 cache:"_s, u"Not a directory"_s};
    QTest::newRow("system data without XDG_DATA_DIRS naming it")
        << "empty"
        << ""
        << "cache" << 0 << QStringList {u"Germany"_s} << QStringList();
}

void tst_ZlocaleIsoData::data()
{
    QFETCH(QString, dataDirs);
    QFETCH(QString, systemData);
    QFETCH(QString, cacheHome);
    QFETCH(int, status);
    QFETCH(QStringList, output);
    QFETCH(QStringList, errors);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Fixes the language, since the expected messages and "Germany" are English.
    environment.insert(u"LANGUAGE"_s, u"en_US"_s);
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    environment.insert(u"HOME"_s, m_home.path());
    environment.insert(u"XDG_DATA_HOME"_s, m_home.filePath(u"empty"_s));
    environment.insert(u"XDG_CACHE_HOME"_s, m_home.filePath(cacheHome));
    // Removed first, so that a value inherited from the caller cannot decide a row that leaves
    // systemData empty.
    environment.remove(u"ZX6I18N_SYSTEM_DATA_DIR"_s);
    if (dataDirs.isEmpty())
        environment.remove(u"XDG_DATA_DIRS"_s);
    else
        environment.insert(u"XDG_DATA_DIRS"_s, m_home.filePath(dataDirs));
    if (!systemData.isEmpty())
        environment.insert(u"ZX6I18N_SYSTEM_DATA_DIR"_s, m_home.filePath(systemData));

    QProcess zlocale;
    zlocale.setProcessEnvironment(environment);
    zlocale.start(qEnvironmentVariable("ZX6_ZLOCALE"), {u"country"_s, u"de"_s});
    // Also false if the program could not be started or runs past the default limit of 30 seconds.
    QVERIFY(zlocale.waitForFinished());
    const QString out = QString::fromUtf8(zlocale.readAllStandardOutput());
    const QString err = QString::fromUtf8(zlocale.readAllStandardError());
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(zlocale.exitStatus(), QProcess::NormalExit);
    QVERIFY2(zlocale.exitCode() == status, qPrintable(err));
    for (const QString &piece : std::as_const(output))
        QVERIFY2(out.contains(piece), qPrintable(out));
    // A row without expected output demands silence, since the loop above would accept any text.
    // The same holds for errors below.
    if (output.isEmpty())
        QCOMPARE(out, QString());
    for (const QString &piece : std::as_const(errors))
        QVERIFY2(err.contains(piece), qPrintable(err));
    if (errors.isEmpty())
        QCOMPARE(err, QString());
    // One warning per cache, not one per lookup.
    QVERIFY2(err.count(u"Failed to write ISO 3166-1"_s) <= 1, qPrintable(err));
    // Zero is accepted as well, because this check runs for the rows with a writable cache too.
    QVERIFY2(err.count(u"Failed to write ISO 3166-2"_s) <= 1, qPrintable(err));
}

QTEST_GUILESS_MAIN(tst_ZlocaleIsoData)
#include "tst_zlocaleisodata.moc"
