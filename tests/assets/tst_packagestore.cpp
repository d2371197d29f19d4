// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "logcapture.h"
#include "testfiles.h"
#include "threadrun.h"
#include "zcatalog.h"
#include "zlocalizedstring.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <optional>

using namespace Qt::StringLiterals;

// The package store's settings (asset root, fmemopen) are fixed when a
// process first uses a catalog. This process runs with fmemopen and an asset
// root of its own; settings that differ run in child processes of this same
// executable, started with "--child".

namespace {

// Tests how ZCatalog finds and loads catalogs of the asset package, both in memory and through
// copies in a cache folder. main() copies the fixture assets to a temporary folder and sets the
// environment, and the tests of this process then change that copy freely. For other settings
// runChild() starts the executable again, the child prints one line per result, and the test
// compares those lines and the logged messages with what it expects. The tests of this process
// share its loaded catalogs, and the one that sets the application domain and languages comes
// after the others.
QString fixtureAssets()
{
    return qEnvironmentVariable("ZX6_TEST_ASSETS");
}

// For "de" and "zx6asset" this gives "de/LC_MESSAGES/zx6asset.mo", without a leading slash, so
// callers add the separator.
QString relativePath(const QString &language, const QString &domain)
{
    return u"%1/LC_MESSAGES/%2.mo"_s.arg(language, domain);
}

QString packageLocation(const QString &language, const QString &domain)
{
    return "assets:/share/locale/"_L1 + relativePath(language, domain);
}

// The same asset as packageLocation() names, but as a file on disk that a test can damage, replace
// or remove.
QString assetFile(const QString &root, const QString &language, const QString &domain)
{
    return root + "/share/locale/"_L1 + relativePath(language, domain);
}

// Parent and child run the same executable and so have the same application name, which lets the
// parent predict the path the child writes to.
QString cacheCopy(const QString &cacheHome, const QString &language, const QString &domain)
{
    return cacheHome + QLatin1Char('/') + QCoreApplication::applicationName() + "/zanfor.zi18n/"_L1
        + relativePath(language, domain);
}

// Stops at the first file that cannot be written and leaves those already copied. It makes no
// folders itself but relies on writeFile() for that; empty folders are not carried over.
bool copyTree(const QString &from, const QString &to)
{
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        // Cutting off the length of the source folder keeps the slash: below "/a", "/a/share/x"
        // becomes "/share/x". The source must therefore be given without a trailing slash.
        if (!writeFile(to + source.sliced(from.size()), readFile(source)))
            return false;
    }
    return true;
}

