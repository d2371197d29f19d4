// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// These spell how QDebug prints a QLocale. They end up in log lines that are compared verbatim, so
// language, script and territory must match that form exactly.
const QString english = u"QLocale(English, Latin, United States)"_s;
const QString german = u"QLocale(German, Latin, Germany)"_s;
const QString cLocale = u"QLocale(C, Default, Default)"_s;

// The expected log line for one failed load. The catalog is a file name prefix with its
// underscore: failed(u"qt_"_s, german) gives: Loading the "qt_" catalog failed for locale
// QLocale(German, Latin, Germany).
QString failed(const QString &catalog, const QString &locale)
{
    return u"Loading the \"%1\" catalog failed for locale %2"_s.arg(catalog, locale);
}

// What one run of the probe reported, each list in output order. All members stay empty when the
// run fails; every row expects a non-empty text, so a failed run cannot pass even where no
// translators and no log are expected.
struct ProbeRun
{
    QStringList translators;
    QString text;
    QStringList log; // messages of the "zx.i18n" category
};

// An empty locale leaves LC_ALL unset; a language list is given as LANGUAGE.
ProbeRun runProbe(const QString &program, const QString &locale, bool debug,
                  const QString &languageList = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Inherited values of these would override the languages or the logging that the row asks for.
    for (const char *name : {"LANGUAGE", "LANG", "LC_MESSAGES", "QT_LOGGING_CONF"})
        env.remove(QString::fromLatin1(name));
    if (!locale.isEmpty())
        env.insert(u"LC_ALL"_s, locale);
    if (!languageList.isEmpty())
        env.insert(u"LANGUAGE"_s, languageList);
    // The category in front of each message is what the filter on standard error below relies on.
    env.insert(u"QT_MESSAGE_PATTERN"_s, u"%{category}: %{message}"_s);
    // Set in both cases, so that inherited rules never decide what the log contains.
    env.insert(u"QT_LOGGING_RULES"_s, debug ? u"zx.i18n.debug=true"_s : u""_s);

    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, {});
    ProbeRun run;
    // Waiting also fails when the program cannot be started or exceeds the default timeout of 30
    // seconds.
    if (!process.waitForFinished() || process.exitCode() != 0) {
        qWarning() << "probe failed:" << process.readAllStandardError();
        return run;
    }
    const QStringList out = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    for (const QString &line : out) {
        // The offsets are the prefix lengths: 11 for "translator " and 5 for "text ". The empty
        // string that split() leaves after the last newline matches neither.
        if (line.startsWith(u"translator "))
            run.translators << line.mid(11);
        else if (line.startsWith(u"text "))
            run.text = line.mid(5);
    }
    const QStringList err = QString::fromUtf8(process.readAllStandardError()).split(u'\n');
    // Lines of other categories are dropped, so unrelated Qt warnings do not disturb the
    // comparison.
    for (const QString &line : err) {
        if (line.startsWith(u"zx.i18n: "))
            run.log << line.mid(9);
    }
    return run;
}

} // namespace

// Each row runs the probe in a process of its own, because the translators are installed while the
// application object starts up and depend on the environment of that moment.
class tst_QtTranslations : public QObject
{
    Q_OBJECT

private slots:
    void systemCatalogs_data();
    void systemCatalogs();
    void fixtureCatalogs_data();
    void fixtureCatalogs();
};

// Debian's qt6-translations-l10n catalogs in Qt's own translations folder.
void tst_QtTranslations::systemCatalogs_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("languageList");
    QTest::addColumn<QStringList>("translators");
    QTest::addColumn<QString>("text");

    // English is installed first as the base. Qt asks the translator installed last first, so
    // German answers "Cancel" with "Abbrechen".
    QTest::newRow("German") << u"de_DE.UTF-8"_s << QString()
                            << QStringList {u"qt_en.qm"_s, u"qt_de.qm"_s} << u"Abbrechen"_s;
    // The same file appears twice: once as the base, once for the language itself.
    QTest::newRow("English") << u"en"_s << QString() << QStringList {u"qt_en.qm"_s, u"qt_en.qm"_s}
                             << u"Cancel"_s;
    QTest::newRow("US English") << u"en_US.UTF-8"_s << QString()
                                << QStringList {u"qt_en.qm"_s, u"qt_en.qm"_s} << u"Cancel"_s;
    // The system locale is C; the languages come from LANGUAGE alone.
    QTest::newRow("LANGUAGE only")
        << QString() << u"de"_s << QStringList {u"qt_en.qm"_s, u"qt_de.qm"_s} << u"Abbrechen"_s;
    // The first entry of "fr:de" wins over both the second and LC_ALL, so no German catalog is
    // installed.
    QTest::newRow("LANGUAGE before LC_ALL")
        << u"de_DE.UTF-8"_s << u"fr:de"_s << QStringList {u"qt_en.qm"_s, u"qt_fr.qm"_s}
        << u"Annuler"_s;
}

