// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "catalogchanges_p.h"
#include "contextkey_p.h"
#include "logcapture.h"
#include "testfiles.h"
#include "threadrun.h"
#include "zcatalog.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

namespace {

// The fixture root is read from the environment at every call, so ZX6_TEST_LOCALE must be set for
// the run; unset, it yields an empty string and no fixture is found under it.
QString localeDir()
{
    return qEnvironmentVariable("ZX6_TEST_LOCALE");
}

// An unset variable gives a null array, and QByteArray compares null and empty as equal. Whether
// LANGUAGE is set at all therefore has to be asked separately, as initTestCase() does.
QByteArray languageEnv()
{
    const char *value = std::getenv("LANGUAGE");
    return value ? QByteArray(value) : QByteArray();
}

// Gives false when the copy fails, which also covers a folder that could not be created. The
// target is a new file each time, not the old one rewritten, and changedFileReadAgain() relies on
// that.
bool copyCatalog(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    // QFile::copy() refuses to overwrite, so an existing target has to go first.
    QFile::remove(to);
    return QFile::copy(from, to);
}

// fixture("de", "zx6test") gives <localeDir>/de/LC_MESSAGES/zx6test.mo, the same layout below a
// locale folder that catalogs are searched in.
QString fixture(const char *language, const char *domain)
{
    return QStringLiteral("%1/%2/LC_MESSAGES/%3.mo").arg(localeDir(), language, domain);
}

// A catalog of the fixture's German zx6other, copied to `dir`, located
// there; later catalogs of the domain use the fixtures again.
std::unique_ptr<ZCatalog> germanOtherIn(const QTemporaryDir &dir, QString *path)
{
    *path = dir.filePath("de/LC_MESSAGES/zx6other.mo");
    // On failure this returns before any registration is touched, so the domain keeps pointing at
    // the fixtures. `path` is filled in either way.
    if (!copyCatalog(fixture("de", "zx6other"), *path))
        return nullptr;
    // The constructor has to run between the two registrations: a catalog's location is fixed at
    // construction, so the second call no longer moves this one.
    ZCatalog::addDomainLocaleDir("zx6other", dir.path());
    auto catalog = std::make_unique<ZCatalog>("zx6other", QStringLiteral("de"));
    ZCatalog::addDomainLocaleDir("zx6other", localeDir());
    return catalog;
}

} // namespace

// Qt Test runs the slots in the order they are declared, with initTestCase() first and each _data
// slot feeding the test of the same name. Two things outlast a single test: the folders registered
// per domain and the LANGUAGE variable. Tests that redirect zx6test or zx6other register the
// fixtures again before they go on, while tests that change LANGUAGE leave it changed, so a test
// that cares sets its own value.
class tst_ZCatalog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Has to stay ahead of the tests that call qputenv("LANGUAGE"), because it compares the
    // variable with the value the process started with.
    void languageKeptFromStart();
    void inertCatalog();
    void locating();
    void installedLocaleFolders();
    void availableLanguages();
    void translate_data();
    void translate();
    void contextKeyStorage_data();
    void contextKeyStorage();
    void folderLocationUsesOwnLanguage();
    void languageSetByApplication();
    void domainsAndLanguagesInterleaved();
    void failedLoadAnswersNothing();
    void changedFileReadAgain();
    void changesRecheckedAtOnce();
    void languageNotAName_data();
    void languageNotAName();
    void lookupTrace();
    void outsideTextEscaped();
    void concurrentLookups();
    void answersKeptWhileLookingUp();

private:
    QByteArray m_initialLanguage;
    // Kept beside the value because languageEnv() cannot tell an unset variable from an empty one.
    bool m_languageWasSet = false;
};

// The environment is recorded before the first ZCatalog call, so a change made by any later call
// would show up against it.
void tst_ZCatalog::initTestCase()
{
    m_languageWasSet = qEnvironmentVariableIsSet("LANGUAGE");
    m_initialLanguage = languageEnv();
    for (const char *domain : {"zx6test", "zx6other", "zx6long"})
        ZCatalog::addDomainLocaleDir(domain, localeDir());
}

