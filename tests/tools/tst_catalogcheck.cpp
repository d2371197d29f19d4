// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// zi18n-check run as a translator runs it, on small catalogs written for each
// case: its diagnostics and exit status.
#include "testfiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char header[] = "msgid \"\"\n"
                      "msgstr \"\"\n"
                      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                      "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n"
                      "\n"; // the first message starts on line 6

struct Result
{
    int status = -1;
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

private:
    Result check(const QStringList &files);
    QString writePo(const QString &name, const QByteArray &body);

    QTemporaryDir m_dir;
};

void CatalogCheckTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

Result CatalogCheckTest::check(const QStringList &files)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en_US"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("ZX6_TOOLS_BIN") + QStringLiteral("/zi18n-check"), files);
    Result result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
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

    QTest::newRow("placeholder lost and invented")
        << QByteArray("msgid \"%1 of %2 notes\"\nmsgstr \"%1 von %4 Notizen\"\n") << 1
        << QStringList {"7: error: placeholder %2 of the source text is missing (message \"%1 of "
                        "%2 notes\")",
                        "7: error: placeholder %4 is not in the source text"};
    QTest::newRow("reordered and repeated placeholders are fine")
        << QByteArray("msgid \"%1 in %2\"\nmsgstr \"%2: %1 (%1)\"\n") << 0 << QStringList {};
    QTest::newRow("%% and %L1 are no placeholders")
        << QByteArray("msgid \"%1 done\"\nmsgstr \"%1 %% fertig %L1\"\n") << 0 << QStringList {};
    QTest::newRow("singular form without the number")
        << QByteArray("msgid \"%1 file\"\nmsgid_plural \"%1 files\"\n"
                      "msgstr[0] \"eine Datei\"\nmsgstr[1] \"%1 Dateien\"\n")
        << 0 << QStringList {};
    QTest::newRow("number only in the source's plural form")
        << QByteArray("msgid \"One file in %2\"\nmsgid_plural \"%1 files in %2\"\n"
                      "msgstr[0] \"Eine Datei in %2\"\nmsgstr[1] \"%1 Dateien in %2\"\n")
        << 0 << QStringList {};
    QTest::newRow("plural form without another placeholder")
        << QByteArray("msgid \"%1 file in %2\"\nmsgid_plural \"%1 files in %2\"\n"
                      "msgstr[0] \"eine Datei\"\nmsgstr[1] \"%1 Dateien in %2\"\n")
        << 1 << QStringList {"8: error: placeholder %2 of the source text is missing"};
    QTest::newRow("plural form count against Plural-Forms")
        << QByteArray("msgid \"%1 file\"\nmsgid_plural \"%1 files\"\nmsgstr[0] \"%1 Datei\"\n") << 1
        << QStringList {"8: error: plural forms: 1, but Plural-Forms in the header has "
                        "nplurals=2"};
    QTest::newRow("unclosed tag") << QByteArray(
        "msgctxt \"@info\"\n"
        "msgid \"Press <shortcut>Ctrl+Del</shortcut> to delete\"\n"
        "msgstr \"<shortcut>Strg+Entf</shortcut zum Löschen\"\n")
                                  << 1 << QStringList {"8: error: malformed markup: "};
    QTest::newRow("misspelt tag named")
        << QByteArray("msgid \"Save <filename>%1</filename>\"\n"
                      "msgstr \"<filenme>%1</filenme> speichern\"\n")
        << 1
        << QStringList {"7: error: markup element <filenme> is not in the source text",
                        "7: error: markup element <filename> of the source text is missing"};
    QTest::newRow("attribute lost")
        << QByteArray("msgid \"<link url='%1'>here</link>\"\nmsgstr \"<link>hier</link> %1\"\n")
        << 1
        << QStringList {"7: error: markup element <link url=...> of the source text is missing"};
    QTest::newRow("elements moved, entities and ampersands kept")
        << QByteArray("msgid \"<b>a</b> &amp; <i>b</i> & c\"\n"
                      "msgstr \"<i>B</i> &amp; <b>A</b> & C\"\n")
        << 0 << QStringList {};
    QTest::newRow("source that is no markup")
        << QByteArray("msgid \"a < b\"\nmsgstr \"b > a\"\n") << 0 << QStringList {};
    QTest::newRow("unknown UI marker")
        << QByteArray("msgctxt \"@infoo:tooltip\"\nmsgid \"Tip\"\nmsgstr \"Tipp\"\n") << 0
        << QStringList {"6: warning: Unknown role '@infoo' in UI marker"};
    QTest::newRow("cue of another role")
        << QByteArray("msgctxt \"@action:tooltip\"\nmsgid \"Tip\"\nmsgstr \"Tipp\"\n") << 0
        << QStringList {"6: warning: Subcue ':tooltip' does not belong to role '@action'"};
    QTest::newRow("unclosed quote in a scripted part")
        << QByteArray("msgid \"%1 files\"\nmsgstr \"%1 Dateien|/|$[plural %1 'Datei]\"\n") << 1
        << QStringList {"7: error: scripted part: Unclosed quote in interpolation"};
    QTest::newRow("unclosed interpolation")
        << QByteArray("msgid \"%1 files\"\nmsgstr \"%1 Dateien|/|$[plural %1 \"\n") << 1
        << QStringList {"7: error: scripted part: Unclosed interpolation"};
    QTest::newRow("scripted part alone")
        << QByteArray("msgid \"Open\"\nmsgstr \"|/|$[open]\"\n") << 1
        << QStringList {"7: error: scripted translation without an ordinary translation"};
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
    QTest::newRow("fuzzy translations are not used")
        << QByteArray("#, fuzzy\nmsgid \"%1 of %2\"\nmsgstr \"%3\"\n") << 0 << QStringList {};
    QTest::newRow("malformed file") << QByteArray("msgid \"Open\"\nmsgstr \"Öffnen\n") << 1
                                    << QStringList {"7: error: malformed string"};
    QTest::newRow("plural form without its number")
        << QByteArray("msgid \"%1 file\"\nmsgid_plural \"%1 files\"\n"
                      "msgstr[] \"%1 Datei\"\nmsgstr[1] \"%1 Dateien\"\n")
        << 1 << QStringList {"8: error: unexpected msgstr[]"};
}

