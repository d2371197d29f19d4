// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "logcapture.h"

#include <zlocalizedcontext.h>
#include <zlocalizedstring.h>

#include <QDate>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// Runs translation calls as QML expressions and compares both the resulting text and the logged
// warnings with the rows of each data function. One engine and one ZLocalizedContext, its root
// context object, serve nearly all tests; the catalogs, the language and the default locale are
// global and set once, before the first test. A function that changes global state must therefore
// put it back itself, while the context's domain is cleared before every row. Two tests leave this
// path: one calls the context from C++ to pass values of exact C++ types, the other builds an
// engine of its own to import the QML module.
class tst_ZLocalizedContext : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void qmlCalls_data();
    void qmlCalls();
    void emptyLeadingParameter_data();
    void emptyLeadingParameter();
    void argumentConversion_data();
    void argumentConversion();
    void translationDomainProperty();
    void largeNumbers_data();
    void largeNumbers();
    void countFallback_data();
    void countFallback();
    void moduleSingleton_data();
    void moduleSingleton();

private:
    QString evaluate(const QString &expression);

    QQmlEngine m_engine;
    // Stays owned by the test object: the engine's root context only refers to it.
    ZLocalizedContext m_context;
};

void tst_ZLocalizedContext::initTestCase()
{
    // Integers are formatted with the default locale's digit grouping.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Both domains have a German "Hello", but with different answers, "Hallo" and "Servus", so a
    // result shows which domain was asked.
    for (const char *domain : {"qtgluetest", "qtglueother"})
        ZLocalizedString::addDomainLocaleDir(domain, QStringLiteral(ZX6_LOCALE_DIR));
    // Answers calls that name no domain while the context's own translationDomain is empty, which
    // is the state init() leaves behind.
    ZLocalizedString::setApplicationDomain("qtgluetest");
    // The language picks the catalog while the default locale formats numbers, so here German text
    // comes with American grouping, as in "1,234,567 und true".
    ZLocalizedString::setLanguages({u"de"_s});
    // Makes the context's methods and properties reachable by bare name in every expression
    // evaluated in the root context.
    m_engine.rootContext()->setContextObject(&m_context);
}

void tst_ZLocalizedContext::init()
{
    // QtTest runs init() before every data row too. Without the reset, the domain that
    // translationDomainProperty() leaves set would carry over into later tests.
    m_context.setTranslationDomain(QString());
}

QString tst_ZLocalizedContext::evaluate(const QString &expression)
{
    // There is no scope object, so names such as i18n resolve through the root context and its
    // context object.
    QQmlExpression qml(m_engine.rootContext(), nullptr, expression);
    const QVariant result = qml.evaluate();
    // A failed expression yields an invalid value, which would come out below as an empty string.
    // That is just what emptyLeadingParameter() expects as text, so the error has to be printed to
    // be told apart.
    if (qml.hasError())
        qWarning() << qml.error();
    return result.toString();
}