// Catalogs never write the environment: unset stays unset, a long value
// stays whole.
void tst_ZCatalog::languageKeptFromStart()
{
    // The pattern matches any warning with at least one character, so this test also fails if
    // constructing the catalog or looking up a text warns about anything.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    const ZCatalog catalog("zx6test", QStringLiteral("de"));
    QCOMPARE(catalog.translate("Hello"), QStringLiteral("Hallo"));
    QCOMPARE(qEnvironmentVariableIsSet("LANGUAGE"), m_languageWasSet);
    QCOMPARE(languageEnv(), m_initialLanguage);
}

// No folder holds a catalog for zx6none, yet the object can still be built and asked. All four
// translate() forms are checked with isNull(), as a null string is how a caller sees that there is
// no translation and that it must use its own text.
void tst_ZCatalog::inertCatalog()
{
    QVERIFY(ZCatalog::catalogLocaleDir("zx6none", QStringLiteral("de")).isEmpty());
    const ZCatalog catalog("zx6none", QStringLiteral("de"));
    QVERIFY(catalog.translate("Hello").isNull());
    QVERIFY(catalog.translate("menu", "Open").isNull());
    QVERIFY(catalog.translate("%1 file", "%1 files", 2).isNull());
    QVERIFY(catalog.translate("folder", "%1 item", "%1 items", 2).isNull());
}

void tst_ZCatalog::locating()
{
    // The result is the full path of the .mo file, not just the folder it was found under.
    QCOMPARE(ZCatalog::catalogLocaleDir("zx6test", QStringLiteral("de")), fixture("de", "zx6test"));
    // Registered but without this language: the directory is not used.
    QVERIFY(ZCatalog::catalogLocaleDir("zx6test", QStringLiteral("ja_JP")).isEmpty());

    QTemporaryDir other;
    // French content is stored under the German path, so the answer "Bonjour" further down proves
    // which file was read.
    QVERIFY(copyCatalog(fixture("fr", "zx6test"), other.filePath("de/LC_MESSAGES/zx6test.mo")));
    // A later registration takes effect over an earlier one: the folder that does not exist must
    // not keep the next one from being used.
    ZCatalog::addDomainLocaleDir("zx6test", QStringLiteral("/nonexistent"));
    ZCatalog::addDomainLocaleDir("zx6test", other.path());
    QCOMPARE(ZCatalog::catalogLocaleDir("zx6test", QStringLiteral("de")),
             other.filePath("de/LC_MESSAGES/zx6test.mo"));
    const ZCatalog relocated("zx6test", QStringLiteral("de"));
    // The domain is pointed back before `relocated` has looked anything up, so its answer depends
    // on the path chosen in the constructor and not on a file that was already loaded.
    ZCatalog::addDomainLocaleDir("zx6test", localeDir());
    // The location is fixed at construction.
    QCOMPARE(relocated.translate("Hello"), QStringLiteral("Bonjour"));
}

// zx6installed is never registered, so it can be found only through the data folders of the
// system. Its German text differs from that of the other domains, which shows which file answered.
void tst_ZCatalog::installedLocaleFolders()
{
    // "/locale" is appended to the whole variable, so the run has to set XDG_DATA_DIRS to a single
    // folder and not to a list.
    const QString installed = qEnvironmentVariable("XDG_DATA_DIRS") + "/locale";
    QCOMPARE(ZCatalog::catalogLocaleDir("zx6installed", QStringLiteral("de")),
             installed + "/de/LC_MESSAGES/zx6installed.mo");
    const ZCatalog catalog("zx6installed", QStringLiteral("de"));
    QCOMPARE(catalog.translate("Hello"), QStringLiteral("Hallo aus dem installierten Ordner"));

    // A registered directory comes first.
    QCOMPARE(ZCatalog::catalogLocaleDir("zx6test", QStringLiteral("de")), fixture("de", "zx6test"));
    QCOMPARE(ZCatalog("zx6test", QStringLiteral("de")).translate("Hello"), QStringLiteral("Hallo"));
}

void tst_ZCatalog::availableLanguages()
{
    QCOMPARE(ZCatalog::availableCatalogLanguages("zx6installed"),
             (QSet<QString> {QStringLiteral("de"), QStringLiteral("pt_BR")}));
    // The set contains "ja", while locating() finds nothing for "ja_JP": a language with a region
    // is not shortened to the plain one.
    QCOMPARE(ZCatalog::availableCatalogLanguages("zx6test"),
             (QSet<QString> {QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("ru"),
                             QStringLiteral("ja")}));
    QCOMPARE(ZCatalog::availableCatalogLanguages("zx6none"), QSet<QString>());
}

