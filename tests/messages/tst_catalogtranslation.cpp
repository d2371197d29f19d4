// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "logcapture.h"
#include "testfiles.h"
#include "threadrun.h"

#include <zlocalizedstring.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <vector>

// Converts messages through compiled catalogs and compares the resulting text and, in several
// tests, the logged warnings. Each data function fills the rows that its namesake fetches.
// Languages, application domain and registered folders are shared by the whole process, so the
// tests depend on what initTestCase() and init() set and on what earlier tests leave behind.
// main() has two roles: given the option below, it prints two scripted messages and exits, which
// is how scriptingPluginFailures() obtains a process that has not searched for the plugin yet;
// otherwise it runs the tests.
static const char convertScriptedOption[] = "--convert-scripted";

// Messages translated through real catalogs compiled from the .po files
// next to this test (domain "tst_messages": de, fr, ru, pt_BR).
class tst_CatalogTranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void translations_data();
    void translations();
    void pluralForms_data();
    void pluralForms();
    void emptyContextIsLookedUp();
    void toStringOverloads();
    void nestedArgumentsFollowOuterLanguages();
    void searchesKeepShapesApart_data();
    void searchesKeepShapesApart();
    void fence();
    void scriptingPluginFailures_data();
    void scriptingPluginFailures();
    void availableTranslations();
    void languagePathsFindNoCatalog_data();
    void languagePathsFindNoCatalog();
    void concurrentConversions();
    void repeatedLookupsKeepTheirKinds();
    void replacedCatalogsAreSeen_data();
    void replacedCatalogsAreSeen();
};

void tst_CatalogTranslation::initTestCase()
{
    // Catalogs are found below this folder as language/LC_MESSAGES/domain.mo. The macro has to
    // expand to a string literal, as QStringLiteral accepts nothing else.
    ZLocalizedString::addDomainLocaleDir("tst_messages", QStringLiteral(ZX6_TEST_LOCALE_DIR));
    ZLocalizedString::setApplicationDomain("tst_messages");
}

void tst_CatalogTranslation::init()
{
    // Qt Test calls this before every test function and every data row. translations() and
    // replacedCatalogsAreSeen() leave their own lists set, while tests such as toStringOverloads()
    // convert without naming a language and count on German.
    ZLocalizedString::setLanguages({QStringLiteral("de")});
}

