// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "translationstate_p.h"

#include "languagename_p.h"
#include "scriptedtranslation_p.h"
#include "threadobject_p.h"
#include "translationchanges_p.h"
#include "zcatalog.h"
#include "zcatalog_p.h"
#include "zlocalizedstring.h"
#include "zuitformatter_p.h"

#include <QFileInfo>
#include <QLocale>
#include <QMutexLocker>

#include <iterator>
#include <utility>

Q_GLOBAL_STATIC(TranslationState, translationState)

// The calling thread's copy of the settings (see ConversionScope).
struct ThreadSettings
{
    quint64 generation = 0;
    int depth = 0;
    TranslationSettings settings;
};

namespace {

// The catalogs and the formatter a thread asked for last, so that a
// conversion and its fallback languages take no lock and skip the hash
// look-ups. Catalogs and formatters are never removed, so the pointers stay
// valid; a null catalog is a pair without one.
struct RecentCatalog
{
    QByteArray domain;
    QString language;
    ZCatalog *catalog = nullptr;
    bool known = false;
};

struct ThreadCaches
{
    RecentCatalog catalogs[8];
    int nextCatalog = 0;
    QString formatterLanguage;
    ZuitFormatter *formatter = nullptr;
};

} // namespace

TranslationState &TranslationState::instance()
{
    return *translationState();
}

TranslationState::TranslationState()
    : ownDomain("zi18n6")
    , sourceLanguage(QStringLiteral("en_US"))
    , fence(QStringLiteral("|/|"))
    , interpolationStart(QStringLiteral("$["))
    , interpolationEnd(QStringLiteral("]"))
    , scriptPlaceholderMarker(QLatin1Char('%'))
    , scriptValueMarker(QLatin1Char('^'))
    , scriptDirectory(QStringLiteral("LC_SCRIPTS"))
{
    buildSystemLanguages();
    m_settings.languages = systemLanguages;
    m_settings.markRepeatedLanguages();
}

void TranslationSettings::markRepeatedLanguages()
{
    repeated = QBitArray(languages.size());
    QSet<QStringView> seen;
    seen.reserve(languages.size());
    for (qsizetype i = 0; i < languages.size(); ++i) {
        const qsizetype before = seen.size();
        seen.insert(languages[i]);
        if (seen.size() == before)
            repeated.setBit(i);
    }
}

// The scripting object belongs to its plugin and is left alone.
TranslationState::~TranslationState()
{
    for (const auto &byLanguage : std::as_const(catalogs))
        qDeleteAll(byLanguage);
    qDeleteAll(markupFormatters);
}

// Every source is consulted and nothing is deduplicated, so the list keeps
// the order in which the environment and the system name the languages.
void TranslationState::buildSystemLanguages()
{
    const QByteArray languageList = qgetenv("LANGUAGE");
    if (!languageList.isEmpty()) {
        const QStringList pieces
            = QString::fromLocal8Bit(languageList).split(QLatin1Char(':'), Qt::SkipEmptyParts);
        for (const QString &piece : pieces)
            expandLocale(piece, systemLanguages);
    }
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty())
            expandLocale(QString::fromLocal8Bit(value), systemLanguages);
    }
    const QStringList uiLanguages = QLocale::system().uiLanguages();
    for (QString tag : uiLanguages)
        expandLocale(tag.replace(QLatin1Char('-'), QLatin1Char('_')), systemLanguages);
}

TranslationSettings TranslationState::settings() const
{
    QMutexLocker locker(&settingsLock);
    return m_settings;
}

ZCatalog *TranslationState::catalogFor(const QByteArray &domain, const QString &language)
{
    ThreadCaches &thread = ThreadObject<ThreadCaches>::get();
    for (const RecentCatalog &recent : thread.catalogs) {
        if (recent.known && recent.language == language && recent.domain == domain)
            return recent.catalog;
    }
    ZCatalog *catalog = findOrCreateCatalog(domain, language);
    thread.catalogs[thread.nextCatalog] = RecentCatalog {domain, language, catalog, true};
    thread.nextCatalog = (thread.nextCatalog + 1) % int(std::size(thread.catalogs));
    return catalog;
}

ZCatalog *TranslationState::findOrCreateCatalog(const QByteArray &domain, const QString &language)
{
    const auto cached = [&](bool *known) -> ZCatalog * {
        QMutexLocker locker(&cacheLock);
        const auto byLanguage = catalogs.constFind(domain);
        if (byLanguage != catalogs.cend()) {
            if (ZCatalog *catalog = byLanguage->value(language)) {
                *known = true;
                return catalog;
            }
        }
        *known = missingCatalogs.contains(CatalogKey {domain, language});
        return nullptr;
    };
    bool known = false;
    if (ZCatalog *catalog = cached(&known); known)
        return catalog;
    if (!isLanguageName(language))
        return nullptr;

    // Creation is serialised with the engine's calls, which read the script
    // registrations; a catalog is handed out only once its script is known.
    QMutexLocker scriptingLocker(&scriptingLock);
    if (ZCatalog *catalog = cached(&known); known)
        return catalog;
    ZCatalog *catalog = new ZCatalog(domain, language);
    if (ZCatalogPrivate::get(*catalog).catalogPath.isEmpty()) {
        delete catalog;
        catalog = nullptr;
    }
    registerScript(domain, language);

    QMutexLocker locker(&cacheLock);
    if (catalog) {
        catalogs[domain].insert(language, catalog);
    } else {
        if (missingCatalogs.size() >= MaxMissingCatalogs)
            missingCatalogs.clear();
        missingCatalogs.insert(CatalogKey {domain, language});
    }
    return catalog;
}

