// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include <zlocalizedstring.h>
#include <zlocalizedtranslator.h>

#include <QCoreApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Checks which source answers a Qt translation request: gettext catalogs reached through a
// ZLocalizedTranslator, or a Qt catalog installed behind it. Most requests go through
// QCoreApplication::translate(), which asks the bridge first, moves on when it gives nothing, and
// finally falls back to the source text. The installed translators, the bridge's monitored
// contexts and the language are shared by all tests, so a test that changes them restores them.
// The last tests call a local, uninstalled translator directly, which shows an empty answer that
// translate() would cover with the source text.
const char *orNull(const QByteArray &text)
{
    // constData() of a null QByteArray points to an empty string, not to null. The distinction is
    // kept so that rows can pass either no disambiguation or an empty one.
    return text.isNull() ? nullptr : text.constData();
}

} // namespace

// There is no init() here: what one test function changes stays changed for the next unless it is
// put back.
class tst_ZLocalizedTranslator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void installed_data();
    void installed();
    void plurals_data();
    void plurals();
    void monitoring();
    void baseAnswersOtherwise_data();
    void baseAnswersOtherwise();
    void applicationDomainByDefault();

private:
    QTranslator m_qtCatalog; // installed first, so consulted after the bridge
    ZLocalizedTranslator m_bridge;
};

void tst_ZLocalizedTranslator::initTestCase()
{
    // Only the search folder is registered; no application domain is set, so the installed bridge
    // depends on the domain given to it below.
    ZLocalizedString::addDomainLocaleDir("qtgluetest", QStringLiteral(ZX6_LOCALE_DIR));
    ZLocalizedString::setLanguages({u"de"_s});

    // A failure here ends the setup, and QtTest then skips the test functions.
    QVERIFY(m_qtCatalog.load(QStringLiteral(ZX6_QT_CATALOGS "/qtgluefallback_de.qm")));
    QVERIFY(QCoreApplication::installTranslator(&m_qtCatalog));
    m_bridge.setTranslationDomain(u"qtgluetest"_s);
    // For a monitored context the bridge returns the source text itself when the catalogs have no
    // translation, which ends the search.
    m_bridge.addContextToMonitor(u"MainWindow"_s);
    // Installed although reported as failed: the bridge has no Qt catalog of its own, so
    // QTranslator::isEmpty() is true.
    QCoreApplication::installTranslator(&m_bridge);
}

// Through QCoreApplication::translate, with a Qt catalog installed behind the bridge.
void tst_ZLocalizedTranslator::installed_data()
{
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("disambiguation");
    // -1 is Qt's value for a call without a count.
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");

    QTest::newRow("bare text") << "MainWindow"_ba
                               << "Hello"_ba << QByteArray() << -1 << u"Hallo"_s;
    // An empty disambiguation looks up the entry without context, just like a null one.
    QTest::newRow("empty disambiguation") << "MainWindow"_ba
                                          << "Hello"_ba
                                          << ""_ba << -1 << u"Hallo"_s;
    QTest::newRow("disambiguation as gettext context") << "MainWindow"_ba
                                                       << "Hello"_ba
                                                       << "greeting"_ba << -1 << u"Grüß dich"_s;
    // With a count but no plural entry, the plain entry answers instead.
    QTest::newRow("count on an entry without plural")
        << "MainWindow"_ba
        << "Hello"_ba << QByteArray() << 5 << u"Hallo"_s;
    QTest::newRow("count on an entry without plural, disambiguated")
        << "MainWindow"_ba
        << "Hello"_ba
        << "greeting"_ba << 1 << u"Grüß dich"_s;
    // The bridge hands back "%n" unreplaced; translate() then puts in the 3.
    QTest::newRow("Qt still replaces %n")
        << "MainWindow"_ba
        << "%n file(s)"_ba << QByteArray() << 3 << u"3 Datei(en)"_s;
    // The source text is an answer: the Qt catalog's "Tschüss (Qt)" is never reached.
    QTest::newRow("untranslated text ends the search")
        << "MainWindow"_ba
        << "Goodbye"_ba << QByteArray() << -1 << u"Goodbye"_s;
    // The bridge has no answer for this unmonitored context, so the Qt catalog gives "Abbruch".
    QTest::newRow("unserved context falls through")
        << "QProgressDialog"_ba
        << "Cancel"_ba << QByteArray() << -1 << u"Abbruch"_s;
    // The catalogs answer whatever Qt's context, listed or not; only what
    // they do not translate goes on to Qt's catalogs.
    QTest::newRow("context listed nowhere, translated")
        << "SettingsDialog"_ba
        << "Hello"_ba << QByteArray() << -1 << u"Hallo"_s;
    QTest::newRow("context listed nowhere, disambiguated") << "SettingsDialog"_ba
                                                           << "Hello"_ba
                                                           << "greeting"_ba << -1 << u"Grüß dich"_s;
    // An unknown disambiguation does not fall back to the plain entry "Hallo". No translator
    // answers, and translate() returns the source text.
    QTest::newRow("context listed nowhere, unknown disambiguation")
        << "SettingsDialog"_ba
        << "Hello"_ba
        << "farewell"_ba << -1 << u"Hello"_s;
    QTest::newRow("context listed nowhere, plural")
        << "SettingsDialog"_ba
        << "%n file(s) backed up"_ba << QByteArray() << 2 << u"2 Dateien gesichert"_s;
    // The catalogs' header is the translation of "": never an answer.
    QTest::newRow("empty source text") << "SettingsDialog"_ba
                                       << ""_ba << QByteArray() << -1 << QString();
    // Here the source text comes from translate() itself, since neither the bridge nor the Qt
    // catalog answers for this context.
    QTest::newRow("context listed nowhere, untranslated")
        << "MainWindow2"_ba
        << "Goodbye"_ba << QByteArray() << -1 << u"Goodbye"_s;
}

