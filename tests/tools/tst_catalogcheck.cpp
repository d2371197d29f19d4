// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// zi18n-check run as a translator runs it, on small catalogs written for each
// case: its diagnostics and exit status.
#include "testfiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the zi18n-check program as a child process on catalogs written to a temporary folder and
// compares its exit status and output with what each case expects. Most cases give the text of a
// few messages, which writePo puts behind the header below; check then starts the tool and returns
// a Result for the test to compare. Tests that need another charset or plural rule write the whole
// file themselves, which shifts the line numbers they expect. Both tool and msgfmt are real
// programs, so the environment has to provide them.
const char header[] = "msgid \"\"\n"
                      "msgstr \"\"\n"
                      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                      "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n"
                      "\n"; // the first message starts on line 6

struct Result
{
    // Stays -1 when the tool does not start, crashes or runs out of time. The tests expect 0, 1 or
    // 2, so such a run cannot pass for a result.
    int status = -1;
    QString out;
    QString err;
};

} // namespace

class CatalogCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void diagnostics_data();
    void diagnostics();
    void correctCatalogPasses();
    void compiledCatalog();
    void outsideTextEscaped();
    void fileNamesLikeOptions_data();
    void fileNamesLikeOptions();
    void oneNumberForms_data();
    void oneNumberForms();
    void charsetBytes_data();
    void charsetBytes();
    void withoutPluralForms();
    void usage_data();
    void usage();

private:
    Result check(const QStringList &arguments, const QString &workingDirectory = QString(),
                 int timeout = 60000);
    QString writePo(const QString &name, const QByteArray &body);

    // Shared by the tests, which keep apart by using different file names; the rows of one
    // data-driven test reuse a single name one after the other.
    QTemporaryDir m_dir;
};

void CatalogCheckTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// Runs the tool once and waits for its end. The timeout is in milliseconds; an empty working
// directory leaves the child in that of the test.
Result CatalogCheckTest::check(const QStringList &arguments, const QString &workingDirectory,
                               int timeout)
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The expected diagnostics are English, so the languages of the user running the test must not
    // translate them.
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en_US"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("ZX6_TOOLS_BIN") + QStringLiteral("/zi18n-check"),
                  arguments);
    Result result;
    // waitForFinished also fails when the program could not be started. A child that is still
    // running is killed when the QProcess goes out of scope.
    if (!process.waitForFinished(timeout) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString CatalogCheckTest::writePo(const QString &name, const QByteArray &body)
{
    const QString path = m_dir.filePath(name);
    return writeFile(path, header + body) ? path : QString();
}

void CatalogCheckTest::diagnostics_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    // Each piece follows "<file>:" in the output.
    QTest::addColumn<QStringList>("expected");

    // The placeholder that got lost is reported before the one that was made up. The first piece
    // includes the quoted message, the second leaves it out.
    QTest::newRow("placeholder lost and invented")
        << QByteArray("msgid \"%1 of %2 notes\"\nmsgstr \"%1 von %4 Notizen\"\n") << 1
        << QStringList {"7: error: placeholder %2 of the source text is missing (message \"%1 of "
                        "%2 notes\")",
                        "7: error: placeholder %4 is not in the source text"};
    // What counts is whether a placeholder occurs, not where or how often.
    QTest::newRow("reordered and repeated placeholders are fine")
        << QByteArray("msgid \"%1 in %2\"\nmsgstr \"%2: %1 (%1)\"\n") << 0 << QStringList {};
    QTest::newRow("%% and %L1 are no placeholders")
        << QByteArray("msgid \"%1 done\"\nmsgstr \"%1 %% fertig %L1\"\n") << 0 << QStringList {};
    // The header's rule, n != 1, selects form 0 for the number 1 alone, so "eine Datei" says as
    // much as "1 Datei" would.
    QTest::newRow("singular form without the number")
        << QByteArray("msgid \"%1 file\"\nmsgid_plural \"%1 files\"\n"
                      "msgstr[0] \"eine Datei\"\nmsgstr[1] \"%1 Dateien\"\n")
        << 0 << QStringList {};
    // The singular source text has no %1, but the plural one has, so %1 in a translation is not an
    // invented placeholder.
    QTest::newRow("number only in the source's plural form")
        << QByteArray("msgid \"One file in %2\"\nmsgid_plural \"%1 files in %2\"\n"
                      "msgstr[0] \"Eine Datei in %2\"\nmsgstr[1] \"%1 Dateien in %2\"\n")
        << 0 << QStringList {};
    // Leaving out the number is allowed in this form; leaving out %2 is not.
    QTest::newRow("plural form without another placeholder")
        << QByteArray("msgid \"%1 file in %2\"\nmsgid_plural \"%1 files in %2\"\n"
                      "msgstr[0] \"eine Datei\"\nmsgstr[1] \"%1 Dateien in %2\"\n")
        << 1 << QStringList {"8: error: placeholder %2 of the source text is missing"};
    QTest::newRow("plural form count against Plural-Forms")
        << QByteArray("msgid \"%1 file\"\nmsgid_plural \"%1 files\"\nmsgstr[0] \"%1 Datei\"\n") << 1
        << QStringList {"8: error: plural forms: 1, but Plural-Forms in the header has "
                        "nplurals=2"};
    // The ">" of the closing tag is missing. The expected piece ends before the parser's own
    // description of the error.
    QTest::newRow("unclosed tag") << QByteArray(
        "msgctxt \"@info\"\n"
        "msgid \"Press <shortcut>Ctrl+Del</shortcut> to delete\"\n"
        "msgstr \"<shortcut>Strg+Entf</shortcut zum Löschen\"\n")
                                  << 1 << QStringList {"8: error: malformed markup: "};
    // One misspelling gives two errors: an element that the source lacks, and one of the source
    // that is gone.
    QTest::newRow("misspelt tag named")
        << QByteArray("msgid \"Save <filename>%1</filename>\"\n"
                      "msgstr \"<filenme>%1</filenme> speichern\"\n")
        << 1
        << QStringList {"7: error: markup element <filenme> is not in the source text",
                        "7: error: markup element <filename> of the source text is missing"};
    // Attribute names are part of what is compared, so <link> and <link url=...> count as
    // different elements. The %1 was moved into the text, which keeps the placeholder check quiet.
    QTest::newRow("attribute lost")
        << QByteArray("msgid \"<link url='%1'>here</link>\"\nmsgstr \"<link>hier</link> %1\"\n")
        << 1
        << QStringList {"7: error: markup element <link> is not in the source text",
                        "7: error: markup element <link url=...> of the source text is missing"};
    QTest::newRow("elements moved, entities and ampersands kept")
        << QByteArray("msgid \"<b>a</b> &amp; <i>b</i> & c\"\n"
                      "msgstr \"<i>B</i> &amp; <b>A</b> & C\"\n")
        << 0 << QStringList {};
    // A bare "&" is a character, not a reason to skip the markup.
    QTest::newRow("element lost beside an ampersand")
        << QByteArray("msgid \"<b>Tom & Jerry</b>\"\nmsgstr \"Tom & Jerry\"\n") << 1
        << QStringList {"7: error: markup element <b> of the source text is missing"};
    // The source does not parse as markup, so the translation is not held to it either.
    QTest::newRow("source that is no markup")
        << QByteArray("msgid \"a < b\"\nmsgstr \"b > a\"\n") << 0 << QStringList {};
    QTest::newRow("unknown UI marker")
        << QByteArray("msgctxt \"@infoo:tooltip\"\nmsgid \"Tip\"\nmsgstr \"Tipp\"\n") << 0
        << QStringList {"6: warning: Unknown role '@infoo' in UI marker"};
    // The subcue itself exists, as "@info:tooltip" in correctCatalogPasses shows; it is the
    // pairing with "@action" that is wrong.
    QTest::newRow("cue of another role")
        << QByteArray("msgctxt \"@action:tooltip\"\nmsgid \"Tip\"\nmsgstr \"Tipp\"\n") << 0
        << QStringList {"6: warning: Subcue ':tooltip' does not belong to role '@action'"};
    // "|/|" separates the ordinary translation from the scripted part, whose syntax is checked
    // without running it.
    QTest::newRow("unclosed quote in a scripted part")
        << QByteArray("msgid \"%1 files\"\nmsgstr \"%1 Dateien|/|$[plural %1 'Datei]\"\n") << 1
        << QStringList {"7: error: scripted part: Unclosed quote in interpolation"};
    QTest::newRow("unclosed interpolation")
        << QByteArray("msgid \"%1 files\"\nmsgstr \"%1 Dateien|/|$[plural %1 \"\n") << 1
        << QStringList {"7: error: scripted part: Unclosed interpolation"};
    // With nothing before "|/|", there would be no text to show when the script gives no result.
    QTest::newRow("scripted part alone")
        << QByteArray("msgid \"Open\"\nmsgstr \"|/|$[open]\"\n") << 1
        << QStringList {"7: error: scripted translation without an ordinary translation"};
    // Covers a value reference, a quoted word and a nested interpolation together.
    QTest::newRow("correct scripted part")
        << QByteArray("msgid \"%1 files\"\nmsgstr \"%1 Dateien|/|$[plural ^1 'Datei' $[x]]\"\n")
        << 0 << QStringList {};
    QTest::newRow("accelerator lost")
        << QByteArray("msgid \"&Open\"\nmsgstr \"Öffnen\"\n") << 0
        << QStringList {"7: warning: the accelerator marker (&) of the source text is missing"};
    // The message is quoted up to 40 characters, then cut.
    QTest::newRow("quoted message of 40 characters")
        << QByteArray("msgid \"&Open the file that the list shows first\"\n"
                      "msgstr \"Die erste Datei der Liste öffnen\"\n")
        << 0
        << QStringList {"7: warning: the accelerator marker (&) of the source text is missing "
                        "(message \"&Open the file that the list shows first\")"};
    // One character more than the row before: the "!" is cut off and "..." takes its place.
    QTest::newRow("quoted message of 41 characters")
        << QByteArray("msgid \"&Open the file that the list shows first!\"\n"
                      "msgstr \"Die erste Datei der Liste öffnen!\"\n")
        << 0
        << QStringList {"7: warning: the accelerator marker (&) of the source text is missing "
                        "(message \"&Open the file that the list shows first...\")"};
    QTest::newRow("two accelerators") << QByteArray("msgid \"&Open\"\nmsgstr \"Ö&ff&nen\"\n") << 0
                                      << QStringList {"7: warning: 2 accelerator markers (&)"};
    QTest::newRow("literal ampersand is no accelerator")
        << QByteArray("msgid \"Save && Quit\"\nmsgstr \"Speichern && Beenden\"\n") << 0
        << QStringList {};
    // The translation has none of the source's placeholders and one of its own, so it would give
    // errors if it were checked.
    QTest::newRow("fuzzy translations are not used")
        << QByteArray("#, fuzzy\nmsgid \"%1 of %2\"\nmsgstr \"%3\"\n") << 0 << QStringList {};
    // msgfmt leaves untranslated messages out as well, and takes them with
    // any number of plural forms.
    QTest::newRow("untranslated messages are not used")
        << QByteArray("msgid \"%1 of %2\"\nmsgstr \"\"\n\n"
                      "msgid \"%1 file\"\nmsgid_plural \"%1 files\"\n"
                      "msgstr[0] \"\"\n")
        << 0 << QStringList {};
    QTest::newRow("malformed file")
        << QByteArray("msgid \"Open\"\nmsgstr \"Öffnen\n") << 1
        << QStringList {"6: error: message without msgstr", "7: error: malformed string"};
    // Since "msgstr[]" is rejected, form 0 never arrives, and msgstr[1] is then unexpected as
    // well.
    QTest::newRow("plural form without its number")
        << QByteArray("msgid \"%1 file\"\nmsgid_plural \"%1 files\"\n"
                      "msgstr[] \"%1 Datei\"\nmsgstr[1] \"%1 Dateien\"\n")
        << 1
        << QStringList {"6: error: message without msgstr", "8: error: unexpected msgstr[]",
                        "9: error: unexpected msgstr[1]"};
    QTest::newRow("more plural forms than Plural-Forms")
        << QByteArray("msgid \"%1 file\"\nmsgid_plural \"%1 files\"\nmsgstr[0] \"%1 Datei\"\n"
                      "msgstr[1] \"%1 Dateien\"\nmsgstr[2] \"%1 Dateien\"\n")
        << 1
        << QStringList {"8: error: plural forms: 3, but Plural-Forms in the header has "
                        "nplurals=2"};
    // The ampersands are paired from the left: "&&" is one literal character and the "C" after it
    // is no accelerator, which leaves one marker on each side.
    QTest::newRow("&& before a letter is no accelerator")
        << QByteArray("msgid \"&Fish &&Chips\"\nmsgstr \"&Fisch &&Pommes\"\n") << 0
        << QStringList {};
    QTest::newRow("element and attribute names in any case")
        << QByteArray("msgid \"Save <filename>%1</filename> <link url='%2'>here</link>\"\n"
                      "msgstr \"<FileName>%1</FileName> <Link URL='%2'>hier</Link> speichern\"\n")
        << 0 << QStringList {};
    // The errors come in the order of the names, command before filename, although the source has
    // them the other way round.
    QTest::newRow("missing elements by name")
        << QByteArray("msgid \"<filename>%1</filename> by <command>ls</command>\"\n"
                      "msgstr \"%1 durch ls\"\n")
        << 1
        << QStringList {"7: error: markup element <command> of the source text is missing",
                        "7: error: markup element <filename> of the source text is missing"};
    QTest::newRow("UI marker warned about once")
        << QByteArray("msgctxt \"@infoo\"\nmsgid \"Tip\"\nmsgstr \"Tipp\"\n\n"
                      "msgctxt \"@infoo\"\nmsgid \"Hint\"\nmsgstr \"Hinweis\"\n")
        << 0 << QStringList {"6: warning: Unknown role '@infoo' in UI marker"};
    // msgfmt reads across blank lines, so the checker does.
    QTest::newRow("string after a blank line")
        << QByteArray("msgid \"%1 of %2\"\nmsgstr \"%1 von\"\n\n\" %2\"\n") << 0 << QStringList {};
    QTest::newRow("msgid after a blank line")
        << QByteArray("msgctxt \"@info\"\n\nmsgid \"Open\"\nmsgstr \"Öffnen\"\n") << 0
        << QStringList {};
    QTest::newRow("msgctxt without msgid") << QByteArray("msgctxt \"@info\"\nmsgstr \"Öffnen\"\n")
                                           << 1 << QStringList {"6: error: msgctxt without msgid"};
    // A plural form without the number is fine only where the rule takes it
    // for one number ("eine Datei" for 1 alone), for %1, %n and C formats.
    QTest::newRow("plural form for many numbers without %1")
        << QByteArray("msgid \"%1 note\"\nmsgid_plural \"%1 notes\"\n"
                      "msgstr[0] \"eine Notiz\"\nmsgstr[1] \"Notizen\"\n")
        << 1 << QStringList {"9: error: placeholder %1 of the source text is missing"};
    QTest::newRow("plural form for many numbers without %n")
        << QByteArray("msgid \"%n note\"\nmsgid_plural \"%n notes\"\n"
                      "msgstr[0] \"eine Notiz\"\nmsgstr[1] \"Notizen\"\n")
        << 1 << QStringList {"9: error: placeholder %n of the source text is missing"};
    // "%%" is a literal percent sign, so the "n" behind it is an ordinary letter and the number is
    // missing.
    QTest::newRow("%%n is no number")
        << QByteArray("msgid \"%n note\"\nmsgid_plural \"%n notes\"\n"
                      "msgstr[0] \"%n Notiz\"\nmsgstr[1] \"%%n Notizen\"\n")
        << 1 << QStringList {"9: error: placeholder %n of the source text is missing"};
    QTest::newRow("C format: plural form for many numbers without the number")
        << QByteArray("#, c-format\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\n"
                      "msgstr[0] \"eine Datei\"\nmsgstr[1] \"Dateien\"\n")
        << 1 << QStringList {"10: error: C format: argument 1 (int) of the source text is missing"};
    // What printf would read past or misread: the program crashes.
    QTest::newRow("C format: arguments swapped")
        << QByteArray("#, c-format\nmsgid \"Disk %s is %d%% full\"\n"
                      "msgstr \"Platte %d ist zu %s%% voll\"\n")
        << 1
        << QStringList {"8: error: C format: argument 1 is int here, const char * in the source "
                        "text (message \"Disk %s is %d%% full\")",
                        "8: error: C format: argument 2 is const char * here, int in the source"};
    // "%2$d" and "%1$s" name their arguments, so each keeps its type though the order in the text
    // changes.
    QTest::newRow("C format: swapped by number")
        << QByteArray("#, c-format\nmsgid \"Disk %s is %d%% full\"\n"
                      "msgstr \"Zu %2$d%% voll: Platte %1$s\"\n")
        << 0 << QStringList {};
    // The lengths differ, unsigned int against unsigned long, and that is enough for an error even
    // though both are unsigned integers.
    QTest::newRow("C format: numbered, wrong type")
        << QByteArray("#, c-format\nmsgid \"%s: %lu bytes\"\nmsgstr \"%2$u Bytes: %1$s\"\n") << 1
        << QStringList {"8: error: C format: argument 2 is unsigned int here, unsigned long in"};
    QTest::newRow("C format: argument added")
        << QByteArray("#, c-format\nmsgid \"%s saved\"\nmsgstr \"%s in %s gespeichert\"\n") << 1
        << QStringList {"8: error: C format: argument 2 (const char *) is not in the source"};
    QTest::newRow("C format: argument lost")
        << QByteArray("#, c-format\nmsgid \"%s saved in %s\"\nmsgstr \"%s gespeichert\"\n") << 1
        << QStringList {"8: error: C format: argument 2 (const char *) of the source text is "
                        "missing"};
    // In "%*d" the star takes argument 1 as the width and the value is argument 2. The
    // translation's "%d" takes argument 1 only, also an int, so what is missing is argument 2.
    QTest::newRow("C format: star width takes an int")
        << QByteArray("#, c-format\nmsgid \"%*d items\"\nmsgstr \"%d Stück\"\n") << 1
        << QStringList {"8: error: C format: argument 2 (int) of the source text is missing"};
    QTest::newRow("C format: numbers and order mixed")
        << QByteArray("#, c-format\nmsgid \"%s %d\"\nmsgstr \"%2$d %s\"\n") << 1
        << QStringList {"8: error: C format: numbered and unnumbered arguments mixed"};
    // With "%2$d" alone, nothing tells printf the type of argument 1, which it needs to get past
    // it to the second.
    QTest::newRow("C format: argument skipped")
        << QByteArray("#, c-format\nmsgid \"%s %d\"\nmsgstr \"%2$d\"\n") << 1
        << QStringList {"8: error: C format: argument 1 is skipped"};
    QTest::newRow("C format: unknown conversion")
        << QByteArray("#, c-format\nmsgid \"%d%% done\"\nmsgstr \"%d%y fertig\"\n") << 1
        << QStringList {"8: error: C format: unknown conversion 'y'"};
    // "% f" is a directive: the space is a flag.
    QTest::newRow("C format: lone percent sign before a letter")
        << QByteArray("#, c-format\nmsgid \"%d%% done\"\nmsgstr \"%d% fertig\"\n") << 1
        << QStringList {"8: error: C format: argument 2 (double) is not in the source text"};
    // The msgstr ends right after the "%", so there is no letter that could complete the
    // directive.
    QTest::newRow("C format: directive cut off")
        << QByteArray("#, c-format\nmsgid \"%d%%\"\nmsgstr \"%d%\"\n") << 1
        << QStringList {"8: error: C format: directive without a conversion at the end"};
    // The source takes five arguments: a double, a size_t, an unsigned char, the int precision and
    // the string. In the translation ".*3$" uses argument 3 as an int precision while "%3$hhx"
    // uses it as an unsigned char, so the text contradicts itself before it is compared with the
    // source.
    QTest::newRow("C format: flags, width, precision, length")
        << QByteArray("#, c-format\nmsgid \"%-8.3lf|%'5zu|%hhx|%.*s\"\n"
                      "msgstr \"%4$.*3$s|%1$-8.3lf|%2$'5zu|%3$hhx\"\n")
        << 1 << QStringList {"8: error: C format: argument 3 is taken as int and as unsigned char"};
    // Here the numbers are consistent, but 4 and 5 have changed places: the string would be read
    // from the precision and the precision from the string.
    QTest::newRow("C format: precision and its string swapped")
        << QByteArray("#, c-format\nmsgid \"%-8.3lf|%'5zu|%hhx|%.*s\"\n"
                      "msgstr \"%4$.*5$s|%1$-8.3lf|%2$'5zu|%3$hhx\"\n")
        << 1
        << QStringList {"8: error: C format: argument 4 is const char * here, int in",
                        "8: error: C format: argument 5 is int here, const char * in"};
    QTest::newRow("C format: flags, width, precision, length kept")
        << QByteArray("#, c-format\nmsgid \"%-8.3lf|%'5zu|%hhx|%.*s\"\n"
                      "msgstr \"%5$.*4$s|%1$-8.3lf|%2$'5zu|%3$hhx\"\n")
        << 0 << QStringList {};
    // The same texts as in the row with swapped arguments, but without the c-format flag they are
    // not taken as printf formats.
    QTest::newRow("C format: only with the flag")
        << QByteArray("msgid \"Disk %s is %d%% full\"\nmsgstr \"Platte %d ist zu %s%% voll\"\n")
        << 0 << QStringList {};
}

