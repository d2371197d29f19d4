// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "logcapture.h"
#include "testfiles.h"

#include <zlocalizedstring.h>

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

// The JavaScript engine plugin with the scripts of domain "tst_transcript":
// German (cases from phrase data, post calls, failures, limits), French
// (elision), Italian (a script that does not compile) and Dutch (scripts that
// keep what they allocate).
class tst_Transcript : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void scriptedTranslations_data();
    void scriptedTranslations();
    void failingCalls_data();
    void failingCalls();
    void lengthLimits_data();
    void lengthLimits();
    void runawayCallsStopped_data();
    void runawayCallsStopped();
    void postCallSeesEveryConversion();
    void registeredTwice_data();
    void registeredTwice();
    void registrationsRefused();
    void memoryFlatOverGrowingCalls();
    void memoryOfOneCallBounded_data();
    void memoryOfOneCallBounded();
    void scriptThatDoesNotLoad();
    void scriptThatThrowsWhileLoading();
    void scriptThatNeverFinishesLoading();
    void scriptSizeLimit_data();
    void scriptSizeLimit();
};

// Path of the main domain's script for a language, as the expected warnings must spell it. The
// root comes from the environment at run time, while the locale directories registered below come
// from a macro; both have to lead to the same tree or the texts will not match.
static QString scriptPath(const char *language)
{
    // The arg() call binds to the literal alone, so a percent sign in the environment value is
    // left untouched.
    return qEnvironmentVariable("ZX6_TEST_DATA")
        + QStringLiteral("/data/locale/%1/LC_SCRIPTS/tst_transcript/tst_transcript.js")
              .arg(QLatin1String(language));
}