// The calls as a QML developer writes them, through a real engine.
void tst_ZLocalizedContext::qmlCalls_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");

    QTest::newRow("i18n") << u"i18n('Hello')"_s << u"Hallo"_s;
    // Text without a catalog entry comes back as it was written, and without a warning.
    QTest::newRow("i18n untranslated") << u"i18n('Goodbye')"_s << u"Goodbye"_s;
    QTest::newRow("i18nc") << u"i18nc('greeting', 'Hello')"_s << u"Grüß dich"_s;
    QTest::newRow("string argument") << u"i18n('Hello %1', 'Welt')"_s << u"Hallo Welt"_s;
    QTest::newRow("no escaping without markup") << u"i18n('Hello %1', 'a<b')"_s << u"Hallo a<b"_s;
    // An undefined argument takes no place in the numbering: 'Welt' moves up and fills %1.
    QTest::newRow("undefined argument skipped")
        << u"i18n('Hello %1', undefined, 'Welt')"_s << u"Hallo Welt"_s;
    QTest::newRow("number and boolean")
        << u"i18n('%1 and %2', 1234567, true)"_s << u"1,234,567 und true"_s;
    QTest::newRow("fraction") << u"i18n('Hello %1', 2.5)"_s << u"Hallo 2.5"_s;
    // %10 has to be read as the tenth placeholder. Taken as %1 followed by a 0, the text would end
    // in "10" instead of "x".
    QTest::newRow("ten arguments")
        << u"i18n('%1%2%3%4%5%6%7%8%9%10', 1, 2, 3, 4, 5, 6, 7, 8, 9, 'x')"_s << u"123456789x"_s;

    QTest::newRow("i18np one") << u"i18np('%1 file', '%1 files', 1)"_s << u"1 Datei"_s;
    QTest::newRow("i18np many") << u"i18np('%1 file', '%1 files', 3)"_s << u"3 Dateien"_s;
    // A string holding a whole number is a valid count: it selects the plural form and logs
    // nothing.
    QTest::newRow("i18np count from string")
        << u"i18np('%1 file', '%1 files', '3')"_s << u"3 Dateien"_s;
    // A missing count is taken as 0, which uses the plural form in German, and is not warned
    // about.
    QTest::newRow("i18np without count") << u"i18np('%1 file', '%1 files')"_s << u"0 Dateien"_s;
    // The count fills %1 and the arguments after it continue with %2.
    QTest::newRow("i18ncp") << u"i18ncp('folder', '%1 item in %2', '%1 items in %2', 2, 'Home')"_s
                            << u"2 Einträge in Home"_s;

    // The same source text gives "Hallo" in the application's domain, so "Servus" proves that the
    // named domain was used.
    QTest::newRow("i18nd") << u"i18nd('qtglueother', 'Hello')"_s << u"Servus"_s;
    QTest::newRow("i18ndc") << u"i18ndc('qtgluetest', 'greeting', 'Hello')"_s << u"Grüß dich"_s;
    QTest::newRow("i18ndp") << u"i18ndp('qtgluetest', '%1 file', '%1 files', 1)"_s << u"1 Datei"_s;
    QTest::newRow("i18ndcp")
        << u"i18ndcp('qtgluetest', 'folder', '%1 item in %2', '%1 items in %2', 1, 'Home')"_s
        << u"1 Eintrag in Home"_s;

    // Markup-aware calls escape their arguments and render the markup.
    QTest::newRow("xi18n") << u"xi18n('Opened <filename>%1</filename>', 'x')"_s
                           << u"‚x‘ geöffnet"_s;
    // The :status cue renders to plain text: the file name gets quotes and its "<" stays as typed.
    // The next row has the same argument rendered as rich text, where "<" becomes "&lt;".
    QTest::newRow("xi18nc plain")
        << u"xi18nc('@info:status', 'Opened <filename>%1</filename>', '/tmp/a<b')"_s
        << u"‚/tmp/a<b‘ geöffnet"_s;
    QTest::newRow("xi18nc rich")
        << u"xi18nc('@info', 'Opened <filename>%1</filename>', '/tmp/a<b')"_s
        << u"<html>‚<tt>/tmp/a&lt;b</tt>‘ geöffnet</html>"_s;
    // The count is placed inside the markup, so it is quoted like a file name.
    QTest::newRow("xi18np")
        << u"xi18np('<filename>%1</filename> file', '<filename>%1</filename> files', 2)"_s
        << u"‚2‘ Dateien"_s;
    QTest::newRow("xi18nd") << u"xi18nd('qtglueother', 'Opened <filename>%1</filename>', 'a')"_s
                            << u"‚a‘ aufgemacht"_s;
    QTest::newRow("xi18ndc")
        << u"xi18ndc('qtgluetest', '@info:status', 'Opened <filename>%1</filename>', 'a')"_s
        << u"‚a‘ geöffnet"_s;

    // Messages are whole whatever they hold; arguments never become markup.
    QTest::newRow("NUL in a message") << u"i18n('Hello\\u0000%1', 'x')"_s << u"Hello\uFFFDx"_s;
    // U+0000 is shown as U+FFFD. The message has no German entry, hence the quotes ‘x’ instead of
    // ‚x‘.
    QTest::newRow("NUL in a markup message")
        << u"xi18nc('@info:status', 'a\\u0000<filename>%1</filename>', 'x')"_s << u"a\uFFFD‘x’"_s;
    // The link target comes from the message alone; the argument is only the visible text between
    // the tags, its control character included.
    QTest::newRow("argument is no link target")
        << u"xi18nc('@info', \"Visit <link url='https://trusted.example'>%1</link>\", "
           "'javascript:alert(1)\\u0001')"_s
        << u"<html>Visit <a href=\"https://trusted.example\">javascript:alert(1)\u0001</a></html>"_s;
}