void CatalogCheckTest::diagnostics()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QStringList, expected);
    const QString path = writePo(QStringLiteral("case.po"), body);
    const Result result = check({path});
    QCOMPARE(result.status, status);
    for (const QString &piece : expected)
        QVERIFY2(result.err.contains(path + QLatin1Char(':') + piece), qPrintable(result.err));
    if (expected.isEmpty())
        QCOMPARE(result.err, QString());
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
    const Result both = check({bad, good});
    QCOMPARE(both.status, 1);
    QVERIFY2(both.err.startsWith(bad + QStringLiteral(":7: error: placeholder %1")),
             qPrintable(both.err));
    QCOMPARE(check({m_dir.filePath(QStringLiteral("none.po"))}).status, 1);
}

void CatalogCheckTest::compiledCatalog()
{
    const QString po = writePo(QStringLiteral("compiled.po"),
                               "msgid \"%1 of %2 notes\"\nmsgstr \"%1 von %4 Notizen\"\n");
    const QString mo = m_dir.filePath(QStringLiteral("compiled.mo"));
    QCOMPARE(QProcess::execute(QStringLiteral("msgfmt"), {QStringLiteral("-o"), mo, po}), 0);
    const Result result = check({mo});
    QCOMPARE(result.status, 1);
    QVERIFY2(result.err.contains(QStringLiteral("error: placeholder %4 is not in the source text")),
             qPrintable(result.err));
}

// Checking untrusted files is what the tool is for: whatever a file or its
// name holds, each diagnostic is one line and no control reaches the terminal.
void CatalogCheckTest::outsideTextEscaped()
{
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
    QVERIFY(!path.isEmpty());
    const Result result = check({path});
    QCOMPARE(result.status, 1);
    const QString shown = m_dir.path() + QStringLiteral("/evil\\n\\x1b]0;title\\x07.po:");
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
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QVERIFY2(lines[i].startsWith(shown + expected[i]), qPrintable(lines[i]));
        for (const QChar c : std::as_const(lines[i]))
            QVERIFY2(c.unicode() >= 0x20 && (c.unicode() < 0x7f || c.unicode() >= 0xa0),
                     qPrintable(lines[i]));
    }
}

QTEST_GUILESS_MAIN(CatalogCheckTest)
#include "tst_catalogcheck.moc"
