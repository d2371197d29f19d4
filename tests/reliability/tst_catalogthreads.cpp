// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Catalogs used from many threads at once: the first lookup, the decoding of
// each translation and the reading of a replaced file race with lookups of
// the same catalog and of another catalog of the same file. The catalogs
// that reloads replace are dropped once nothing may read them.
#include "catalogchanges_p.h"
#include "testfiles.h"
#include "threadrun.h"
#include "zcatalog.h"
#include "zlocalizedstring.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString compiled(const char *language)
{
    return u"%1/%2/LC_MESSAGES/zx6relapp.mo"_s.arg(qEnvironmentVariable("ZX6_TEST_LOCALE"),
                                                   QLatin1String(language));
}

// A compiled catalog padded past the size below which catalogs are read
// rather than mapped, so that its mappings can be counted.
QByteArray mappedCatalog(const char *language)
{
    const QByteArray file = readFile(compiled(language));
    return file.isEmpty() ? file : file + QByteArray(128 * 1024, '\0');
}

} // namespace

class tst_CatalogThreads : public QObject
{
    Q_OBJECT

private slots:
    void sharedCatalogWhileReplaced();
    void conversionsWhileReloaded();
    void reloadsKeepOneMapping();
};

void tst_CatalogThreads::sharedCatalogWhileReplaced()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"de/LC_MESSAGES/zx6threads.mo"_s);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(QFile::copy(compiled("de"), path));
    ZCatalog::addDomainLocaleDir("zx6threads", dir.path());
    const ZCatalog first("zx6threads", u"de"_s);
    const ZCatalog second("zx6threads", u"de"_s);

    const QStringList hello {u"Hallo Welt"_s, u"Bonjour le monde"_s};
    const QStringList files {u"%1 Dateien"_s, u"%1 fichiers"_s};
    const QStringList open {u"Öffnen"_s, u"Ouvrir"_s};
    const QByteArray catalogs[] = {readFile(compiled("fr")), readFile(compiled("de"))};
    QVERIFY(!catalogs[0].isEmpty() && !catalogs[1].isEmpty());
    const auto expectOneOf
        = [](ThreadRun::Worker &worker, const QStringList &allowed, const QString &actual) {
              if (!allowed.contains(actual))
                  worker.fail(u"\"%1\" is none of %2"_s.arg(actual, allowed.join(u", "_s)));
          };
    ThreadRun run(8, [&](ThreadRun::Worker &worker) {
        const ZCatalog &catalog = worker.index() % 2 ? first : second;
        for (int i = 0; !worker.stopping() || i < 2000; ++i) {
            expectOneOf(worker, hello, catalog.translate("Hello World"));
            expectOneOf(worker, files, catalog.translate("%1 file", "%1 files", 2 + i % 5));
            expectOneOf(worker, open, catalog.translate("menu", "Open"));
        }
    });
    for (int round = 0; round < 20; ++round) {
        QVERIFY(replaceFile(path, catalogs[round % 2]));
        CatalogChanges::recheckAll();
        QTest::qSleep(5);
    }
    run.stop();
    const QStringList failures = run.join();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    // The last file is the one answering, for both catalogs.
    CatalogChanges::recheckAll();
    QCOMPARE(first.translate("Hello World"), hello.at(0));
    QCOMPARE(second.translate("Hello World"), hello.at(0));
}