void tst_ZLocalizedContext::qmlCalls()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);

    // Must exist before the expression runs, or its warnings would be missed.
    LogCapture log;
    QCOMPARE(evaluate(expression), expected);
    // A right text that came with a warning still fails the row.
    QCOMPARE(log.warnings(), QStringList());
}

void tst_ZLocalizedContext::emptyLeadingParameter_data()
{
    // Each row leaves one leading parameter empty, at varying positions. An empty text counts as a
    // missing one, even when all the others are given.
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("warning");

    QTest::newRow("i18n") << u"i18n('')"_s << u"i18n() needs at least one parameter"_s;
    // The message itself is present, yet the empty context voids the call: not even the source
    // text is returned.
    QTest::newRow("i18nc context")
        << u"i18nc('', 'Hello')"_s << u"i18nc() needs at least two arguments"_s;
    QTest::newRow("i18np plural") << u"i18np('%1 file', '', 2)"_s
                                  << u"i18np() needs at least two arguments"_s;
    QTest::newRow("i18ncp") << u"i18ncp('folder', '', '%1 items', 2)"_s
                            << u"i18ncp() needs at least three arguments"_s;
    QTest::newRow("i18nd") << u"i18nd('', 'Hello')"_s << u"i18nd() needs at least two parameters"_s;
    QTest::newRow("i18ndc") << u"i18ndc('qtgluetest', 'greeting', '')"_s
                            << u"i18ndc() needs at least three arguments"_s;
    QTest::newRow("i18ndp") << u"i18ndp('', '%1 file', '%1 files', 1)"_s
                            << u"i18ndp() needs at least three arguments"_s;
    QTest::newRow("i18ndcp") << u"i18ndcp('qtgluetest', '', '%1 file', '%1 files', 1)"_s
                             << u"i18ndcp() needs at least four arguments"_s;
    QTest::newRow("xi18n") << u"xi18n('')"_s << u"xi18n() needs at least one parameter"_s;
    QTest::newRow("xi18nc") << u"xi18nc('@info', '')"_s
                            << u"xi18nc() needs at least two arguments"_s;
    QTest::newRow("xi18np") << u"xi18np('', '%1 files', 2)"_s
                            << u"xi18np() needs at least two arguments"_s;
    QTest::newRow("xi18ncp") << u"xi18ncp('', '%1 file', '%1 files', 2)"_s
                             << u"xi18ncp() needs at least three arguments"_s;
    QTest::newRow("xi18nd") << u"xi18nd('qtgluetest', '')"_s
                            << u"xi18nd() needs at least two parameters"_s;
    QTest::newRow("xi18ndc") << u"xi18ndc('', '@info', 'Hello')"_s
                             << u"x18ndc() needs at least three arguments"_s;
    QTest::newRow("xi18ndp") << u"xi18ndp('qtgluetest', '%1 file', '', 1)"_s
                             << u"xi18ndp() needs at least three arguments"_s;
    QTest::newRow("xi18ndcp") << u"xi18ndcp('', '@info', '%1 file', '%1 files', 1)"_s
                              << u"xi18ndcp() needs at least four arguments"_s;
}