// Each row selects one of the four translate() forms through its null columns. A row expecting
// QString() checks only that no text comes back, since QCOMPARE treats null and empty strings as
// equal; inertCatalog() checks for null itself.
void tst_ZCatalog::translate_data()
{
    QTest::addColumn<QByteArray>("context"); // null: none
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("plural"); // null: none
    QTest::addColumn<qulonglong>("count");
    QTest::addColumn<QString>("expected");

    // Default constructed and therefore null, which translate() tests with isNull(). An empty but
    // non-null array would select the form with a context or a plural instead.
    const QByteArray none;
    QTest::newRow("text") << none << QByteArray("Hello") << none << 0ull << QStringLiteral("Hallo");
    QTest::newRow("text missing") << none << QByteArray("Bye") << none << 0ull << QString();
    QTest::newRow("context") << QByteArray("menu") << QByteArray("Open") << none << 0ull
                             << QStringLiteral("Öffnen");
    QTest::newRow("other context")
        << QByteArray("file") << QByteArray("Open") << none << 0ull << QString();
    QTest::newRow("plural 1") << none << QByteArray("%1 file") << QByteArray("%1 files") << 1ull
                              << QStringLiteral("%1 Datei");
    QTest::newRow("plural 2") << none << QByteArray("%1 file") << QByteArray("%1 files") << 2ull
                              << QStringLiteral("%1 Dateien");
    // An untranslated plural must give nothing for either form, so both the singular and the
    // plural count are tried, and neither may return the source text.
    QTest::newRow("plural missing 1")
        << none << QByteArray("%1 cat") << QByteArray("%1 cats") << 1ull << QString();
    QTest::newRow("plural missing 2")
        << none << QByteArray("%1 cat") << QByteArray("%1 cats") << 2ull << QString();
    QTest::newRow("plural text as key") << none << QByteArray("%1 thing") << QByteArray("%1 things")
                                        << 2ull << QStringLiteral("%1 Dinge");
    QTest::newRow("context plural 1")
        << QByteArray("folder") << QByteArray("%1 item") << QByteArray("%1 items") << 1ull
        << QStringLiteral("%1 Element im Ordner");
    QTest::newRow("context plural 5")
        << QByteArray("folder") << QByteArray("%1 item") << QByteArray("%1 items") << 5ull
        << QStringLiteral("%1 Elemente im Ordner");
    QTest::newRow("context plural missing") << QByteArray("menu") << QByteArray("%1 item")
                                            << QByteArray("%1 items") << 5ull << QString();
    // 0x100000001 is 4294967297. Cut to 32 bits it would become 1 and select "%1 Datei", so the
    // plural form shows that the count was not simply truncated.
    QTest::newRow("count beyond 32 bits") << none << QByteArray("%1 file") << QByteArray("%1 files")
                                          << 0x100000001ull << QStringLiteral("%1 Dateien");
}

void tst_ZCatalog::translate()
{
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, plural);
    QFETCH(qulonglong, count);
    QFETCH(QString, expected);

    // Asked three times: the first lookup, the one that remembers its answer,
    // and one answered from what was remembered.
    const ZCatalog catalog("zx6test", QStringLiteral("de"));
    for (int time = 0; time < 3; ++time) {
        QString result;
        // The null columns decide the overload: neither, plural only, context only, or both. The
        // count is used only when there is a plural.
        if (context.isNull())
            result = plural.isNull() ? catalog.translate(text)
                                     : catalog.translate(text, plural, count);
        else
            result = plural.isNull() ? catalog.translate(context, text)
                                     : catalog.translate(context, text, plural, count);
        QCOMPARE(result, expected);
    }
}

// Rows sit on both sides of the 1024 byte limit: 1021 + 1 + 1 + 1 = 1024 bytes still fit on the
// stack, and one more context byte makes 1025 and needs the heap. The zx6long catalog has a text
// for each of these two contexts; the short one has none.
void tst_ZCatalog::contextKeyStorage_data()
{
    QTest::addColumn<int>("contextLength");
    QTest::addColumn<bool>("onHeap");
    QTest::addColumn<QString>("expected");

    // Context, 0x04, "x" and NUL.
    QTest::newRow("1024 bytes") << 1021 << false << QStringLiteral("stack");
    QTest::newRow("1025 bytes") << 1022 << true << QStringLiteral("heap");
    QTest::newRow("short") << 3 << false << QString();
}