// Hidden files are listed too, so a leftover temporary file with a leading dot is noticed. Sorting
// is needed because QDirIterator promises no order.
QStringList filesBelow(const QString &dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

// Child commands, one output line per result:
//   translate <domain> <text> <language>...  location, tab, translation
//   race <domain>...  two threads locate the de catalog of each domain at once:
//                     domain, tab, location, once per thread
void translateCommand(const QStringList &arguments, QTextStream &out)
{
    const QByteArray domain = arguments.value(0).toLocal8Bit();
    const QByteArray text = arguments.value(1).toUtf8();
    for (const QString &language : arguments.mid(2)) {
        // Without a location the catalog would only look again.
        const QString location = ZCatalog::catalogLocaleDir(domain, language);
        const QString translation
            = location.isEmpty() ? QString() : ZCatalog(domain, language).translate(text);
        // A language without a catalog still prints its line, a lone tab, so the output has one
        // line per language; copyFails() expects exactly that.
        out << location << '\t' << translation << '\n';
    }
}

void raceCommand(const QStringList &domains, QTextStream &out)
{
    for (const QString &domain : domains) {
        // Each thread writes only its own element, and both are read after join(), so no lock is
        // needed. Printing by index keeps the output order fixed whichever thread ends first.
        QString results[2];
        ThreadRun(2, [&](ThreadRun::Worker &worker) {
            results[worker.index()] = ZCatalog::catalogLocaleDir(domain.toLocal8Bit(), u"de"_s);
        }).join();
        for (const QString &result : results)
            out << domain << '\t' << result << '\n';
    }
}

// An unknown command gives exit code 2, which runChild() reports as a failed child. The stream
// flushes its text to stdout when it is destroyed on return.
int runChildCommand(const QStringList &arguments)
{
    QTextStream out(stdout);
    if (arguments.value(0) == "translate"_L1)
        translateCommand(arguments.mid(1), out);
    else if (arguments.value(0) == "race"_L1)
        raceCommand(arguments.mid(1), out);
    else
        return 2;
    return 0;
}

// What one child printed and logged. A failed child also adds a "child failed" entry to the
// messages, so a test that compares them notices it.
struct ChildRun
{
    QStringList lines;
    // "category|message" per message logged by the child.
    QStringList messages;
};

ChildRun runChild(const QString &assetRoot, const QString &cacheHome, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"ZX6I18N_ASSET_ROOT"_s, assetRoot);
    // Makes the child take the way through the cache folder, which this process avoids.
    environment.insert(u"ZX6I18N_NO_FMEMOPEN"_s, u"1"_s);
    environment.insert(u"XDG_CACHE_HOME"_s, cacheHome);
    // Gives the child's messages the same form that loggedMessages() builds for this process.
    environment.insert(u"QT_MESSAGE_PATTERN"_s, u"%{category}|%{message}"_s);

    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList {u"--child"_s} + arguments);
    ChildRun run;
    // Waits at most two minutes. A child that did not start, ran too long, crashed or returned a
    // code other than 0 is recorded as a message, and whatever output it left is still collected.
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0) {
        run.messages.append(u"child failed: "_s + child.errorString());
    }
    // Output "a\nb\n" splits into "a", "b" and an empty string, which is dropped. No output at all
    // splits into one empty string and so ends as an empty list.
    const auto lines = [](const QByteArray &output) {
        QStringList result = QString::fromUtf8(output).split(QLatin1Char('\n'));
        if (result.last().isEmpty())
            result.removeLast();
        return result;
    };
    run.lines = lines(child.readAllStandardOutput());
    run.messages += lines(child.readAllStandardError());
    return run;
}

} // namespace

class tst_PackageStore : public QObject
{
    Q_OBJECT

public:
    // The folder comes from main(), which has to make it and set the environment before this
    // object exists. The assets path must be the one main() puts in ZX6I18N_ASSET_ROOT.
    explicit tst_PackageStore(const QString &work)
        : m_work(work)
        , m_assets(work + "/assets"_L1)
    { }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void inMemory();
    void registeredDirectoryFirst_data();
    void registeredDirectoryFirst();
    void damagedAsset_data();
    void damagedAsset();
    void unopenableAsset();
    void germanThroughMessages();

    void copyMadeOnceAndKept();
    void copyFails();
    void racingCopies();

private:
    QStringList loggedMessages() const;

    const QString m_work;
    const QString m_assets;
    // Filled in initTestCase() and emptied in cleanupTestCase(), so capturing lasts only while the
    // tests run.
    std::optional<LogCapture> m_log;
};

void tst_PackageStore::initTestCase()
{
    m_log.emplace(nullptr, LogCapture::PassOn);
}

void tst_PackageStore::cleanupTestCase()
{
    m_log.reset();
}

// QTest calls this before each test function and each data row, so every row checks only its own
// messages.
void tst_PackageStore::init()
{
    m_log->clear();
}

// "category|message" per warning of the test function.
QStringList tst_PackageStore::loggedMessages() const
{
    QStringList logged;
    for (const LogCapture::Message &message : m_log->messages())
        logged.append(QString::fromLatin1(message.category) + QLatin1Char('|') + message.text);
    return logged;
}