// Conversions read the catalog's texts in place while it is read anew, over
// and over: each replaced catalog is dropped, with its mapping, once no
// lookup or conversion may still read it, and none is dropped before.
void tst_CatalogThreads::conversionsWhileReloaded()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"de/LC_MESSAGES/zx6reloaded.mo"_s);
    const QByteArray catalogs[] = {mappedCatalog("fr"), mappedCatalog("de")};
    QVERIFY(!catalogs[0].isEmpty() && !catalogs[1].isEmpty());
    QVERIFY(writeFile(path, catalogs[1]));
    ZCatalog::addDomainLocaleDir("zx6reloaded", dir.path());
    const ZCatalog catalog("zx6reloaded", u"de"_s);

    const QStringList hello {u"Hallo Welt"_s, u"Bonjour le monde"_s};
    const QStringList copy {u"<html>‚<tt>a.txt</tt>‘ jetzt kopieren?</html>"_s,
                            u"<html>Copier ‚<tt>a.txt</tt>‘ maintenant ?</html>"_s};
    const QStringList german {u"de"_s};
    const auto expectOneOf
        = [](ThreadRun::Worker &worker, const QStringList &allowed, const QString &actual) {
              if (!allowed.contains(actual))
                  worker.fail(u"\"%1\" is none of %2"_s.arg(actual, allowed.join(u", "_s)));
          };
    ThreadRun run(8, [&](ThreadRun::Worker &worker) {
        for (int i = 0; !worker.stopping() || i < 200; ++i) {
            expectOneOf(worker, hello, zi18nd("zx6reloaded", "Hello World").toString(german));
            expectOneOf(worker, copy,
                        zxi18ndc("zx6reloaded", "@info", "Copy <filename>%1</filename> now?")
                            .subs(u"a.txt"_s)
                            .toString(german));
            expectOneOf(worker, hello, catalog.translate("Hello World"));
        }
    });
    // Each file a time of its own: files of one size that take turns with an
    // inode are told apart by their times alone, which a clock tick shares.
    const QDateTime start = QDateTime::currentDateTime().addDays(-1);
    for (int round = 0; round < 50; ++round) {
        QVERIFY(replaceFile(path, catalogs[round % 2]));
        QVERIFY(setModificationTime(path, start.addSecs(round)));
        CatalogChanges::recheckAll();
        QTest::qSleep(2);
    }
    run.stop();
    const QStringList failures = run.join();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    // Each catalog answers from the last file, whatever its last lookup saw;
    // the one that conversions use holds what it read until it looks again.
    // A re-check only tries the catalog's lock, so one that met a lookup
    // still running may keep its version until it looks again. Two catalogs
    // that read the last file at the same moment may each map it: what
    // counts is that no earlier version stays mapped.
    for (int check = 0; check < 10 && (check == 0 || mappedFilesBelow(dir.path()) != 1); ++check) {
        CatalogChanges::recheckAll();
        QCOMPARE(catalog.translate("Hello World"), hello.at(0));
        QCOMPARE(zi18nd("zx6reloaded", "Hello World").toString(german), hello.at(0));
    }
    QCOMPARE(mappedFilesBelow(dir.path()), 1);
    QVERIFY(mappingsBelow(dir.path()) <= 2);
}

// Each reload replaces the catalog that lookups and conversions answered
// from; once they are done, only the file read last stays mapped.
void tst_CatalogThreads::reloadsKeepOneMapping()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"de/LC_MESSAGES/zx6reload.mo"_s);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    const QByteArray catalogs[] = {mappedCatalog("fr"), mappedCatalog("de")};
    QVERIFY(!catalogs[0].isEmpty() && !catalogs[1].isEmpty());
    const QString hello[] = {u"Bonjour le monde"_s, u"Hallo Welt"_s};
    ZCatalog::addDomainLocaleDir("zx6reload", dir.path());
    QVERIFY(writeFile(path, catalogs[1]));
    const ZCatalog catalog("zx6reload", u"de"_s);
    const QStringList german {u"de"_s};

    const QDateTime start = QDateTime::currentDateTime().addDays(-1);
    for (int round = 0; round < 50; ++round) {
        QVERIFY(replaceFile(path, catalogs[round % 2]));
        QVERIFY(setModificationTime(path, start.addSecs(round)));
        CatalogChanges::recheckAll();
        QCOMPARE(catalog.translate("Hello World"), hello[round % 2]);
        QCOMPARE(zi18nd("zx6reload", "Hello World").toString(german), hello[round % 2]);
        QCOMPARE(mappingsBelow(dir.path()), 1);
    }
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    tst_CatalogThreads test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_catalogthreads.moc"