// "<script>:<line>" of the first line of the German script containing the text.
static QString placeOf(const char *text)
{
    QFile file(scriptPath("de"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Counting starts at 1 to match the engine's line numbers. The first hit wins, so the text
    // searched for must not appear earlier in the script, not even in a comment.
    for (int line = 1; !file.atEnd(); ++line) {
        if (file.readLine().contains(text))
            return QStringLiteral("%1:%2").arg(scriptPath("de")).arg(line);
    }
    // An empty place makes the expected warning differ from the real one, so a missing script or
    // text shows up as a failed comparison.
    return QString();
}

// Fits translations whose scripted text is nothing but the interpolation, since the same string
// fills both quoted places: "$[kaputt]" gives Interpolation "$[kaputt]" in "$[kaputt]" failed.
// Longer texts have to be spelled out by the row itself.
static QString interpolationWarning(const char *interpolation, const QString &error)
{
    // Both values go in with one arg() call, so a placeholder inside the inserted text is not
    // replaced in turn.
    return QStringLiteral("Interpolation \"%1\" in \"%1\" failed: \"%2\"")
        .arg(QLatin1String(interpolation), error);
}

// A size in kB from /proc/self/status ("VmRSS:", "VmHWM:"), in bytes.
static qint64 residentBytes(const char *field)
{
    for (const QByteArray &line : readFile(QStringLiteral("/proc/self/status")).split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

// Makes VmHWM the current size, so that it gives the peak from now on.
static bool resetPeakResident()
{
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    const bool reset = fd >= 0 && ::write(fd, "5", 1) == 1;
    if (fd >= 0)
        ::close(fd);
    return reset;
}

void tst_Transcript::initTestCase()
{
    ZLocalizedString::addDomainLocaleDir("tst_transcript", QStringLiteral(ZX6_TEST_LOCALE_DIR));
    // The zi18n() calls below name no domain and depend on this one; the last two tests use
    // zi18nd() with domains of their own.
    ZLocalizedString::setApplicationDomain("tst_transcript");
}

void tst_Transcript::init()
{
    // Runs before every test function and every data row. It sets the language for the toString()
    // calls without arguments; a list passed to toString() applies to that conversion alone.
    ZLocalizedString::setLanguages({QStringLiteral("de")});
}

void tst_Transcript::scriptedTranslations_data()
{
    // The column holds the unconverted message. The table is filled before its rows run, so the
    // scripts must do their work later, in toString(), where the log is being captured.
    QTest::addColumn<ZLocalizedString>("message");
    // Languages separated by ':'.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");

    const auto noun = [](const char *text, const char *noun) {
        return zi18n(text).subs(QString::fromUtf8(noun));
    };
    QTest::newRow("case from the phrase data") << noun("Saved in %1", "die Datei") << "de"
                                               << "In der Datei gespeichert";
    QTest::newRow("another phrase, another form") << noun("Saved in %1", "der Ordner") << "de"
                                                  << "In dem Ordner gespeichert";
    QTest::newRow("form from a raw value: one") << zi18n("%1 files selected").subs(1) << "de"
                                                << "1 Datei ausgewählt";
    QTest::newRow("form from a raw value: many") << zi18n("%1 files selected").subs(3) << "de"
                                                 << "3 Dateien ausgewählt";
    QTest::newRow("nested interpolation") << noun("Found in %1", "das Archiv") << "de"
                                          << "Gefunden in dem Archiv";
    QTest::newRow("dynamic context: familiar")
        << noun("Open %1", "die Datei").inContext(QStringLiteral("anrede"), QStringLiteral("du"))
        << "de"
        << "Öffne die Datei";
    QTest::newRow("dynamic context: absent") << noun("Open %1", "die Datei") << "de"
                                             << "Öffnen Sie die Datei";
    // The noun comes back as it was passed in. The next row uses the same message with "der
    // Ordner" and gets "den Ordner", which shows that the fallback applies to unknown phrases and
    // does not replace a known form.
    QTest::newRow("fallback for an unknown phrase") << noun("Remove %1", "das Zeug") << "de"
                                                    << "das Zeug entfernen";
    QTest::newRow("known phrase, no fallback") << noun("Remove %1", "der Ordner") << "de"
                                               << "den Ordner entfernen";
    // The row "nested interpolation" turns this same noun into "dem Archiv", so the unchanged "das
    // Archiv" here comes from the fallback and not from missing phrase data.
    QTest::newRow("fallback of a nested call discards the part")
        << noun("Found in %1, maybe", "das Archiv") << "de"
        << "Gefunden in das Archiv";
    // The expected text lists what the call saw, separated by bars: among others the context, the
    // source text with its placeholders, the ordinary translation with values filled in, then the
    // arguments as text and with their types. The 7 must stay a number and not become a string.
    QTest::newRow("what a call reads")
        << zi18nc("Kontext", "Details %1 %2").subs(7).subs(QStringLiteral("zwei")) << "de:pt_BR"
        << "de|br|Kontext|Details %1 %2|Einzelheiten 7 zwei|7+zwei|number:7+string:zwei"
           "|string:a b+number:7+string:zwei";
    // Earlier rows have already used the German script, so a file that ran again for a later
    // message would give a count above 1.
    QTest::newRow("scripts run once per file") << zi18n("Loads") << "de"
                                               << "1";
    // A name that becomes visible to scripts changes its "undefined" to another type and fails the
    // row.
    QTest::newRow("no global reaches outside the scope")
        << zi18n("Globals") << "de"
        << "ArrayBuffer:undefined SharedArrayBuffer:undefined Atomics:undefined "
           "Promise:undefined Uint8Array:undefined print:undefined console:undefined "
           "Qt:undefined XMLHttpRequest:undefined require:undefined gc:undefined";
    QTest::newRow("French elision before a vowel") << noun("Contents of %1", "Anna") << "fr"
                                                   << "Contenu d'Anna";
    QTest::newRow("French without elision") << noun("Contents of %1", "Marc") << "fr"
                                            << "Contenu de Marc";
}

void tst_Transcript::scriptedTranslations()
{
    QFETCH(ZLocalizedString, message);
    QFETCH(QString, language);
    QFETCH(QString, expected);

    LogCapture log;
    // "de:pt_BR" becomes a list of two languages, a plain "de" a list of one.
    QCOMPARE(message.toString(language.split(QLatin1Char(':'))), expected);
    // A failed call still yields a readable ordinary translation, so the text alone could hide an
    // error; the empty log rules that out.
    QCOMPARE(log.warnings(), QStringList());
}

void tst_Transcript::failingCalls_data()
{
    QTest::addColumn<ZLocalizedString>("message");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("warning");

    // In this table a failure costs the message its scripted form but not its text: the ordinary
    // translation is returned, along with a single warning.
    QTest::newRow("unknown call")
        << zi18n("Unknown call") << "de"
        << "Gewöhnlich"
        << interpolationWarning("$[gibtsnicht 1]",
                                QStringLiteral("no call 'gibtsnicht' in the scripts of de (%1)")
                                    .arg(scriptPath("de")));
    // The warning shortens the quoted text to its first 20 characters and three dots, so the
    // helper, which repeats the interpolation in full, cannot build it.
    QTest::newRow("calls of another language are not seen")
        << zi18n("Saved in %1").subs(QStringLiteral("der Ordner")) << "fr"
        << "Enregistré dans der Ordner"
        << QStringLiteral("Interpolation \"$[dativ %1]\" in \"Enregistré dans $[da...\" "
                          "failed: \"no call 'dativ' in the scripts of fr (")
            + scriptPath("fr") + QStringLiteral(")\"");
    // An Error object knows where it was created, so the expected place is the throw statement
    // itself.
    QTest::newRow("exception") << zi18n("Exception") << "de"
                               << "Gewöhnlich"
                               << interpolationWarning("$[kaputt]",
                                                       placeOf("throw new Error(\"kaputt\")")
                                                           + ": Error: kaputt");
    // A thrown string has no position. The search text includes the quotes, to find the line that
    // names the call as a string.
    QTest::newRow("thrown text, placed at the registration")
        << zi18n("Thrown text") << "de"
        << "Gewöhnlich" << interpolationWarning("$[wirft]", placeOf("\"wirft\"") + ": schlecht");
    QTest::newRow("wrong result type")
        << zi18n("Wrong type") << "de"
        << "Gewöhnlich"
        << interpolationWarning(
               "$[zahl]", placeOf("\"zahl\"") + ": call 'zahl' returned a number, not a string");
    QTest::newRow("built-in asked for too much")
        << zi18n("Too long") << "de"
        << "Gewöhnlich"
        << interpolationWarning("$[riesig]",
                                placeOf("\"riesig\"")
                                    + ": RangeError: repeat: result longer than 1048576");
}

void tst_Transcript::failingCalls()
{
    QFETCH(ZLocalizedString, message);
    QFETCH(QString, language);
    QFETCH(QString, expected);
    QFETCH(QString, warning);

    LogCapture log;
    QCOMPARE(message.toString(QStringList {language}), expected);
    // Comparing the whole list also catches a second warning for the same failure.
    QCOMPARE(log.warnings(), QStringList {warning});
}

void tst_Transcript::lengthLimits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    // Empty when the text is accepted.
    QTest::addColumn<QString>("warning");

    constexpr int limit = 1 << 20;
    QTest::newRow("result of the limit") << "Text of %1 characters" << limit << QString();
    QTest::newRow("result one longer")
        << "Text of %1 characters" << limit + 1
        << interpolationWarning("$[text ^1]",
                                placeOf("\"text\"")
                                    + ": call 'text' returned more than 1048576 characters");
    QTest::newRow("repeat to the limit") << "Repeated %1 times" << limit << QString();
    QTest::newRow("repeat once more")
        << "Repeated %1 times" << limit + 1
        << interpolationWarning("$[wiederholt ^1]",
                                placeOf("\"wiederholt\"")
                                    + ": RangeError: repeat: result longer than 1048576");
}

void tst_Transcript::lengthLimits()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(QString, warning);

    LogCapture log;
    const QString result = zi18n(text.toUtf8().constData()).subs(length).toString();
    if (warning.isEmpty()) {
        QCOMPARE(result.size(), length);
        QCOMPARE(result.count(QLatin1Char('x')), length);
        QCOMPARE(log.warnings(), QStringList());
    } else {
        QCOMPARE(result, QStringLiteral("Gewöhnlich"));
        QCOMPARE(log.warnings(), QStringList {warning});
    }
}

void tst_Transcript::runawayCallsStopped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("interpolation");
    QTest::addColumn<QString>("call");

    // Every row needs a call of its own: once stopped, a call stays disabled for the rest of the
    // process and would no longer give the first of the two warnings.
    QTest::newRow("endless loop") << "Endless"
                                  << "$[endlos]"
                                  << "endlos";
    // Here the script swallows the interruption and carries on, so stopping it must not depend on
    // the script letting the exception through.
    QTest::newRow("loop that catches the interruption") << "Stubborn"
                                                        << "$[stur]"
                                                        << "stur";
}

// A call that never ends costs one time budget, then stays disabled; the
// engine goes on answering other calls.
void tst_Transcript::runawayCallsStopped()
{
    QFETCH(QString, text);
    QFETCH(QString, interpolation);
    QFETCH(QString, call);
    const ZLocalizedString message = zi18n(text.toUtf8().constData());

    LogCapture log;
    QCOMPARE(message.toString(), QStringLiteral("Gewöhnlich"));
    // The second conversion meets the disabled call. It gives the same text, but its warning
    // differs from the first.
    QCOMPARE(message.toString(), QStringLiteral("Gewöhnlich"));
    const QString start
        = QStringLiteral("Interpolation \"%1\" in \"%1\" failed: ").arg(interpolation);
    // Order matters: the stop is reported first, the refusal second. The 500 ms limit is part of
    // both texts, so changing the budget means changing them as well.
    QCOMPARE(log.warnings(),
             (QStringList {
                 start
                     + QStringLiteral("\"call '%1' did not end within 500 ms and was "
                                      "stopped; it stays disabled\"")
                           .arg(call),
                 start
                     + QStringLiteral("\"call '%1' is disabled: it once ran longer than 500 ms\"")
                           .arg(call)}));
    QCOMPARE(zi18n("Saved in %1").subs(QStringLiteral("die Datei")).toString(),
             QStringLiteral("In der Datei gespeichert"));
}

void tst_Transcript::postCallSeesEveryConversion()
{
    LogCapture log;
    // The post call remembers the final text of every German conversion,
    // scripted or not.
    QCOMPARE(zi18n("Saved in %1").subs(QStringLiteral("der Ordner")).toString(),
             QStringLiteral("In dem Ordner gespeichert"));
    // The message reads the remembered text first; its own result is then remembered in its place.
    QCOMPARE(zi18n("Last text").toString(), QStringLiteral("Zuletzt: In dem Ordner gespeichert"));
    QCOMPARE(zi18n("Plain").toString(), QStringLiteral("Schlicht"));
    QCOMPARE(zi18n("Last text").toString(), QStringLiteral("Zuletzt: Schlicht"));
    // French has no post call: the German one remembers its last German text.
    QCOMPARE(zi18n("Contents of %1").subs(QStringLiteral("Anna")).toString({QStringLiteral("fr")}),
             QStringLiteral("Contenu d'Anna"));
    // Had the French conversion been remembered, this would read "Zuletzt: Contenu d'Anna".
    // Instead the previous German result, "Zuletzt: Schlicht", gets the prefix once more.
    QCOMPARE(zi18n("Last text").toString(), QStringLiteral("Zuletzt: Zuletzt: Schlicht"));
    QCOMPARE(log.warnings(), QStringList());
}

void tst_Transcript::registeredTwice_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("runsPerConversion");

    QTest::newRow("post call, then call: no longer a post call") << "danach_gewoehnlich" << 0;
    QTest::newRow("call, then post call: a post call") << "danach_nachlauf" << 1;
    QTest::newRow("post call twice: runs once") << "zweimal_nachlauf" << 1;
}

