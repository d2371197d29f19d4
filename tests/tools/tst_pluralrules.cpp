// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "testfiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The Plural-Forms field is on line 5.
QByteArray catalog(const QByteArray &language, const QByteArray &pluralForms)
{
    // The expected messages contain "po:5:", so a line added above Plural-Forms breaks them. The
    // "Hello" entry has no plural, so only the header exercises the plural check.
    return "msgid \"\"\n"
           "msgstr \"\"\n"
           "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
           "\"Language: "
        + language + "\\n\"\n\"Plural-Forms: " + pluralForms
        + "\\n\"\n"
          "\n"
          "msgid \"Hello\"\n"
          "msgstr \"Hello\"\n";
}

// Serves both as the header the tool must suggest for "ru" and as a wrong header for "pl". It
// gives 1 and 21 form 0, 2 form 1, and 11 form 2.
const QByteArray russian = "nplurals=3; plural=(n%10 == 1 && n%100 != 11 ? 0 : n%10 >= 2 && "
                           "n%10 <= 4 && (n%100 < 10 || n%100 >= 20) ? 1 : 2);";

} // namespace

class PluralRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test pairs this with agreeingHeaders by the _data suffix and runs that slot once for each
    // row added.
    void agreeingHeaders_data();
    void agreeingHeaders();
    void mismatches_data();
    void mismatches();
    void unknownLanguageUnchecked();

private:
    // zi18n-check's standard error for a catalog, and its exit status.
    QString check(const QByteArray &content, int &status);

    // Shared by all rows: each check overwrites the same catalog.po in it, so no row may rely on
    // an earlier catalog.
    QTemporaryDir m_dir;
};

void PluralRulesTest::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, which all need the directory.
    QVERIFY(m_dir.isValid());
}

// On an early return the text names the failure and status keeps the caller's value. Callers start
// it at -1, which matches neither expected exit code.
QString PluralRulesTest::check(const QByteArray &content, int &status)
{
    const QString path = m_dir.filePath(QStringLiteral("catalog.po"));
    if (!writeFile(path, content))
        return QStringLiteral("cannot write");
    QProcess process;
    process.start(qEnvironmentVariable("ZX6_TOOLS_BIN") + QStringLiteral("/zi18n-check"), {path});
    // False covers a tool that cannot start as well as one that runs over 60 seconds. After a
    // crash the exit code means nothing, hence the second condition.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("did not finish");
    status = process.exitCode();
    // The temporary path differs on each run; replacing it lets the expected texts begin with
    // "po:5:".
    return QString::fromUtf8(process.readAllStandardError()).replace(path, QStringLiteral("po"));
}

// The guide's table of headers, and other correct ones, pass.
void PluralRulesTest::agreeingHeaders_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QByteArray>("pluralForms");

    const QByteArray known[]
        = {"ja", "en", "fr", "pt_BR", "pt_PT", "is", "mk", "ru", "uk", "hr", "pl",   "cs",
           "lt", "lv", "ro", "he",    "sl",    "gd", "ga", "mt", "ar", "cy", "de_AT"};
    // The empty second column tells agreeingHeaders to ask the tool for the header.
    for (const QByteArray &language : known)
        QTest::newRow(language.constData()) << language << QByteArray();
    // Form numbers may come in any order as long as the grouping agrees: here 101 takes form 1,
    // 102 form 2, 103 and 104 form 3, and 5 form 0.
    QTest::newRow("Slovenian in another order")
        << QByteArray("sl")
        << QByteArray("nplurals=4; plural=(n%100==1 ? 1 : n%100==2 ? 2 : n%100==3 || n%100==4 ? 3 "
                      ": 0);");
    // 0 and 1 take form 0, 1000000 takes form 1 and 2 takes form 2.
    QTest::newRow("French with a form for millions")
        << QByteArray("fr")
        << QByteArray("nplurals=3; plural=(n == 0 || n == 1) ? 0 : n != 0 && n % 1000000 == 0 ? 1 "
                      ": 2;");
}

void PluralRulesTest::agreeingHeaders()
{
    QFETCH(QByteArray, language);
    QFETCH(QByteArray, pluralForms);

    int status = -1;
    // Without a header given, the one the tool suggests for a wrong header.
    if (pluralForms.isEmpty()) {
        // Seven forms by n%7 must be rejected for each listed language, since only the complaint
        // carries a suggestion.
        const QString wrong = check(catalog(language, "nplurals=7; plural=n%7;"), status);
        const QLatin1String write("write \"Plural-Forms: ");
        const qsizetype at = wrong.indexOf(write);
        QVERIFY2(at >= 0, qPrintable(wrong));
        // Takes the text between the marker and the next quote, so the tool's own suggestion goes
        // back through the same check below.
        pluralForms = wrong.mid(at + write.size()).section(QLatin1Char('"'), 0, 0).toLatin1();
    }
    const QString err = check(catalog(language, pluralForms), status);
    QVERIFY2(!err.contains(QLatin1String("Plural-Forms does not follow")), qPrintable(err));
    QCOMPARE(status, 0);
}