void CatalogCheckTest::diagnostics()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QStringList, expected);
    const QString path = writePo(QStringLiteral("case.po"), body);
    const Result result = check({path});
    QCOMPARE(result.status, status);
    // One line for each piece, in their order.
    const QStringList lines = result.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The count comes first: an unexpected extra diagnostic fails here, and the loop below cannot
    // run past the end of the lines.
    QVERIFY2(lines.size() == expected.size(), qPrintable(result.err));
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(lines[i].startsWith(path + QLatin1Char(':') + expected[i]),
                 qPrintable(result.err));
}

// Every file is checked; the status tells whether any had an error.
void CatalogCheckTest::correctCatalogPasses()
{
    const QString good
        = writePo(QStringLiteral("good.po"),
                  "msgctxt \"@info:tooltip\"\nmsgid \"Save <filename>%1</filename>\"\n"
                  "msgstr \"<filename>%1</filename> speichern\"\n\n"
                  "msgid \"%1 file\"\nmsgid_plural \"%1 files\"\n"
                  "msgstr[0] \"%1 Datei\"\nmsgstr[1] \"%1 Dateien\"\n");
    const QString bad
        = writePo(QStringLiteral("bad.po"), "msgid \"Notebook: %1\"\nmsgstr \"Notizbuch\"\n");
    QCOMPARE(check({good}).status, 0);
    QCOMPARE(check({good}).err, QString());
    // The faulty file comes first, so a status taken from the last file alone would wrongly be 0.
    const Result both = check({bad, good});
    QCOMPARE(both.status, 1);
    QVERIFY2(both.err.startsWith(bad + QStringLiteral(":7: error: placeholder %1")),
             qPrintable(both.err));
    // A file that cannot be opened counts as an error like a faulty one.
    QCOMPARE(check({m_dir.filePath(QStringLiteral("none.po"))}).status, 1);
}