void tst_ZLocalizedTranslator::installed()
{
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, disambiguation);
    QFETCH(int, n);
    QFETCH(QString, expected);

    QCOMPARE(QCoreApplication::translate(context, source, orNull(disambiguation), n), expected);
}

// Qt's count selects the form by the catalog's rule; Qt replaces %n, and
// %1 stays for the caller's arg().
void tst_ZLocalizedTranslator::plurals_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("disambiguation");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");

    const QByteArray backedUp = "%n file(s) backed up"_ba;
    QTest::newRow("de 1") << u"de"_s << backedUp << QByteArray() << 1 << u"1 Datei gesichert"_s;
    QTest::newRow("de 2") << u"de"_s << backedUp << QByteArray() << 2 << u"2 Dateien gesichert"_s;
    QTest::newRow("de 5") << u"de"_s << backedUp << QByteArray() << 5 << u"5 Dateien gesichert"_s;
    // In German only 1 takes the singular, so 0 shares the form of 2 and 5.
    QTest::newRow("de 0") << u"de"_s << backedUp << QByteArray() << 0 << u"0 Dateien gesichert"_s;
    // Without a count the first form is used and "%n" stays in the text, as Qt replaces it only
    // for counts from 0 up.
    QTest::newRow("de without count")
        << u"de"_s << backedUp << QByteArray() << -1 << u"%n Datei gesichert"_s;
    QTest::newRow("ru 1") << u"ru"_s << backedUp << QByteArray() << 1 << u"1 файл сохранён"_s;
    QTest::newRow("ru 3") << u"ru"_s << backedUp << QByteArray() << 3 << u"3 файла сохранено"_s;
    // Russian has three forms here: 1 and 21 share the first, 3 takes the second, 11 the third.
    // Looking at the last digit alone would wrongly put 11 with 1 and 21.
    QTest::newRow("ru 11") << u"ru"_s << backedUp << QByteArray() << 11 << u"11 файлов сохранено"_s;
    QTest::newRow("ru 21") << u"ru"_s << backedUp << QByteArray() << 21 << u"21 файл сохранён"_s;
    QTest::newRow("other plural text, disambiguated") << u"de"_s << "%n item(s) in %1"_ba
                                                      << "trash"_ba << 2 << u"2 Elemente in %1"_s;
    // The German entry exists only under "trash". Without that disambiguation the source text is
    // returned, with only its count filled in.
    QTest::newRow("disambiguation kept apart")
        << u"de"_s << "%n item(s) in %1"_ba << QByteArray() << 2 << u"2 item(s) in %1"_s;
    QTest::newRow("untranslated") << u"de"_s << "%n thing(s)"_ba << QByteArray() << 2
                                  << u"2 thing(s)"_s;
}

void tst_ZLocalizedTranslator::plurals()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, disambiguation);
    QFETCH(int, n);
    QFETCH(QString, expected);

    // Takes effect on the next lookup; the bridge need not be installed again.
    ZLocalizedString::setLanguages({language});
    const QString translated
        = QCoreApplication::translate("MainWindow", source, orNull(disambiguation), n);
    // Restored before the comparison, since a failing QCOMPARE returns and would leave the later
    // rows in this language.
    ZLocalizedString::setLanguages({u"de"_s});
    QCOMPARE(translated, expected);
}

