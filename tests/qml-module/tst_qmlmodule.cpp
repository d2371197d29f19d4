// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "testfiles.h"

#include <zlocalizedstring.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionInterface>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

// Imports the module from the folder named by ZX6_QML_IMPORT_DIR (the build
// tree or an install prefix) and uses its singletons as QML code does.
class tst_QmlModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void lookups_data();
    void lookups();
    void allCountriesAsModel();
    void namesFollowTheLanguage_data();
    void namesFollowTheLanguage();
    void pluginComesFromImportFolder();
    void qmldir();
    void pluginMetaData();

private:
    // Builds an object from QML source, with the imports already supplied. Gives null when the
    // source does not compile or create; the caller owns the result.
    std::unique_ptr<QObject> create(const QByteArray &body);

    QString m_importDir;
    // Shared by all test functions, so the module's singletons and the loaded plugin persist from
    // one to the next. Objects from create() are locals of the tests and go before it.
    QQmlEngine m_engine;
};

void tst_QmlModule::initTestCase()
{
    // Moves the standard writable locations to test folders, so the user's own settings and data
    // stay out of the run.
    QStandardPaths::setTestModeEnabled(true);
    m_importDir = qEnvironmentVariable("ZX6_QML_IMPORT_DIR");
    // Stops the whole test early when the variable is unset or names a folder without the module.
    QVERIFY(QFile::exists(m_importDir + u"/zanfor/i18n/localeData/qmldir"_s));
    // An added path goes to the front of the import list, ahead of a copy of the module installed
    // with Qt. pluginComesFromImportFolder() checks the outcome.
    m_engine.addImportPath(m_importDir);
}

std::unique_ptr<QObject> tst_QmlModule::create(const QByteArray &body)
{
    QQmlComponent component(&m_engine);
    component.setData(
        "import QtQml\nimport QtQml.Models\nimport zanfor.i18n.localeData 1.0\n" + body, QUrl());
    // The component is destroyed on return while the object lives on in the engine's context.
    std::unique_ptr<QObject> object(component.create());
    if (!object)
        qWarning() << component.errors();
    return object;
}

void tst_QmlModule::lookups_data()
{
    QTest::addColumn<QByteArray>("expression");
    // A QVariant lets one table hold both text and true/false results.
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("alpha-2") << "Country.fromAlpha2('DE').alpha2"_ba << QVariant(u"DE"_s);
    QTest::newRow("alpha-3") << "Country.fromAlpha3('FRA').alpha2"_ba << QVariant(u"FR"_s);
    // The comparison is done in QML with ===, so null or an empty object would fail the row.
    QTest::newRow("unknown alpha-2")
        << "Country.fromAlpha2('ZZ') === undefined"_ba << QVariant(true);
    // Rows with translated names need German to be the active language already; lookups() does not
    // set it.
    QTest::newRow("translated name")
        << "Country.fromAlpha2('DE').name"_ba << QVariant(u"Deutschland"_s);
    // The lookup goes by the translated name: "Frankreich" is found as FRA.
    QTest::newRow("by name") << "Country.fromName('Frankreich').alpha3"_ba << QVariant(u"FRA"_s);
    QTest::newRow("unknown name") << "Country.fromName('Atlantis') === undefined"_ba
                                  << QVariant(true);
    // Latitude comes first, then longitude; these values lie in Berlin.
    QTest::newRow("country at location")
        << "Country.fromLocation(52.52, 13.40).alpha2"_ba << QVariant(u"DE"_s);
    QTest::newRow("no country at sea")
        << "Country.fromLocation(0, 0) === undefined"_ba << QVariant(true);
    QTest::newRow("country zones")
        << "Country.fromAlpha2('DE').timeZoneIds.indexOf('Europe/Berlin') >= 0"_ba
        << QVariant(true);

    QTest::newRow("subdivision by code")
        << "CountrySubdivision.fromCode('DE-BY').country.alpha2"_ba << QVariant(u"DE"_s);
    QTest::newRow("subdivision name")
        << "CountrySubdivision.fromCode('DE-BY').name"_ba << QVariant(u"Bayern"_s);
    QTest::newRow("unknown subdivision")
        << "CountrySubdivision.fromCode('DE-XX') === undefined"_ba << QVariant(true);
    QTest::newRow("subdivision at location")
        << "CountrySubdivision.fromLocation(48.14, 11.58).code"_ba << QVariant(u"DE-BY"_s);
    // A binding takes an expression, so the loop is wrapped in a function called at once. It
    // returns the number of codes and whether DE-BY is among them, here "16 true".
    QTest::newRow("subdivisions of a country")
        << "(function() { var codes = []; for (var s of Country.fromAlpha2('DE').subdivisions) "
           "codes.push(s.code); return codes.length + ' ' + codes.includes('DE-BY'); })()"_ba
        << QVariant(u"16 true"_s);
    QTest::newRow("parent of a subdivision")
        << "CountrySubdivision.fromCode('FR-75').parent.code"_ba << QVariant(u"FR-IDF"_s);

    QTest::newRow("zone at location")
        << "TimeZone.fromLocation(52.52, 13.40)"_ba << QVariant(u"Europe/Berlin"_s);
    // Unlike the country and subdivision lookups, a failed zone lookup gives an empty string, so a
    // check for undefined would miss it.
    QTest::newRow("no zone is the empty string")
        << "TimeZone.fromLocation(0, 0) === ''"_ba << QVariant(true);
    QTest::newRow("country of a zone")
        << "TimeZone.country('Europe/Berlin').alpha2"_ba << QVariant(u"DE"_s);
    // The zone's name is valid, yet the result is undefined, so callers have to check before
    // reading a member such as name.
    QTest::newRow("zone without a country")
        << "TimeZone.country('Asia/Bangkok') === undefined"_ba << QVariant(true);
}