// Calls and post calls share their names: the last registration decides.
void tst_Transcript::registeredTwice()
{
    QFETCH(QString, name);
    QFETCH(int, runsPerConversion);

    LogCapture log;
    const auto runs = [&] {
        bool ok = false;
        const int count = zi18n("Runs of %1").subs(name).toString().toInt(&ok);
        return ok ? count : -1;
    };
    const int before = runs();
    QVERIFY(before >= 0);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(zi18n("Plain").toString(), QStringLiteral("Schlicht"));
    // The post calls after the first count and after each conversion since.
    QCOMPARE(runs(), before + 4 * runsPerConversion);
    QCOMPARE(log.warnings(), QStringList());
}

// A registration without a name or a function throws, and registers nothing.
void tst_Transcript::registrationsRefused()
{
    LogCapture log;
    const QString noName = QStringLiteral("TypeError: a call needs a name");
    const QString noFunction = QStringLiteral("TypeError: call 'keine' is not a function");
    // The second time after a conversion, whose post calls ran.
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(zi18n("Refused registrations").toString(),
                 QStringList({noName, noName, noFunction, noFunction, QStringLiteral("0")})
                     .join(QLatin1Char('|')));
    }
    QCOMPARE(log.warnings(), QStringList());
    QCOMPARE(zi18n("Refused call").toString(), QStringLiteral("Gewöhnlich"));
    QCOMPARE(log.warnings(),
             QStringList {interpolationWarning("$[keine]",
                                               QStringLiteral("no call 'keine' in the "
                                                              "scripts of de (")
                                                   + scriptPath("de") + QLatin1Char(')'))});
}