void tst_PackageStore::inMemory()
{
    QCOMPARE(ZCatalog::catalogLocaleDir("zx6asset", u"de"_s),
             packageLocation(u"de"_s, u"zx6asset"_s));
    QCOMPARE(ZCatalog::catalogLocaleDir("zx6asset", u"ja"_s), QString());

    const ZCatalog de("zx6asset", u"de"_s);
    const ZCatalog fr("zx6asset", u"fr"_s);
    // Both catalogs have the same domain and the lookups alternate, so an answer taken from
    // whichever catalog was bound last would show up here.
    QCOMPARE(de.translate("Open"), u"Öffnen"_s);
    QCOMPARE(de.translate("menu", "Quit"), u"Beenden"_s);
    // The count 2 only selects the plural form; "%1" stays in the text.
    QCOMPARE(de.translate("%1 file", "%1 files", 2), u"%1 Dateien"_s);
    QCOMPARE(fr.translate("Open"), u"Ouvrir"_s);
    QCOMPARE(de.translate("Open"), u"Öffnen"_s);

    // Each catalog reads its asset once; binding again reuses what was read.
    const QString frAsset = assetFile(m_assets, u"fr"_s, u"zx6asset"_s);
    const QByteArray frCatalog = readFile(frAsset);
    // With the file gone, the French answers below can come only from what was already read. The
    // German lookup between them forces a change of catalog.
    QVERIFY(QFile::remove(frAsset));
    QCOMPARE(fr.translate("Open"), u"Ouvrir"_s);
    QCOMPARE(de.translate("Open"), u"Öffnen"_s);
    QCOMPARE(fr.translate("Open"), u"Ouvrir"_s);
    QVERIFY(writeFile(frAsset, frCatalog));

    // main() names this folder as the cache; its absence shows that no catalog was copied to disk.
    QVERIFY(!QFileInfo::exists(m_work + "/cache"_L1));
    QCOMPARE(loggedMessages(), QStringList());
}

void tst_PackageStore::registeredDirectoryFirst_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("translation");

    const QString registered = qEnvironmentVariable("ZX6_TEST_REGISTERED");
    QTest::newRow("registered") << u"de"_s
                                << registered + QLatin1Char('/')
            + relativePath(u"de"_s, u"zx6registered"_s)
                                << u"Im registrierten Ordner"_s;
    // The registered folder does not answer for this language, so the search goes on to the
    // package.
    QTest::newRow("only in the package")
        << u"fr"_s << packageLocation(u"fr"_s, u"zx6registered"_s) << u"Dans le paquet"_s;
}

void tst_PackageStore::registeredDirectoryFirst()
{
    QFETCH(QString, language);
    QFETCH(QString, location);
    QFETCH(QString, translation);

    // Runs once per data row, so the second row registers the same folder again.
    ZCatalog::addDomainLocaleDir("zx6registered", qEnvironmentVariable("ZX6_TEST_REGISTERED"));
    QCOMPARE(ZCatalog::catalogLocaleDir("zx6registered", language), location);
    QCOMPARE(ZCatalog("zx6registered", language).translate("Where"), translation);
}

void tst_PackageStore::damagedAsset_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray catalog = readFile(assetFile(m_assets, u"de"_s, u"zx6asset"_s));
    // Both the cut at 40 bytes and the change at offset 8 need a catalog longer than that.
    QVERIFY(catalog.size() > 64);
    QByteArray noStrings = catalog;
    // Bytes 8 to 11 of an .mo header hold the number of strings; zero reads the same in either
    // byte order.
    noStrings.replace(8, 4, QByteArray(4, '\0'));

    // Each row uses a language of its own, so no row meets a file or a loaded catalog left by
    // another.
    QTest::newRow("cut inside a table") << u"ru"_s << catalog.first(40);
    QTest::newRow("no strings") << u"pt"_s << noStrings;
    QTest::newRow("empty") << u"it"_s << QByteArray();
}

// A catalog that does not load answers nothing, although the runtime still
// holds the domain's German catalog.
void tst_PackageStore::damagedAsset()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, bytes);

    QVERIFY(writeFile(assetFile(m_assets, language, u"zx6asset"_s), bytes));
    const ZCatalog de("zx6asset", u"de"_s);
    const ZCatalog damaged("zx6asset", language);
    // German is looked up before and after the damaged catalog: the failed load must neither
    // borrow its answer nor disturb it.
    QCOMPARE(de.translate("Open"), u"Öffnen"_s);
    QCOMPARE(damaged.translate("Open"), QString());
    QCOMPARE(de.translate("Open"), u"Öffnen"_s);
    QCOMPARE(loggedMessages(), QStringList());
}

