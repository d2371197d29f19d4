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
    LanguageChangeCounter() { qApp->installEventFilter(this); }
    ~LanguageChangeCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::LanguageChange)
            ++count;
        return false;
    }
};

// A widget that translates itself the way Qt widgets do.
class StatusLabel : public QLabel
{
public:
    StatusLabel() { retranslate(); }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            retranslate();
        QLabel::changeEvent(event);
    }

private:
    void retranslate() { setText(zi18nd("qtglueswitch", "Status").toString()); }
};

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

private:
    std::unique_ptr<QObject> create(const QByteArray &qml, QQmlEngine *engine = nullptr);
    QByteArray compiledCatalog(const QString &translation);

    QTemporaryDir m_dir;
    QQmlEngine m_engine;
    ZLocalizedContext m_context;
};

void tst_LanguageSwitch::initTestCase()
{
    QVERIFY(m_dir.isValid());
    ZLocalizedString::addDomainLocaleDir("qtgluetest", QStringLiteral(ZX6_LOCALE_DIR));
    ZLocalizedString::setApplicationDomain("qtgluetest");
    m_engine.rootContext()->setContextObject(&m_context);
}

void tst_LanguageSwitch::init()
{
    ZLocalizedString::setLanguages({u"en_US"_s});
    ZLocalizedString::setApplicationDomain("qtgluetest");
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
    QTRY_COMPARE_WITH_TIMEOUT(object->property("status").toString(), u"Entwurf"_s, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(label.text(), u"Entwurf"_s, 1000);
    QTest::qWait(500); // the file is watched, and the draft announced, from here on

    LanguageChangeCounter counter;
    if (byRename) {
        QVERIFY(replaceFile(catalogPath, done));
    } else {
        QFile catalog(catalogPath);
        QVERIFY(catalog.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const qsizetype piece = done.size() / 4 + 1;
        for (qsizetype at = 0; at < done.size(); at += piece) {
            catalog.write(done.mid(at, piece));
            catalog.flush();
            QTest::qWait(60);
        }
        catalog.close();
    }

    QTRY_COMPARE_WITH_TIMEOUT(object->property("status").toString(), translation, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(label.text(), translation, 1000);
    QTest::qWait(500);
    QCOMPARE(counter.count, 1);
}

QTEST_MAIN(tst_LanguageSwitch)
#include "tst_languageswitch.moc"