// The process's peak resident memory from the moment it was made: VmHWM once
// it could be reset, else the largest VmRSS sampled.
class PeakResident
{
public:
    PeakResident()
        : m_highWaterMark(resetPeakResident())
        , m_start(residentBytes("VmRSS:"))
        , m_peak(m_start)
    { }

    void sample()
    {
        m_peak = std::max(m_peak, residentBytes(m_highWaterMark ? "VmHWM:" : "VmRSS:"));
    }
    qint64 start() const { return m_start; }
    qint64 growth() const { return m_peak - m_start; }

private:
    bool m_highWaterMark;
    qint64 m_start;
    qint64 m_peak;
};

static const QStringList dutch {QStringLiteral("nl")};
constexpr qint64 scriptMemoryLimit = qint64(256) << 20;

static QString renewalWarning()
{
    return QStringLiteral(
        "Scripts of \"nl\" hold more than 128 MiB; they are loaded again into a new engine");
}

// What the Dutch scripts remember, and whether their post call still runs
// after each conversion.
static void checkDutchScriptsState(const QString &remembered)
{
    QCOMPARE(zi18n("Recall").toString(dutch), QLatin1Char('[') + remembered + QLatin1Char(']'));
    const int postRuns = zi18n("Post runs").toString(dutch).toInt();
    QCOMPARE(zi18n("Post runs").toString(dutch).toInt(), postRuns + 1);
}

