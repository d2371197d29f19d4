// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// zlocale and zi18n run as a user runs them: processes with arguments and an
// environment, judged by their output and exit status.
#include "testfiles.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Holds what one finished run of a tool left behind. A run that fails to start, hangs or crashes
// leaves the defaults in place, so the three fields together tell such a run apart from a refusal.
struct Result
{
    // The tests expect 0, 1 or 2 from the tools, so -1 cannot be mistaken for an answer: it stays
    // when the process gave no regular exit code.
    int status = -1;
    QString out;
    QString err;
};

} // namespace

// Qt Test calls initTestCase() first and then each test slot, once for every row that the slot of
// the same name with _data supplies. The tests share nothing but m_home and go through run(), so
// each call of a tool is a fresh process with a controlled environment.
class ToolCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void zlocaleAnswers_data();
    void zlocaleAnswers();
    void zlocaleRefuses_data();
    void zlocaleRefuses();
    void zlocaleWithoutIsoData();
    void zlocaleJson();
    void zlocaleJsonLocation();
    void zlocaleCountryList();
    void zlocaleLongSubdivisionList_data();
    void zlocaleLongSubdivisionList();
    void zi18nTranslates_data();
    void zi18nTranslates();
    void zi18nUsesTextDomainVariables();
    void zi18nRefuses_data();
    void zi18nRefuses();
    void zi18nHelpOnlyBeforeTheMessage();
    void zi18nExplains_data();
    void zi18nExplains();
    void zi18nVerbose();
    void zi18nTrailEscapesOutsideText();

private:
    // The language goes into LANGUAGE, and each extra entry has the form NAME=value. Both have
    // defaults, so a test names only what differs from an English user with a plain environment.
    Result run(const QString &tool, const QStringList &arguments,
               const QString &language = QStringLiteral("en_US"),
               const QStringList &extraEnvironment = {});
    QJsonDocument runJson(const QStringList &arguments);

    // Serves as the cache folder of the runs and as the place where the zi18n tests write their
    // altered catalogs. It lives as long as the test object and is deleted with it.
    QTemporaryDir m_home;
};

// When a check fails here, Qt Test skips all the test functions. That gives one clear failure for
// a missing ZX6_TOOLS_BIN or an unbuilt tool instead of one for each row.
void ToolCommandsTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(QFileInfo::exists(qEnvironmentVariable("ZX6_TOOLS_BIN") + QStringLiteral("/zlocale")));
}

