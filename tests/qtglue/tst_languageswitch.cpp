// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "testfiles.h"

#include <zlocalizedcontext.h>
#include <zlocalizedstring.h>
#include <zlocalizedtranslator.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Counts the LanguageChange events that the application object receives.
class LanguageChangeCounter : public QObject
{
public:
    // Needs a living application object. Only events sent between construction and destruction are
    // counted, so tests create the counter after their setup.
    LanguageChangeCounter() { qApp->installEventFilter(this); }
    ~LanguageChangeCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A filter on the application object also sees events bound for other objects, such as the
        // LanguageChange a widget gets. Without the check on watched, one switch would count
        // several times.
        if (watched == qApp && event->type() == QEvent::LanguageChange)
            ++count;
        return false;
    }
};

// A widget that translates itself the way Qt widgets do.
class StatusLabel : public QLabel
{
public:
    explicit StatusLabel(const QByteArray &domain = "qtglueswitch")
        : m_domain(domain)
    {
        retranslate();
    }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            retranslate();
        QLabel::changeEvent(event);
    }

private:
    void retranslate() { setText(zi18nd(m_domain.constData(), "Status").toString()); }

    const QByteArray m_domain;
};

// Generous for a loaded machine; a test waits this long only when it fails.
constexpr int Patience = 5000; // ms
// Longer than the notifier waits for quiet, with room to spare: what it
// would announce has been announced by then.
constexpr int QuietPeriodPassed = 800; // ms

// Writes the file in place in pieces, pausing between them, as msgfmt or a
// slow disk does: longer in all than the notifier waits for quiet, while
// each pause is well within it.
bool writeInPieces(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const qsizetype piece = bytes.size() / 10 + 1;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        if (file.write(bytes.mid(at, piece)) < 0 || !file.flush())
            return false;
        QTest::qWait(50);
    }
    return true;
}

// A catalog source with %1 in place of the translation. The doubled backslashes leave a literal \n
// in the file, as the header fields need. The charset line lets translations such as "Geprüft"
// through.
const char switchCatalog[] = "msgid \"\"\n"
                             "msgstr \"\"\n"
                             "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                             "\"Language: de\\n\"\n\n"
                             "msgid \"Status\"\n"
                             "msgstr \"%1\"\n";

} // namespace

class tst_LanguageSwitch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void notifiesTheApplication_data();
    void notifiesTheApplication();
    void qmlBindingsFollow();
    void qtPathsFollow_data();
    void qtPathsFollow();
    void recompiledCatalogShows_data();
    void recompiledCatalogShows();
    void onlyCatalogsInUseAnnounce_data();
    void onlyCatalogsInUseAnnounce();
    void reinstalledCatalogShows_data();
    void reinstalledCatalogShows();

private:
    std::unique_ptr<QObject> create(const QByteArray &qml, QQmlEngine *engine = nullptr);
    QByteArray compiledCatalog(const QString &translation);
    QString readCatalog(const QByteArray &domain, const QString &translation);

    QTemporaryDir m_dir;
    QQmlEngine m_engine;
    ZLocalizedContext m_context;
};

void tst_LanguageSwitch::initTestCase()
{
    QVERIFY(m_dir.isValid());
    ZLocalizedString::addDomainLocaleDir("qtgluetest", QStringLiteral(ZX6_LOCALE_DIR));
    ZLocalizedString::setApplicationDomain("qtgluetest");
    // As the context object of the root context, m_context makes i18n() and its relatives callable
    // by bare name in every QML object created here.
    m_engine.rootContext()->setContextObject(&m_context);
}

void tst_LanguageSwitch::init()
{
    ZLocalizedString::setLanguages({u"en_US"_s});
    ZLocalizedString::setApplicationDomain("qtgluetest");
    // With an empty domain the context falls back to the application domain, as
    // qmlBindingsFollow() checks.
    m_context.setTranslationDomain(QString());
}

std::unique_ptr<QObject> tst_LanguageSwitch::create(const QByteArray &qml, QQmlEngine *engine)
{
    QQmlComponent component(engine ? engine : &m_engine);
    component.setData("import QtQml\nQtObject {\n" + qml + "\n}\n", QUrl());
    std::unique_ptr<QObject> object(component.create());
    if (!object)
        qWarning() << component.errors();
    return object;
}