// A script that keeps 16 MiB with every call: 100 calls would take 1.6 GiB.
// Its engine is made again, with one warning each time, whenever it holds
// more than 128 MiB after a call, and every call is still answered.
void tst_Transcript::memoryFlatOverGrowingCalls()
{
    QCOMPARE(zi18n("Remember %1").subs("old engine").toString(dutch), QStringLiteral("old engine"));
    LogCapture engineLog("zx.i18n.transcript");
    LogCapture log;
    const ZLocalizedString growing = zi18n("Growing");
    PeakResident peak;
    QVERIFY(peak.start() > 0);
    int kept = 0;
    int renewals = 0;
    for (int i = 0; i < 100; ++i) {
        bool ok = false;
        const int nowKept = growing.toString(dutch).toInt(&ok);
        peak.sample();
        QVERIFY2(ok, qPrintable(QStringLiteral("call %1 not answered").arg(i)));
        // 8 strings more a call, from nothing in a new engine.
        if (nowKept == 8 && kept > 0)
            ++renewals;
        else
            QCOMPARE(nowKept, kept + 8);
        kept = nowKept;
    }
    QVERIFY2(peak.growth() < 2 * scriptMemoryLimit,
             qPrintable(QStringLiteral("%1 MiB more").arg(peak.growth() >> 20)));
    // The scripts pass 128 MiB within 9 calls; counted at half, within 16.
    QVERIFY(renewals >= 100 / 16);
    QCOMPARE(engineLog.warnings(), QStringList(renewals, renewalWarning()));
    QCOMPARE(log.warnings(), QStringList());
    // The variables went with the old engine; the post call came back with the scripts.
    checkDutchScriptsState(QString());
}