// Starts from the caller's environment, takes out what would choose a language or catalog, sets
// fixed values and lets the extra entries have the last word. Failing to run is reported through
// the status of -1, since the function returns a value and cannot use QVERIFY.
Result ToolCommandsTest::run(const QString &tool, const QStringList &arguments,
                             const QString &language, const QStringList &extraEnvironment)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The settings of whoever runs the tests must not leak in. A TEXTDOMAIN left over from the
    // shell, for example, would supply the domain that the "no domain" row of zi18nRefuses_data()
    // needs to be absent.
    for (const char *variable :
         {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "TEXTDOMAIN", "TEXTDOMAINDIR"})
        environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("LANGUAGE"), language);
    // A UTF-8 locale without a language of its own: the outputs are decoded as UTF-8 below, and
    // the expected German and French texts must come from LANGUAGE or -L alone.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // The ISO caches are built here once, not in the user's cache folder.
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.path());
    // Only the first equals sign separates name and value, so "A=b=c" sets A to "b=c". The loop
    // runs after the inserts above so that a test can replace them, as zlocaleWithoutIsoData()
    // does with XDG_CACHE_HOME.
    for (const QString &pair : extraEnvironment)
        environment.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));

    QProcess process;
    process.setProcessEnvironment(environment);
    // The arguments go to the program as a list, with no shell between. Rows can therefore pass
    // "<b>", quotes, new lines and escape characters without quoting them.
    process.start(qEnvironmentVariable("ZX6_TOOLS_BIN") + QLatin1Char('/') + tool, arguments);
    Result result;
    // The wait ends early with false if the program could not be started. The limit of 60 seconds
    // leaves room for a run that has to build the ISO caches first. Returning here also destroys
    // the process object, which kills a tool that still runs.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    // The exit code has a meaning only after a normal exit, which the condition above has made
    // sure of.
    result.status = process.exitCode();
    // The two channels are kept apart, because many tests demand that one of them is empty. An
    // empty channel compares equal to QString().
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Runs zlocale in English and parses its output. Problems are only logged here: a failed run
// yields an empty document, whose missing values then fail the comparisons in the calling test,
// with the warning in the log to explain why.
QJsonDocument ToolCommandsTest::runJson(const QStringList &arguments)
{
    const Result result = run(QStringLiteral("zlocale"), arguments);
    if (result.status != 0 || !result.err.isEmpty())
        qWarning() << "zlocale" << arguments << result.status << result.err;
    QJsonParseError error;
    // The parser takes UTF-8 bytes, so the text that run() decoded is encoded again.
    const QJsonDocument document = QJsonDocument::fromJson(result.out.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning() << "not JSON:" << result.out;
    return document;
}

// The expected lines include their padding. Values start two columns after the longest label of
// the answer: "Subdivisions:" has 13 characters, so English values begin after 15 columns, and
// "Unterteilungen:" has 15, so the German ones begin after 17. A new longer label would shift
// every line expected here.
void ToolCommandsTest::zlocaleAnswers_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expectedLines");

    // The flag is the alpha-2 code in regional indicator symbols, which start at U+1F1E6 for A. D
    // is three further, U+1F1E9, and E is four further, U+1F1EA. Two zones also call for the
    // plural label "Time zones:".
    QTest::newRow("country by alpha-2")
        << "en_US" << QStringList {"country", "de"}
        << QStringList {"Name:          Germany",
                        "Alpha-2 code:  DE",
                        "Alpha-3 code:  DEU",
                        "Flag:          \U0001F1E9\U0001F1EA",
                        "Currency:      EUR",
                        "Time zones:    Europe/Berlin, Europe/Busingen",
                        "Subdivisions:  16 subdivisions"};
    // The closing "--" must not be counted as a second argument of country, which takes one.
    // France has a single zone here, so the label is in the singular.
    QTest::newRow("country by alpha-3, options after the command")
        << "en_US" << QStringList {"country", "FRA", "--"}
        << QStringList {"Name:          France", "Time zone:     Europe/Paris"};
    QTest::newRow("country by numeric code")
        << "en_US" << QStringList {"country", "276"}
        << QStringList {"Name:          Germany", "Alpha-3 code:  DEU"};
    // The ISO code of Brazil is 076, so the number has to be matched by its value or after
    // padding, not as the typed text.
    QTest::newRow("numeric code without leading zero")
        << "en_US" << QStringList {"country", "76"} << QStringList {"Alpha-2 code:  BR"};
    // The language is English, yet the German name is found: names are not matched in the user's
    // language alone.
    QTest::newRow("country by a translated name")
        << "en_US" << QStringList {"country", "Deutschland"} << QStringList {"Alpha-2 code:  DE"};
    QTest::newRow("country by a name without case and accents")
        << "en_US" << QStringList {"country", "cote d'ivoire"} << QStringList {"Alpha-2 code:  CI"};
    QTest::newRow("country in German")
        << "de" << QStringList {"country", "fr"}
        << QStringList {"Name:            Frankreich", "Alpha-2-Code:    FR",
                        "Währung:         EUR", "Zeitzone:        Europe/Paris",
                        "Flagge:          \U0001F1EB\U0001F1F7"};
    // Three zones give the plural label "Zeitzonen:", where the French row above has "Zeitzone:"
    // for one.
    QTest::newRow("German plural of one zone and many")
        << "de" << QStringList {"country", "es"}
        << QStringList {"Zeitzonen:       Europe/Madrid, Africa/Ceuta, Atlantic/Canary"};
    // The code is typed in lower case and answered in upper case. Paris has a parent but no
    // children, so this row covers the filled "Parent:" line and the "none" of an empty list.
    QTest::newRow("subdivision with parent")
        << "en_US" << QStringList {"subdivision", "fr-75"}
        << QStringList {"Code:          FR-75",       "Name:          Paris",
                        "Country:       France (FR)", "Parent:        Île-de-France (FR-IDF)",
                        "Subdivisions:  none",        "Time zone:     Europe/Paris"};
    QTest::newRow("subdivision in German")
        << "de" << QStringList {"subdivision", "DE-BY"}
        << QStringList {"Name:            Bayern", "Land:            Deutschland (DE)",
                        "Übergeordnet:    keine"};
    // The latitude starts with a dash and must be read as a number, not as an unknown option. The
    // label column is narrower here, 14 wide, because "Subdivision:" is the longest label.
    QTest::newRow("where, negative coordinates")
        << "en_US" << QStringList {"where", "-33.92", "18.42"}
        << QStringList {"Time zone:    Africa/Johannesburg", "Country:      South Africa (ZA)",
                        "Subdivision:  Western Cape (ZA-WC)"};
    QTest::newRow("where in German")
        << "de" << QStringList {"where", "48.14", "11.58"}
        << QStringList {"Zeitzone:      Europe/Berlin", "Land:          Deutschland (DE)",
                        "Unterteilung:  Bayern (DE-BY)"};
    // Help that was asked for is an answer: zlocaleAnswers() demands status 0 and an empty error
    // channel for it as for the other rows.
    QTest::newRow("help in German")
        << "de" << QStringList {"--help"}
        << QStringList {"Aufruf: zlocale [--json] <Befehl> [<Argument>...]",
                        "  * countries: alle Länder, eines je Zeile"};
}

// Passes when each expected line occurs as a whole line of the output. Order and further lines do
// not matter, so a row lists just the lines it is about.
void ToolCommandsTest::zlocaleAnswers()
{
    QFETCH(QString, language);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expectedLines);
    const Result result = run(QStringLiteral("zlocale"), arguments, language);
    // Checked before the status, so that a failing run shows its error message in the test log
    // rather than a bare number.
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    const QStringList lines = result.out.split(QLatin1Char('\n'));
    for (const QString &line : expectedLines)
        QVERIFY2(lines.contains(line), qPrintable(result.out));
}

