// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Catalog files that change under a running application: removed, replaced
// or damaged between locating and binding, or after they were read; things
// that are no catalog file planted at a catalog's path; and the process
// environment, which lookups never write, changed by the application.
#include "testfiles.h"
#include "threadrun.h"

#include <zcatalog.h>
#include <zlocalizedstring.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <zmessagecatalog.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString GermanHello = u"Hallo Welt"_s;
const QString FrenchHello = u"Bonjour le monde"_s;

QString compiled(const char *language, const char *domain)
{
    return u"%1/%2/LC_MESSAGES/%3.mo"_s.arg(qEnvironmentVariable("ZX6_TEST_LOCALE"),
                                            QLatin1String(language), QLatin1String(domain));
}

QByteArray languageEnv()
{
    const char *value = std::getenv("LANGUAGE");
    return value ? QByteArray(value) : QByteArray();
}

using Breakage = std::function<bool(const QString &path)>;

// Resident memory of the process, in KiB.
qint64 residentKiB()
{
    for (const QByteArray &line : readFile(u"/proc/self/status"_s).split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Runs `lookup` and gives up on the whole test if it does not return soon:
// a lookup that blocks would otherwise hang it for good.
template<typename Lookup> auto atOnce(Lookup lookup)
{
    auto result = std::async(std::launch::async, lookup);
    if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
        qFatal("A lookup blocked");
    return result.get();
}

} // namespace

Q_DECLARE_METATYPE(Breakage)

class tst_CatalogFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void brokenBeforeBinding_data();
    void brokenBeforeBinding();
    void brokenAfterReading_data();
    void brokenAfterReading();
    void replacedBeforeBinding();
    void languageChangedBetweenLookups();
    void noFileAtCatalogPath_data();
    void noFileAtCatalogPath();
    void sparseCatalog();
    void environmentChangesKeptWhole();
    void languageNeverSeenByOtherThreads();

private:
    void addBreakages();
    // German and French catalogs of a domain of their own, in a folder of
    // their own; returns the German file's path.
    QString makeCatalogs();

    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_domain;
    int m_domains = 0;
};

void tst_CatalogFaults::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_domain = "zx6fault" + QByteArray::number(++m_domains);
}

QString tst_CatalogFaults::makeCatalogs()
{
    for (const char *language : {"de", "fr"}) {
        const QString path = u"%1/%2/LC_MESSAGES/%3.mo"_s.arg(
            m_dir->path(), QLatin1String(language), QLatin1String(m_domain));
        QDir().mkpath(QFileInfo(path).path());
        if (!QFile::copy(compiled(language, "zx6relapp"), path))
            return {};
    }
    ZCatalog::addDomainLocaleDir(m_domain, m_dir->path());
    return u"%1/de/LC_MESSAGES/%2.mo"_s.arg(m_dir->path(), QLatin1String(m_domain));
}

void tst_CatalogFaults::addBreakages()
{
    QTest::addColumn<Breakage>("breakage");
    QTest::newRow("removed") << Breakage([](const QString &path) { return QFile::remove(path); });
    QTest::newRow("cut short") << Breakage([](const QString &path) {
        const QByteArray bytes = readFile(path);
        return replaceFile(path, bytes.left(bytes.size() / 2));
    });
    QTest::newRow("unknown revision") << Breakage([](const QString &path) {
        QByteArray bytes = readFile(path);
        bytes[6] = 2; // major revision 2
        return replaceFile(path, bytes);
    });
    QTest::newRow("a directory") << Breakage(
        [](const QString &path) { return QFile::remove(path) && QDir().mkpath(path); });
}

void tst_CatalogFaults::brokenBeforeBinding_data()
{
    addBreakages();
}

// Never read: the German catalog has nothing to answer with, and it must not
// answer with the French one that the runtime holds for the domain.
void tst_CatalogFaults::brokenBeforeBinding()
{
    QFETCH(Breakage, breakage);
    const QString germanPath = makeCatalogs();
    QVERIFY(!germanPath.isEmpty());
    const ZCatalog german(m_domain, u"de"_s);
    const ZCatalog french(m_domain, u"fr"_s);
    QVERIFY(breakage(germanPath));

    QCOMPARE(french.translate("Hello World"), FrenchHello);
    QVERIFY(german.translate("Hello World").isNull());
    QVERIFY(german.translate("menu", "Open").isNull());
    QVERIFY(german.translate("%1 file", "%1 files", 2).isNull());
    QCOMPARE(french.translate("menu", "Open"), u"Ouvrir"_s);
}