QByteArray tst_LanguageSwitch::compiledCatalog(const QString &translation)
{
    const QString po = m_dir.filePath(u"switch.po"_s);
    if (!writeFile(po, QString::fromUtf8(switchCatalog).arg(translation).toUtf8()))
        return QByteArray();
    QProcess msgfmt;
    msgfmt.start(QStringLiteral(ZX6_MSGFMT), {u"-o"_s, u"-"_s, po});
    if (!msgfmt.waitForFinished() || msgfmt.exitCode() != 0)
        return QByteArray();
    return msgfmt.readAllStandardOutput();
}

// Each change of what translates reaches the application once, as
// installing a translator does; setting what is already set, never.
void tst_LanguageSwitch::notifiesTheApplication_data()
{
    // The number selects the case in notifiesTheApplication(); the second column is the count of
    // events it must cause.
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("events");

    QTest::newRow("languages") << 0 << 1;
    QTest::newRow("the same languages") << 1 << 0;
    QTest::newRow("system languages") << 2 << 1;
    QTest::newRow("application domain") << 3 << 1;
    QTest::newRow("the same application domain") << 4 << 0;
    QTest::newRow("catalog folder") << 5 << 1;
}

void tst_LanguageSwitch::notifiesTheApplication()
{
    QFETCH(int, change);
    QFETCH(int, events);

    // This known starting point is set before the counter exists, so its own event is not counted.
    // It also makes "xx" the value that case 1 repeats.
    ZLocalizedString::setLanguages({u"xx"_s});
    LanguageChangeCounter counter;
    switch (change) {
    case 0:
        ZLocalizedString::setLanguages({u"de"_s});
        break;
    case 1:
        ZLocalizedString::setLanguages({u"xx"_s});
        break;
    case 2:
        ZLocalizedString::clearLanguages();
        break;
    case 3:
        ZLocalizedString::setApplicationDomain("qtglueother");
        break;
    case 4:
        ZLocalizedString::setApplicationDomain("qtgluetest");
        break;
    case 5:
        ZLocalizedString::addDomainLocaleDir("qtglueother", QStringLiteral(ZX6_LOCALE_DIR));
        break;
    }
    // Checked before the event loop runs, so the event must arrive during the call. The second
    // check finds any that was queued for later.
    QCOMPARE(counter.count, events);
    QCoreApplication::processEvents();
    QCOMPARE(counter.count, events);
}

// Qt's own translation paths follow the languages with nothing but the
// bridge installed: qsTr() of an engine whose bindings call the context
// (or whose context is its child), tr() of any class, and Qt's own
// catalogs (those of the system, /usr/share/qt6/translations).
void tst_LanguageSwitch::qtPathsFollow_data()
{
    QTest::addColumn<bool>("contextIsChild");
    QTest::newRow("engine known from a binding") << false;
    QTest::newRow("engine known from the context's parent") << true;
}

void tst_LanguageSwitch::qtPathsFollow()
{
    QFETCH(bool, contextIsChild);
    // The engine of an earlier row is gone: nothing may be asked of it.
    QTest::failOnWarning(QRegularExpression(u".*"_s));

    ZLocalizedTranslator bridge;
    QCoreApplication::installTranslator(&bridge);
    QQmlEngine engine;
    std::unique_ptr<ZLocalizedContext> context;
    std::unique_ptr<QObject> object;
    if (contextIsChild) {
        engine.rootContext()->setContextObject(new ZLocalizedContext(&engine));
        object = create("property string quit: qsTr('Hello')\n", &engine);
    } else {
        context = std::make_unique<ZLocalizedContext>();
        engine.rootContext()->setContextObject(context.get());
        object = create("property string quit: qsTr('Hello')\n"
                        "property string other: i18n('Hello')\n",
                        &engine);
    }
    QVERIFY(object);
    QCOMPARE(object->property("quit").toString(), u"Hello"_s);

    ZLocalizedString::setLanguages({u"de"_s});
    QCOMPARE(object->property("quit").toString(), u"Hallo"_s);
    QCOMPARE(QCoreApplication::translate("SettingsDialog", "Hello"), u"Hallo"_s);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), u"&Ja"_s);
    ZLocalizedString::setLanguages({u"fr"_s, u"de"_s});
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), u"&Oui"_s);
    // French has no catalog of the application: German answers it.
    QCOMPARE(object->property("quit").toString(), u"Hallo"_s);
    ZLocalizedString::setLanguages({u"en_US"_s});
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), u"&Yes"_s);
    QCOMPARE(object->property("quit").toString(), u"Hello"_s);
    QCoreApplication::removeTranslator(&bridge);
}

