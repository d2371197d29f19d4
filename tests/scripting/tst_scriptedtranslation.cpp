// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "logcapture.h"
#include "testengine.h"
#include "testfiles.h"
#include "threadrun.h"

#include <zlocalizedstring.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

// Converts scripted messages through the library with a recording plugin as the engine, then
// compares the returned text, the calls the plugin received and the logged warnings. initTestCase
// must put the plugin in place before the first conversion and fetch its recorder; init then
// empties that shared recorder and resets the language ahead of every test and data row. Because a
// process looks for the plugin once, withoutEngine starts this same binary again with the option
// below, and main then runs convertWithoutEngine instead of the tests.
static const char withoutEngineOption[] = "--without-engine";

// Scripted translations from real catalogs (domain "tst_scripting": de, fr)
// evaluated by the test engine plugin, which the test installs as
// <temporary folder>/zx6/ztranscript.so.
class tst_ScriptedTranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void scriptedParts_data();
    void scriptedParts();
    void engineReceivesTheConversion();
    void pendingScriptsRegisteredOncePerPair();
    void noScriptOutsideTheDataFolders();
    void postCalls();
    void markupRenderedOnScriptedResult();
    void engineCallsSerialised();
    void withoutEngine_data();
    void withoutEngine();

private:
    // Lives as long as the test object, so the installed plugin file stays on disk for the whole
    // run.
    QTemporaryDir m_pluginDir;
    // Set by initTestCase and not deleted here. The init function assigns a fresh value through
    // the pointer, so the address obtained from the plugin stays the one in use.
    EngineRecorder *m_engine = nullptr;
};

// Strings as they are, other values with their type, so that a raw value
// never passes for its formatted text.
static QStringList describe(const QList<QVariant> &arguments)
{
    QStringList described;
    for (const QVariant &argument : arguments) {
        // The integer 7 becomes "qlonglong:7" while the string "7" stays "7", so a test can tell
        // which of the two the engine was given.
        described.append(argument.typeId() == QMetaType::QString
                             ? argument.toString()
                             : QString::fromLatin1(argument.typeName()) + QLatin1Char(':')
                                 + argument.toString());
    }
    return described;
}

// Keeps the order in which the calls were recorded. A call without arguments becomes an empty
// list, so Calls {{}} (one empty call) differs from Calls() (no call).
static QList<QStringList> describeCalls(const QList<EngineCall> &calls)
{
    QList<QStringList> described;
    for (const EngineCall &call : calls)
        described.append(describe(call.arguments));
    return described;
}

// The arg() call binds to the literal before the '+', so a "%1" in the folder taken from the
// environment is left alone. Tests compare the result as a string with the registered script
// paths.
static QString scriptPath(const char *language)
{
    return qEnvironmentVariable("ZX6_TEST_DATA")
        + QStringLiteral("/data/locale/%1/LC_SCRIPTS/tst_scripting/tst_scripting.js")
              .arg(QLatin1String(language));
}

void tst_ScriptedTranslation::initTestCase()
{
    QVERIFY(m_pluginDir.isValid());
    // QFile::copy creates no folders, so the subfolder has to exist before the copy below.
    QVERIFY(QDir(m_pluginDir.path()).mkpath(QStringLiteral("zx6")));
    const QString plugin = m_pluginDir.filePath(QStringLiteral("zx6/ztranscript.so"));
    QVERIFY(QFile::copy(QStringLiteral(ZX6_TEST_ENGINE), plugin));
    QCoreApplication::addLibraryPath(m_pluginDir.path());

    // Resolved from the installed copy, not from the file it was copied from: that would load a
    // second library with a recorder of its own, and the calls made by the conversions would not
    // show up in it.
    const auto recorder
        = reinterpret_cast<EngineRecorderFunction>(QLibrary::resolve(plugin, engineRecorderSymbol));
    // Null when the file cannot be loaded or does not export the symbol; calling it would crash.
    QVERIFY(recorder);
    m_engine = recorder();

    ZLocalizedString::addDomainLocaleDir("tst_scripting", QStringLiteral(ZX6_TEST_LOCALE_DIR));
    ZLocalizedString::setApplicationDomain("tst_scripting");
}