void tst_CatalogFaults::brokenAfterReading_data()
{
    addBreakages();
}

// Read once: a file that no longer loads keeps what was read from it.
void tst_CatalogFaults::brokenAfterReading()
{
    QFETCH(Breakage, breakage);
    const QString germanPath = makeCatalogs();
    QVERIFY(!germanPath.isEmpty());
    const ZCatalog german(m_domain, u"de"_s);
    const ZCatalog french(m_domain, u"fr"_s);
    QCOMPARE(german.translate("Hello World"), GermanHello);
    QCOMPARE(french.translate("Hello World"), FrenchHello);

    QVERIFY(breakage(germanPath));
    // Past the interval in which a file read before is not looked at again.
    QTest::qSleep(1100);
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(german.translate("Hello World"), GermanHello);
        QCOMPARE(german.translate("%1 file", "%1 files", 2), u"%1 Dateien"_s);
        QCOMPARE(french.translate("Hello World"), FrenchHello);
    }
}

// Replaced by a good catalog of another language before the first lookup.
void tst_CatalogFaults::replacedBeforeBinding()
{
    const QString germanPath = makeCatalogs();
    QVERIFY(!germanPath.isEmpty());
    const ZCatalog german(m_domain, u"de"_s);
    QVERIFY(replaceFile(germanPath, readFile(compiled("ru", "zx6relapp"))));
    QCOMPARE(german.translate("Hello World"), u"Привет, мир"_s);
    QCOMPARE(german.translate("%1 file", "%1 files", 5), u"%1 файлов"_s);
}

// The application's own value is neither used by the lookups nor lost.
void tst_CatalogFaults::languageChangedBetweenLookups()
{
    ZLocalizedString::addDomainLocaleDir("zx6relapp", qEnvironmentVariable("ZX6_TEST_LOCALE"));
    const ZLocalizedString hello = zi18nd("zx6relapp", "Hello World");
    const ZCatalog russian("zx6relapp", u"ru"_s);
    for (const QByteArray &value : {QByteArray("fr"), QByteArray("ru:de"), QByteArray(),
                                    QByteArray("de:").repeated(40) + "fr"}) {
        if (value.isNull())
            qunsetenv("LANGUAGE");
        else
            qputenv("LANGUAGE", value);
        QCOMPARE(hello.toString(QStringList {u"de"_s}), GermanHello);
        QCOMPARE(languageEnv(), value);
        QCOMPARE(russian.translate("Hello World"), u"Привет, мир"_s);
        QCOMPARE(hello.toString(QStringList {u"fr"_s}), FrenchHello);
        QCOMPARE(languageEnv(), value);
    }
}

void tst_CatalogFaults::noFileAtCatalogPath_data()
{
    QTest::addColumn<Breakage>("plant");
    QTest::newRow("FIFO") << Breakage([](const QString &path) {
        return QFile::remove(path) && ::mkfifo(QFile::encodeName(path), 0600) == 0;
    });
    QTest::newRow("device") << Breakage([](const QString &path) {
        return QFile::remove(path) && QFile::link(u"/dev/zero"_s, path);
    });
    QTest::newRow("directory") << Breakage(
        [](const QString &path) { return QFile::remove(path) && QDir().mkpath(path); });
    QTest::newRow("symlink loop") << Breakage([](const QString &path) {
        return QFile::remove(path) && QFile::link(path + u".loop"_s, path)
            && QFile::link(path, path + u".loop"_s);
    });
}

// Never opened for reading, never waited for: the lookups answer at once,
// untranslated, and so does the runtime asked for that path.
void tst_CatalogFaults::noFileAtCatalogPath()
{
    QFETCH(Breakage, plant);
    const QString germanPath = makeCatalogs();
    QVERIFY(!germanPath.isEmpty());
    QVERIFY(plant(germanPath));
    const ZCatalog german(m_domain, u"de"_s);
    const ZCatalog french(m_domain, u"fr"_s);
    QVERIFY(atOnce([&] { return german.translate("Hello World"); }).isNull());
    QVERIFY(atOnce([&] { return german.translate("%1 file", "%1 files", 3); }).isNull());
    QCOMPARE(french.translate("Hello World"), FrenchHello);
    const QByteArray path = QFile::encodeName(germanPath);
    QCOMPARE(atOnce([&] { return loadMessageCatalog(m_domain.constData(), path.constData()); }), 0);
}

