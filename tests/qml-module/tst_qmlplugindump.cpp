// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

// Under the application name of Qt's type dumper, the module loads but
// registers no singleton.
class tst_QmlPluginDump : public QObject
{
    Q_OBJECT

private slots:
    void noSingletons();
};

void tst_QmlPluginDump::noSingletons()
{
    QCoreApplication::setApplicationName(QStringLiteral("qmlplugindump"));
    QQmlEngine engine;
    engine.addImportPath(qEnvironmentVariable("ZX6_QML_IMPORT_DIR"));
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport zanfor.i18n.localeData 1.0\n"
                      "QtObject { property string types: [typeof Country, typeof "
                      "CountrySubdivision, typeof TimeZone].join(' ') }",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("types").toString(), QStringLiteral("undefined undefined undefined"));
}

QTEST_GUILESS_MAIN(tst_QmlPluginDump)
#include "tst_qmlplugindump.moc"