void CatalogCheckTest::compiledCatalog()
{
    const QString po = writePo(QStringLiteral("compiled.po"),
                               "msgid \"%1 of %2 notes\"\nmsgstr \"%1 von %4 Notizen\"\n");
    const QString mo = m_dir.filePath(QStringLiteral("compiled.mo"));
    // Called without any checking option, msgfmt compiles the wrong placeholder, so it is the tool
    // under test that has to find it.
    QCOMPARE(QProcess::execute(QStringLiteral("msgfmt"), {QStringLiteral("-o"), mo, po}), 0);
    const Result result = check({mo});
    QCOMPARE(result.status, 1);
    // Looks for the text anywhere in the output, leaving open which line number is given for a
    // compiled message.
    QVERIFY2(result.err.contains(QStringLiteral("error: placeholder %4 is not in the source text")),
             qPrintable(result.err));
}

// Checking untrusted files is what the tool is for: whatever a file or its
// name holds, each diagnostic is one line and no control reaches the terminal.
void CatalogCheckTest::outsideTextEscaped()
{
    // Control characters are placed in the file name, a context, source texts, a translation and
    // an unknown keyword, so that each way from the file into a diagnostic is covered. They
    // include escape, bell, newline and U+009B, which is a control character beyond ASCII.
    const QString path = writePo(QStringLiteral("evil\n\x1b]0;title\x07.po"),
                                 "msgctxt \"@info\x1b[2J\"\n"
                                 "msgid \"Open %1\x1b]0;title\\a\"\n"
                                 "msgstr \"\xc3\x96"
                                 "ffnen\"\n\n"
                                 "msgid \"&Save\xc2\x9b\\n\"\n"
                                 "msgstr \"Speichern\"\n\n"
                                 "msgid \"%1 file\x1b[1m\"\nmsgid_plural \"%1 files\"\n"
                                 "msgstr[0] \"%1 Datei\"\n\n"
                                 "msgid \"<b>Run</b>\"\n"
                                 "msgstr \"<b>Lauf\x1b</b>\"\n\n"
                                 "\x1b[31mmsgfoo \"x\"\n");
    // writePo returns an empty path on failure, and not every file system accepts such a name.
    QVERIFY(!path.isEmpty());
    const Result result = check({path});
    QCOMPARE(result.status, 1);
    // The newline is shown as "\n", the other controls by their hexadecimal codes.
    const QString shown = m_dir.path() + QStringLiteral("/evil\\n\\x1b]0;title\\x07.po:");
    // The role appears in lower case, "[2j", but the context as it was written, "[2J". The "\a" in
    // the second message is an escape of the PO format; it is read as the bell character and
    // therefore shown as "\x07".
    const QStringList expected {
        "6: warning: Unknown role '@info\\x1b[2j' in UI marker in context {@info\\x1b[2J}.",
        "8: error: placeholder %1 of the source text is missing (message \"Open "
        "%1\\x1b]0;title\\x07\" in context \"@info\\x1b[2J\")",
        "11: warning: the accelerator marker (&) of the source text is missing (message "
        "\"&Save\\x9b\\n\")",
        "15: error: plural forms: 1, but Plural-Forms in the header has nplurals=2 (message \"%1 "
        "file\\x1b[1m\")",
        "18: error: malformed markup: ",
        "20: error: unknown keyword \\x1b[31mmsgfoo",
    };
    QStringList lines = result.err.split(QLatin1Char('\n'));
    // The output ends with a newline, so the last piece of the split has to be empty; it is
    // removed before the lines are counted.
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QVERIFY2(lines[i].startsWith(shown + expected[i]), qPrintable(lines[i]));
        // Rejects the controls below 0x20 and the range from 0x7f to 0x9f. Letters such as "Ö" lie
        // above that and may be printed as they are.
        for (const QChar c : std::as_const(lines[i]))
            QVERIFY2(c.unicode() >= 0x20 && (c.unicode() < 0x7f || c.unicode() >= 0xa0),
                     qPrintable(lines[i]));
    }
}