// Checks the joined key by itself first, then a real lookup with the same context and text, so an
// error at the size limit shows up in both places.
void tst_ZCatalog::contextKeyStorage()
{
    QFETCH(int, contextLength);
    QFETCH(bool, onHeap);
    QFETCH(QString, expected);

    const QByteArray context(contextLength, 'c');
    const ContextKey key(context, "x");
    QCOMPARE(key.isOnHeap(), onHeap);
    // The array is built from a bare pointer and so reads up to the first NUL, which means the
    // comparison covers the terminator as well as the joined bytes.
    QCOMPARE(QByteArray(key.data()), context + "\004x");
    QCOMPARE(ZCatalog("zx6long", QStringLiteral("de")).translate(context, "x"), expected);
}

// LANGUAGE normally overrides the language gettext picks. Here it names another language and is
// then emptied, both after the catalog was built, and the answer must still follow the language
// given to the constructor. Each lookup must also leave the variable as it was.
void tst_ZCatalog::folderLocationUsesOwnLanguage()
{
    ZCatalog::addDomainLocaleDir("zx6probe", qEnvironmentVariable("ZX6_TEST_PROBE"));
    const ZCatalog german("zx6probe", QStringLiteral("de"));
    qputenv("LANGUAGE", "fr");
    QCOMPARE(german.translate("Probe"), QStringLiteral("Sonde"));
    QCOMPARE(languageEnv(), QByteArray("fr"));
    qputenv("LANGUAGE", "");
    QCOMPARE(german.translate("Probe"), QStringLiteral("Sonde"));
    QCOMPARE(languageEnv(), QByteArray(""));
}

// A value set by the application itself, of any length, comes back whole.
void tst_ZCatalog::languageSetByApplication()
{
    const ZCatalog german("zx6test", QStringLiteral("de"));
    const ZCatalog french("zx6test", QStringLiteral("fr"));
    // Six bytes repeated 30 times plus "de" make 182 bytes. The values in the loop are 182, 2, 54,
    // 55 and 364 bytes long, so the variable both shrinks and grows between rounds.
    const QByteArray longValue = QByteArray("pt_BR:").repeated(30) + "de";
    for (const QByteArray &value : {longValue, QByteArray("de"), QByteArray("x").repeated(54),
                                    QByteArray("x").repeated(55), longValue + longValue}) {
        qputenv("LANGUAGE", value);
        // The German and French catalogs take turns, so each lookup has to switch language, and
        // the variable is compared after each of them.
        QCOMPARE(german.translate("Hello"), QStringLiteral("Hallo"));
        QCOMPARE(languageEnv(), value);
        QCOMPARE(french.translate("Hello"), QStringLiteral("Bonjour"));
        QCOMPARE(languageEnv(), value);
    }
    qunsetenv("LANGUAGE");
    QCOMPARE(german.translate("Hello"), QStringLiteral("Hallo"));
    // With the variable unset languageEnv() returns a null array, which compares equal to the
    // empty one expected here.
    QCOMPARE(languageEnv(), QByteArray(""));
}

// Four catalogs share two domains and two languages. The order makes neighbouring lookups differ
// in language, in domain or in both, so an answer left over from the previous catalog would be
// noticed.
void tst_ZCatalog::domainsAndLanguagesInterleaved()
{
    const ZCatalog aGerman("zx6test", QStringLiteral("de"));
    const ZCatalog aFrench("zx6test", QStringLiteral("fr"));
    const ZCatalog bGerman("zx6other", QStringLiteral("de"));
    const ZCatalog bFrench("zx6other", QStringLiteral("fr"));
    // The first round loads the files; the later ones repeat the same questions, so remembered
    // answers must also stay with their own catalog.
    for (int round = 0; round < 3; ++round) {
        QCOMPARE(aGerman.translate("Hello"), QStringLiteral("Hallo"));
        QCOMPARE(aFrench.translate("Hello"), QStringLiteral("Bonjour"));
        QCOMPARE(bGerman.translate("Hello"), QStringLiteral("Hallo aus dem zweiten Katalog"));
        QCOMPARE(aGerman.translate("Hello"), QStringLiteral("Hallo"));
        QCOMPARE(bFrench.translate("Hello"), QStringLiteral("Bonjour du second catalogue"));
        QCOMPARE(aFrench.translate("menu", "Open"), QStringLiteral("Ouvrir"));
        // Zero separates the two plural rules: German uses the plural form for it and French the
        // singular, so the rule has to come from the catalog that was asked.
        QCOMPARE(aGerman.translate("%1 file", "%1 files", 0), QStringLiteral("%1 Dateien"));
        QCOMPARE(aFrench.translate("%1 file", "%1 files", 0), QStringLiteral("%1 fichier"));
    }
}