// A file of 3 GiB, nearly all of it a hole: it is mapped, not read. Through
// a stream, which cannot be mapped, it is refused without being read.
void tst_CatalogFaults::sparseCatalog()
{
    const QString germanPath = makeCatalogs();
    QVERIFY(!germanPath.isEmpty());
    QVERIFY(::truncate(QFile::encodeName(germanPath), 3ll << 30) == 0);
    const qint64 before = residentKiB();
    const ZCatalog german(m_domain, u"de"_s);
    QCOMPARE(german.translate("Hello World"), GermanHello);
    QCOMPARE(german.translate("%1 file", "%1 files", 2), u"%1 Dateien"_s);

    std::FILE *stream = std::fopen(QFile::encodeName(germanPath), "rb");
    QVERIFY(stream);
    QCOMPARE(loadMessageCatalogFile(m_domain.constData(), stream), 0);
    std::fclose(stream);
    QVERIFY2(residentKiB() - before < 64 * 1024,
             qPrintable(QString::number(residentKiB() - before)));
}

// Lookups between the application's own changes of the environment leave
// every variable as the application set it, from any thread, and cost no
// memory.
void tst_CatalogFaults::environmentChangesKeptWhole()
{
    const QString germanPath = makeCatalogs();
    QVERIFY(!germanPath.isEmpty());
    const ZCatalog german(m_domain, u"de"_s);
    const ZCatalog french(m_domain, u"fr"_s);
    QCOMPARE(german.translate("Hello World"), GermanHello);

    ThreadRun other(1, [](ThreadRun::Worker &worker) {
        for (int i = 0; !worker.stopping(); ++i)
            qputenv("ZX6_OTHER_THREAD", QByteArray::number(i % 10));
        qputenv("ZX6_OTHER_THREAD", "done");
    });
    static char putValue[] = "ZX6_PUT=put";
    const qint64 before = residentKiB();
    for (int i = 0; i < 20000; ++i) {
        const QByteArray name = "ZX6_VARIABLE_" + QByteArray::number(i % 10);
        qputenv(name, QByteArray::number(i % 7));
        if (i % 3 == 0)
            qunsetenv(name);
        if (i % 5 == 0)
            ::putenv(putValue);
        QCOMPARE(german.translate("Hello World"), GermanHello);
        QCOMPARE(french.translate("%1 file", "%1 files", 2), u"%1 fichiers"_s);
    }
    other.stop();
    other.join();
    // AddressSanitizer holds freed memory back for a while: the bound only
    // means something without it.
#ifndef __SANITIZE_ADDRESS__
    QVERIFY2(residentKiB() - before < 4 * 1024,
             qPrintable(QString::number(residentKiB() - before)));
#else
    Q_UNUSED(before);
#endif
    QCOMPARE(qgetenv("ZX6_OTHER_THREAD"), QByteArray("done"));
    QCOMPARE(qgetenv("ZX6_PUT"), QByteArray("put"));
    for (int i = 19990; i < 20000; ++i) {
        const QByteArray name = "ZX6_VARIABLE_" + QByteArray::number(i % 10);
        QCOMPARE(qEnvironmentVariableIsSet(name), i % 3 != 0);
        if (i % 3 != 0)
            QCOMPARE(qgetenv(name), QByteArray::number(i % 7));
    }
    ::unsetenv("ZX6_PUT");
}

void tst_CatalogFaults::languageNeverSeenByOtherThreads()
{
    const QString germanPath = makeCatalogs();
    QVERIFY(!germanPath.isEmpty());
    const ZCatalog german(m_domain, u"de"_s);
    const ZCatalog french(m_domain, u"fr"_s);
    qputenv("LANGUAGE", "ja");
    ThreadRun reader(1, [](ThreadRun::Worker &worker) {
        while (!worker.stopping()) {
            const char *value = std::getenv("LANGUAGE");
            if (!value || std::strcmp(value, "ja") != 0)
                worker.fail(u"LANGUAGE seen as "_s
                            + (value ? QString::fromLocal8Bit(value) : u"unset"_s));
        }
    });
    for (int i = 0; i < 20000; ++i) {
        QCOMPARE((i % 2 ? german : french).translate("Hello World"),
                 i % 2 ? GermanHello : FrenchHello);
    }
    reader.stop();
    const QStringList failures = reader.join();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    qunsetenv("LANGUAGE");
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    tst_CatalogFaults test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_catalogfaults.moc"