void tst_QtTranslations::systemCatalogs()
{
    QFETCH(QString, locale);
    QFETCH(QString, languageList);
    QFETCH(QStringList, translators);
    QFETCH(QString, text);

    const ProbeRun run = runProbe(QStringLiteral(ZX6_PROBE), locale, true, languageList);
    QCOMPARE(run.translators, translators);
    QCOMPARE(run.text, text);
    // Debug output is on, so an empty log shows that no load was reported as failed.
    QCOMPARE(run.log, QStringList());
}

// A copy of the probe beside a qt.conf that points Qt's translations folder
// at a chosen set of fixture catalogs.
void tst_QtTranslations::fixtureCatalogs_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("catalogs");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QStringList>("translators");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("log");

    // The fixtures translate "Cancel" differently, "Abbrechen" in qt_de and "Abbruch" in
    // qtbase_de, so the text tells which catalog answered.
    QTest::newRow("meta catalog wins, modules untouched")
        << u"de_DE.UTF-8"_s << QStringList {u"qt_en"_s, u"qt_de"_s, u"qtbase_de"_s} << true
        << QStringList {u"qt_en.qm"_s, u"qt_de.qm"_s} << u"Abbrechen"_s << QStringList();
    // Modules are tried only after the German "qt_" has failed. qtbase_de loads and so leaves no
    // line in the log.
    QTest::newRow("module catalogs without meta catalog")
        << u"de_DE.UTF-8"_s << QStringList {u"qtbase_de"_s} << true
        << QStringList {u"qtbase_de.qm"_s} << u"Abbruch"_s
        << QStringList {failed(u"qt_"_s, english), failed(u"qt_"_s, german),
                        failed(u"qtscript_"_s, german), failed(u"qtmultimedia_"_s, german),
                        failed(u"qtxmlpatterns_"_s, german)};
    // Each catalog is tried for the C locale first, then for English. The first line is the base
    // catalog, the next two are the "qt_" pair; "qtbase_" has only its C line because qtbase_en
    // then loads.
    QTest::newRow("name and BCP 47 locale differ")
        << u"C"_s << QStringList {u"qtbase_en"_s} << true << QStringList {u"qtbase_en.qm"_s}
        << u"Halt"_s
        << QStringList {failed(u"qt_"_s, english),
                        failed(u"qt_"_s, cLocale),
                        failed(u"qt_"_s, english),
                        failed(u"qtbase_"_s, cLocale),
                        failed(u"qtscript_"_s, cLocale),
                        failed(u"qtscript_"_s, english),
                        failed(u"qtmultimedia_"_s, cLocale),
                        failed(u"qtmultimedia_"_s, english),
                        failed(u"qtxmlpatterns_"_s, cLocale),
                        failed(u"qtxmlpatterns_"_s, english)};
    QTest::newRow("no catalog at all")
        << u"de_DE.UTF-8"_s << QStringList() << true << QStringList() << u"Cancel"_s
        << QStringList {failed(u"qt_"_s, english),          failed(u"qt_"_s, german),
                        failed(u"qtbase_"_s, german),       failed(u"qtscript_"_s, german),
                        failed(u"qtmultimedia_"_s, german), failed(u"qtxmlpatterns_"_s, german)};
    // The same loads fail as in the row before, but the messages are of debug level and do not
    // appear.
    QTest::newRow("no catalog at all, debug output off")
        << u"de_DE.UTF-8"_s << QStringList() << false << QStringList() << u"Cancel"_s
        << QStringList();
}

void tst_QtTranslations::fixtureCatalogs()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, catalogs);
    QFETCH(bool, debug);
    QFETCH(QStringList, translators);
    QFETCH(QString, text);
    QFETCH(QStringList, log);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Qt looks for qt.conf in the folder of the executable, hence a copy of the probe in a fresh
    // folder for each row.
    const QString probe = dir.filePath(u"probe"_s);
    QVERIFY(QFile::copy(QStringLiteral(ZX6_PROBE), probe));
    // Needed before the loop, since QFile::copy() creates no folders.
    QVERIFY(QDir(dir.path()).mkdir(u"translations"_s));
    for (const QString &catalog : catalogs) {
        const QString file = catalog + u".qm"_s;
        QVERIFY(QFile::copy(QStringLiteral(ZX6_QT_CATALOGS) + u'/' + file,
                            dir.filePath(u"translations/"_s + file)));
    }
    // Without this the probe would search Qt's own folder, and installed system catalogs would
    // change the results.
    QVERIFY(writeFile(dir.filePath(u"qt.conf"_s),
                      "[Paths]\nTranslations=" + dir.filePath(u"translations"_s).toUtf8() + '\n'));

    const ProbeRun run = runProbe(probe, locale, debug);
    QCOMPARE(run.translators, translators);
    QCOMPARE(run.text, text);
    QCOMPARE(run.log, log);
}

QTEST_GUILESS_MAIN(tst_QtTranslations)
#include "tst_qttranslations.moc"