void tst_ZLocalizedContext::emptyLeadingParameter()
{
    QFETCH(QString, expression);
    QFETCH(QString, warning);

    LogCapture log;
    // Compares equal for a null and for an empty string, so this does not tell the two apart.
    QCOMPARE(evaluate(expression), QString());
    // Asks for exactly one warning with exactly this wording, which varies between "parameter" and
    // "argument" from call to call.
    QCOMPARE(log.warnings(), QStringList {warning});
}

// Values QML cannot produce directly, passed as the C++ caller would.
void tst_ZLocalizedContext::argumentConversion_data()
{
    // The column is a QVariant because the conversion goes by the C++ type it holds, not by the
    // value alone.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("warning");

    QTest::newRow("int grouped") << QVariant(1234567) << u"Hallo 1,234,567"_s << QString();
    // The same number as in the row above, but as a 64-bit integer it gets no digit grouping.
    QTest::newRow("64-bit plain digits")
        << QVariant(qint64(1234567)) << u"Hallo 1234567"_s << QString();
    QTest::newRow("unsigned plain digits")
        << QVariant(4000000000u) << u"Hallo 4000000000"_s << QString();
    QTest::newRow("double") << QVariant(1234.5) << u"Hallo 1,234.5"_s << QString();
    QTest::newRow("char") << QVariant::fromValue('x') << u"Hallo x"_s << QString();
    QTest::newRow("QChar") << QVariant(QChar(u'ß')) << u"Hallo ß"_s << QString();
    QTest::newRow("bool") << QVariant(false) << u"Hallo false"_s << QString();
    QTest::newRow("date") << QVariant(QDate(2024, 2, 29)) << u"Hallo 2024-02-29"_s << QString();
    QTest::newRow("no conversion")
        << QVariant::fromValue(static_cast<QObject *>(nullptr)) << u"Hallo ???"_s
        << u"couldn't convert QVariant(QObject*, 0x0) to translate"_s;
}

void tst_ZLocalizedContext::argumentConversion()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QFETCH(QString, warning);

    LogCapture log;
    // Called without the engine, which would turn the numbers into its own types first.
    QCOMPARE(m_context.i18n(u"Hello %1"_s, value), expected);
    // An empty warning column means that nothing may be logged; a list holding one empty string
    // would ask for an empty warning instead.
    QCOMPARE(log.warnings(), warning.isEmpty() ? QStringList() : QStringList {warning});
}

void tst_ZLocalizedContext::translationDomainProperty()
{
    // Created after init() has cleared the domain, so that reset is not among the recorded
    // signals.
    QSignalSpy changed(&m_context, &ZLocalizedContext::translationDomainChanged);

    QCOMPARE(evaluate(u"i18n('Hello')"_s), u"Hallo"_s);
    m_context.setTranslationDomain(u"qtglueother"_s);
    QCOMPARE(changed.count(), 1);
    // takeFirst() also removes the record, so the counts below start from 0 again.
    QCOMPARE(changed.takeFirst().at(0).toString(), u"qtglueother"_s);
    // Setting the value it already has must not signal.
    m_context.setTranslationDomain(u"qtglueother"_s);
    QCOMPARE(changed.count(), 0);

    QCOMPARE(evaluate(u"translationDomain"_s), u"qtglueother"_s);
    QCOMPARE(evaluate(u"i18n('Hello')"_s), u"Servus"_s);
    // A domain named in the call wins over the property.
    QCOMPARE(evaluate(u"i18nd('qtgluetest', 'Hello')"_s), u"Hallo"_s);
    QCOMPARE(evaluate(u"xi18n('Opened <filename>%1</filename>', 'a')"_s), u"‚a‘ aufgemacht"_s);

    // Written from QML, the property takes effect and signals as well.
    QCOMPARE(evaluate(u"translationDomain = 'qtgluetest', i18n('Hello')"_s), u"Hallo"_s);
    // The expression above assigns first and then translates, by way of the comma operator; this
    // one signal belongs to that assignment.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_context.translationDomain(), u"qtgluetest"_s);
}