// The rows pin the search order: languages are tried from the front, the first one with a
// translation answers, and en_US ends the search with the source text. When the list runs out, the
// source text is used too.
void tst_CatalogTranslation::translations_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<ZLocalizedString>("message");
    QTest::addColumn<QString>("expected");

    const QStringList de {QStringLiteral("de")};
    QTest::newRow("plain") << de << zi18n("Hello") << "Hallo";
    QTest::newRow("context") << de << zi18nc("greeting", "Hello") << "Servus";
    // A context without an entry does not fall back to the entry without context: "Hallo" exists
    // for the plain message, yet the source text is expected.
    QTest::newRow("unknown context") << de << zi18nc("other", "Hello") << "Hello";
    // Placeholders are numbered by the order of the subs() calls, so A is %1 and B is %2; the
    // German text places %2 first.
    QTest::newRow("reordered arguments")
        << de << zi18n("%1 and %2").subs(QStringLiteral("A")).subs(QStringLiteral("B"))
        << "B und A";
    QTest::newRow("first language wins") << QStringList {"fr", "de"} << zi18n("Hello") << "Bonjour";
    // There is no Italian catalog, so the search moves on to pt_BR.
    QTest::newRow("missing catalog skipped")
        << QStringList {"it", "pt_BR"} << zi18n("Hello") << QString::fromUtf8("Olá");
    // Unlike the row before, the first language does have a catalog; it only lacks this entry, and
    // that must not end the search.
    QTest::newRow("untranslated entry skipped")
        << QStringList {"de", "fr"} << zi18n("Only in French")
        << QString::fromUtf8("Seulement en français");
    // French has a translation, but en_US stands before it and counts as the source language, so
    // French is never asked.
    QTest::newRow("loop stops at en_US")
        << QStringList {"de", "en_US", "fr"} << zi18n("Only in French") << "Only in French";
    QTest::newRow("en_US first") << QStringList {"en_US", "de"} << zi18n("Hello") << "Hello";
    // In lower case the name is not taken for the source language, and it has no catalog either,
    // so German answers. A comparison ignoring case would give "Hello".
    QTest::newRow("en_US is compared exactly")
        << QStringList {"en_us", "de"} << zi18n("Hello") << "Hallo";
    // C does not end the search as en_US does; it is passed over like a language without a
    // catalog.
    QTest::newRow("C finds nothing") << QStringList {"C", "fr"} << zi18n("Hello") << "Bonjour";
    // Derived lists name a language many times; each is looked up in turn.
    QTest::newRow("repeated languages")
        << QStringList {"it", "it", "de", "it", "fr"} << zi18n("Only in French")
        << QString::fromUtf8("Seulement en français");
    // Italian is passed over twice and German lacks the entry; en_US then stops the search before
    // French, so repeats must not shift where it ends.
    QTest::newRow("repeats before en_US") << QStringList {"it", "de", "it", "en_US", "fr"}
                                          << zi18n("Only in French") << "Only in French";
    QTest::newRow("no languages") << QStringList() << zi18n("Hello") << "Hello";
    QTest::newRow("other domain has no catalog")
        << de << zi18nd("tst_messages_none", "Hello") << "Hello";
    QTest::newRow("explicit domain") << de << zi18nd("tst_messages", "Hello") << "Hallo";
    // A null domain removes the one given at construction, and the application domain set in
    // initTestCase() takes over.
    QTest::newRow("withDomain(nullptr) uses the application domain")
        << de << zi18nd("tst_messages_none", "Hello").withDomain(nullptr) << "Hallo";
}

void tst_CatalogTranslation::translations()
{
    QFETCH(QStringList, languages);
    QFETCH(ZLocalizedString, message);
    QFETCH(QString, expected);
    ZLocalizedString::setLanguages(languages);
    // Capturing starts before the conversion, because the test also requires silence: languages
    // without a catalog or without the entry must be passed over with no warning.
    LogCapture log;
    QCOMPARE(message.toString(), expected);
    QCOMPARE(log.warnings(), QStringList());
}

// The catalog's own plural rule picks the form, so the same number can be singular in one language
// and plural in another: 0 gives "0 Dateien" in German but "0 fichier" in French.
void tst_CatalogTranslation::pluralForms_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");

    QTest::newRow("de 1") << "de" << 1 << "Eine Datei";
    QTest::newRow("de 2") << "de" << 2 << "2 Dateien";
    QTest::newRow("de 5") << "de" << 5 << "5 Dateien";
    QTest::newRow("de 21") << "de" << 21 << "21 Dateien";
    QTest::newRow("de 0") << "de" << 0 << "0 Dateien";
    // The form is chosen without regard to the sign, so -1 is treated like 1. The German singular
    // has no %1, which is why the number does not appear in the result.
    QTest::newRow("de -1") << "de" << -1 << "Eine Datei";
    QTest::newRow("fr 0") << "fr" << 0 << "0 fichier";
    QTest::newRow("fr 2") << "fr" << 2 << "2 fichiers";
    // Russian needs three forms: 1 and 21 share one, 2 and 22 the second, 5 and 11 the third. 11
    // is the telling row, since it ends in 1 but does not take the form of 1.
    QTest::newRow("ru 1") << "ru" << 1 << QString::fromUtf8("1 файл");
    QTest::newRow("ru 2") << "ru" << 2 << QString::fromUtf8("2 файла");
    QTest::newRow("ru 5") << "ru" << 5 << QString::fromUtf8("5 файлов");
    QTest::newRow("ru 11") << "ru" << 11 << QString::fromUtf8("11 файлов");
    QTest::newRow("ru 21") << "ru" << 21 << QString::fromUtf8("21 файл");
    QTest::newRow("ru 22") << "ru" << 22 << QString::fromUtf8("22 файла");
    // The sign is ignored when choosing the form, which is that of 21, but stays in the inserted
    // number.
    QTest::newRow("ru -21") << "ru" << -21 << QString::fromUtf8("-21 файл");
    // Without a catalog the source texts are used with the English rule: 1 takes the first text,
    // which has no placeholder, and 2 takes the second.
    QTest::newRow("untranslated 1") << "it" << 1 << "One file";
    QTest::newRow("untranslated 2") << "it" << 2 << "2 files";
}