// The status tells two kinds of refusal apart. It is 1 for a well-formed question without a single
// answer, such as an unknown code or an ambiguous name, and 2 for a command line that cannot be
// used, such as a latitude of 91 or a missing command.
void ToolCommandsTest::zlocaleRefuses_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("expectedPieces");

    QTest::newRow("unknown code") << "en_US" << QStringList {"country", "xx"} << 1
                                  << QStringList {
                                         "zlocale: No country has the code or name “xx”.\n"};
    QTest::newRow("unknown code in German")
        << "de" << QStringList {"country", "xx"} << 1
        << QStringList {"zlocale: Kein Land hat den Code oder Namen „xx“.\n"};
    QTest::newRow("name of nothing")
        << "en_US" << QStringList {"country", "Atlantis"} << 1 << QStringList {"“Atlantis”"};
    // A text that fits several countries is refused rather than answered with the first one, and
    // the message lists the candidates with their codes so that the user can ask again.
    QTest::newRow("name of several countries")
        << "en_US" << QStringList {"country", "united"} << 1
        << QStringList {"“united” matches", "United Kingdom (GB)", "United States (US)"};
    // The count in the message depends on the data: a change of the German country names can
    // change the 3 here, as it can the 12 and 13 in the rows below.
    QTest::newRow("several countries in German")
        << "de" << QStringList {"country", "Vereinigte"} << 1
        << QStringList {"„Vereinigte“ passt auf 3 Länder", "Vereinigtes Königreich (GB)"};
    // Names ending with the text count as much as those starting with it, in
    // any case, in the user's language or in English.
    QTest::newRow("names ending with the text")
        << "en_US" << QStringList {"country", "Islands"} << 1
        << QStringList {"“Islands” matches 12 countries", "Cook Islands (CK)",
                        "Turks and Caicos Islands (TC)"};
    QTest::newRow("names ending with the text in another case")
        << "de" << QStringList {"country", "inseln"} << 1
        << QStringList {"„inseln“ passt auf 13 Länder", "Åland-Inseln (AX)", "Cookinseln (CK)"};
    // The user's language is German and the typed word English. The matches come from the English
    // names, while the message shows the German ones: "Islands" finds "Salomoninseln (SB)".
    QTest::newRow("English names ending with the text")
        << "de" << QStringList {"country", "Islands"} << 1
        << QStringList {"Nördliche Marianen (MP)", "Salomoninseln (SB)"};
    QTest::newRow("unassigned numeric code")
        << "en_US" << QStringList {"country", "999"} << 1 << QStringList {"“999”"};
    // The coordinates are within range and the place is simply empty, hence status 1. The message
    // repeats both numbers, and the negative longitude must again pass as an argument.
    QTest::newRow("nothing at a place")
        << "en_US" << QStringList {"where", "0", "-30"} << 1
        << QStringList {"zlocale: Nothing is recorded at 0, -30: no time zone, country or "
                        "subdivision.\n"};
    QTest::newRow("nothing at a place, in German")
        << "de" << QStringList {"where", "0", "0"} << 1
        << QStringList {"Bei 0, 0 ist nichts verzeichnet"};
    QTest::newRow("unknown subdivision")
        << "en_US" << QStringList {"subdivision", "DE-ZZ"} << 1 << QStringList {"“DE-ZZ”"};
    // A code without its dash gets the same status as an unknown one, 1: it counts as a code that
    // matches nothing, not as wrong usage.
    QTest::newRow("malformed subdivision")
        << "en_US" << QStringList {"subdivision", "DEBY"} << 1 << QStringList {"“DEBY”"};
    QTest::newRow("latitude out of range") << "en_US" << QStringList {"where", "91", "0"} << 2
                                           << QStringList {"between -90 and 90 degrees, not 91"};
    QTest::newRow("longitude out of range")
        << "en_US" << QStringList {"where", "0", "-180.5"} << 2
        << QStringList {"between -180 and 180 degrees, not -180.5"};
    QTest::newRow("not a number") << "en_US" << QStringList {"where", "north", "3"} << 2
                                  << QStringList {"“north” is not a number of degrees"};
    // Common number parsers accept "nan", and a NaN compares false with both limits, so a plain
    // range check would let it through. It has to be refused as not being a number.
    QTest::newRow("not a number either")
        << "en_US" << QStringList {"where", "nan", "3"} << 2 << QStringList {"“nan”"};
    QTest::newRow("German range error")
        << "de" << QStringList {"where", "0", "200"} << 2
        << QStringList {"zwischen -180 und 180 Grad liegen, nicht bei 200"};
    // Checks the singular "1 argument."; the next row checks the plural with a command that takes
    // two and is given one.
    QTest::newRow("missing argument")
        << "en_US" << QStringList {"country"} << 2 << QStringList {"country takes 1 argument."};
    QTest::newRow("too many arguments")
        << "en_US" << QStringList {"where", "1"} << 2 << QStringList {"where takes 2 arguments."};
    QTest::newRow("no command") << "en_US" << QStringList {} << 2 << QStringList {"Which command?"};
    QTest::newRow("unknown command")
        << "en_US" << QStringList {"capital", "de"} << 2 << QStringList {"Unknown command capital"};
    QTest::newRow("unknown option") << "en_US" << QStringList {"--xml", "country", "de"} << 2
                                    << QStringList {"Unknown option --xml"};
}

// Besides the status and the pieces of the message, standard output must stay empty, so that a
// script reading it does not take a refusal for data.
void ToolCommandsTest::zlocaleRefuses()
{
    QFETCH(QString, language);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, expectedPieces);
    const Result result = run(QStringLiteral("zlocale"), arguments, language);
    QCOMPARE(result.status, status);
    QCOMPARE(result.out, QString());
    for (const QString &piece : expectedPieces)
        QVERIFY2(result.err.contains(piece), qPrintable(result.err));
}