// The runtime still holds the French catalog of the domain when the German
// file fails to load; the German catalog must not answer with it.
void tst_ZCatalog::failedLoadAnswersNothing()
{
    QTemporaryDir dir;
    QVERIFY(copyCatalog(fixture("fr", "zx6test"), dir.filePath("fr/LC_MESSAGES/zx6test.mo")));
    // The length is passed explicitly because the bytes contain NULs, at which a plain C string
    // would end.
    QVERIFY(writeFile(dir.filePath("de/LC_MESSAGES/zx6test.mo"),
                      QByteArray("\xde\x12\x04\x95\x01\0\0\0", 8)));

    ZCatalog::addDomainLocaleDir("zx6test", dir.path());
    const ZCatalog french("zx6test", QStringLiteral("fr"));
    // Construction only locates the file, so the broken one is accepted here and fails at the
    // first lookup.
    const ZCatalog german("zx6test", QStringLiteral("de"));
    ZCatalog::addDomainLocaleDir("zx6test", localeDir());

    // The order matters: the French file has to be loaded before the German one fails, and French
    // is asked again afterwards to show that the failure did not disturb it.
    QCOMPARE(french.translate("Hello"), QStringLiteral("Bonjour"));
    QVERIFY(german.translate("Hello").isNull());
    QVERIFY(german.translate("menu", "Open").isNull());
    QCOMPARE(french.translate("Hello"), QStringLiteral("Bonjour"));
    QVERIFY(german.translate("%1 file", "%1 files", 2).isNull());
}

void tst_ZCatalog::changedFileReadAgain()
{
    QTemporaryDir dir;
    QString path;
    const std::unique_ptr<ZCatalog> germanCatalog = germanOtherIn(dir, &path);
    QVERIFY(germanCatalog);
    const ZCatalog &german = *germanCatalog;
    // Built after the domain points at the fixtures again. Asking it in between makes the next
    // German lookup switch back to its own file, which is when that file can be checked again.
    const ZCatalog french("zx6other", QStringLiteral("fr"));
    const QString germanHello = QStringLiteral("Hallo aus dem zweiten Katalog");
    const QString frenchHello = QStringLiteral("Bonjour du second catalogue");
    QCOMPARE(german.translate("Hello"), germanHello);
    QCOMPARE(french.translate("Hello"), frenchHello);

    // Rewritten in place with the same size and time: taken as unchanged, so
    // switching back once the file is checked again does not read it.
    struct stat before;
    // Both times are saved before the file is opened, as reading and writing would change them.
    QCOMPARE(::stat(QFile::encodeName(path), &before), 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf("Hallo aus");
    QVERIFY(at > 0);
    // "Hallo" and "Salut" both have five bytes, so the file size and the offsets stored in the
    // catalog stay valid.
    bytes.replace(at, 5, "Salut");
    // readAll() leaves the position at the end, and ReadWrite does not truncate. Going back to the
    // start overwrites the same bytes instead of appending.
    QVERIFY(file.seek(0));
    file.write(bytes);
    // Closing flushes the buffered data. It has to happen before the times are restored, or that
    // write would set a new modification time.
    file.close();
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path), times, 0), 0);
    // Files are checked at most once a second.
    QTest::qSleep(1100);
    // Still the old text although the file now says "Salut", which shows that the file was not
    // read again.
    QCOMPARE(german.translate("Hello"), germanHello);
    QCOMPARE(french.translate("Hello"), frenchHello);

    // Replaced by another file: read again at a binding after the interval.
    QVERIFY(copyCatalog(fixture("fr", "zx6other"), path));
    QTest::qSleep(1100);
    QCOMPARE(german.translate("Hello"), frenchHello);
}