void tst_ZLocalizedContext::largeNumbers_data()
{
    // Used both for the catalogs and for the default locale, so text and digit grouping change
    // together.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");

    // 3,000,000,000 is beyond a 32-bit int, whose largest value is 2,147,483,647.
    QTest::newRow("3,000,000,000, German")
        << u"de"_s << u"i18np('%1 file', '%1 files', 3000000000)"_s << u"3.000.000.000 Dateien"_s;
    QTest::newRow("2^53, German") << u"de"_s << u"i18np('%1 file', '%1 files', 9007199254740992)"_s
                                  << u"9.007.199.254.740.992 Dateien"_s;
    QTest::newRow("3,000,000,000, English")
        << u"en_US"_s << u"i18np('%1 file', '%1 files', 3000000000)"_s << u"3,000,000,000 files"_s;
    QTest::newRow("2^53, English")
        << u"en_US"_s << u"i18np('%1 file', '%1 files', 9007199254740992)"_s
        << u"9,007,199,254,740,992 files"_s;
    // Cut to its low 32 bits, 4294967297 would be 1 and select "%1 file".
    QTest::newRow("2^32 + 1 is no 1")
        << u"en_US"_s << u"i18np('%1 file', '%1 files', 4294967297)"_s << u"4,294,967,297 files"_s;
    QTest::newRow("negative") << u"en_US"_s << u"i18np('%1 file', '%1 files', -3000000000)"_s
                              << u"-3,000,000,000 files"_s;
    QTest::newRow("count as a string")
        << u"de"_s << u"i18np('%1 file', '%1 files', '3000000000')"_s << u"3.000.000.000 Dateien"_s;
    QTest::newRow("markup count") << u"de"_s
                                  << u"xi18np('<filename>%1</filename> file', "
                                     "'<filename>%1</filename> files', 3000000000)"_s
                                  << u"‚3.000.000.000‘ Dateien"_s;
    // The text has no German entry, but the number is still grouped the German way: formatting
    // follows the locale, not whether a translation was found.
    QTest::newRow("number argument, German")
        << u"de"_s << u"i18n('%1 bytes', 3000000000)"_s << u"3.000.000.000 bytes"_s;
    QTest::newRow("number argument, English")
        << u"en_US"_s << u"i18n('%1 bytes', -9007199254740992)"_s
        << u"-9,007,199,254,740,992 bytes"_s;
    // Only the count, 2, selects the form; the large second argument is merely formatted.
    QTest::newRow("second argument of a plural")
        << u"de"_s << u"i18ncp('folder', '%1 item in %2', '%1 items in %2', 2, 3000000000)"_s
        << u"2 Einträge in 3.000.000.000"_s;
}

// Whole numbers from QML are integers up to 2^53, formatted as C++ formats
// integers in the language's locale.
void tst_ZLocalizedContext::largeNumbers()
{
    QFETCH(QString, language);
    QFETCH(QString, expression);
    QFETCH(QString, expected);

    // A default-constructed QLocale is the current default, so this has to be taken before the
    // next line replaces it.
    const QLocale previous;
    QLocale::setDefault(QLocale(language));
    ZLocalizedString::setLanguages({language});
    LogCapture log;
    const QString result = evaluate(expression);
    // Both settings are restored before anything is compared, because a failing QCOMPARE returns
    // at once and would leave later rows in this row's language.
    QLocale::setDefault(previous);
    ZLocalizedString::setLanguages({u"de"_s});
    QCOMPARE(result, expected);
    QCOMPARE(log.warnings(), QStringList());
}