void tst_QmlModule::lookups()
{
    QFETCH(QByteArray, expression);
    QFETCH(QVariant, expected);

    // A var property keeps the JavaScript type, so true arrives as a bool and not as the text
    // "true".
    const auto object = create("QtObject { property var result: " + expression + " }");
    QVERIFY(object);
    QCOMPARE(object->property("result"), expected);
}

void tst_QmlModule::allCountriesAsModel()
{
    // The Instantiator makes one QtObject for each country, which shows that the list works as a
    // model and that modelData exposes the country's members.
    const auto object = create(R"(
        Instantiator {
            property int expected: Country.allCountries.length
            model: Country.allCountries
            delegate: QtObject { property string code: modelData.alpha2 }
        })");
    QVERIFY(object);
    const int count = object->property("count").toInt();
    QCOMPARE(count, object->property("expected").toInt());
    // The comparison above would also pass for an empty list, with 0 on both sides. A lower bound
    // catches that without fixing the exact number of countries.
    QVERIFY2(count > 240, qPrintable(QString::number(count)));
    QStringList codes;
    for (int i = 0; i < count; ++i) {
        QObject *item = nullptr;
        // objectAt() is called by name through the meta-object, which needs no header for the
        // Instantiator's C++ class. If the call fails, item stays null and the next check reports
        // it.
        QMetaObject::invokeMethod(object.get(), "objectAt", Q_RETURN_ARG(QObject *, item),
                                  Q_ARG(int, i));
        QVERIFY(item);
        codes << item->property("code").toString();
    }
    QVERIFY(codes.contains(u"DE"_s));
    QVERIFY(codes.contains(u"NZ"_s));
    // A delegate that could not read alpha2 would leave its string property empty.
    QVERIFY(!codes.contains(QString()));
}

void tst_QmlModule::namesFollowTheLanguage_data()
{
    QTest::addColumn<QByteArray>("binding");
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("french");

    QTest::newRow("country of a zone")
        << "TimeZone.country('Asia/Tokyo').name"_ba << u"Japan"_s << u"Japon"_s;
    QTest::newRow("country by code")
        << "Country.fromAlpha2('DE').name"_ba << u"Deutschland"_s << u"Allemagne"_s;
    QTest::newRow("country by alpha-3")
        << "Country.fromAlpha3('AUT').name"_ba << u"Österreich"_s << u"Autriche"_s;
    // The argument stays German while the language changes, so "Frankreich" must still be found
    // once French is active, and its name then reads "France".
    QTest::newRow("country by name")
        << "Country.fromName('Frankreich').name"_ba << u"Frankreich"_s << u"France"_s;
    QTest::newRow("country at location")
        << "Country.fromLocation(52.52, 13.40).name"_ba << u"Deutschland"_s << u"Allemagne"_s;
    QTest::newRow("subdivision by code")
        << "CountrySubdivision.fromCode('DE-BY').name"_ba << u"Bayern"_s << u"Bavière"_s;
    QTest::newRow("country of a subdivision")
        << "CountrySubdivision.fromCode('DE-BY').country.name"_ba << u"Deutschland"_s
        << u"Allemagne"_s;
    QTest::newRow("subdivision at location")
        << "CountrySubdivision.fromLocation(48.14, 11.58).name"_ba << u"Bayern"_s << u"Bavière"_s;
    // Here the whole list has to be evaluated again for the entry found in it to give the new
    // name.
    QTest::newRow("list of all countries")
        << "Country.allCountries.find(c => c.alpha2 === 'DE').name"_ba << u"Deutschland"_s
        << u"Allemagne"_s;
    // The value is held in a property; the binding that reads its name
    // follows because the holding property is given a new value.
    QTest::newRow("held value") << "held.name; property var held: Country.fromAlpha2('CH')"_ba
                                << u"Schweiz"_s << u"Suisse"_s;
}