void tst_CatalogTranslation::pluralForms()
{
    QFETCH(QString, language);
    QFETCH(int, number);
    QFETCH(QString, expected);
    // The number given to subs() both selects the form and replaces %1. Naming the language in the
    // call bypasses the list that init() set.
    QCOMPARE(zi18np("One file", "%1 files").subs(number).toString(QStringList {language}),
             expected);
}

// An empty context is a context of its own. The catalog has a separate entry for it, so the result
// differs from the "Hallo" that the same text gives without context.
void tst_CatalogTranslation::emptyContextIsLookedUp()
{
    LogCapture log;
    QCOMPARE(zi18nc("", "Hello").toString(), QStringLiteral("Hallo ohne Kontext"));
    QCOMPARE(zi18ncp("menu", "%1 item", "%1 items").subs(1).toString(),
             QStringLiteral("1 Eintrag"));
    QCOMPARE(zi18ncp("menu", "%1 item", "%1 items").subs(3).toString(),
             QString::fromUtf8("3 Einträge"));
    // Exactly one warning is expected, for the empty context; the two conversions with the "menu"
    // context must add none.
    QCOMPARE(log.warnings(),
             QStringList(QStringLiteral("ZLocalizedString: Using \"\" as context, fix the code.")));
}

void tst_CatalogTranslation::toStringOverloads()
{
    const ZLocalizedString hello = zi18n("Hello");
    const QStringList fr {QStringLiteral("fr")};
    QCOMPARE(hello.toString(), QStringLiteral("Hallo"));
    QCOMPARE(hello.toString(fr), QStringLiteral("Bonjour"));
    // The language list passed to toString() in the line before applied to that call alone and did
    // not change the shared list.
    QCOMPARE(ZLocalizedString::languages(), QStringList {QStringLiteral("de")});
    QCOMPARE(hello.withLanguages(fr).toString(), QStringLiteral("Bonjour"));
    // An empty list takes back the message's own languages, so the shared list applies again and
    // German answers.
    QCOMPARE(hello.withLanguages(fr).withLanguages({}).toString(), QStringLiteral("Hallo"));
    // An empty list passed here means the shared languages, not an empty search. That differs from
    // the "no languages" row of translations(), where the shared list itself is empty.
    QCOMPARE(hello.toString(QStringList()), QStringLiteral("Hallo"));

    // The domain overload replaces the message's domain; empty means the
    // application domain.
    const ZLocalizedString other = zi18nd("tst_messages_none", "Hello");
    QCOMPARE(other.toString(), QStringLiteral("Hello"));
    QCOMPARE(other.toString("tst_messages"), QStringLiteral("Hallo"));
    QCOMPARE(other.toString(""), QStringLiteral("Hallo"));
    // The cast selects the overload taking a domain; null is expected to act like the empty domain
    // above.
    QCOMPARE(other.toString(static_cast<const char *>(nullptr)), QStringLiteral("Hallo"));
    // The override works in this direction too: a message that has a translation loses it when
    // converted with a domain that has no catalog.
    QCOMPARE(hello.toString("tst_messages_none"), QStringLiteral("Hello"));

    // The argument is escaped before the markup of the translation is
    // rendered, as if the translation had been written with the entity; the
    // patterns are German, as the translation is.
    QCOMPARE(zxi18n("Save <filename>%1</filename>").subs(QStringLiteral("a<b")).toString(),
             QString::fromUtf8("‚a<b‘ speichern"));

    const ZLocalizedString save = zxi18n("Save <filename>%1</filename>").subs(QStringLiteral("f"));
    // Two routes to the same format are compared with each other, not with fixed texts, so a
    // change in how a format renders does not fail this loop as long as both routes follow it.
    for (const Zuit::VisualFormat format : {Zuit::PlainText, Zuit::RichText, Zuit::TermText})
        QCOMPARE(save.toString(format), save.withFormat(format).toString());
    // Every overload renders the markup of the message it converts.
    const QString saved = QString::fromUtf8("‚f‘ speichern");
    QCOMPARE(save.toString(), saved);
    QCOMPARE(save.toString("tst_messages"), saved);
    QCOMPARE(save.toString(QStringList {QStringLiteral("de")}), saved);
}