void tst_ZLocalizedContext::countFallback_data()
{
    // Holds JavaScript source, not a value: the string rows carry their own quotes, as in "'1.4'".
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("shown");

    QTest::newRow("NaN") << u"NaN"_s << u"0 Dateien"_s << u"QVariant(double, nan)"_s;
    QTest::newRow("Infinity") << u"Infinity"_s << u"0 Dateien"_s << u"QVariant(double, inf)"_s;
    QTest::newRow("-Infinity") << u"-Infinity"_s << u"0 Dateien"_s << u"QVariant(double, -inf)"_s;
    // 2.5 rounds up to 3. The rounded value also selects the form: 0.6 counts as 1 and gives the
    // singular "1 Datei".
    QTest::newRow("fraction rounds") << u"2.5"_s << u"3 Dateien"_s << u"QVariant(double, 2.5)"_s;
    QTest::newRow("fraction rounds to one")
        << u"0.6"_s << u"1 Datei"_s << u"QVariant(double, 0.6)"_s;
    QTest::newRow("fraction in a string")
        << u"'1.4'"_s << u"1 Datei"_s << u"QVariant(QString, \"1.4\")"_s;
    QTest::newRow("not a number") << u"'many'"_s << u"0 Dateien"_s
                                  << u"QVariant(QString, \"many\")"_s;
    // 1e30 is finite but fits no 64-bit integer, so it counts as 0 like NaN and the infinities.
    QTest::newRow("beyond 64 bits") << u"1e30"_s << u"0 Dateien"_s << u"QVariant(double, 1e+30)"_s;
}

// A count that is no exact whole number warns once and counts as rounded;
// what has no integer at all counts as 0.
void tst_ZLocalizedContext::countFallback()
{
    QFETCH(QString, count);
    QFETCH(QString, expected);
    QFETCH(QString, shown);

    LogCapture log;
    QCOMPARE(evaluate(u"i18np('%1 file', '%1 files', "_s + count + u")"_s), expected);
    const QStringList warnings = log.warnings();
    // Also guards the access to warnings[0] below.
    QCOMPARE(warnings.size(), 1);
    // Only the beginning is compared; what follows "counted as" is left open.
    QVERIFY2(warnings[0].startsWith(u"Plural count "_s + shown
                                    + u" is no whole number up to "
                                      "2^53, counted as"_s),
             qPrintable(warnings[0]));
}

// import zanfor.i18n, found with no import path of the test's: I18n is the
// context the engine's root context has (so both forms answer alike), or
// one of the engine's own.
void tst_ZLocalizedContext::moduleSingleton_data()
{
    QTest::addColumn<bool>("rootContext");
    QTest::newRow("the root context's") << true;
    QTest::newRow("the engine's own") << false;
}

void tst_ZLocalizedContext::moduleSingleton()
{
    QFETCH(bool, rootContext);

    // The root context's object outlives the engine, which must not take it.
    ZLocalizedContext applicationContext;
    // Differs from the application's domain, so "Servus" can only come from this object and
    // "Hallo" only from a context without a domain of its own.
    applicationContext.setTranslationDomain(u"qtglueother"_s);
    // Declared after applicationContext and therefore destroyed before it.
    QQmlEngine engine;
    // Adds the library's QML folder to the engine.
    new ZLocalizedContext(&engine);
    // Has to happen before the component is created, since its bindings read I18n during creation.
    // Otherwise the root context keeps no context object and I18n is one of the engine's own.
    if (rootContext)
        engine.rootContext()->setContextObject(&applicationContext);
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport zanfor.i18n\nQtObject {\n"
                      "property string qualified: I18n.i18n('Hello')\n"
                      "property string domain: I18n.translationDomain\n}\n",
                      QUrl());
    // create() returns null when the import or the source fails; errorString() then gives the
    // reason in the next check. The object is destroyed before its component and engine.
    const std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("qualified").toString(), rootContext ? u"Servus"_s : u"Hallo"_s);
    QCOMPARE(object->property("domain").toString(), rootContext ? u"qtglueother"_s : QString());
}

// Runs on a QCoreApplication, without a GUI. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(tst_ZLocalizedContext)
#include "tst_zlocalizedcontext.moc"