namespace {
// Filled by recordLoadedFile(), which has no object of its own to write to. The list outlives the
// test, so it is cleared before the listener is set.
QStringList loadedFiles;
void recordLoadedFile(const QString &path)
{
    loadedFiles.append(path);
}
} // namespace

// Every file a catalog reads is reported; after recheckAll() the next lookup
// looks at its file without waiting for the interval.
void tst_ZCatalog::changesRecheckedAtOnce()
{
    QTemporaryDir dir;
    QString path;
    const std::unique_ptr<ZCatalog> germanCatalog = germanOtherIn(dir, &path);
    QVERIFY(germanCatalog);
    const ZCatalog &german = *germanCatalog;
    loadedFiles.clear();
    CatalogChanges::setFileLoadedListener(recordLoadedFile);
    // The catalog was built before the listener was set, and its file is still reported, so the
    // read happens at this first lookup and not in the constructor.
    QCOMPARE(german.translate("Hello"), QStringLiteral("Hallo aus dem zweiten Katalog"));
    QCOMPARE(loadedFiles, QStringList {path});

    // Written under another name and then renamed over the old file, so the path holds a complete
    // catalog at every moment.
    QVERIFY(copyCatalog(fixture("fr", "zx6other"), path + ".new"));
    QVERIFY(std::rename(QFile::encodeName(path + ".new"), QFile::encodeName(path)) == 0);
    // Without a recheck the lookup right after the replacement still gives the old text; the next
    // one differs only through recheckAll().
    QCOMPARE(german.translate("Hello"), QStringLiteral("Hallo aus dem zweiten Katalog"));
    CatalogChanges::recheckAll();
    QCOMPARE(german.translate("Hello"), QStringLiteral("Bonjour du second catalogue"));
    QCOMPARE(loadedFiles, (QStringList {path, path}));
    // Looked at once per change: unchanged, it is not read again.
    CatalogChanges::recheckAll();
    QCOMPARE(german.translate("Hello"), QStringLiteral("Bonjour du second catalogue"));
    QCOMPARE(loadedFiles.size(), 2);
    // The listener applies to the whole process, so it is removed to keep later tests from adding
    // to the list.
    CatalogChanges::setFileLoadedListener(nullptr);
}

// Joined to the registered folder a/b, "../../x" and "x/../../../x" both lead to x beside a, and
// ".." leads to a. The backslash row is an ordinary file name on Unix but must be refused as well.
void tst_ZCatalog::languageNotAName_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("parent folders") << QStringLiteral("../../x");
    QTest::newRow("subfolder") << QStringLiteral("x/../../../x");
    QTest::newRow("backslash") << QStringLiteral("..\\..\\x");
    QTest::newRow("parent") << QStringLiteral("..");
}

// A real catalog waits where the name would lead; it is never found.
void tst_ZCatalog::languageNotAName()
{
    QFETCH(QString, language);
    QTemporaryDir dir;
    const QString registered = dir.filePath("a/b");
    // The folder a/b/x has to exist, otherwise "x/../../../x" could not be resolved and would fail
    // for the wrong reason.
    QVERIFY(QDir().mkpath(registered + "/x"));
    QVERIFY(copyCatalog(fixture("de", "zx6test"), dir.filePath("x/LC_MESSAGES/zx6path.mo")));
    QVERIFY(copyCatalog(fixture("de", "zx6test"), dir.filePath("a/LC_MESSAGES/zx6path.mo")));
    ZCatalog::addDomainLocaleDir("zx6path", registered);

    // The message shows each backslash of the language doubled, so the expected text doubles them
    // too. ignoreMessage() also fails the test if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("Language name is not a name, ignored: \"%1\"")
                                        .arg(QString(language).replace("\\", "\\\\"))));
    QVERIFY(ZCatalog::catalogLocaleDir("zx6path", language).isEmpty());
    const ZCatalog catalog("zx6path", language);
    QVERIFY(catalog.translate("Hello").isNull());
    QVERIFY(catalog.translate("%1 file", "%1 files", 2).isNull());
}