void tst_CatalogTranslation::nestedArgumentsFollowOuterLanguages()
{
    // The argument stays a message until the outer one is converted, and then uses the languages
    // of that conversion. A call with fr therefore gives French for both parts, though the shared
    // list is German.
    const ZLocalizedString message = zi18n("Open %1").subs(zi18n("Hello"));
    QCOMPARE(message.toString(), QStringLiteral("Hallo öffnen"));
    QCOMPARE(message.toString(QStringList {QStringLiteral("fr")}),
             QStringLiteral("Ouvrir Bonjour"));
    // The nested message keeps its own domain.
    QCOMPARE(zi18n("Open %1").subs(zi18nd("tst_messages_none", "Hello")).toString(),
             QStringLiteral("Hello öffnen"));
}

// Without a scripting plugin the scripted part is dropped after one warning
// from the load attempt; a translation that is only a script is discarded.
void tst_CatalogTranslation::fence()
{
    {
        // This has to be the first conversion of a scripted translation in the process. The plugin
        // search and its warning happen once, so an earlier test converting such a message would
        // use up the warning and leave this list without it. The second conversion, with 8, shows
        // that it is not repeated.
        LogCapture log;
        QCOMPARE(zi18n("Scripted %1").subs(7).toString(), QStringLiteral("Geskriptet 7"));
        QCOMPARE(zi18n("Scripted %1").subs(8).toString(), QStringLiteral("Geskriptet 8"));
        QCOMPARE(log.warnings(), QStringList(QStringLiteral("Cannot find Transcript plugin.")));
    }
    // A new capture starts after the block, so the plugin warning above is not part of the list
    // compared below.
    LogCapture log;
    // With the translation discarded, the source text is the result.
    QCOMPARE(zi18n("Only a script").toString(), QStringLiteral("Only a script"));
    QCOMPARE(log.warnings(),
             QStringList(
                 QStringLiteral("Scripted message \"\" without ordinary translation, discarded.")));
}

// The plugin is looked for once per process, so each plugin folder is tried
// in a fresh process of this binary.
void tst_CatalogTranslation::scriptingPluginFailures_data()
{
    // This column says what goes into the plugin folder: empty for nothing, the word garbage for a
    // text file, or else the path of a real library to copy.
    QTest::addColumn<QString>("plugin");
    // Only the start of the warning is given, since the test compares with startsWith(); the text
    // that follows the opening quote in the second row is left unchecked.
    QTest::addColumn<QString>("expectedWarning");

    QTest::newRow("no plugin") << QString() << "Cannot find Transcript plugin.";
    QTest::newRow("not a library") << "garbage"
                                   << "Cannot load Transcript plugin: \"";
    QTest::newRow("no entry point") << QStringLiteral(ZX6_TEST_NO_ENTRY_PLUGIN)
                                    << "Cannot find function load_transcript in Transcript plugin.";
}