// Points every place for ISO data at an empty folder and checks that the commands that need the
// data name the package to install, while the lookup by coordinates goes on working.
void ToolCommandsTest::zlocaleWithoutIsoData()
{
    QTemporaryDir nowhere;
    // The cache folder has to move too. With the one from run(), caches that earlier tests built
    // in m_home could still answer, and the missing data would go unnoticed.
    const QStringList environment {
        "XDG_DATA_DIRS=" + nowhere.path(), "XDG_DATA_HOME=" + nowhere.path(),
        "XDG_CACHE_HOME=" + nowhere.path(), "ZX6I18N_SYSTEM_DATA_DIR=" + nowhere.path()};
    for (const QStringList &arguments :
         {QStringList {"country", "de"}, QStringList {"subdivision", "DE-BY"},
          QStringList {"countries"}}) {
        const Result result
            = run(QStringLiteral("zlocale"), arguments, QStringLiteral("en_US"), environment);
        // The command line itself is correct, so the status is 1 and not the 2 of wrong usage.
        QCOMPARE(result.status, 1);
        QCOMPARE(result.out, QString());
        QVERIFY2(result.err.contains(QStringLiteral("install the package “iso-codes”")),
                 qPrintable(result.err));
    }
    // Places need no ISO data.
    const Result place = run(QStringLiteral("zlocale"), {"where", "52.52", "13.40"},
                             QStringLiteral("en_US"), environment);
    QCOMPARE(place.status, 0);
    QVERIFY(place.out.contains(QStringLiteral("Europe/Berlin")));
}

// Checks the fields of the JSON answers by value. The --json option stands before the command in
// some calls and after it in others, as both orders have to work.
void ToolCommandsTest::zlocaleJson()
{
    const QJsonObject country = runJson({"--json", "country", "de"}).object();
    QCOMPARE(country.value("alpha2").toString(), QStringLiteral("DE"));
    QCOMPARE(country.value("alpha3").toString(), QStringLiteral("DEU"));
    QCOMPARE(country.value("name").toString(), QStringLiteral("Germany"));
    QCOMPARE(country.value("currency").toString(), QStringLiteral("EUR"));
    QCOMPARE(country.value("timeZones").toArray(),
             (QJsonArray {"Europe/Berlin", "Europe/Busingen"}));
    QCOMPARE(country.value("subdivisionCount").toInt(), 16);
    // A country lists its subdivisions as plain code strings. A subdivision lists its children as
    // objects with a "code", as zlocaleLongSubdivisionList() reads them, so the two arrays cannot
    // be read alike.
    QVERIFY(country.value("subdivisions").toArray().contains(QStringLiteral("DE-BY")));

    const QJsonObject subdivision = runJson({"subdivision", "--json", "FR-75"}).object();
    QCOMPARE(subdivision.value("code").toString(), QStringLiteral("FR-75"));
    QCOMPARE(subdivision.value("country").toObject().value("alpha2").toString(),
             QStringLiteral("FR"));
    QCOMPARE(subdivision.value("parent").toObject().value("code").toString(),
             QStringLiteral("FR-IDF"));
    QCOMPARE(subdivision.value("subdivisions").toArray(), QJsonArray());

    const QJsonObject topLevel = runJson({"--json", "subdivision", "GB-ENG"}).object();
    // isNull() holds for a JSON null but not for a missing key, so the answer must contain
    // "parent" even at the top level.
    QVERIFY(topLevel.value("parent").isNull());
    QVERIFY(topLevel.value("subdivisions").toArray().size() > 100);
}

// Covers both outcomes of where in JSON: a place with all three parts, and one without any, which
// still has to print an object.
void ToolCommandsTest::zlocaleJsonLocation()
{
    const QJsonObject place = runJson({"--json", "where", "52.52", "13.40"}).object();
    QCOMPARE(place.value("latitude").toDouble(), 52.52);
    QCOMPARE(place.value("longitude").toDouble(), 13.40);
    QCOMPARE(place.value("timeZone").toString(), QStringLiteral("Europe/Berlin"));
    QCOMPARE(place.value("country").toObject().value("alpha2").toString(), QStringLiteral("DE"));
    QCOMPARE(place.value("subdivision").toObject().value("code").toString(),
             QStringLiteral("DE-BE"));

    // Nothing there: the object with its nulls, and the status of no match.
    const Result nothing = run(QStringLiteral("zlocale"), {"--json", "where", "0", "-30"});
    QCOMPARE(nothing.status, 1);
    QVERIFY(nothing.err.contains(QStringLiteral("Nothing is recorded")));
    const QJsonObject sea = QJsonDocument::fromJson(nothing.out.toUtf8()).object();
    // The keys stay in the object when nothing was found, so a reader can rely on them and test
    // their values for null.
    QVERIFY(sea.contains("timeZone"));
    QVERIFY(sea.value("timeZone").isNull());
    QVERIFY(sea.value("country").isNull());
    QVERIFY(sea.value("subdivision").isNull());
}

// A subdivision with many children lists their codes a few a line, within
// 80 columns, each code once and in the order of the JSON answer.
void ToolCommandsTest::zlocaleLongSubdivisionList_data()
{
    // The two languages pad their labels to different widths, 15 columns in English and 17 in
    // German, so both are checked against the limit of 80.
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en_US";
    QTest::newRow("German") << "de";
}