// A monitored context takes the source text of what the catalogs leave
// untranslated; any other context leaves it to Qt's catalog.
void tst_ZLocalizedTranslator::monitoring()
{
    m_bridge.removeContextToMonitor(u"MainWindow"_s);
    QCOMPARE(QCoreApplication::translate("MainWindow", "Goodbye"), u"Tschüss (Qt)"_s);
    // Monitoring decides only about untranslated text: a translated one still comes from the
    // bridge and not as the Qt catalog's "Hallo (Qt)".
    QCOMPARE(QCoreApplication::translate("MainWindow", "Hello"), u"Hallo"_s);
    m_bridge.addContextToMonitor(u"MainWindow"_s);
    // Added twice on purpose: the single removal below has to undo both, so contexts are not
    // counted.
    m_bridge.addContextToMonitor(u"MainWindow"_s);
    QCOMPARE(QCoreApplication::translate("MainWindow", "Goodbye"), u"Goodbye"_s);
    m_bridge.removeContextToMonitor(u"MainWindow"_s);
    QCOMPARE(QCoreApplication::translate("MainWindow", "Goodbye"), u"Tschüss (Qt)"_s);
    // Puts back the state from initTestCase(), which the tests of the installed bridge rely on.
    m_bridge.addContextToMonitor(u"MainWindow"_s);
}

// Outside its domain and contexts the bridge gives exactly what QTranslator
// gives for its own loaded catalog (or for none).
void tst_ZLocalizedTranslator::baseAnswersOtherwise_data()
{
    // Whether the translator also has a Qt catalog of its own loaded, as any QTranslator may.
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QStringList>("contexts");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("expected");

    const QStringList mainWindow {u"MainWindow"_s};
    // With neither its own nor an application domain the gettext side is out of play, even for a
    // monitored context, and the loaded catalog answers.
    QTest::newRow("no domain") << true << QString() << mainWindow << "Hello"_ba << u"Hallo (Qt)"_s;
    // Monitoring alone does not produce the source text: without a domain the result is empty.
    QTest::newRow("no domain, nothing loaded")
        << false << QString() << mainWindow << "Hello"_ba << QString();
    QTest::newRow("context not monitored")
        << true << u"qtgluetest"_s << QStringList {u"Other"_s} << "Goodbye"_ba << u"Tschüss (Qt)"_s;
    QTest::newRow("context not monitored, nothing loaded")
        << false << u"qtgluetest"_s << QStringList() << "Goodbye"_ba << QString();
    QTest::newRow("context not monitored, translated")
        << false << u"qtgluetest"_s << QStringList() << "Hello"_ba << u"Hallo"_s;
    // No folder was registered for this domain, so nothing is found and the loaded catalog
    // answers.
    QTest::newRow("domain without catalogs")
        << true << u"qtgluenone"_s << QStringList() << "Hello"_ba << u"Hallo (Qt)"_s;
    // Both sides know "Hello"; the gettext answer wins over "Hallo (Qt)".
    QTest::newRow("served") << true << u"qtgluetest"_s << mainWindow << "Hello"_ba << u"Hallo"_s;
}

void tst_ZLocalizedTranslator::baseAnswersOtherwise()
{
    QFETCH(bool, loaded);
    QFETCH(QString, domain);
    QFETCH(QStringList, contexts);
    QFETCH(QByteArray, source);
    QFETCH(QString, expected);

    // Each row gets a new translator, so no domain or context carries over.
    ZLocalizedTranslator translator;
    if (loaded)
        QVERIFY(translator.load(QStringLiteral(ZX6_QT_CATALOGS "/qtgluefallback_de.qm")));
    translator.setTranslationDomain(domain);
    for (const QString &context : contexts)
        translator.addContextToMonitor(context);
    QCOMPARE(translator.translate("MainWindow", source), expected);
}

// Without a translation domain of its own the bridge answers from the
// application domain, and only what that translates.
void tst_ZLocalizedTranslator::applicationDomainByDefault()
{
    ZLocalizedTranslator translator;
    ZLocalizedString::setApplicationDomain("qtgluetest");
    // The answers are collected first and compared only after the application domain is cleared,
    // so that a failing comparison cannot leave it set.
    const QString translated = translator.translate("AboutDialog", "Hello");
    const QString untranslated = translator.translate("AboutDialog", "Goodbye");
    const QString none = translator.translate("AboutDialog", nullptr);
    ZLocalizedString::setApplicationDomain(QByteArray());
    QCOMPARE(translated, u"Hallo"_s);
    // The context is not monitored, so untranslated text gives nothing rather than "Goodbye".
    QCOMPARE(untranslated, QString());
    QCOMPARE(none, QString());
    // The same translator answered before the domain was cleared: it looks up the application
    // domain on each call instead of keeping it.
    QCOMPARE(translator.translate("AboutDialog", "Hello"), QString());
}

// The application object is created before the test object and outlives it, so the translators are
// destroyed while it still exists.
QTEST_GUILESS_MAIN(tst_ZLocalizedTranslator)
#include "tst_zlocalizedtranslator.moc"