// Qt Test runs this before every data row too, so a test may compare the whole list of calls
// without subtracting those of earlier rows.
void tst_ScriptedTranslation::init()
{
    ZLocalizedString::setLanguages({QStringLiteral("de")});
    *m_engine = EngineRecorder();
    // Replies are looked up by the first argument of a call. This one has a text beside its
    // fallback flag, so that the "nested fallback" row can see "F" handed to the outer call
    // although the part is then discarded.
    m_engine->replies.insert(QStringLiteral("fallback"), {QStringLiteral("F"), QString(), true});
    m_engine->replies.insert(QStringLiteral("fail"), {QString(), QStringLiteral("boom"), false});
}

// Each row holds a message, its expected text, the engine calls in the order they arrive and the
// complete list of warnings. The messages are stored unconverted; scriptedParts converts them
// after init has set the language.
void tst_ScriptedTranslation::scriptedParts_data()
{
    QTest::addColumn<ZLocalizedString>("message");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QList<QStringList>>("calls");
    QTest::addColumn<QStringList>("warnings");

    // The ordinary translation shared by the rows whose scripted part is empty, fails or asks for
    // the fallback. Getting this text means that the scripted result was dropped.
    const QString ordinary = QStringLiteral("Gewöhnlich");
    using Calls = QList<QStringList>;

    QTest::newRow("no interpolation") << zi18n("No interpolation %1").subs(QStringLiteral("x"))
                                      << "Geskriptet x" << Calls() << QStringList();
    // An echo of no arguments is the empty string, so the brackets enclose nothing.
    QTest::newRow("empty call") << zi18n("Empty call %1").subs(QStringLiteral("x")) << "[] x"
                                << Calls {{}} << QStringList();
    // The engine is called and answers with an empty text; an empty scripted result counts as
    // none.
    QTest::newRow("empty result keeps the ordinary translation")
        << zi18n("Empty result") << ordinary << Calls {{}} << QStringList();
    QTest::newRow("white space splits tokens")
        << zi18n("Token splitting") << "echo+a+b+c+d+e" << Calls {{"echo", "a", "b", "c", "d", "e"}}
        << QStringList();
    // The blanks in "a b" come through inside one argument, where an unquoted blank would have
    // split it in two.
    QTest::newRow("quotes and escapes")
        << zi18n("Quoting %1").subs(QStringLiteral("x")) << "echo+a b+it's+back\\slash+a b+x"
        << Calls {{"echo", "a b", "it's", "back\\slash", "a b", "x"}} << QStringList();
    // The inner interpolation runs first: {"echo", "z"} returns "echo+z", which joins the "xy"
    // before it to form the single argument "xyecho+z". The echoed text alone could not tell that
    // from two arguments "xyecho" and "z"; the calls column does.
    QTest::newRow("adjacent segments")
        << zi18n("Adjacent segments %1").subs(QStringLiteral("v")) << "echo+a bcv+xyecho+z"
        << Calls {{"echo", "z"}, {"echo", "a bcv", "xyecho+z"}} << QStringList();
    // The nested message is converted with its own scripted part first, and the blank in
    // "Geskriptet x" does not split the token it lands in. It has no interpolation, so the number
    // of calls stays at two.
    QTest::newRow("nested message with a scripted translation")
        << zi18n("Adjacent segments %1")
               .subs(zi18n("No interpolation %1").subs(QStringLiteral("x")))
        << "echo+a bcGeskriptet x+xyecho+z"
        << Calls {{"echo", "z"}, {"echo", "a bcGeskriptet x", "xyecho+z"}} << QStringList();
    // The number arrives both as formatted text, "7", and as a raw value, "qlonglong:7". With
    // three arguments, "^0" and "^4" refer to none of them and reach the engine as plain text, as
    // does "^1x".
    QTest::newRow("value references") << zi18n("Value references %1 %2 %3")
                                             .subs(7)
                                             .subs(QStringLiteral("file"))
                                             .subs(zi18n("Plain"))
                                      << "echo+7+7+file+0+Schlicht+^1x+^0+^4+^x+^7+^1"
                                      << Calls {{"echo", "7", "qlonglong:7", "file", "int:0",
                                                 "Schlicht", "^1x", "^0", "^4", "^x", "^7", "^1"}}
                                      << QStringList();
    // A fallback does not stop the evaluation: the outer call still runs, with "F" as its
    // argument, before the whole part is discarded.
    QTest::newRow("nested fallback") << zi18n("Nested fallback") << ordinary
                                     << Calls {{"fallback"}, {"echo", "F"}} << QStringList();
    QTest::newRow("one fallback discards the part")
        << zi18n("Fallback") << ordinary << Calls {{"echo", "a"}, {"fallback"}} << QStringList();
    // The warning quotes the interpolation as written in the catalog, with %1, while the call
    // itself received the substituted "x".
    QTest::newRow("engine error")
        << zi18n("Engine error %1").subs(QStringLiteral("x")) << ordinary << Calls {{"fail", "x"}}
        << QStringList {QStringLiteral(
               "Interpolation \"$[fail %1]\" in \"Vor $[fail %1] nach\" failed: \"boom\"")};

    // Rows for scripted parts that cannot be parsed: no call reaches the engine, the ordinary
    // translation is used and exactly one warning is logged.
    const auto syntaxError = [&](const char *name, const char *text, const char *warning) {
        QTest::newRow(name) << zi18n(text) << ordinary << Calls()
                            << QStringList {QString::fromUtf8(warning)};
    };
    syntaxError("unclosed interpolation", "Unclosed interpolation",
                R"(Unclosed interpolation "$[echo x " in message "Vor $[echo x ")");
    syntaxError("unclosed quote", "Unclosed quote",
                R"(Unclosed quote in interpolation "$[echo 'x y]" in message "Vor $[echo 'x y]")");
    syntaxError("quote ends in a backslash", "Quote ends in a backslash",
                R"(Unclosed quote in interpolation "$[echo 'x\\" in message "$[echo 'x\\")");
    syntaxError("non-terminated interpolation", "Non-terminated interpolation",
                R"(Non-terminated interpolation "$[echo x" in message "$[echo x")");
    syntaxError("unquoted token ends in a backslash", "Unquoted token ends in a backslash",
                R"(Non-terminated interpolation "$[echo x\\" in message "$[echo x\\")");
    // The quoted message is cut after 20 characters and gets "...", the same cut that the row for
    // too deep nesting computes with left(20).
    syntaxError("nested syntax error reported once", "Nested syntax error",
                R"(Non-terminated interpolation "$[echo b" in message "Vor $[echo a $[echo ...")");

    // 66 levels around one "x". An opening takes two characters, so mid(65 * 2) starts at the 66th
    // "$[": 65 levels are entered and the innermost one is reported, as "$[x" with all 66 closing
    // brackets behind it.
    const QString deepScript
        = QStringLiteral("$[").repeated(66) + QLatin1Char('x') + QStringLiteral("]").repeated(66);
    QTest::newRow("nesting too deep")
        << zi18n("Nested too deeply") << ordinary << Calls()
        << QStringList {
               QStringLiteral("Interpolation nested too deeply \"%1\" in message \"%2...\"")
                   .arg(deepScript.mid(65 * 2), deepScript.left(20))};
}

void tst_ScriptedTranslation::scriptedParts()
{
    QFETCH(ZLocalizedString, message);
    QFETCH(QString, expected);
    QFETCH(QList<QStringList>, calls);
    QFETCH(QStringList, warnings);

    // Capturing has to begin before toString(), which makes the engine calls and logs the warnings
    // that are compared afterwards.
    LogCapture log;
    QCOMPARE(message.toString(), expected);
    QCOMPARE(describeCalls(m_engine->calls), calls);
    QCOMPARE(log.warnings(), warnings);
}

void tst_ScriptedTranslation::engineReceivesTheConversion()
{
    const QString text = zi18nc("Kontext", "Inputs %1")
                             .subs(5)
                             .inContext(QStringLiteral("case"), QStringLiteral("dative"))
                             .toString(QStringList {QStringLiteral("de"), QStringLiteral("pt_BR")});
    QCOMPARE(text, QStringLiteral("echo"));
    QCOMPARE(m_engine->calls.size(), 1);
    const EngineCall &call = m_engine->calls.first();
    QCOMPARE(describe(call.arguments), QStringList {QStringLiteral("echo")});
    QCOMPARE(call.language, QStringLiteral("de"));
    // The first language, "de", names no country, so it comes from the next entry, "pt_BR", and is
    // passed in lower case. The language stays "de", where the translation was found.
    QCOMPARE(call.country, QStringLiteral("br"));
    QCOMPARE(call.messageContext, QStringLiteral("Kontext"));
    // The extra parentheses keep the macro from taking the commas between the braces as separators
    // of its own arguments.
    QCOMPARE(call.dynamicContext, (QHash<QString, QString> {{"case", "dative"}}));
    QCOMPARE(call.messageText, QStringLiteral("Inputs %1"));
    QCOMPARE(call.resolvedArguments, QStringList {QStringLiteral("5")});
    QCOMPARE(describe(call.resolvedValues), QStringList {QStringLiteral("qlonglong:5")});
    // The engine sees the finished ordinary translation, while the caller gets the scripted text
    // "echo".
    QCOMPARE(call.finalText, QStringLiteral("Eingaben 5"));
}

// The catalogs of de and fr come with script files, it has neither; each
// pair reaches the engine once, on every call after its catalog was made.
void tst_ScriptedTranslation::pendingScriptsRegisteredOncePerPair()
{
    const QStringList de {scriptPath("de"), QStringLiteral("de")};
    const QStringList fr {scriptPath("fr"), QStringLiteral("fr")};
    // Of the three conversions in a round, only the last one calls the engine, hence two calls in
    // all. The French one comes first so that its catalog exists by the first call; the second
    // round shows that using the catalogs again adds no duplicate pairs.
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(zi18n("Plain").toString(QStringList {QStringLiteral("fr")}),
                 QStringLiteral("Simple"));
        QCOMPARE(zi18n("Plain").toString(QStringList {QStringLiteral("it")}),
                 QStringLiteral("Plain"));
        QCOMPARE(zi18n("Empty call %1").subs(round).toString(), QStringLiteral("[] %1").arg(round));
    }
    QCOMPARE(m_engine->calls.size(), 2);
    for (const EngineCall &call : std::as_const(m_engine->calls)) {
        QCOMPARE(call.pendingScripts.size(), 2);
        QCOMPARE(call.pendingScripts.count(de), 1);
        QCOMPARE(call.pendingScripts.count(fr), 1);
    }
}

// A language that is a path registers no script, even where the path leads
// to one outside the data folders.
void tst_ScriptedTranslation::noScriptOutsideTheDataFolders()
{
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    // Laid out like a language folder with a script for the same domain, so a language name that
    // leads to "x" would find it.
    const QString planted = outside.filePath(QStringLiteral("x/LC_SCRIPTS/tst_scripting"));
    QVERIFY(QDir().mkpath(planted));
    QVERIFY(QFile::copy(scriptPath("de"), planted + QStringLiteral("/tst_scripting.js")));
    const QString language
        = QDir(qEnvironmentVariable("ZX6_TEST_DATA") + QStringLiteral("/data/locale"))
              .relativeFilePath(outside.filePath(QStringLiteral("x")));
    // A precondition: without a path that climbs out of the locale folder the test would prove
    // nothing.
    QVERIFY(language.startsWith(QLatin1String("../")));

    LogCapture capture;
    // The path stands first and "de" second, so the conversion still finds a scripted translation
    // and makes the call whose pending scripts are examined.
    QCOMPARE(zi18n("Empty call %1").subs(1).toString(QStringList {language, QStringLiteral("de")}),
             QStringLiteral("[] 1"));
    QCOMPARE(m_engine->calls.size(), 1);
    for (const QStringList &script : std::as_const(m_engine->calls.first().pendingScripts)) {
        // cleanPath resolves the ".." parts first; a path that starts in the data folder and
        // climbs out of it would otherwise not match the outside folder.
        QVERIFY2(!QDir::cleanPath(script.first()).startsWith(outside.path()),
                 qPrintable(script.first()));
    }
    QCOMPARE(
        capture.warnings(),
        QStringList {QStringLiteral("Language name is not a name, ignored: \"%1\"").arg(language)});
}

void tst_ScriptedTranslation::postCalls()
{
    // Each name becomes a call with that name as its sole argument, in this order. The replies set
    // by init give a fallback and an error, neither of which may change the converted text.
    m_engine->postCallNames.insert(QStringLiteral("de"),
                                   {QStringLiteral("fallback"), QStringLiteral("fail")});
    m_engine->postCallNames.insert(QStringLiteral("fr"), {QStringLiteral("fr only")});

    {
        LogCapture log;
        QCOMPARE(zi18n("No interpolation %1").subs(QStringLiteral("x")).toString(),
                 QStringLiteral("Geskriptet x"));
        QCOMPARE(describeCalls(m_engine->calls), (QList<QStringList> {{"fallback"}, {"fail"}}));
        // Post calls get the text after scripting, not the ordinary translation.
        for (const EngineCall &call : std::as_const(m_engine->calls))
            QCOMPARE(call.finalText, QStringLiteral("Geskriptet x"));
        QCOMPARE(log.warnings(),
                 QStringList {QStringLiteral(
                     R"(Post call "fail" for message "No interpolation %1" failed: "boom")")});
    }

    // Post calls follow every conversion, scripted or not, in its language.
    m_engine->calls.clear();
    QCOMPARE(zi18n("Plain").toString(QStringList {QStringLiteral("fr")}), QStringLiteral("Simple"));
    QCOMPARE(describeCalls(m_engine->calls), (QList<QStringList> {{"fr only"}}));
    QCOMPARE(m_engine->calls.first().finalText, QStringLiteral("Simple"));
    QCOMPARE(m_engine->calls.first().language, QStringLiteral("fr"));

    // No post calls are registered for "it", so this conversion must leave the recorder empty.
    m_engine->calls.clear();
    QCOMPARE(zi18n("Plain").toString(QStringList {QStringLiteral("it")}), QStringLiteral("Plain"));
    QVERIFY(m_engine->calls.isEmpty());
}

// The scripted result of a markup-aware message is rendered like the
// ordinary one; the engine sees escaped arguments and the rendered ordinary
// translation.
void tst_ScriptedTranslation::markupRenderedOnScriptedResult()
{
    // The "<" would be read as markup unless it is escaped on the way in, and has to be turned
    // back when the result is rendered; a missing or doubled step changes one of the texts below.
    const QString argument = QStringLiteral("a<b");
    const QString rendered = zxi18n("Markup %1").subs(argument).toString();
    // In the patterns of the language the message was found in.
    QCOMPARE(rendered, QString::fromUtf8("‚echo+a<b‘"));
    QVERIFY2(!rendered.contains(QLatin1String("filename")), qPrintable(rendered));
    QCOMPARE(m_engine->calls.size(), 1);
    QCOMPARE(describe(m_engine->calls.first().arguments),
             (QStringList {QStringLiteral("echo"), QStringLiteral("a&lt;b")}));
    QCOMPARE(m_engine->calls.first().finalText, QString::fromUtf8("Auszeichnung ‚a<b‘"));
}

void tst_ScriptedTranslation::engineCallsSerialised()
{
    ThreadRun run(8, [](ThreadRun::Worker &worker) {
        // The worker's number is part of the text, so a result that got mixed up with another
        // thread's would show: worker 3 expects "echo+a bc3+xyecho+z".
        const int t = worker.index();
        const QString expected = QStringLiteral("echo+a bc%1+xyecho+z").arg(t);
        for (int i = 0; i < 100; ++i)
            worker.compare(zi18n("Adjacent segments %1").subs(t).toString(), expected, "segments");
    });
    // Joining comes before the recorder is read, as the workers' conversions add to it until they
    // end.
    const QStringList failures = run.join();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    QCOMPARE(m_engine->overlappingCalls, 0);
    // Eight workers convert 100 times with two calls each, an inner and an outer one: 1600 calls,
    // none lost.
    QCOMPARE(m_engine->calls.size(), 8 * 100 * 2);
}

// The plugin is looked for once per process, so each plugin folder is tried
// in a fresh process of this binary.
void tst_ScriptedTranslation::withoutEngine_data()
{
    QTest::addColumn<QString>("plugin");
    QTest::addColumn<QString>("expectedWarning");

    // An empty path means that the plugin folder is left without a file.
    QTest::newRow("no plugin") << QString() << "Cannot find Transcript plugin.";
    QTest::newRow("no entry point") << QStringLiteral(ZX6_TEST_NO_ENTRY_PLUGIN)
                                    << "Cannot find function load_transcript in Transcript plugin.";
}

void tst_ScriptedTranslation::withoutEngine()
{
    QFETCH(QString, plugin);
    QFETCH(QString, expectedWarning);

    QTemporaryDir pluginDir;
    QVERIFY(pluginDir.isValid());
    QVERIFY(QDir(pluginDir.path()).mkpath(QStringLiteral("zx6")));
    const QString pluginFile = pluginDir.filePath(QStringLiteral("zx6/ztranscript.so"));
    if (!plugin.isEmpty())
        QVERIFY(QFile::copy(plugin, pluginFile));

    QProcess child;
    QStringList environment = QProcess::systemEnvironment();
    // The first variable makes the folder a plugin path of the child; the second gives its log
    // lines the fixed "category|message" form that is compared below.
    environment << QStringLiteral("QT_PLUGIN_PATH=") + pluginDir.path()
                << QStringLiteral("QT_MESSAGE_PATTERN=%{category}|%{message}");
    child.setEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(withoutEngineOption), pluginFile});
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitCode(), 0);
    // Four converted texts, then the state of the plugin file: a plugin without the entry point
    // must have been unloaded again.
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()),
             QStringLiteral("Gewöhnlich x\nGewöhnlich\nGewöhnlich\nGewöhnlich x\nunmapped\n"));
    // This is the whole error output, so the four conversions together may log the warning just
    // once.
    QCOMPARE(QString::fromUtf8(child.readAllStandardError()),
             QStringLiteral("zx.i18n|") + expectedWarning + QLatin1Char('\n'));
}

// Converts scripted messages without an engine and tells whether the plugin
// file is still mapped into the process.
static int convertWithoutEngine(const QString &pluginFile)
{
    // The child process does not run initTestCase, so it sets up the catalogs and the language
    // itself.
    ZLocalizedString::addDomainLocaleDir("tst_scripting", QStringLiteral(ZX6_TEST_LOCALE_DIR));
    ZLocalizedString::setApplicationDomain("tst_scripting");
    ZLocalizedString::setLanguages({QStringLiteral("de")});
    // The first message is converted again at the end, when the failed search for the plugin is
    // already known, and has to give the same text.
    const QStringList texts {
        zi18n("No interpolation %1").subs(QStringLiteral("x")).toString(),
        zi18n("Token splitting").toString(),
        zi18n("Engine error %1").subs(QStringLiteral("x")).toString(),
        zi18n("No interpolation %1").subs(QStringLiteral("x")).toString(),
    };
    for (const QString &text : texts)
        std::printf("%s\n", text.toUtf8().constData());

    const QByteArray maps = readFile(QStringLiteral("/proc/self/maps"));
    // An unreadable list would look like "unmapped"; the exit status 1 makes the parent test fail
    // instead.
    if (maps.isEmpty())
        return 1;
    const bool mapped = maps.contains(pluginFile.toLocal8Bit());
    std::printf("%s\n", mapped ? "mapped" : "unmapped");
    return 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Handled before Qt Test sees the arguments, as it would reject an option it does not know.
    if (argc == 3 && qstrcmp(argv[1], withoutEngineOption) == 0)
        return convertWithoutEngine(QString::fromLocal8Bit(argv[2]));
    tst_ScriptedTranslation test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_scriptedtranslation.moc"