void tst_CatalogTranslation::scriptingPluginFailures()
{
    QFETCH(QString, plugin);
    QFETCH(QString, expectedWarning);

    QTemporaryDir pluginDir;
    QVERIFY(pluginDir.isValid());
    // The subfolder is created in every row, also the one without a plugin, and before the copy
    // below, because QFile::copy() creates no folders.
    QVERIFY(QDir(pluginDir.path()).mkpath(QStringLiteral("zx6")));
    const QString pluginFile = pluginDir.filePath(QStringLiteral("zx6/libztranscript.so"));
    if (plugin == QLatin1String("garbage")) {
        QVERIFY(writeFile(pluginFile, "not an ELF file"));
    } else if (!plugin.isEmpty()) {
        QVERIFY(QFile::copy(plugin, pluginFile));
    }

    QProcess child;
    // The child keeps this process's environment and gets two settings on top: the plugin path
    // points at the temporary folder, and the message pattern puts the category before each logged
    // line, so the check below can tell where a line came from.
    QStringList environment = QProcess::systemEnvironment();
    environment << QStringLiteral("QT_PLUGIN_PATH=") + pluginDir.path()
                << QStringLiteral("QT_MESSAGE_PATTERN=%{category}|%{message}");
    child.setEnvironment(environment);
    // The child is this same binary; the option makes main() convert two messages and return
    // without running any test.
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(convertScriptedOption)});
    QVERIFY(child.waitForFinished());
    // A plugin that is missing or unusable must not fail the conversion: the child still exits
    // with 0 and prints both ordinary translations.
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()),
             QStringLiteral("Geskriptet 1\nGeskriptet 2\n"));
    const QStringList warnings = QString::fromUtf8(child.readAllStandardError())
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line for two conversions shows that the failed search is not repeated. The check also
    // guards the access to warnings[0], since a failing QCOMPARE leaves the function.
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings[0].startsWith(QStringLiteral("zx.i18n|") + expectedWarning),
             qPrintable(warnings[0]));
}

void tst_CatalogTranslation::languagePathsFindNoCatalog_data()
{
    QTest::addColumn<QString>("language");
    // Joined to a registered folder named locale, this name resolves to German's own folder. The
    // name itself has to be refused, as the place it leads to is a regular one.
    QTest::newRow("back into the registered folder") << QStringLiteral("../locale/de");
    QTest::newRow("out of the registered folder") << QStringLiteral("../outside");
}

// A language that is a path finds no catalog, even where the path leads to
// one; it is warned about once, and the next language is tried.
void tst_CatalogTranslation::languagePathsFindNoCatalog()
{
    QFETCH(QString, language);
    const QString locale = QStringLiteral(ZX6_TEST_LOCALE_DIR);
    // cleanPath() resolves the "..", which makes this a sibling of the registered folder, where
    // the second row's language name leads.
    const QString outside = QDir::cleanPath(locale + QStringLiteral("/../outside/LC_MESSAGES"));
    QVERIFY(QDir().mkpath(outside));
    // QFile::copy() does not overwrite and fails if the target exists, so a copy left by the
    // previous row or an earlier run has to go first.
    QFile::remove(outside + QStringLiteral("/tst_messages.mo"));
    // A real catalog at the target makes the test meaningful: getting "Hello" then shows that the
    // name was refused, not that no file was there.
    QVERIFY(QFile::copy(locale + QStringLiteral("/de/LC_MESSAGES/tst_messages.mo"),
                        outside + QStringLiteral("/tst_messages.mo")));

    LogCapture capture;
    // Two rounds with two conversions use the name four times, yet a single warning is expected
    // below.
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(zi18n("Hello").toString(QStringList {language}), QStringLiteral("Hello"));
        QCOMPARE(zi18n("Hello").toString(QStringList {language, QStringLiteral("fr")}),
                 QStringLiteral("Bonjour"));
    }
    QCOMPARE(
        capture.warnings(),
        QStringList {QStringLiteral("Language name is not a name, ignored: \"%1\"").arg(language)});
}