// After "--" every argument is a file: msgunfmt, too, must not read one as
// an option (it then waited on its input until the time ran out).
void CatalogCheckTest::fileNamesLikeOptions_data()
{
    // The expected text starts with the bare file name, as the tool is given a relative name. An
    // empty one means that no diagnostic may appear.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expected");

    const QByteArray good("msgid \"%1 notes\"\nmsgstr \"%1 Notizen\"\n");
    const QByteArray bad("msgid \"%1 notes\"\nmsgstr \"Notizen\"\n");
    QTest::newRow("compiled, msgunfmt's option") << "--output-file=good.mo" << good << 0 << "";
    QTest::newRow("compiled, short option")
        << "-o.mo" << bad << 1 << "-o.mo:7: error: placeholder %1 of the source";
    QTest::newRow("help") << "--help" << bad << 1 << "--help:7: error: placeholder %1";
    // The first "--" ends the options, so the second one is a file of that name.
    QTest::newRow("the end of options") << "--" << bad << 1 << "--:7: error: placeholder %1";
}

void CatalogCheckTest::fileNamesLikeOptions()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, expected);
    // A folder for each row, because the last check compares the complete list of files in it.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString po = dir.filePath(QStringLiteral("source.po"));
    QVERIFY(writeFile(po, header + body));
    if (name.endsWith(QLatin1String(".mo"))) {
        // msgfmt gets the full path, which starts with "/" and so cannot be mistaken for an
        // option.
        QCOMPARE(QProcess::execute(QStringLiteral("msgfmt"),
                                   {QStringLiteral("-o"), dir.filePath(name), po}),
                 0);
        // The source has to go, so that the compiled file is the only one left in the folder.
        QVERIFY(QFile::remove(po));
    } else {
        QVERIFY(QFile::rename(po, dir.filePath(name)));
    }

    // Started inside the folder, so that the name can be passed with its leading dash. The short
    // timeout ends a run that waits for input after five seconds, with status -1.
    const Result result = check({QStringLiteral("--"), name}, dir.path(), 5000);
    QCOMPARE(result.status, status);
    // Checked once.
    QCOMPARE(result.err.count(QLatin1Char('\n')), expected.isEmpty() ? 0 : 1);
    QVERIFY2(expected.isEmpty() || result.err.startsWith(expected), qPrintable(result.err));
    // Nothing written beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {name});
}