// Collects the codes from the text answer and compares them with the JSON answer, which serves as
// the reference. Comparing the lists as they are catches a lost, repeated or reordered code alike.
void ToolCommandsTest::zlocaleLongSubdivisionList()
{
    QFETCH(QString, language);
    const Result result = run(QStringLiteral("zlocale"), {"subdivision", "GB-ENG"}, language);
    QCOMPARE(result.status, 0);
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList listed;
    qsizetype codeLines = 0;
    // Three characters follow the dash, and the word boundaries keep a longer code from matching
    // in part. GB-ENG itself fits the pattern too; it is kept out because its line starts with a
    // label.
    static const QRegularExpression childCode(QStringLiteral("\\bGB-[A-Z0-9]{3}\\b"));
    for (const QString &line : lines) {
        QVERIFY2(line.size() <= 80, qPrintable(line));
        // Lines that start with a space carry the codes, and labelled lines start in the first
        // column. The length is checked before this test, so it applies to both kinds.
        if (!line.startsWith(QLatin1Char(' ')))
            continue;
        ++codeLines;
        for (const QRegularExpressionMatch &match : childCode.globalMatch(line))
            listed.append(match.captured());
    }
    // Guards against an answer that is cut short or not broken into lines: zlocaleJson() makes
    // sure that GB-ENG has more than 100 children, which need many lines of 80 columns.
    QVERIFY(codeLines > 10);
    QStringList expected;
    const QJsonArray children
        = runJson({"--json", "subdivision", "GB-ENG"}).object().value("subdivisions").toArray();
    for (const QJsonValue &child : children)
        expected.append(child.toObject().value("code").toString());
    QCOMPARE(listed, expected);
}

// Compares the text list in German with the JSON list in English. The language may change names
// but not the number of countries.
void ToolCommandsTest::zlocaleCountryList()
{
    const Result text = run(QStringLiteral("zlocale"), {"countries"}, QStringLiteral("de"));
    QCOMPARE(text.status, 0);
    const QStringList lines = text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(lines.contains(QStringLiteral("DE  DEU  Deutschland")));
    QVERIFY(lines.contains(QStringLiteral("FR  FRA  Frankreich")));

    const QJsonArray list = runJson({"countries", "--json"}).array();
    // Equal sizes also mean that the text has one line for each country and no heading or total.
    QCOMPARE(list.size(), lines.size());
    QSet<QString> codes;
    for (const QJsonValue &entry : list)
        codes.insert(entry.toObject().value("alpha2").toString());
    // The set drops duplicates, so equal sizes prove that no alpha-2 code occurs twice.
    QCOMPARE(codes.size(), list.size());
    QVERIFY(codes.contains(QStringLiteral("DE")));
    QVERIFY(list.first().toObject().contains("alpha3"));
}

// The rows combine the options: -d names the domain, -c the context, -L the languages, -n a number
// with the plural form, -x turns markup on and -f picks the output format. What follows the
// message fills its placeholders.
void ToolCommandsTest::zi18nTranslates_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    QTest::newRow("context") << "de" << QStringList {"-d", "zlocale", "-c", "@label", "Currency:"}
                             << "Währung:";
    // There is no French catalog for zlocale, so the search goes on to German. The en_US from the
    // environment plays no part once -L is given.
    QTest::newRow("languages option over the environment")
        << "en_US" << QStringList {"-d", "zlocale", "-L", "fr:de", "-c", "@label", "Currency:"}
        << "Währung:";
    // The context belongs to the key of a message. The catalog has "Currency:" under "@label", and
    // asking without it finds nothing and returns the source text.
    QTest::newRow("without its context, no translation")
        << "de" << QStringList {"-d", "zlocale", "Currency:"} << "Currency:";
    // The plural comes first because it is a value of -n, after the number; the singular is the
    // message itself. The number also fills %1, so 1 gives "1 Unterteilung".
    QTest::newRow("plural, one") << "de" << QStringList {"-d", "zlocale",         "-n",
                                                         "1",  "%1 subdivisions", "%1 subdivision"}
                                 << "1 Unterteilung";
    QTest::newRow("plural, many") << "de" << QStringList {"-d", "zlocale",         "-n",
                                                          "12", "%1 subdivisions", "%1 subdivision"}
                                  << "12 Unterteilungen";
    // Without a translation the English rule picks the form, and it takes the plural for 0.
    QTest::newRow("plural, untranslated")
        << "en_US" << QStringList {"-d", "zlocale", "-n", "0", "%1 subdivisions", "%1 subdivision"}
        << "0 subdivisions";
    // The number has already taken %1, so the first argument after the message fills %2.
    QTest::newRow("plural number then arguments") << "de"
                                                  << QStringList {"-d",
                                                                  "zlocale",
                                                                  "-c",
                                                                  "@info:shell",
                                                                  "-n",
                                                                  "2",
                                                                  "%1 subdivisions: %2",
                                                                  "%1 subdivision: %2",
                                                                  "DE-BY, DE-BE"}
                                                  << "2 Unterteilungen: DE-BY, DE-BE";
    // The quotes come from the German pattern for the resource tag, not from the message. The
    // argument is put in as text, so its "<" does not start a tag and comes out unchanged in plain
    // output.
    QTest::newRow("markup with the German patterns")
        << "de"
        << QStringList {"-d",          "zlocale",
                        "-x",          "-c",
                        "@info:shell", "No country has the code or name <resource>%1</resource>.",
                        "a<b"}
        << "Kein Land hat den Code oder Namen „a<b“.";
    QTest::newRow("markup patterns follow the languages option")
        << "en_US"
        << QStringList {"-d",          "zlocale",
                        "-x",          "-L",
                        "de",          "-c",
                        "@info:shell", "No country has the code or name <resource>%1</resource>.",
                        "<b>"}
        << "Kein Land hat den Code oder Namen „<b>“.";
    // Rich output escapes the argument, "a<b" becoming "a&lt;b", and puts the whole text in an
    // html element. The quotes and the tt element come from the pattern for filename.
    QTest::newRow("markup to rich text")
        << "en_US"
        << QStringList {"-d", "zx6none", "-x", "-f", "rich", "<filename>%1</filename>", "a<b"}
        << "<html>‘<tt>a&lt;b</tt>’</html>";
    // No -f is given, so the shell marker in the context decides for plain text instead of rich.
    // The shortcut tag also tidies the spelling, from "ctrl+f5" to "Ctrl+F5".
    QTest::newRow("markup marker picks terminal text")
        << "en_US"
        << QStringList {"-d",          "zx6none",
                        "-x",          "-c",
                        "@info:shell", "<warning>Press <shortcut>ctrl+f5</shortcut></warning>"}
        << "WARNING: Press Ctrl+F5";
    QTest::newRow("markup left alone without -x")
        << "en_US" << QStringList {"-d", "zx6none", "<b>%1</b>", "&"} << "<b>&</b>";
    QTest::newRow("German key names")
        << "en_US" << QStringList {"-d", "zi18n6", "-L", "de", "-c", "keyboard-key-name", "Ctrl"}
        << "Strg";
    QTest::newRow("French key names")
        << "en_US" << QStringList {"-d", "zi18n6", "-L", "fr", "-c", "keyboard-key-name", "Escape"}
        << "Échap";
    // The context is a literal key that contains a tag name, not markup to process. French sets a
    // no-break space, U+00A0, before the colon, and the comparison would fail with an ordinary
    // space.
    QTest::newRow("French note pattern")
        << "en_US" << QStringList {"-d",          "zi18n6", "-L",
                                   "fr",          "-c",     "tag-format-pattern <warning> plain",
                                   "WARNING: %1", "x"}
        << "ATTENTION\u00a0: x";
}