void tst_Transcript::memoryOfOneCallBounded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("call");
    // Whether what the call took is kept, so that the engine is made again.
    QTest::addColumn<bool>("kept");

    QTest::newRow("keeps all it can") << "Filling"
                                      << "vullen" << true;
    QTest::newRow("wastes all it can") << "Wasting"
                                       << "verspillen" << false;
}

// A call that would take its scripts past 256 MiB is stopped and disabled
// like one that runs too long.
void tst_Transcript::memoryOfOneCallBounded()
{
    QFETCH(QString, text);
    QFETCH(QString, call);
    QFETCH(bool, kept);
    const QString token = QString::fromLatin1(QTest::currentDataTag());
    QCOMPARE(zi18n("Remember %1").subs(token).toString(dutch), token);

    LogCapture engineLog("zx.i18n.transcript");
    LogCapture log;
    const ZLocalizedString message = zi18n(text.toUtf8().constData());
    PeakResident peak;
    QVERIFY(peak.start() > 0);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(message.toString(dutch), QStringLiteral("Gewoon"));
        peak.sample();
    }
    QVERIFY2(peak.growth() < 2 * scriptMemoryLimit,
             qPrintable(QStringLiteral("%1 MiB more").arg(peak.growth() >> 20)));
    const QString failed
        = QStringLiteral("Interpolation \"$[%1]\" in \"$[%1]\" failed: \"call '%1' ").arg(call);
    // A machine too busy to fill 256 MiB within the time budget stops the
    // call for its time instead, which tells nothing about the memory bound.
    if (log.warnings().value(0).contains(QLatin1String("did not end within")))
        QSKIP("The call ran out of time before it reached the memory limit");
    QCOMPARE(log.warnings(),
             QStringList({failed
                              + "took the scripts of nl past 256 MiB and was stopped; it stays "
                                "disabled\"",
                          failed + "is disabled: it once took the scripts of nl past 256 MiB\""}));
    QCOMPARE(engineLog.warnings(), QStringList(kept ? 1 : 0, renewalWarning()));
    checkDutchScriptsState(kept ? QString() : token);
}
// Each broken file is reported once when it loads, and named again by the
// errors of the calls it would have defined.
void tst_Transcript::scriptThatDoesNotLoad()
{
    const QString script = scriptPath("it");
    const QString data
        = QString(script).replace(QStringLiteral(".js"), QStringLiteral(".phrases.json"));
    const QString scriptError = script + QStringLiteral(":4: SyntaxError: Unexpected token `)'");
    // Qt's own text, from Qt's catalogs of the current language.
    const QString dataError = data + QStringLiteral(": offset 28: ")
        + QCoreApplication::translate("QJsonParseError", "unterminated object");
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("Cannot load script: \"%1\"").arg(scriptError)));
    QTest::ignoreMessage(
        QtWarningMsg, qPrintable(QStringLiteral("Cannot read phrase data: \"%1\"").arg(dataError)));

    LogCapture log;
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(
            zi18n("Unknown call").subs(QStringLiteral("casa")).toString({QStringLiteral("it")}),
            QStringLiteral("Ordinario"));
    }
    const QString warning = QStringLiteral("Interpolation \"$[di %1]\" in \"$[di %1]\" failed: "
                                           "\"no call 'di' in the scripts of it (")
        + script + QStringLiteral("); ") + scriptError + QStringLiteral("; ") + dataError
        + QStringLiteral("\"");
    QCOMPARE(log.warnings(), QStringList(2, warning));
}

