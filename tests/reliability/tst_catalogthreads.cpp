// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Catalogs used from many threads at once: the first lookup, the decoding of
// each translation and the reading of a replaced file race with lookups of
// the same catalog and of another catalog of the same file.
#include "catalogchanges_p.h"
#include "zcatalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QString compiled(const char *language)
{
    return u"%1/%2/LC_MESSAGES/zx6relapp.mo"_s.arg(qEnvironmentVariable("ZX6_TEST_LOCALE"),
                                                   QLatin1String(language));
}

// Written beside and renamed into place, as a package manager replaces files.
bool replaceWith(const QString &from, const QString &path)
{
    QFile::remove(path + u".new"_s);
    return QFile::copy(from, path + u".new"_s)
        && std::rename(QFile::encodeName(path + u".new"_s), QFile::encodeName(path)) == 0;
}

} // namespace

class tst_CatalogThreads : public QObject
{
    Q_OBJECT

private slots:
    void sharedCatalogWhileReplaced();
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
    std::atomic<bool> start {false};
    std::atomic<bool> stop {false};
    std::atomic<int> wrong {0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            const ZCatalog &catalog = t % 2 ? first : second;
            while (!start) { }
            for (int i = 0; !stop || i < 2000; ++i) {
                wrong += !hello.contains(catalog.translate("Hello World"));
                wrong += !files.contains(catalog.translate("%1 file", "%1 files", 2 + i % 5));
                wrong += !open.contains(catalog.translate("menu", "Open"));
            }
        });
    }
    start = true;
    for (int round = 0; round < 20; ++round) {
        QVERIFY(replaceWith(compiled(round % 2 ? "de" : "fr"), path));
        CatalogChanges::recheckAll();
        QTest::qSleep(5);
    }
    stop = true;
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(wrong.load(), 0);
    // The last file is the one answering, for both catalogs.
    CatalogChanges::recheckAll();
    QCOMPARE(first.translate("Hello World"), hello.at(0));
    QCOMPARE(second.translate("Hello World"), hello.at(0));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    tst_CatalogThreads test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_catalogthreads.moc"