void tst_CatalogTranslation::availableTranslations()
{
    // en_US belongs to the set without having a catalog, because the source texts are written in
    // it.
    const QSet<QString> expected {"de", "fr", "ru", "pt_BR", "en_US"};
    QCOMPARE(ZLocalizedString::availableDomainTranslations("tst_messages"), expected);
    QCOMPARE(ZLocalizedString::availableApplicationTranslations(), expected);
    // A domain for which no catalog exists still counts as available in the source language; the
    // empty domain below yields nothing at all.
    QCOMPARE(ZLocalizedString::availableDomainTranslations("tst_messages_none"),
             QSet<QString> {"en_US"});
    QCOMPARE(ZLocalizedString::availableDomainTranslations(""), QSet<QString>());

    QVERIFY(ZLocalizedString::isApplicationTranslatedInto(QStringLiteral("de")));
    QVERIFY(ZLocalizedString::isApplicationTranslatedInto(QStringLiteral("en_US")));
    QVERIFY(!ZLocalizedString::isApplicationTranslatedInto(QStringLiteral("it")));
    // Switching the application domain shows that the answer follows the current domain: German is
    // no longer available, en_US still is.
    ZLocalizedString::setApplicationDomain("tst_messages_none");
    QVERIFY(ZLocalizedString::isApplicationTranslatedInto(QStringLiteral("en_US")));
    QVERIFY(!ZLocalizedString::isApplicationTranslatedInto(QStringLiteral("de")));
    // init() resets only the languages, so the domain is put back here for the tests that follow.
    ZLocalizedString::setApplicationDomain("tst_messages");
}

void tst_CatalogTranslation::concurrentConversions()
{
    struct Case
    {
        QString language;
        int number;
        QString expected;
    };
    // The cases mix languages, plural forms and fallbacks. In the pt_BR case the greeting is
    // translated but the file count is not, so each nested message falls back to its source text
    // separately.
    const std::vector<Case> cases {
        {QStringLiteral("de"), 1, QStringLiteral("Hallo: Eine Datei")},
        {QStringLiteral("de"), 5, QStringLiteral("Hallo: 5 Dateien")},
        {QStringLiteral("fr"), 1, QStringLiteral("Bonjour: 1 fichier")},
        {QStringLiteral("fr"), 3, QStringLiteral("Bonjour: 3 fichiers")},
        {QStringLiteral("ru"), 21, QString::fromUtf8("Привет: 21 файл")},
        {QStringLiteral("ru"), 3, QString::fromUtf8("Привет: 3 файла")},
        {QStringLiteral("pt_BR"), 2, QString::fromUtf8("Olá: 2 files")},
        {QStringLiteral("it"), 2, QStringLiteral("Hello: 2 files")},
    };

    // All workers increment this, so it has to be atomic.
    std::atomic<int> conversions {0};
    ThreadRun run(8, [&](ThreadRun::Worker &worker) {
        for (int i = 0; i < 300; ++i) {
            // Offsetting by the worker's index lets workers at the same step convert different
            // cases. With eight cases, the worker with index 3 starts at case 3 and wraps to case
            // 0 at i = 5.
            const Case &c = cases[size_t(worker.index() + i) % cases.size()];
            const QString text = zi18n("%1: %2")
                                     .subs(zi18n("Hello"))
                                     .subs(zi18np("One file", "%1 files").subs(c.number))
                                     .toString(QStringList {c.language});
            // Mismatches are handed to the worker and come back from join(), so the test itself
            // fails on its own thread.
            worker.compare(text, c.expected, c.language);
            ++conversions;
        }
    });
    const QStringList failures = run.join();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    // This proves that every worker finished its loop: 8 times 300 is 2400. Without it, workers
    // that did nothing would also yield an empty failure list. The 8 has to match the number given
    // to ThreadRun.
    QCOMPARE(conversions.load(), 8 * 300);
}