// The forms that may leave the number out are those the header's rule takes
// for one number only; the last row is a form for 1, 21, 31, ...
void CatalogCheckTest::oneNumberForms_data()
{
    QTest::addColumn<QByteArray>("pluralForms");
    QTest::addColumn<QByteArray>("translations");
    QTest::addColumn<QString>("expected");
    // Under n != 1, the number 1 is the only one to give form 0.
    QTest::newRow("German, the form for 1")
        << QByteArray("nplurals=2; plural=(n != 1);")
        << QByteArray("msgstr[0] \"eine Datei\"\nmsgstr[1] \"%1 Dateien\"\n") << QString();
    // Under n > 1, both 0 and 1 give form 0, so a reader of "un fichier" could not tell which is
    // meant.
    QTest::newRow("French, the form for 0 and 1")
        << QByteArray("nplurals=2; plural=(n > 1);")
        << QByteArray("msgstr[0] \"un fichier\"\nmsgstr[1] \"%1 fichiers\"\n")
        << QStringLiteral(":8: error: placeholder %1 of the source text is missing");
    // Forms 0, 1 and 2 stand for one number each and may omit it. The others serve many: 3 and 103
    // both give form 3.
    QTest::newRow("Arabic, the form for 0")
        << QByteArray("nplurals=6; plural=(n == 0 ? 0 : n == 1 ? 1 : n == 2 ? 2 : "
                      "n%100 >= 3 && n%100 <= 10 ? 3 : n%100 >= 11 ? 4 : 5);")
        << QByteArray("msgstr[0] \"0\"\nmsgstr[1] \"1\"\nmsgstr[2] \"2\"\n"
                      "msgstr[3] \"%1 a\"\nmsgstr[4] \"%1 b\"\nmsgstr[5] \"%1 c\"\n")
        << QString();
    // For 21, n%10 is 1 and n%100 is 21, so it gets form 0 just as 1 does; 11 is excluded and
    // falls through to form 2.
    QTest::newRow("Russian, the form for 1, 21, 31, ...")
        << QByteArray("nplurals=3; plural=(n%10 == 1 && n%100 != 11 ? 0 : n%10 >= 2 && "
                      "n%10 <= 4 && (n%100 < 10 || n%100 >= 20) ? 1 : 2);")
        << QByteArray("msgstr[0] \"один файл\"\nmsgstr[1] \"%1 файла\"\n"
                      "msgstr[2] \"%1 файлов\"\n")
        << QStringLiteral(":8: error: placeholder %1 of the source text is missing");
    // The rule is the constant 0, so the single form serves every number.
    QTest::newRow("Japanese, one form for all")
        << QByteArray("nplurals=1; plural=0;") << QByteArray("msgstr[0] \"ファイル\"\n")
        << QStringLiteral(":8: error: placeholder %1 of the source text is missing");
}

