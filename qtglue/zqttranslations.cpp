// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Installs Qt's own translation catalogs for English and the system locale
// when the application object is constructed.

#include "zi18nlogging_p.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

bool loadCatalog(const QString &name, const QLocale &locale)
{
    // The application owns the translator, so it lives as long as the application.
    auto *translator = new QTranslator(QCoreApplication::instance());
    // A null suffix makes QTranslator look for ".qm" files.
    if (translator->load(locale, name, QString(),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath), QString())) {
        QCoreApplication::installTranslator(translator);
        return true;
    }
    qCDebug(ZI18N_LOG) << "Loading the" << name << "catalog failed for locale" << locale;
    delete translator;
    return false;
}

bool loadCatalogWithFallback(const QString &name, const QLocale &first, const QLocale &second)
{
    return loadCatalog(name, first) || (second != first && loadCatalog(name, second));
}

// Qt consults the translator installed last first, so the system locale's
// catalogs are installed after the English one.
void loadQtTranslations()
{
    loadCatalog(QStringLiteral("qt_"), QLocale(QStringLiteral("en")));

    const QLocale system = QLocale::system();
    if (system.name() == u"en")
        return;
    const QLocale byName(system.name());
    const QLocale byBcp47(system.bcp47Name());
    if (loadCatalogWithFallback(QStringLiteral("qt_"), byName, byBcp47))
        return;
    // Without the meta catalog, try the module catalogs it would have pulled in.
    for (const char *module : {"qtbase_", "qtscript_", "qtmultimedia_", "qtxmlpatterns_"})
        loadCatalogWithFallback(QString::fromLatin1(module), byName, byBcp47);
}

void installQtTranslations()
{
    // The application object is being constructed in this thread, so the
    // automatic connection runs the step at once.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { loadQtTranslations(); }, Qt::AutoConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installQtTranslations)
