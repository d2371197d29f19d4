// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Catalog files that change under a running application: removed, replaced
// or damaged between locating and binding, or after they were read, also in
// place; things that are no catalog file planted at a catalog's path; a load
// held up while other catalogs load; and the process environment, which
// lookups never write, changed by the application.
#include "testfiles.h"
#include "threadrun.h"

#include <zcatalog.h>
#include <zlocalizedstring.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <zmessagecatalog.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <thread>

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

// The package's assets, set for the whole run before the first catalog.
QString &assetRoot()
{
    static QString root;
    return root;
}

// Holds up the first message that contains `text`, in whatever thread prints
// it, until released or for at most HoldLimit; passes the others on. An
// application's handler that writes to a slow place does the same.
class HeldMessage
{
public:
    static constexpr int HoldLimit = 10000; // ms

    explicit HeldMessage(const QString &text)
        : m_text(text)
    {
        current() = this;
        m_previous = qInstallMessageHandler(&HeldMessage::handle);
    }
    ~HeldMessage()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    Q_DISABLE_COPY_MOVE(HeldMessage)

    bool waitUntilHeld() { return m_held.tryAcquire(1, 2 * HoldLimit); }
    void release() { m_release.release(); }
    // Whether the message was let go by the limit rather than by release().
    bool outlasted() const { return m_outlasted.load(); }

private:
    static std::atomic<HeldMessage *> &current()
    {
        static std::atomic<HeldMessage *> held = nullptr;
        return held;
    }

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        HeldMessage *held = current().load();
        if (text.contains(held->m_text) && !held->m_holding.exchange(true)) {
            held->m_held.release();
            if (!held->m_release.tryAcquire(1, HoldLimit))
                held->m_outlasted = true;
            return;
        }
        if (held->m_previous)
            held->m_previous(type, context, text);
    }

    const QString m_text;
    QtMessageHandler m_previous = nullptr;
    std::atomic<bool> m_holding = false;
    std::atomic<bool> m_outlasted = false;
    QSemaphore m_held;
    QSemaphore m_release;
};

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
    void rewrittenInPlace();
    void smallCatalogCutShortInPlace();
    void otherCatalogsLoadWhileOneIsHeld_data();
    void otherCatalogsLoadWhileOneIsHeld();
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

// The same inode and size, a new modification time: read again.
void tst_CatalogFaults::rewrittenInPlace()
{
    const QString germanPath = makeCatalogs();
    QVERIFY(!germanPath.isEmpty());
    const ZCatalog german(m_domain, u"de"_s);
    QCOMPARE(german.translate("Hello World"), GermanHello);
    const QByteArray path = QFile::encodeName(germanPath);
    struct stat before;
    QVERIFY(::stat(path, &before) == 0);

    const qsizetype at = readFile(germanPath).indexOf("Hallo Welt");
    QVERIFY(at > 0);
    QFile file(germanPath);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(at));
    QCOMPARE(file.write("Hallo Erde"), 10);
    file.close();
    QVERIFY(setModificationTime(germanPath, QFileInfo(germanPath).lastModified().addSecs(5)));
    struct stat after;
    QVERIFY(::stat(path, &after) == 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_size, before.st_size);

    // Past the interval in which a file read before is not looked at again.
    QTest::qSleep(1100);
    QCOMPARE(german.translate("Hello World"), u"Hallo Erde"_s);
    QCOMPARE(german.translate("%1 file", "%1 files", 2), u"%1 Dateien"_s);
}

// A catalog of up to 64 KiB is read whole: cut short in place after it was
// read, it answers as before, also messages it was never asked for.
void tst_CatalogFaults::smallCatalogCutShortInPlace()
{
    const QString germanPath = makeCatalogs();
    QVERIFY(!germanPath.isEmpty());
    QVERIFY(QFileInfo(germanPath).size() <= 64 * 1024);
    const ZCatalog german(m_domain, u"de"_s);
    QCOMPARE(german.translate("Hello World"), GermanHello);
    QVERIFY(::truncate(QFile::encodeName(germanPath), 0) == 0);
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(german.translate("%1 file", "%1 files", 2), u"%1 Dateien"_s);
        QCOMPARE(german.translate("menu", "Open"), u"Öffnen"_s);
        QCOMPARE(german.translate("Hello World"), GermanHello);
        QTest::qSleep(1100);
    }
}

void tst_CatalogFaults::otherCatalogsLoadWhileOneIsHeld_data()
{
    QTest::addColumn<bool>("package");
    // Held where it warns that the file does not load.
    QTest::newRow("a damaged file") << false;
    // Held in the middle of reading it: the asset went away after locating.
    QTest::newRow("a package catalog gone") << true;
}

// While one catalog's load is held up, in another thread, a catalog loads
// for the first time and a loaded one reads its changed file again. Neither
// waits for the held one.
void tst_CatalogFaults::otherCatalogsLoadWhileOneIsHeld()
{
    QFETCH(bool, package);
    const QString germanPath = makeCatalogs();
    QVERIFY(!germanPath.isEmpty());
    const ZCatalog reread(m_domain, u"de"_s);
    QCOMPARE(reread.translate("Hello World"), GermanHello);
    QVERIFY(replaceFile(germanPath, readFile(compiled("ru", "zx6relapp"))));
    const ZCatalog fresh(m_domain, u"fr"_s);

    const QByteArray slowDomain = m_domain + "held";
    const QString relativePath = u"de/LC_MESSAGES/%1.mo"_s.arg(QLatin1String(slowDomain));
    const QString slowPath = package ? assetRoot() + u"/share/locale/"_s + relativePath
                                     : m_dir->filePath(relativePath);
    const QByteArray compiledGerman = readFile(compiled("de", "zx6relapp"));
    QVERIFY(writeFile(slowPath, package ? compiledGerman : compiledGerman.left(20)));
    if (!package)
        ZCatalog::addDomainLocaleDir(slowDomain, m_dir->path());
    const ZCatalog slow(slowDomain, u"de"_s);
    if (package)
        QVERIFY(QFile::remove(slowPath));

    QString slowAnswer = u"not answered"_s;
    QString freshAnswer;
    QString rereadAnswer;
    bool answeredWhileHeld = false;
    {
        HeldMessage held(QString::fromLatin1(slowDomain));
        std::thread loading([&] { slowAnswer = slow.translate("Hello World"); });
        QVERIFY(held.waitUntilHeld());
        // Moves the conversion generation: `reread` looks at its file again.
        ZCatalog::addDomainLocaleDir(m_domain + "unused", m_dir->path());
        freshAnswer = fresh.translate("Hello World");
        rereadAnswer = reread.translate("Hello World");
        answeredWhileHeld = !held.outlasted();
        held.release();
        loading.join();
    }
    QVERIFY2(answeredWhileHeld, "the lookups waited for the held load");
    QCOMPARE(freshAnswer, FrenchHello);
    QCOMPARE(rereadAnswer, u"Привет, мир"_s);
    QVERIFY(slowAnswer.isNull());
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
    const QTemporaryDir assets;
    assetRoot() = assets.path();
    qputenv("ZX6I18N_ASSET_ROOT", QFile::encodeName(assets.path()));
    QCoreApplication app(argc, argv);
    tst_CatalogFaults test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_catalogfaults.moc"