void CatalogCheckTest::oneNumberForms()
{
    QFETCH(QByteArray, pluralForms);
    QFETCH(QByteArray, translations);
    QFETCH(QString, expected);
    const QString path = m_dir.filePath(QStringLiteral("one-number.po"));
    QVERIFY(writeFile(path,
                      "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                      "\"Plural-Forms: "
                          + pluralForms
                          + "\\n\"\n\n"
                            "msgid \"%1 file\"\nmsgid_plural \"%1 files\"\n"
                          + translations));
    const Result result = check({path});
    QCOMPARE(result.status, expected.isEmpty() ? 0 : 1);
    // A row that expects no error requires an empty output, not just status 0.
    QVERIFY2(expected.isEmpty() ? result.err.isEmpty() : result.err.startsWith(path + expected),
             qPrintable(result.err));
}

// msgfmt converts the text from the declared charset: a byte that is none of
// its characters fails the build, whichever line holds it.
void CatalogCheckTest::charsetBytes_data()
{
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    // The literal is split after "\x96" because a hexadecimal escape takes in all hexadecimal
    // digits that follow, and the "ff" of the word would become part of it.
    const QByteArray umlaut("# Übersetzung\nmsgid \"Open\"\nmsgstr \"\xc3\x96"
                            "ffnen\"\n");
    QTest::newRow("UTF-8 in ASCII, as msginit declared it")
        << QByteArray("ASCII") << umlaut
        << QStringLiteral(":5: error: bytes that are no ASCII text, the charset that Content-Type "
                          "declares\n")
            + QStringLiteral(":7: error: bytes that are no ASCII text");
    QTest::newRow("UTF-8") << QByteArray("UTF-8") << umlaut << QString();
    // The byte 0xd6 opens a two-byte sequence in UTF-8, but an "f" follows instead of a
    // continuation byte.
    QTest::newRow("Latin-1 byte in UTF-8")
        << QByteArray("UTF-8")
        << QByteArray("msgid \"Open\"\nmsgstr \"\xd6"
                      "ffnen\"\n")
        << QStringLiteral(":6: error: bytes that are no UTF-8 text");
    // The same bytes as in the row before are correct here, since 0xd6 is "Ö" in this charset.
    QTest::newRow("Latin-1") << QByteArray("ISO-8859-1")
                             << QByteArray("msgid \"Open\"\nmsgstr \"\xd6"
                                           "ffnen\"\n")
                             << QString();
    // The byte after 0x8a is the closing quote, which cannot be the second half of a character.
    QTest::newRow("a lead byte without its second in Shift_JIS")
        << QByteArray("Shift_JIS") << QByteArray("msgid \"Open\"\nmsgstr \"\x8a\"\n")
        << QStringLiteral(":6: error: bytes that are no Shift_JIS text");
    // Taken as it is by msgfmt.
    QTest::newRow("xgettext's placeholder") << QByteArray("CHARSET") << umlaut << QString();
}