void tst_QmlModule::namesFollowTheLanguage()
{
    QFETCH(QByteArray, binding);
    QFETCH(QString, german);
    QFETCH(QString, french);

    // A failing check returns from the function at once. The guard puts German back even then, so
    // later rows and functions do not run in French.
    const auto restore = qScopeGuard([] { ZLocalizedString::setLanguages({u"de"_s}); });
    ZLocalizedString::setLanguages({u"de"_s});
    // The binding comes last before the closing brace, so a row can add a second property after a
    // semicolon, as "held value" does.
    const auto object = create("QtObject { property string result: " + binding + " }");
    QVERIFY(object);
    QCOMPARE(object->property("result").toString(), german);
    ZLocalizedString::setLanguages({u"fr"_s});
    // The new value may arrive only through the event loop, so this keeps processing events until
    // it matches or the time runs out.
    QTRY_COMPARE(object->property("result").toString(), french);
    // Switching back shows that the binding is still live after its first update and was not
    // replaced by a fixed value.
    ZLocalizedString::setLanguages({u"de"_s});
    QTRY_COMPARE(object->property("result").toString(), german);
}

void tst_QmlModule::pluginComesFromImportFolder()
{
    // Using the module makes the engine load the plugin; before that its library would not be
    // among the mapped files.
    QVERIFY(create("QtObject { property var c: Country }"));
    // On Linux this lists the files mapped into the running process with their full paths.
    const QByteArray mapped = readFile(u"/proc/self/maps"_s);
    QVERIFY(!mapped.isEmpty());
    const QByteArray plugin
        = "/zanfor/i18n/localeData/libqml_zanfor_i18n_localeData_zi18nlocaledataqmlplugin.so";
    // The path must match as text. The kernel lists resolved paths, so an import folder given
    // relatively or through a symbolic link would not be found.
    QVERIFY(mapped.contains(QFile::encodeName(m_importDir) + plugin));
}

void tst_QmlModule::qmldir()
{
    // Compared byte for byte, including the order of the lines and the blank one at the end; a
    // change to the module's declaration has to be repeated here.
    const QByteArray expected
        = "module zanfor.i18n.localeData\n"
          "linktarget zi18nlocaledataqmlplugin\n"
          "optional plugin qml_zanfor_i18n_localeData_zi18nlocaledataqmlplugin\n"
          "classname zanfor_i18n_localeDataPlugin\n"
          "typeinfo zi18nlocaledataqmlplugin.qmltypes\n"
          "prefer :/qt/qml/zanfor/i18n/localeData/\n"
          "\n";
    // The second path below is a resource inside the plugin and can be read only after the plugin
    // is loaded.
    QVERIFY(create("QtObject { property var c: Country }"));
    // The copy in the import folder and the one the loaded plugin carries.
    for (const QString &path : {m_importDir + u"/zanfor/i18n/localeData/qmldir"_s,
                                u":/qt/qml/zanfor/i18n/localeData/qmldir"_s}) {
        const QByteArray contents = readFile(path);
        // Checked apart from the comparison so that a failure names the copy that could not be
        // read.
        QVERIFY2(!contents.isEmpty(), qPrintable(path));
        QCOMPARE(contents, expected);
    }
    QVERIFY(QFile::exists(m_importDir
                          + u"/zanfor/i18n/localeData/zi18nlocaledataqmlplugin.qmltypes"_s));
}

void tst_QmlModule::pluginMetaData()
{
    QPluginLoader loader(
        m_importDir
        + u"/zanfor/i18n/localeData/libqml_zanfor_i18n_localeData_zi18nlocaledataqmlplugin.so"_s);
    // Reads the JSON embedded in the library without creating the plugin's instance.
    const QJsonObject metaData = loader.metaData();
    QCOMPARE(metaData.value(u"IID"_s).toString(), QStringLiteral(QQmlExtensionInterface_iid));
    // This is the plugin's C++ class, a different name from the classname entry that qmldir()
    // expects.
    QCOMPARE(metaData.value(u"className"_s).toString(), u"ZI18nLocaleDataQmlPlugin"_s);
    QCOMPARE(metaData.value(u"uri"_s).toArray(), QJsonArray {u"zanfor.i18n.localeData"_s});
}

QTEST_GUILESS_MAIN(tst_QmlModule)
#include "tst_qmlmodule.moc"