void PluralRulesTest::mismatches_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QByteArray>("pluralForms");
    QTest::addColumn<QStringList>("expected");

    // Both 0 and 2 satisfy n != 1 and so share form 1, though Russian needs them apart.
    QTest::newRow("Russian from an English template")
        << QByteArray("ru") << QByteArray("nplurals=2; plural=(n != 1);")
        << QStringList {u"po:5: error: Plural-Forms does not follow the plural rule of \"ru\""_qs,
                        u"n = 2 takes form 1 like n = 0, but CLDR says \"few\" for 2 and "
                        "\"many\" for 0"_qs,
                        u"for \"ru\" write \"Plural-Forms: "_qs + QString::fromLatin1(russian)};
    // 101%100 is 1, outside 2 to 19, so 101 falls through to form 2 along with 100.
    QTest::newRow("Romanian wrong past 100")
        << QByteArray("ro")
        << QByteArray("nplurals=3; plural=(n==1 ? 0 : (n==0 || (n%100>=2 && n%100<=19)) ? 1 : 2);")
        << QStringList {u"n = 101 takes form 2 like n = 100, but CLDR says \"few\" for 101"_qs};
    // The reverse error: one category split over two forms.
    QTest::newRow("Japanese with two forms")
        << QByteArray("ja") << QByteArray("nplurals=2; plural=(n != 1);")
        << QStringList {
               u"n = 1 takes form 0 and n = 0 form 1, but CLDR says \"other\" for both"_qs};
    // With nplurals=2 the valid forms are 0 and 1, but every n from 2 up yields 2.
    QTest::newRow("form past nplurals")
        << QByteArray("ar") << QByteArray("nplurals=2; plural=(n == 0 ? 0 : n == 1 ? 1 : 2);")
        << QStringList {u"n = 2 takes form 2, past nplurals=2"_qs};
    QTest::newRow("Czech with too few forms")
        << QByteArray("cs") << QByteArray("nplurals=2; plural=(n != 1);")
        << QStringList {u"CLDR categories: "_qs, u"\"few\""_qs};
    // The Russian formula puts 21 in form 0 with 1, while Polish keeps "one" for 1 alone.
    QTest::newRow("Polish with the Russian formula")
        << QByteArray("pl") << russian << QStringList {u"n = 1"_qs};
    // The formula is right for English except at 1000, so this row fails if the tool stops testing
    // numbers short of it.
    QTest::newRow("wrong at the last small number only")
        << QByteArray("en") << QByteArray("nplurals=2; plural=(n != 1 && n != 1000);")
        << QStringList {u"n = 1000 takes form 0 like n = 1"_qs};
    // The messages keep the region but drop the encoding suffix.
    QTest::newRow("regional variant")
        << QByteArray("ru_RU.UTF-8") << QByteArray("nplurals=2; plural=(n != 1);")
        << QStringList {u"plural rule of \"ru_RU\""_qs, u"for \"ru_RU\" write"_qs};
}

void PluralRulesTest::mismatches()
{
    QFETCH(QByteArray, language);
    QFETCH(QByteArray, pluralForms);
    QFETCH(QStringList, expected);

    int status = -1;
    const QString err = check(catalog(language, pluralForms), status);
    // Pieces are sought separately, so their order and the text between them are free; the first
    // one missing ends the row and prints the whole output.
    for (const QString &piece : expected)
        QVERIFY2(err.contains(piece), qPrintable(err));
    QCOMPARE(status, 1);
}

void PluralRulesTest::unknownLanguageUnchecked()
{
    int status = -1;
    const QString err = check(catalog("tlh", "nplurals=5; plural=n%5;"), status);
    QVERIFY2(err.contains(u"po:5: warning: plural forms unchecked: CLDR has no plural rule for "
                          "the language \"tlh\""_qs),
             qPrintable(err));
    // One catalog must give one warning, not one for each number or form tried.
    QCOMPARE(err.count(QLatin1String("unchecked")), 1);
    // A warning alone leaves the exit status at 0, unlike the errors in mismatches.
    QCOMPARE(status, 0);
}

QTEST_GUILESS_MAIN(PluralRulesTest)

#include "tst_pluralrules.moc"