void CatalogCheckTest::charsetBytes()
{
    QFETCH(QByteArray, charset);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    const QString path = m_dir.filePath(QStringLiteral("charset.po"));
    QVERIFY(writeFile(path,
                      "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=" + charset
                          + "\\n\"\n\n" + body));
    const Result result = check({path});
    QCOMPARE(result.status, expected.isEmpty() ? 0 : 1);
    const QStringList lines = result.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The expected text holds one piece per line of output, each starting with the colon before
    // the line number.
    const QStringList pieces = expected.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == pieces.size(), qPrintable(result.err));
    for (qsizetype i = 0; i < pieces.size(); ++i)
        QVERIFY2(lines[i].startsWith(path + pieces[i]), qPrintable(result.err));
}

// Plural messages in a file whose header has no Plural-Forms: one error, at
// the first of them.
void CatalogCheckTest::withoutPluralForms()
{
    const QString path = m_dir.filePath(QStringLiteral("no-plural-forms.po"));
    QVERIFY(writeFile(path,
                      "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                      "msgid \"Open\"\nmsgstr \"Öffnen\"\n\n"
                      "msgid \"%1 file\"\nmsgid_plural \"%1 files\"\n"
                      "msgstr[0] \"%1 Datei\"\nmsgstr[1] \"%1 Dateien\"\n\n"
                      "msgid \"%1 note\"\nmsgid_plural \"%1 notes\"\n"
                      "msgstr[0] \"%1 Notiz\"\nmsgstr[1] \"%1 Notizen\"\n"));
    const Result result = check({path});
    QCOMPARE(result.status, 1);
    // Compares the complete output, so a further diagnostic about the forms themselves would fail
    // too.
    QCOMPARE(
        result.err,
        path + QStringLiteral(":7: error: plural message, but the header has no Plural-Forms\n"));
}

// Help on standard output; without files, the usage is an error.
void CatalogCheckTest::usage_data()
{
    // Status 2 marks a wrong call and stays distinct from 1, which reports errors in the files.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("onOutput");
    QTest::newRow("help") << QStringList {"--help"} << 0 << true;
    QTest::newRow("short help") << QStringList {"-h"} << 0 << true;
    QTest::newRow("no files") << QStringList {} << 2 << false;
    // "--" is not a file itself, so this counts as a call without files.
    QTest::newRow("only the end of options") << QStringList {"--"} << 2 << false;
}

void CatalogCheckTest::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(bool, onOutput);
    const Result result = check(arguments);
    QCOMPARE(result.status, status);
    const QString &shown = onOutput ? result.out : result.err;
    // The stream that should not carry the usage has to stay empty, so the text cannot be printed
    // to both.
    const QString &other = onOutput ? result.err : result.out;
    QVERIFY2(shown.startsWith(QStringLiteral("Usage: zi18n-check [--] FILE...\n")),
             qPrintable(shown));
    QCOMPARE(other, QString());
}

// Provides a main with a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(CatalogCheckTest)
#include "tst_catalogcheck.moc"