ZuitFormatter *TranslationState::formatterFor(const QString &language)
{
    ThreadCaches &thread = ThreadObject<ThreadCaches>::get();
    if (thread.formatter && thread.formatterLanguage == language)
        return thread.formatter;
    QMutexLocker locker(&cacheLock);
    ZuitFormatter *&formatter = markupFormatters[language];
    if (!formatter)
        formatter = new ZuitFormatter(language);
    thread.formatterLanguage = language;
    thread.formatter = formatter;
    return formatter;
}

ConversionScope::ConversionScope()
    : m_thread(&ThreadObject<ThreadSettings>::get())
{
    if (m_thread->depth++ > 0)
        return;
    TranslationState &state = TranslationState::instance();
    if (state.settingsGeneration.load(std::memory_order_acquire) == m_thread->generation)
        return;
    QMutexLocker locker(&state.settingsLock);
    m_thread->settings = state.m_settings;
    m_thread->generation = state.settingsGeneration.load(std::memory_order_relaxed);
}

ConversionScope::~ConversionScope()
{
    --m_thread->depth;
}

const TranslationSettings &ConversionScope::settings() const
{
    return m_thread->settings;
}

void expandLocale(QStringView locale, QStringList &languages)
{
    QStringView language = locale;
    QStringView country;
    QStringView modifier;
    if (const qsizetype colon = language.indexOf(QLatin1Char(':')); colon >= 0)
        language = language.left(colon);
    if (const qsizetype at = language.indexOf(QLatin1Char('@')); at >= 0) {
        modifier = language.mid(at + 1);
        language = language.left(at);
    }
    if (const qsizetype dot = language.indexOf(QLatin1Char('.')); dot >= 0)
        language = language.left(dot);
    if (const qsizetype underscore = language.indexOf(QLatin1Char('_')); underscore >= 0) {
        country = language.mid(underscore + 1);
        language = language.left(underscore);
    }
    if (language.isEmpty())
        return;

    const QString base = language.toString();
    const QString withCountry = base + QLatin1Char('_') + country.toString();
    const QString atModifier = QLatin1Char('@') + modifier.toString();
    if (!country.isEmpty() && !modifier.isEmpty())
        languages.append(withCountry + atModifier);
    if (!modifier.isEmpty())
        languages.append(base + atModifier);
    if (!country.isEmpty())
        languages.append(withCountry);
    languages.append(base);
}

void ZLocalizedString::setApplicationDomain(const QByteArray &domain)
{
    const bool changed
        = TranslationState::instance().changeSettings([&](TranslationSettings &settings) {
              return std::exchange(settings.applicationDomain, domain) != domain;
          });
    if (changed)
        TranslationChanges::notify();
}

QByteArray ZLocalizedString::applicationDomain()
{
    return TranslationState::instance().settings().applicationDomain;
}

QStringList ZLocalizedString::languages()
{
    return TranslationState::instance().settings().languages;
}

void ZLocalizedString::setLanguages(const QStringList &languages)
{
    const bool changed
        = TranslationState::instance().changeSettings([&](TranslationSettings &settings) {
              return std::exchange(settings.languages, languages) != languages;
          });
    if (changed)
        TranslationChanges::notify();
}

void ZLocalizedString::clearLanguages()
{
    TranslationState &state = TranslationState::instance();
    const bool changed = state.changeSettings([&](TranslationSettings &settings) {
        return std::exchange(settings.languages, state.systemLanguages) != state.systemLanguages;
    });
    if (changed)
        TranslationChanges::notify();
}

bool ZLocalizedString::isApplicationTranslatedInto(const QString &language)
{
    TranslationState &state = TranslationState::instance();
    return language == state.sourceLanguage
        || !ZCatalog::catalogLocaleDir(state.settings().applicationDomain, language).isEmpty();
}

QSet<QString> ZLocalizedString::availableApplicationTranslations()
{
    return availableDomainTranslations(TranslationState::instance().settings().applicationDomain);
}

QSet<QString> ZLocalizedString::availableDomainTranslations(const QByteArray &domain)
{
    if (domain.isEmpty())
        return {};
    QSet<QString> languages = ZCatalog::availableCatalogLanguages(domain);
    languages.insert(TranslationState::instance().sourceLanguage);
    return languages;
}

void ZLocalizedString::addDomainLocaleDir(const QByteArray &domain, const QString &path)
{
    ZCatalog::addDomainLocaleDir(domain, path);
    TranslationChanges::notify();
}

QString ZLocalizedString::localizedFilePath(const QString &filePath)
{
    const QFileInfo file(filePath);
    const QString l10nDirectory = file.path() + QLatin1String("/l10n");
    if (!QFileInfo(l10nDirectory).isDir())
        return filePath;

    const QString name = file.fileName();
    const QStringList languages = TranslationState::instance().settings().languages;
    for (const QString &language : languages) {
        if (!isLanguageName(language))
            continue;
        const QString candidate
            = l10nDirectory + QLatin1Char('/') + language + QLatin1Char('/') + name;
        const QFileInfo localized(candidate);
        if (localized.isFile() && localized.isReadable())
            return candidate;
    }
    return filePath;
}