void tst_LanguageSwitch::qmlBindingsFollow()
{
    const std::unique_ptr<QObject> object = create(
        "property int count: 2\n"
        "property string greeting: i18n('Hello')\n"
        "property string files: i18np('%1 file', '%1 files', count)\n"
        "property string marked: xi18nc('@info', 'Opened <filename>%1</filename>', 'a')\n");
    QVERIFY(object);
    QCOMPARE(object->property("greeting").toString(), u"Hello"_s);

    ZLocalizedString::setLanguages({u"de"_s});
    QCOMPARE(object->property("greeting").toString(), u"Hallo"_s);
    QCOMPARE(object->property("files").toString(), u"2 Dateien"_s);
    QCOMPARE(object->property("marked").toString(), u"<html>‚<tt>a</tt>‘ geöffnet</html>"_s);
    // Bindings still follow their own dependencies.
    object->setProperty("count", 1);
    QCOMPARE(object->property("files").toString(), u"1 Datei"_s);

    // The domain of the context, and the application's, take part too.
    m_context.setTranslationDomain(u"qtglueother"_s);
    ZLocalizedString::addDomainLocaleDir("qtglueother", QStringLiteral(ZX6_LOCALE_DIR));
    QCOMPARE(object->property("greeting").toString(), u"Servus"_s);
    m_context.setTranslationDomain(QString());
    QCOMPARE(object->property("greeting").toString(), u"Hallo"_s);
    ZLocalizedString::setApplicationDomain("qtglueother");
    QCOMPARE(object->property("greeting").toString(), u"Servus"_s);
}

// A translator recompiles the catalog while the application runs: the QML
// binding and the widget show the new text, announced once, whether the
// file is rewritten in place (in pieces, as a slow writer does) or another
// file is renamed over it.
void tst_LanguageSwitch::recompiledCatalogShows_data()
{
    QTest::addColumn<bool>("byRename");
    QTest::addColumn<QString>("translation");
    // In this order: the file renamed over the watched one is watched in turn.
    QTest::newRow("renamed over it") << true << u"Geprüft"_s;
    QTest::newRow("rewritten in place") << false << u"Fertig"_s;
}

void tst_LanguageSwitch::recompiledCatalogShows()
{
    QFETCH(bool, byRename);
    QFETCH(QString, translation);

    const QString localeDir = m_dir.filePath(u"locale"_s);
    const QString catalogPath = localeDir + u"/de/LC_MESSAGES/qtglueswitch.mo"_s;
    QVERIFY(QDir().mkpath(localeDir + u"/de/LC_MESSAGES"_s));
    const QByteArray draft = compiledCatalog(u"Entwurf"_s);
    const QByteArray done = compiledCatalog(translation);
    QVERIFY(!draft.isEmpty() && !done.isEmpty());
    QVERIFY(writeFile(catalogPath, draft));
    ZLocalizedString::addDomainLocaleDir("qtglueswitch", localeDir);
    ZLocalizedString::setLanguages({u"de"_s});

    const std::unique_ptr<QObject> object
        = create("property string status: i18nd('qtglueswitch', 'Status')");
    QVERIFY(object);
    StatusLabel label;
    QTRY_COMPARE_WITH_TIMEOUT(object->property("status").toString(), u"Entwurf"_s, Patience);
    QTRY_COMPARE_WITH_TIMEOUT(label.text(), u"Entwurf"_s, Patience);
    // The file is watched, and the draft written over the last row's file
    // announced, from here on.
    QTest::qWait(QuietPeriodPassed);

    LanguageChangeCounter counter;
    if (byRename) {
        QVERIFY(replaceFile(catalogPath, done));
    } else {
        QVERIFY(writeInPieces(catalogPath, done));
    }

    QTRY_COMPARE_WITH_TIMEOUT(object->property("status").toString(), translation, Patience);
    QTRY_COMPARE_WITH_TIMEOUT(label.text(), translation, Patience);
    QTest::qWait(QuietPeriodPassed);
    QCOMPARE(counter.count, 1);
}