// Compares the whole output, so neither a missing line end nor any extra text passes.
void ToolCommandsTest::zi18nTranslates()
{
    QFETCH(QString, language);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const Result result = run(QStringLiteral("zi18n"), arguments, language);
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, expected + QLatin1Char('\n'));
}

void ToolCommandsTest::zi18nUsesTextDomainVariables()
{
    QTemporaryDir empty;
    // No -d is given in either call, so the domain has to come from TEXTDOMAIN.
    const Result fromDomain = run(QStringLiteral("zi18n"), {"-c", "@label", "Country:"},
                                  QStringLiteral("de"), {"TEXTDOMAIN=zlocale"});
    QCOMPARE(fromDomain.out, QStringLiteral("Land:\n"));
    // A catalog folder of the user's choice comes first; the installation's
    // catalogs beside the program stay behind it.
    const Result fromDir
        = run(QStringLiteral("zi18n"), {"-c", "@label", "Country:"}, QStringLiteral("de"),
              {"TEXTDOMAIN=zlocale", "TEXTDOMAINDIR=" + empty.path()});
    QCOMPARE(fromDir.out, QStringLiteral("Land:\n"));
}

// One line on standard error that names what is wrong, in the user's
// language, and no help text.
void ToolCommandsTest::zi18nRefuses_data()
{
    // The column holds the bare message. zi18nRefuses() adds the "zi18n: " in front and the new
    // line at the end.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    QTest::newRow("no message") << "en_US" << QStringList {"-d", "zlocale"}
                                << "No message given. See zi18n --help.";
    QTest::newRow("no domain") << "en_US" << QStringList {"Hello"}
                               << "No domain: give -d <domain> or set $TEXTDOMAIN.";
    QTest::newRow("bad format") << "en_US" << QStringList {"-d", "x", "-f", "html", "Hello"}
                                << "-f takes plain, rich or term, not “html”.";
    QTest::newRow("plural without number")
        << "en_US" << QStringList {"-d", "x", "-n", "many", "%1 files", "%1 file"}
        << "-n takes a whole number and a plural form. See zi18n --help.";
    // The option is the last argument, so nothing is left to be its value.
    QTest::newRow("option without value") << "en_US" << QStringList {"-c", "ctx", "-d"}
                                          << "The option -d needs a value. See zi18n --help.";
    QTest::newRow("unknown option")
        << "en_US" << QStringList {"-q", "Hello"} << "Unknown option -q. See zi18n --help.";
    QTest::newRow("unknown option in German") << "de" << QStringList {"--quiet", "Hello"}
                                              << "Unbekannte Option --quiet. Siehe zi18n --help.";
    // No domain is given either, yet the error is about the format: it is reported ahead of the
    // missing domain.
    QTest::newRow("bad format in German") << "de" << QStringList {"-f", "html", "Hello"}
                                          << "-f nimmt plain, rich oder term, nicht „html“.";
    // What the user typed stays on the one line of the error.
    QTest::newRow("bad format with a new line")
        << "en_US" << QStringList {"-f", "x\nzi18n: forged\x1b[2J", "Hello"}
        << "-f takes plain, rich or term, not “x\\nzi18n: forged\\x1b[2J”.";
}