void tst_PackageStore::unopenableAsset()
{
    const QString asset = assetFile(m_assets, u"de"_s, u"zx6gone"_s);
    QVERIFY(QFile::copy(assetFile(m_assets, u"de"_s, u"zx6asset"_s), asset));
    // The catalog is constructed while its asset exists and the asset is removed before the first
    // lookup, so it is the loading that fails, not the search for a location.
    const ZCatalog gone("zx6gone", u"de"_s);
    QVERIFY(QFile::remove(asset));

    const QString warning
        = u"default|unable to load asset \"%1\""_s.arg(packageLocation(u"de"_s, u"zx6gone"_s));
    QCOMPARE(gone.translate("Open"), QString());
    // The second lookup fails silently: the load is not tried again while the binding stands,
    // hence a single warning.
    QCOMPARE(gone.translate("Open"), QString());
    QCOMPARE(loggedMessages(), QStringList {warning});

    // Constructing a catalog makes every catalog bind again.
    const ZCatalog other("zx6asset", u"de"_s);
    QCOMPARE(gone.translate("Open"), QString());
    // The new binding tries the load once more and adds a second warning. The extra parentheses
    // keep the comma in the braces from splitting the macro's arguments.
    QCOMPARE(loggedMessages(), (QStringList {warning, warning}));
}

// Sets the domain and languages of the whole process. The tests after it look their catalogs up in
// child processes, which these settings do not reach.
void tst_PackageStore::germanThroughMessages()
{
    ZLocalizedString::setApplicationDomain("zx6asset");
    ZLocalizedString::setLanguages({u"de"_s});

    QVERIFY(ZLocalizedString::isApplicationTranslatedInto(u"de"_s));
    QCOMPARE(zi18n("Open").toString(), u"Öffnen"_s);
    QCOMPARE(zi18nc("menu", "Quit").toString(), u"Beenden"_s);
    // The number given to subs() both picks the form and replaces "%1": 1 gives "1 Datei" and 3
    // gives "3 Dateien".
    QCOMPARE(zi18np("%1 file", "%1 files").subs(1).toString(), u"1 Datei"_s);
    QCOMPARE(zi18np("%1 file", "%1 files").subs(3).toString(), u"3 Dateien"_s);
    QCOMPARE(loggedMessages(), QStringList());
}

// Without fmemopen a catalog is copied into the cache once; later runs use
// the copy as it is, even when the package has changed since.
void tst_PackageStore::copyMadeOnceAndKept()
{
    const QString assets = m_work + "/copy/assets"_L1;
    const QString cacheHome = m_work + "/copy/cache"_L1;
    // This test changes and removes assets, so it works on a copy and leaves the fixture as it
    // was.
    QVERIFY(copyTree(fixtureAssets(), assets));
    const QString deCopy = cacheCopy(cacheHome, u"de"_s, u"zx6asset"_s);
    const QString frCopy = cacheCopy(cacheHome, u"fr"_s, u"zx6asset"_s);
    const QStringList expected {deCopy + u"\tÖffnen"_s, frCopy + u"\tOuvrir"_s};
    const QStringList command {u"translate"_s, u"zx6asset"_s, u"Open"_s, u"de"_s, u"fr"_s};

    const ChildRun first = runChild(assets, cacheHome, command);
    QCOMPARE(first.messages, QStringList());
    QCOMPARE(first.lines, expected);
    // Read before the asset is replaced below, as the content the cache copy must still have after
    // the second run.
    const QByteArray deCatalog = readFile(assetFile(assets, u"de"_s, u"zx6asset"_s));
    QCOMPARE(readFile(deCopy), deCatalog);

    const QString deAsset = assetFile(assets, u"de"_s, u"zx6asset"_s);
    QVERIFY(writeFile(deAsset,
                      readFile(qEnvironmentVariable("ZX6_TEST_REPLACEMENT") + QLatin1Char('/')
                               + relativePath(u"de"_s, u"zx6asset"_s))));
    // The asset becomes an hour newer than its copy, so a comparison of file times would call the
    // copy outdated; the second run must use it all the same.
    QVERIFY(setModificationTime(deAsset, QFileInfo(deCopy).lastModified().addSecs(3600)));
    QVERIFY(QFile::remove(assetFile(assets, u"fr"_s, u"zx6asset"_s)));

    // A new process has no catalog in memory, so the French answer, whose asset is gone, can come
    // only from the cache.
    const ChildRun later = runChild(assets, cacheHome, command);
    QCOMPARE(later.messages, QStringList());
    QCOMPARE(later.lines, expected);
    QCOMPARE(readFile(deCopy), deCatalog);
    QCOMPARE(filesBelow(cacheHome), (QStringList {deCopy, frCopy}));
}

