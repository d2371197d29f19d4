// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Qt's own translation catalogs, for English and the first of the process's
// languages (the system locale when it names none), loaded when the
// application object is constructed and again whenever the first language
// changes.

#include "zi18nlogging_p.h"
#include "zlocalizedstring.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QReadWriteLock>
#include <QTranslator>

#include <utility>
#include <vector>

namespace {

// Installed once: its catalogs are replaced without installing or removing
// a translator, which would send the application more LanguageChange events
// than the one a language change makes.
class QtCatalogTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        const QReadLocker locker(&m_lock);
        // As Qt consults installed translators: the one loaded last first.
        for (auto it = m_catalogs.crbegin(); it != m_catalogs.crend(); ++it) {
            QString translation = (*it)->translate(context, sourceText, disambiguation, n);
            if (!translation.isNull())
                return translation;
        }
        return QString();
    }

    bool isEmpty() const override
    {
        const QReadLocker locker(&m_lock);
        return m_catalogs.empty();
    }

    // The catalogs are children of the application; the old ones are deleted.
    void replaceCatalogs(std::vector<QTranslator *> catalogs)
    {
        {
            const QWriteLocker locker(&m_lock);
            m_catalogs.swap(catalogs);
        }
        qDeleteAll(catalogs);
    }

private:
    mutable QReadWriteLock m_lock;
    std::vector<QTranslator *> m_catalogs;
};

// Follows the first language through the LanguageChange events of the
// application object, which reach this filter before the application
// forwards them to its widgets.
class QtCatalogs : public QObject
{
public:
    explicit QtCatalogs(QCoreApplication *application)
        : QObject(application)
        , m_translator(new QtCatalogTranslator(this))
    {
        load();
        QCoreApplication::installTranslator(m_translator);
        application->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange && watched == parent()
            && wantedLocale() != m_locale)
            load();
        return false;
    }

private:
    static QLocale wantedLocale()
    {
        const QStringList languages = ZLocalizedString::languages();
        return languages.isEmpty() ? QLocale::system() : QLocale(languages.constFirst());
    }

    void load();
    bool loadCatalog(const QString &name, const QLocale &locale);
    bool loadCatalogWithFallback(const QString &name, const QLocale &first, const QLocale &second)
    {
        return loadCatalog(name, first) || (second != first && loadCatalog(name, second));
    }

    QtCatalogTranslator *const m_translator;
    QLocale m_locale;
    std::vector<QTranslator *> m_loading;
};

bool QtCatalogs::loadCatalog(const QString &name, const QLocale &locale)
{
    // A child of the application, as a translator it installed would be.
    auto *translator = new QTranslator(QCoreApplication::instance());
    // A null suffix makes QTranslator look for ".qm" files.
    if (translator->load(locale, name, QString(),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath), QString())) {
        m_loading.push_back(translator);
        return true;
    }
    qCDebug(ZI18N_LOG) << "Loading the" << name << "catalog failed for locale" << locale;
    delete translator;
    return false;
}

// The wanted locale's catalogs are consulted before the English one.
void QtCatalogs::load()
{
    m_locale = wantedLocale();
    loadCatalog(QStringLiteral("qt_"), QLocale(QStringLiteral("en")));
    if (m_locale.name() != u"en") {
        const QLocale byName(m_locale.name());
        const QLocale byBcp47(m_locale.bcp47Name());
        if (!loadCatalogWithFallback(QStringLiteral("qt_"), byName, byBcp47)) {
            // Without the meta catalog, try the module catalogs it would have pulled in.
            for (const char *module : {"qtbase_", "qtscript_", "qtmultimedia_", "qtxmlpatterns_"})
                loadCatalogWithFallback(QString::fromLatin1(module), byName, byBcp47);
        }
    }
    m_translator->replaceCatalogs(std::exchange(m_loading, {}));
}

void installQtTranslations()
{
    // The application object is being constructed in this thread, so the
    // automatic connection runs the step at once.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { new QtCatalogs(QCoreApplication::instance()); },
        Qt::AutoConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installQtTranslations)