// Compares the complete trail of four catalogs: one found, one missing and two on the same broken
// file. The lines about locating come from the constructors and the load warning from the first
// lookup, so the warning is last.
void tst_ZCatalog::lookupTrace()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("de/LC_MESSAGES/zx6trace.mo"), "not a catalog"));
    ZCatalog::addDomainLocaleDir("zx6trace", dir.path());

    QLoggingCategory::setFilterRules(QStringLiteral("zx.i18n.lookup.debug=true"));
    QStringList traced;
    {
        const LogCapture trace("zx.i18n.lookup", LogCapture::EveryType);
        const ZCatalog found("zx6test", QStringLiteral("de"));
        const ZCatalog missing("zx6test", QStringLiteral("ja_JP"));
        const ZCatalog broken("zx6trace", QStringLiteral("de"));
        const ZCatalog brokenAgain("zx6trace", QStringLiteral("de"));
        QVERIFY(broken.translate("Hello").isNull());
        QVERIFY(brokenAgain.translate("Hello").isNull());
        for (const LogCapture::Message &message : trace.messages())
            traced.append(QString::number(message.type) + QLatin1Char(' ') + message.text);
    }
    // Filter rules apply to the whole process, so the debug output is switched off again before
    // other tests run.
    QLoggingCategory::setFilterRules(QString());

    const QString installed = qEnvironmentVariable("XDG_DATA_DIRS") + "/locale";
    // The folders of the system and of this library's installation follow.
    const QString notIn = "0 catalog zx6test ja_JP: not in ";
    // Which further folders are searched depends on the machine. Only the "not in" lines for the
    // two folders this run controls are kept, and lines of other kinds pass through untouched.
    traced.removeIf([&](const QString &line) {
        return line.startsWith(notIn) && line != notIn + localeDir() && line != notIn + installed;
    });
    const QString brokenPath = dir.filePath("de/LC_MESSAGES/zx6trace.mo");
    // Both broken catalogs report that the file was found, but the load warning appears once,
    // although each of them was asked for a text.
    QCOMPARE(traced,
             (QStringList {
                 "0 catalog zx6test de: found " + fixture("de", "zx6test"),
                 "0 catalog zx6test ja_JP: not in " + localeDir(),
                 "0 catalog zx6test ja_JP: not in " + installed,
                 "0 catalog zx6test ja_JP: no catalog found",
                 "0 catalog zx6trace de: found " + brokenPath,
                 "0 catalog zx6trace de: found " + brokenPath,
                 "1 Cannot load catalog " + brokenPath + ": not an MO file",
             }));
}

// A catalog's folder, its header and a language come from outside the
// program: the trail and the warnings show them escaped, each on one line.
void tst_ZCatalog::outsideTextEscaped()
{
    QTemporaryDir dir;
    // A line break, an escape sequence and a bell in a folder name could forge a log line or
    // control a terminal if they were printed as they are.
    const QString folder = dir.filePath("a\nwarning: forged \x1b]0;title\x07");
    const QString path = folder + "/de/LC_MESSAGES/zx6escape.mo";
    QByteArray catalog = readFile(fixture("de", "zx6test"));
    // The same length: the file's tables stay as they are.
    QVERIFY(catalog.contains("charset=UTF-8"));
    // "UTF-8" and its replacement, ESC, "[2J" and BEL, are five bytes each, so no offset in the
    // file moves.
    catalog.replace("charset=UTF-8", "charset=\x1b[2J\x07");
    QVERIFY(writeFile(path, catalog));
    ZCatalog::addDomainLocaleDir("zx6escape", folder);

    QLoggingCategory::setFilterRules(QStringLiteral("zx.i18n.lookup.debug=true"));
    QStringList logged;
    {
        const LogCapture log(nullptr, LogCapture::EveryType);
        // Refused by name, so it leaves only the warning and no line about folders that were
        // searched.
        const ZCatalog refused("zx6escape", QStringLiteral("../\x1b[2J"));
        const ZCatalog catalog("zx6escape", QStringLiteral("de"));
        QVERIFY(catalog.translate("Hello").isNull());
        for (const LogCapture::Message &message : log.messages())
            logged.append(message.text);
    }
    QLoggingCategory::setFilterRules(QString());

    const QString shownPath
        = dir.path() + "/a\\nwarning: forged \\x1b]0;title\\x07/de/LC_MESSAGES/zx6escape.mo";
    // Every control character has to appear as a visible escape, such as \n or \x1b. The
    // comparison covers the whole log, so an additional line would fail as well.
    QCOMPARE(logged,
             (QStringList {
                 "Language name is not a name, ignored: \"../\\x1b[2J\"",
                 "catalog zx6escape de: found " + shownPath,
                 "Cannot load catalog " + shownPath + ": unknown character set \\x1b[2J\\x07",
             }));
}