void tst_PackageStore::copyFails()
{
    // The cache directory is a regular file: nothing can be made below it.
    const QString cacheHome = m_work + "/blocked-cache"_L1;
    QVERIFY(writeFile(cacheHome + QLatin1Char('/') + QCoreApplication::applicationName(), "file"));

    const ChildRun run
        = runChild(fixtureAssets(), cacheHome, {u"translate"_s, u"zx6asset"_s, u"Open"_s, u"de"_s});
    // A copy that cannot be made gives no location, and so no translation either.
    QCOMPARE(run.lines, QStringList {u"\t"_s});
    QCOMPARE(run.messages.size(), 1);
    const QString &warning = run.messages.first();
    QVERIFY2(warning.startsWith("zx.i18n|Failed to copy catalog: \""_L1), qPrintable(warning));
    QVERIFY2(
        warning.endsWith(u"\" \"%1\" \"%2\""_s.arg(packageLocation(u"de"_s, u"zx6asset"_s),
                                                   cacheCopy(cacheHome, u"de"_s, u"zx6asset"_s))),
        qPrintable(warning));
    // The warning has a reason, the source and the destination, each in quotes. Its start and end
    // are checked above; this makes sure that the reason between them is not empty, while its
    // wording is left open.
    QVERIFY(!warning.startsWith("zx.i18n|Failed to copy catalog: \"\""_L1));
}

// Two threads that find the same copy missing both end with the cache
// location, and no partial or temporary file is left.
void tst_PackageStore::racingCopies()
{
    const QString assets = m_work + "/race/assets"_L1;
    const QString cacheHome = m_work + "/race/cache"_L1;
    const QByteArray catalog = readFile(assetFile(fixtureAssets(), u"de"_s, u"zx6asset"_s));
    QStringList command {u"race"_s};
    QStringList expected;
    QStringList copies;
    // Each domain is a fresh race for one missing copy, which gives the two threads 24 chances to
    // collide in a single child run.
    for (int i = 0; i < 24; ++i) {
        const QString domain = u"zx6race%1"_s.arg(i);
        QVERIFY(writeFile(assetFile(assets, u"de"_s, domain), catalog));
        command.append(domain);
        const QString copy = cacheCopy(cacheHome, u"de"_s, domain);
        // Two equal lines per domain, one from each thread.
        expected << domain + QLatin1Char('\t') + copy << domain + QLatin1Char('\t') + copy;
        copies.append(copy);
    }

    const ChildRun run = runChild(assets, cacheHome, command);
    QCOMPARE(run.messages, QStringList());
    QCOMPARE(run.lines, expected);
    // The loop added "zx6race2" before "zx6race10", but filesBelow() sorts as text, where
    // "zx6race10" comes first.
    copies.sort();
    QCOMPARE(filesBelow(cacheHome), copies);
    for (const QString &copy : std::as_const(copies))
        QCOMPARE(readFile(copy), catalog);
}

int main(int argc, char *argv[])
{
    // The child branch comes first: the settings below would replace the environment that
    // runChild() prepared. mid(2) drops the program name and "--child".
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0) {
        QCoreApplication app(argc, argv);
        return runChildCommand(QCoreApplication::arguments().mid(2));
    }

    // Declared before the application and the test object, so the folder is removed only after
    // both are destroyed.
    QTemporaryDir work;
    if (!work.isValid() || !copyTree(fixtureAssets(), work.filePath(u"assets"_s)))
        return 1;
    qputenv("ZX6I18N_ASSET_ROOT", work.filePath(u"assets"_s).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", work.filePath(u"cache"_s).toLocal8Bit());
    // A value inherited from the caller's environment would send this process through the cache
    // and break inMemory().
    qunsetenv("ZX6I18N_NO_FMEMOPEN");

    QCoreApplication app(argc, argv);
    tst_PackageStore test(work.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_packagestore.moc"