// A thread remembers where its search for a message ended; lookups that
// differ only in context, plural number, domain or language list each keep
// their own answer, also when they alternate.
void tst_CatalogTranslation::repeatedLookupsKeepTheirKinds()
{
    // French comes first, so some messages below end their search there, while others, such as the
    // "greeting" one, pass over it and end in German.
    ZLocalizedString::setLanguages({QStringLiteral("fr"), QStringLiteral("de")});
    const QStringList de {QStringLiteral("de")};
    // The first round searches; the later ones repeat each lookup after all the others, when an
    // answer stored under too coarse a key would come out wrong.
    for (int round = 0; round < 3; ++round) {
        QCOMPARE(zi18n("Hello").toString(), QStringLiteral("Bonjour"));
        QCOMPARE(zi18n("Hello").withLanguages(de).toString(), QStringLiteral("Hallo"));
        QCOMPARE(zi18nc("greeting", "Hello").toString(), QStringLiteral("Servus"));
        QCOMPARE(zi18nc("other", "Hello").toString(), QStringLiteral("Hello"));
        QCOMPARE(zi18nd("tst_messages_none", "Hello").toString(), QStringLiteral("Hello"));
        {
            // Whatever the empty context logs is captured here and left uncompared;
            // emptyContextIsLookedUp() checks that warning.
            LogCapture log;
            QCOMPARE(zi18nc("", "Hello").toString(), QStringLiteral("Hallo ohne Kontext"));
        }
        // Without a plural entry, 1 takes the singular's entry and the rest the plural's.
        QCOMPARE(zi18np("One apple", "%1 apples").subs(1).toString(), QStringLiteral("Ein Apfel"));
        QCOMPARE(zi18np("One apple", "%1 apples").subs(2).toString(), QStringLiteral("2 Äpfel"));
        // A plural entry's form follows each number.
        QCOMPARE(zi18np("One file", "%1 files").subs(5).toString(), QStringLiteral("5 fichiers"));
        QCOMPARE(zi18np("One file", "%1 files").subs(1).toString(), QStringLiteral("1 fichier"));
        // A language list for a single call comes between French conversions of the same message
        // and must not leak into the next round.
        QCOMPARE(zi18np("One file", "%1 files").subs(2).toString(de), QStringLiteral("2 Dateien"));
    }
}

void tst_CatalogTranslation::replacedCatalogsAreSeen_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("replaced");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // Found in de, then in eo, which was passed over before.
    QTest::newRow("catalog passed over")
        << QByteArray("Passed over") << "eo" << QString::fromUtf8("Übergangen") << "Preterpasita";
    // Only the German file changes here. Esperanto stands first in the list and lacks the entry in
    // its first version, so German answers both before and after.
    QTest::newRow("catalog that answered") << QByteArray("Answered") << "de"
                                           << "Beantwortet"
                                           << "Neu beantwortet";
}