// Several threads share three catalogs of different domains and languages, so lookups that need
// different files run against each other.
void tst_ZCatalog::concurrentLookups()
{
    const ZCatalog aGerman("zx6test", QStringLiteral("de"));
    const ZCatalog aFrench("zx6test", QStringLiteral("fr"));
    const ZCatalog bGerman("zx6other", QStringLiteral("de"));
    // Set before the threads start, because changing the environment while other threads may read
    // it is not safe.
    qputenv("LANGUAGE", "ja");
    ThreadRun run(6, [&](ThreadRun::Worker &worker) {
        for (int i = 0; i < 2000; ++i) {
            // Adding the worker's index shifts the cycle, so at the same step worker 0 asks for
            // case 0 while worker 1 asks for case 1.
            switch ((i + worker.index()) % 4) {
            case 0:
                worker.compare(aGerman.translate("Hello"), QStringLiteral("Hallo"), "de Hello");
                break;
            case 1:
                worker.compare(aFrench.translate("menu", "Open"), QStringLiteral("Ouvrir"),
                               "fr menu Open");
                break;
            case 2:
                worker.compare(bGerman.translate("Hello"),
                               QStringLiteral("Hallo aus dem zweiten Katalog"), "other de Hello");
                break;
            default:
                // The step serves as the count, so the singular comes up only at i == 1, which the
                // worker with index 2 reaches as (1 + 2) % 4 = 3.
                worker.compare(aGerman.translate("%1 file", "%1 files", i),
                               i == 1 ? QStringLiteral("%1 Datei") : QStringLiteral("%1 Dateien"),
                               "de plural");
                break;
            }
        }
    });
    // Workers only collect their mismatches; they are reported here, in the test's own thread,
    // once all have finished. The catalogs are captured by reference and have to live until then.
    const QStringList failures = run.join();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    QCOMPARE(languageEnv(), QByteArray("ja"));
}

// Answers held by the caller, here or in another thread, keep their text
// while later lookups answer.
void tst_ZCatalog::answersKeptWhileLookingUp()
{
    const ZCatalog catalog("zx6test", QStringLiteral("de"));
    QStringList kept;
    // Three rounds, so the kept strings include first answers as well as ones given from what was
    // remembered.
    for (int i = 0; i < 3; ++i) {
        kept << catalog.translate("Hello") << catalog.translate("menu", "Open")
             << catalog.translate("%1 file", "%1 files", 2);
    }
    QString dropped = catalog.translate("Hello");
    dropped = QString();
    QString edited = catalog.translate("menu", "Open");
    // QString shares its data until it is changed. The append must detach this copy, and the last
    // lookup of the test shows that the remembered text did not gain the "!".
    edited += QLatin1String("!");
    const QString inOtherThread = catalog.translate("%1 file", "%1 files", 1);
    // Reads one held answer over and over while this thread keeps looking up texts, so the two
    // overlap on data that may be shared.
    ThreadRun reader(1, [&](ThreadRun::Worker &worker) {
        for (int i = 0; i < 1000; ++i)
            worker.compare(inOtherThread, QStringLiteral("%1 Datei"), "held in another thread");
    });
    for (int i = 0; i < 1000; ++i)
        QCOMPARE(catalog.translate("Hello"), QStringLiteral("Hallo"));
    const QStringList failures = reader.join();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    const QString third[]
        = {QStringLiteral("Hallo"), QStringLiteral("Öffnen"), QStringLiteral("%1 Dateien")};
    // The nine kept strings repeat in groups of three, so kept[4] is compared with third[4 % 3],
    // which is third[1].
    for (qsizetype i = 0; i < kept.size(); ++i)
        QCOMPARE(kept[i], third[i % 3]);
    QCOMPARE(edited, QStringLiteral("Öffnen!"));
    QCOMPARE(catalog.translate("menu", "Open"), QStringLiteral("Öffnen"));
}

QTEST_GUILESS_MAIN(tst_ZCatalog)
#include "tst_zcatalog.moc"
