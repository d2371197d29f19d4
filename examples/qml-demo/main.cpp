// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Shows translated messages, some with markup rendered as rich text, and the
// country, subdivision and time zone of a coordinate, in the language of the
// environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); the language menu at
// the top switches it while the window is open.
//
//   zx6-qml-demo [--png FILE] [--map] [LATITUDE LONGITUDE]
//
// --map starts on the world map page, where a click picks the place.
// With --png the window is rendered once into FILE and the program ends;
// together with QT_QPA_PLATFORM=offscreen it needs no display.

#include "languagemenu.h"

#include <zlocalizedcontext.h>
#include <zlocalizedstring.h>
#include <zlocalizedtranslator.h>

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace {

void saveOnFirstFrame(QQuickWindow *window, const QString &file)
{
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window, file] {
            const bool saved = window->grabWindow().save(file);
            QCoreApplication::exit(saved ? 0 : 1);
        },
        Qt::SingleShotConnection);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption png(u"png"_s, u"Render the window once into <file> and quit."_s,
                                 u"file"_s);
    parser.addOption(png);
    const QCommandLineOption map(u"map"_s, u"Start on the world map."_s);
    parser.addOption(map);
    parser.addPositionalArgument(u"latitude"_s, u"Latitude in degrees (default 48.137)."_s);
    parser.addPositionalArgument(u"longitude"_s, u"Longitude in degrees (default 11.575)."_s);
    parser.process(app);

    double latitude = 48.137;
    double longitude = 11.575;
    const QStringList position = parser.positionalArguments();
    if (position.size() == 2) {
        latitude = position.at(0).toDouble();
        longitude = position.at(1).toDouble();
    }

    ZLocalizedString::setApplicationDomain("zx6-qml-demo");
    ZLocalizedString::addDomainLocaleDir("zx6-qml-demo", QStringLiteral(ZX6_DEMO_LOCALE_DIR));
    // Installed, the library finds its own catalogs (markup patterns, key
    // names such as Ctrl) in the system's locale folders; run from the build
    // tree, it is told where they are.
    ZLocalizedString::addDomainLocaleDir("zi18n6", QStringLiteral(ZX6_LIBRARY_LOCALE_DIR));

    // qsTr() and tr() answered from the application's catalogs.
    QCoreApplication::installTranslator(new ZLocalizedTranslator(&app));

    if (parser.isSet(png))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    // Both outlive the engine and the objects it made.
    ZLocalizedContext i18nContext;
    LanguageMenu languageMenu;
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral(ZX6_QML_IMPORT_DIR));
    // The context object puts i18n(), xi18nc() … in scope of every QML file.
    engine.rootContext()->setContextObject(&i18nContext);
    engine.rootContext()->setContextProperty(u"languageMenu"_s, &languageMenu);
    engine.setInitialProperties(
        {{u"latitude"_s, latitude},
         {u"longitude"_s, longitude},
         {u"mapSource"_s, QUrl::fromLocalFile(QStringLiteral(ZX6_DEMO_MAP))},
         {u"showMap"_s, parser.isSet(map)}});
    engine.load(QUrl::fromLocalFile(QStringLiteral(ZX6_DEMO_QML)));
    if (engine.rootObjects().isEmpty())
        return 1;

    if (parser.isSet(png)) {
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        if (!window)
            return 1;
        saveOnFirstFrame(window, QFileInfo(parser.value(png)).absoluteFilePath());
    }
    return app.exec();
}