void ToolCommandsTest::zi18nRefuses()
{
    QFETCH(QString, language);
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const Result result = run(QStringLiteral("zi18n"), arguments, language);
    QCOMPARE(result.status, 2);
    QCOMPARE(result.out, QString());
    // An exact comparison of the whole channel is what rules out a second line or an appended help
    // text.
    QCOMPARE(result.err, QStringLiteral("zi18n: ") + error + QLatin1Char('\n'));
}

// Options end where the message begins. Before it --help wins even if a message follows; after it
// "-h" and "--help" are ordinary arguments that fill %1 and %2.
void ToolCommandsTest::zi18nHelpOnlyBeforeTheMessage()
{
    const Result help = run(QStringLiteral("zi18n"), {"-d", "zx6none", "--help", "Hello"});
    QCOMPARE(help.status, 0);
    QVERIFY2(help.out.startsWith(QStringLiteral("Usage: zi18n")), qPrintable(help.out));
    const Result german = run(QStringLiteral("zi18n"), {"--help"}, QStringLiteral("de"));
    QVERIFY2(german.out.startsWith(QStringLiteral("Aufruf: zi18n [-d DOMÄNE]")),
             qPrintable(german.out));
    const Result text = run(QStringLiteral("zi18n"), {"-d", "zx6none", "%1 or %2", "-h", "--help"});
    QCOMPARE(text.status, 0);
    QCOMPARE(text.out, QStringLiteral("-h or --help\n"));
}

void ToolCommandsTest::zi18nExplains_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    // The trail without the "not in <folder>" lines, which depend on the
    // data folders of the machine; the catalog folder of the tools is one.
    QTest::addColumn<QStringList>("expectedLines");
    QTest::addColumn<bool>("searchesToolsFolder");

    // Removes the "..", so that a tools folder of /x/bin gives /x/share/locale. The trail prints
    // the path in that form and is compared as text.
    const QString locale = QDir::cleanPath(qEnvironmentVariable("ZX6_TOOLS_BIN")
                                           + QStringLiteral("/../share/locale"));
    // Must be the same path that zi18nExplains() writes to, since the expected trail names the
    // file.
    const QString damaged = m_home.filePath(QStringLiteral("de/LC_MESSAGES/zx6damaged.mo"));
    // Languages are tried in the order of -L, each with a line about its catalog and one about the
    // outcome. The translated text closes the output.
    QTest::newRow("found and translated")
        << QStringList {"-d", "zlocale", "-L", "fr:de", "-c", "@label", "--explain", "Currency:"}
        << QStringList {}
        << QStringList {"message \"Currency:\" context \"@label\" in zlocale: languages fr, de",
                        "catalog zlocale fr: no catalog found",
                        "  fr: not translated",
                        "catalog zlocale de: found " + locale + "/de/LC_MESSAGES/zlocale.mo",
                        "  de: translated",
                        "Währung:"}
        << true;
    // The trail names the message by its singular form, which is its key, while the last line
    // shows the plural chosen for 3.
    QTest::newRow("folder without the language")
        << QStringList {"--explain",     "-d", "zlocale", "-L", "fr", "-n", "3", "%1 subdivisions",
                        "%1 subdivision"}
        << QStringList {}
        << QStringList {"message \"%1 subdivision\" in zlocale: languages fr",
                        "catalog zlocale fr: no catalog found", "  fr: not translated",
                        "  source language en_US: untranslated text used", "3 subdivisions"}
        << true;
    // The file is found through TEXTDOMAINDIR, which is searched first, so the tools' own folder
    // is not reached and the last column is false. A catalog that cannot be loaded is a warning,
    // and the run still prints the source text.
    QTest::newRow("damaged file") << QStringList {"--explain", "-d", "zx6damaged",
                                                  "-L",        "de", "Open"}
                                  << QStringList {"TEXTDOMAINDIR=" + m_home.path()}
                                  << QStringList {"message \"Open\" in zx6damaged: languages de",
                                                  "catalog zx6damaged de: found " + damaged,
                                                  "warning: Cannot load catalog " + damaged
                                                      + ": string tables outside the file",
                                                  "  de: not translated",
                                                  "  source language en_US: untranslated text used",
                                                  "Open"}
                                  << false;
    // The source language in the middle of the list ends the search: after xx the English text is
    // used, and no line for de may follow.
    QTest::newRow("unknown language")
        << QStringList {"--explain", "-d", "zlocale", "-L", "xx:en_US:de", "Country:"}
        << QStringList {}
        << QStringList {"message \"Country:\" in zlocale: languages xx, en_US, de",
                        "catalog zlocale xx: no catalog found", "  xx: not translated",
                        "  source language en_US: untranslated text used", "Country:"}
        << true;
}