// The German catalog of `domain` with "Status" as `translation`, in a folder
// of its own, read when this returns and watched once the event loop runs:
// its path.
QString tst_LanguageSwitch::readCatalog(const QByteArray &domain, const QString &translation)
{
    const QString localeDir = m_dir.filePath(QString::fromLatin1(domain));
    const QString path = localeDir + u"/de/LC_MESSAGES/"_s + QString::fromLatin1(domain) + u".mo"_s;
    if (!writeFile(path, compiledCatalog(translation)))
        return QString();
    ZLocalizedString::addDomainLocaleDir(domain, localeDir);
    ZLocalizedString::setLanguages({u"de"_s});
    if (zi18nd(domain.constData(), "Status").toString() != translation)
        return QString();
    return path;
}

// Another domain's catalog beside one in use may change as often as it
// likes (a package upgrade writes many into one folder): the application
// hears only of the catalog it reads.
void tst_LanguageSwitch::onlyCatalogsInUseAnnounce_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("events");

    QTest::newRow("another domain's catalog written") << 0 << 0;
    QTest::newRow("another domain's catalog renamed over") << 1 << 0;
    QTest::newRow("another domain's catalog removed") << 2 << 0;
    QTest::newRow("the catalog in use renamed over") << 3 << 1;
    QTest::newRow("the catalog in use renamed over before the watch began") << 4 << 1;
    QTest::newRow("the catalog in use written in place") << 5 << 1;
}

void tst_LanguageSwitch::onlyCatalogsInUseAnnounce()
{
    QFETCH(int, change);
    QFETCH(int, events);

    const QByteArray domain = "qtglueinuse" + QByteArray::number(change);
    const QString neighbour
        = m_dir.filePath(QString::fromLatin1(domain) + u"/de/LC_MESSAGES/qtglueneighbour.mo"_s);
    const QByteArray catalog = compiledCatalog(u"Fertig"_s);
    // Before the folder is watched.
    if (change == 1 || change == 2)
        QVERIFY(writeFile(neighbour, catalog));
    const QString inUse = readCatalog(domain, u"Bereit"_s);
    QVERIFY(!inUse.isEmpty());
    LanguageChangeCounter counter;
    if (change == 4)
        QVERIFY(replaceFile(inUse, catalog));
    QCoreApplication::processEvents(); // the folder is watched from here on

    switch (change) {
    case 0:
        QVERIFY(writeFile(neighbour, catalog));
        break;
    case 1:
        QVERIFY(replaceFile(neighbour, catalog));
        break;
    case 2:
        QVERIFY(QFile::remove(neighbour));
        break;
    case 3:
        QVERIFY(replaceFile(inUse, catalog));
        break;
    case 5:
        QVERIFY(writeFile(inUse, catalog));
        break;
    }
    QTRY_COMPARE_WITH_TIMEOUT(counter.count, events, Patience);
    QTest::qWait(QuietPeriodPassed);
    QCOMPARE(counter.count, events);
}

// A package upgrade removes a catalog in use and installs it again a second
// later: the new translation shows, announced once. A catalog keeps what it
// read from a file that is gone, so the removal alone changes nothing shown.
void tst_LanguageSwitch::reinstalledCatalogShows_data()
{
    QTest::addColumn<bool>("byRename");
    QTest::newRow("written in pieces") << false;
    QTest::newRow("renamed into place") << true;
}

void tst_LanguageSwitch::reinstalledCatalogShows()
{
    QFETCH(bool, byRename);

    const QByteArray domain = byRename ? "qtgluereinstalled1" : "qtgluereinstalled0";
    const QString path = readCatalog(domain, u"Alt"_s);
    QVERIFY(!path.isEmpty());
    QCoreApplication::processEvents(); // the file is watched from here on
    StatusLabel label(domain);
    QCOMPARE(label.text(), u"Alt"_s);

    LanguageChangeCounter counter;
    QVERIFY(QFile::remove(path));
    QTest::qWait(1000);
    QCOMPARE(label.text(), u"Alt"_s);
    const QByteArray fresh = compiledCatalog(u"Neu"_s);
    QVERIFY(byRename ? replaceFile(path, fresh) : writeInPieces(path, fresh));
    QTRY_COMPARE_WITH_TIMEOUT(label.text(), u"Neu"_s, Patience);
    QTest::qWait(QuietPeriodPassed);
    QCOMPARE(counter.count, 1);
}

// The label needs a full QApplication, which this macro creates when the test is built with the
// widgets module.
QTEST_MAIN(tst_LanguageSwitch)
#include "tst_languageswitch.moc"