// A catalog file replaced on disk is read again at the first lookup after
// its check interval, also when the thread remembers where its search for
// the message ended. No recheck is asked for, and no event loop runs.
void tst_CatalogTranslation::replacedCatalogsAreSeen()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, replaced);
    QFETCH(QString, before);
    QFETCH(QString, after);

    QTemporaryDir locale;
    QVERIFY(locale.isValid());
    // A domain of its own: no other test of this process has searched it.
    const QByteArray domain = "tst_memo_" + message.toLower().replace(' ', '_');
    const QString memo = QStringLiteral(ZX6_TEST_MEMO_DIR);
    const QStringList languages {QStringLiteral("eo"), QStringLiteral("de")};
    // Copies one version of the catalogs into the temporary folder, renaming each from tst_memo.mo
    // to the row's domain: for "Passed over", eo becomes eo/LC_MESSAGES/tst_memo_passed_over.mo.
    // It stops with false at the first file that cannot be written.
    const auto copy = [&](const QString &version, const QStringList &copied) {
        for (const QString &language : copied) {
            const QString from
                = QStringLiteral("%1/%2/%3/LC_MESSAGES/tst_memo.mo").arg(memo, version, language);
            const QString to = locale.filePath(
                QStringLiteral("%1/LC_MESSAGES/%2.mo").arg(language, QString::fromLatin1(domain)));
            if (!replaceFile(to, readFile(from)))
                return false;
        }
        return true;
    };
    QVERIFY(copy(QStringLiteral("first"), languages));
    ZLocalizedString::addDomainLocaleDir(domain, locale.path());
    ZLocalizedString::setLanguages(languages);
    // Repeating the lookup gives the thread a remembered search before the file changes; a single
    // one would not show that later lookups still notice the replacement.
    for (int round = 0; round < 3; ++round)
        QCOMPARE(zi18nd(domain.constData(), message.constData()).toString(), before);

    // Only the row's language gets its second version; the other file stays as it was.
    QVERIFY(copy(QStringLiteral("second"), {replaced}));
    // The pause has to be longer than the check interval. qSleep() blocks the thread without
    // handling events, so the lookup below must notice the new file by itself.
    QTest::qSleep(1200);
    QCOMPARE(zi18nd(domain.constData(), message.constData()).toString(), after);
}

// A search through several languages is remembered per message shape: the
// singular of a plural entry, the plural message of the same key, and that
// message for one and for other numbers each get their own answer, in any
// order.
void tst_CatalogTranslation::searchesKeepShapesApart_data()
{
    QTest::addColumn<QList<int>>("numbers"); // 0: the singular message
    QTest::newRow("singular first") << QList<int> {0, 5};
    QTest::newRow("plural first") << QList<int> {5, 0};
    QTest::newRow("one, then many") << QList<int> {1, 5};
    QTest::newRow("many, then one") << QList<int> {5, 1};
}

void tst_CatalogTranslation::searchesKeepShapesApart()
{
    QFETCH(QList<int>, numbers);
    // The French catalog has no answer for these messages, so each search passes over it and ends
    // in German, which makes it a search through several languages.
    const QStringList frenchThenGerman {QStringLiteral("fr"), QStringLiteral("de")};
    // The second round asks again once both shapes have been searched, so neither may have
    // overwritten the other's answer.
    for (int round = 0; round < 2; ++round) {
        for (const int n : std::as_const(numbers)) {
            if (n == 0) {
                // A message without plural takes the singular form of the plural entry whatever
                // its argument, hence "5 Eintrag" and not "5 Einträge".
                QCOMPARE(zi18nc("menu", "%1 item").subs(5).toString(frenchThenGerman),
                         QStringLiteral("5 Eintrag"));
            } else {
                QCOMPARE(zi18ncp("menu", "%1 item", "%1 items").subs(n).toString(frenchThenGerman),
                         n == 1 ? QStringLiteral("1 Eintrag")
                                : QStringLiteral("%1 Einträge").arg(n));
            }
        }
    }
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The count is tested first, so argv[1] is read only when it exists. Other arguments go on to
    // Qt Test.
    if (argc == 2 && qstrcmp(argv[1], convertScriptedOption) == 0) {
        // initTestCase() and init() do not run in this role, so their setup is repeated here.
        ZLocalizedString::addDomainLocaleDir("tst_messages", QStringLiteral(ZX6_TEST_LOCALE_DIR));
        ZLocalizedString::setApplicationDomain("tst_messages");
        ZLocalizedString::setLanguages({QStringLiteral("de")});
        // Two conversions are needed so that the parent can see whether the plugin warning appears
        // once or per message.
        for (int i = 1; i <= 2; ++i)
            std::printf("%s\n", qPrintable(zi18n("Scripted %1").subs(i).toString()));
        // Returning here keeps Qt Test's own report out of the standard output that the parent
        // compares.
        return 0;
    }
    tst_CatalogTranslation test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_catalogtranslation.moc"