// Checks the complete trail line by line after taking out the "not in" lines, whose number varies
// between machines. The status is 0 even when no translation was found.
void ToolCommandsTest::zi18nExplains()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, expectedLines);
    QFETCH(bool, searchesToolsFolder);
    // A real catalog cut short.
    const QString locale = QDir::cleanPath(qEnvironmentVariable("ZX6_TOOLS_BIN")
                                           + QStringLiteral("/../share/locale"));
    const QByteArray catalog = readFile(locale + QStringLiteral("/de/LC_MESSAGES/zlocale.mo"));
    // first() must not be asked for more bytes than there are, and a catalog that failed to load
    // would make the damaged copy meaningless.
    QVERIFY(catalog.size() > 40);
    const QString damaged = m_home.filePath(QStringLiteral("de/LC_MESSAGES/zx6damaged.mo"));
    // The 40 bytes keep the 28-byte header of the catalog format whole but cut off the tables it
    // points to. The file is thus recognised as a catalog and fails at its tables, which is the
    // warning the row expects.
    QVERIFY(writeFile(damaged, catalog.first(40)));

    const Result result
        = run(QStringLiteral("zi18n"), arguments, QStringLiteral("en_US"), environment);
    QCOMPARE(result.status, 0);
    QStringList lines = result.out.split(QLatin1Char('\n'));
    // The output ends with a new line, so the last piece of the split is empty. This checks that
    // and removes the piece before the lists are compared.
    QCOMPARE(lines.takeLast(), QString());
    const QString notInTools = QStringLiteral(": not in ") + locale;
    // Has to come before the removal below, which also takes out the lines counted here.
    QCOMPARE(lines.filter(notInTools).isEmpty(), !searchesToolsFolder);
    lines.removeIf([](const QString &line) { return line.contains(QLatin1String(": not in ")); });
    QCOMPARE(lines, expectedLines);
}

// The trail goes to standard error, the text alone to standard output.
void ToolCommandsTest::zi18nVerbose()
{
    // With -v the translation can still be captured by a script, while --explain, as in
    // zi18nExplains(), puts the trail on standard output together with the text.
    const Result result = run(QStringLiteral("zi18n"),
                              {"-v", "-d", "zlocale", "-L", "de", "-c", "@label", "Country:"});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, QStringLiteral("Land:\n"));
    QVERIFY2(result.err.contains(QStringLiteral("  de: translated\n")), qPrintable(result.err));
    const Result quiet
        = run(QStringLiteral("zi18n"), {"-d", "zlocale", "-L", "de", "-c", "@label", "Country:"});
    QCOMPARE(quiet.err, QString());
}

// The domain, languages, message and catalog folder come from the user and
// the files, like the catalog's header: the trail shows each escaped, every
// record on one line. The translation itself is printed as it is.
void ToolCommandsTest::zi18nTrailEscapesOutsideText()
{
    const QString locale = QDir::cleanPath(qEnvironmentVariable("ZX6_TOOLS_BIN")
                                           + QStringLiteral("/../share/locale"));
    QByteArray catalog = readFile(locale + QStringLiteral("/de/LC_MESSAGES/zlocale.mo"));
    // The same length: the file's tables stay as they are.
    QVERIFY(catalog.contains("charset=UTF-8"));
    // Both texts have 13 bytes, 8 for "charset=" and 5 for the value. A catalog finds its strings
    // by offsets from the start of the file, so another length would move the strings after it and
    // damage the file in a different way.
    catalog.replace("charset=UTF-8", "charset=\x1b[2J\x07");
    // The folder name holds a new line followed by text that looks like a warning of the tool.
    // Printed unescaped, it would add a false record to the trail.
    const QString folder = m_home.filePath(QStringLiteral("a\nwarning: forged \x1b]0;title\x07"));
    const QString domain = QStringLiteral("zx6\x1b[31mevil");
    QVERIFY(writeFile(folder + QStringLiteral("/de/LC_MESSAGES/") + domain + QStringLiteral(".mo"),
                      catalog));

    // Control characters go into each value the user can give: domain, language, context, message
    // and folder. The colon after the first language still separates it from de.
    const Result result = run(
        QStringLiteral("zi18n"),
        {"--explain", "-d", domain, "-L", "xx\x1b[1m:de", "-c", "ctx\x07", "Open\x1b[2J\nforged"},
        QStringLiteral("en_US"), {"TEXTDOMAINDIR=" + folder});
    QCOMPARE(result.status, 0);
    QStringList lines = result.out.split(QLatin1Char('\n'));
    QCOMPARE(lines.takeLast(), QString());
    // The doubled backslashes stand for one printed backslash: the trail must show the four
    // visible characters \x1b in place of the escape character.
    const QString notIn = QStringLiteral("catalog zx6\\x1b[31mevil xx\\x1b[1m: not in ");
    // Looked up before the "not in" lines are dropped, because this line is the one that shows the
    // folder by itself.
    QVERIFY(lines.contains(notIn + m_home.path()
                           + QStringLiteral("/a\\nwarning: forged \\x1b]0;title\\x07")));
    lines.removeIf([](const QString &line) { return line.contains(QLatin1String(": not in ")); });
    const QString shownFile = m_home.path()
        + QStringLiteral("/a\\nwarning: forged \\x1b]0;title\\x07/de/LC_MESSAGES/"
                         "zx6\\x1b[31mevil.mo");
    // The message appears twice, in two forms. In the first record its new line is written as \n
    // and keeps to one line; at the end it is printed raw, so the split turns it into the last two
    // entries.
    QCOMPARE(
        lines,
        (QStringList {
            "message \"Open\\x1b[2J\\nforged\" context \"ctx\\x07\" in "
            "zx6\\x1b[31mevil: languages xx\\x1b[1m, de",
            "catalog zx6\\x1b[31mevil xx\\x1b[1m: no catalog found", "  xx\\x1b[1m: not translated",
            "catalog zx6\\x1b[31mevil de: found " + shownFile,
            "warning: Cannot load catalog " + shownFile + ": unknown character set \\x1b[2J\\x07",
            "  de: not translated", "  source language en_US: untranslated text used",
            "Open\x1b[2J", "forged"}));
}

// The tests need an application object for QProcess but no display, so they also run on a machine
// without one. The moc file is included below because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(ToolCommandsTest)

#include "tst_toolcommands.moc"