// What a script registered before it threw stays; the throw is reported with
// its place, although a thrown text carries none.
void tst_Transcript::scriptThatThrowsWhileLoading()
{
    // A domain of its own keeps this script apart from the Italian one above, which does not
    // compile at all.
    ZLocalizedString::addDomainLocaleDir("tst_transcriptlate", QStringLiteral(ZX6_TEST_LOCALE_DIR));
    const QString script = qEnvironmentVariable("ZX6_TEST_DATA")
        + QStringLiteral("/data/locale/it/LC_SCRIPTS/tst_transcriptlate/tst_transcriptlate.js");
    QTest::ignoreMessage(
        QtWarningMsg,
        qPrintable(QStringLiteral("Cannot load script: \"%1:3: fermato\"").arg(script)));

    LogCapture log;
    // The call was registered before the throw, so it still works and leaves no warning.
    QCOMPARE(zi18nd("tst_transcriptlate", "Registered before the throw")
                 .toString({QStringLiteral("it")}),
             QStringLiteral("Registrata"));
    QCOMPARE(log.warnings(), QStringList());
}

// Loading has a time budget too; the engine goes on with what was registered.
void tst_Transcript::scriptThatNeverFinishesLoading()
{
    ZLocalizedString::addDomainLocaleDir("tst_transcriptloop", QStringLiteral(ZX6_TEST_LOCALE_DIR));
    const QString script = qEnvironmentVariable("ZX6_TEST_DATA")
        + QStringLiteral("/data/locale/it/LC_SCRIPTS/tst_transcriptloop/tst_transcriptloop.js");
    // Unlike the throw above, a stopped load is reported with the file but without a line.
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("Cannot load script: \"%1: did not end "
                                                   "within its time budget and was stopped\"")
                                        .arg(script)));

    LogCapture log;
    // This conversion starts the load and so waits until the time budget has run out.
    QCOMPARE(zi18nd("tst_transcriptloop", "Registered before the endless loop")
                 .toString({QStringLiteral("it")}),
             QStringLiteral("Dopo"));
    QCOMPARE(log.warnings(), QStringList());
}

void tst_Transcript::scriptSizeLimit_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("accepted");

    constexpr qint64 limit = 4 * 1024 * 1024;
    QTest::newRow("exactly the limit") << "it" << limit << true;
    QTest::newRow("one byte more") << "fr" << limit + 1 << false;
}

// A script file of up to 4 MiB is run; a longer one is refused unread.
void tst_Transcript::scriptSizeLimit()
{
    QFETCH(QString, language);
    QFETCH(qint64, size);
    QFETCH(bool, accepted);
    // Written where the scripts are looked for first, for this run only.
    const QString script = qEnvironmentVariable("XDG_DATA_HOME")
        + QStringLiteral("/locale/%1/LC_SCRIPTS/tst_transcriptsize/tst_transcriptsize.js")
              .arg(language);
    QByteArray source = "ZX6I18n.registerCall(\"grande\", function () { return \"Grande\"; });\n//";
    source.append(size - source.size(), 'x');
    QVERIFY(writeFile(script, source));
    ZLocalizedString::addDomainLocaleDir("tst_transcriptsize", QStringLiteral(ZX6_TEST_LOCALE_DIR));
    const QString sizeError = script + QStringLiteral(": larger than 4194304 bytes");
    if (!accepted) {
        QTest::ignoreMessage(
            QtWarningMsg, qPrintable(QStringLiteral("Cannot load script: \"%1\"").arg(sizeError)));
    }

    LogCapture log;
    const QString result = zi18nd("tst_transcriptsize", "Sized").toString({language});
    QFile::remove(script);
    QCOMPARE(result, accepted ? QStringLiteral("Grande") : QStringLiteral("Ordinary"));
    if (accepted) {
        QCOMPARE(log.warnings(), QStringList());
        return;
    }
    // The scripts of the language from other domains come first in the list.
    QCOMPARE(log.warnings().size(), 1);
    const QString warning = log.warnings().first();
    QVERIFY2(warning.startsWith(interpolationWarning("$[grande]", QString()).chopped(1)
                                + QStringLiteral("no call 'grande' in the scripts of fr ("))
                 && warning.endsWith(script + QStringLiteral("); ") + sizeError + QLatin1Char('"')),
             qPrintable(warning));
}

// Provides main() with a QCoreApplication, so no display is needed. The generated moc file has to
// be included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_Transcript)
#include "tst_transcript.moc"
