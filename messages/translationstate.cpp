#include "translationstate_p.h"

#include "scriptedtranslation_p.h"
#include "translationchanges_p.h"
#include "zcatalog.h"
#include "zlocalizedstring.h"
#include "zuitformatter_p.h"

#include <QFileInfo>
#include <QLocale>
#include <QMutexLocker>

#include <iterator>

Q_GLOBAL_STATIC(TranslationState, translationState)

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
    , scriptingLoadAttempted(false)
    , scripting(nullptr)
{
    QMutexLocker locker(&lock);
    buildSystemLanguages();
    languages = systemLanguages;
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

ZCatalog *TranslationState::catalogFor(const QByteArray &domain, const QString &language)
{
    for (const RecentCatalog &recent : recentCatalogs) {
        if (recent.catalog && recent.language == language && recent.domain == domain)
            return recent.catalog;
    }
    QHash<QString, ZCatalog *> &byLanguage = catalogs[domain];
    ZCatalog *catalog = byLanguage.value(language);
    if (!catalog) {
        catalog = new ZCatalog(domain, language);
        byLanguage.insert(language, catalog);
        registerScript(domain, language);
    }
    recentCatalogs[nextRecentCatalog] = RecentCatalog {domain, language, catalog};
    nextRecentCatalog = (nextRecentCatalog + 1) % int(std::size(recentCatalogs));
    return catalog;
}

ZuitFormatter *TranslationState::formatterFor(const QString &language)
{
    // Created before it is stored: a formatter may convert messages itself.
    ZuitFormatter *formatter = markupFormatters.value(language);
    if (!formatter) {
        formatter = new ZuitFormatter(language);
        markupFormatters.insert(language, formatter);
    }
    return formatter;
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
    TranslationState &state = TranslationState::instance();
    QMutexLocker locker(&state.lock);
    if (state.applicationDomain == domain)
        return;
    state.applicationDomain = domain;
    locker.unlock();
    TranslationChanges::notify();
}

QByteArray ZLocalizedString::applicationDomain()
{
    TranslationState &state = TranslationState::instance();
    QMutexLocker locker(&state.lock);
    return state.applicationDomain;
}

QStringList ZLocalizedString::languages()
{
    TranslationState &state = TranslationState::instance();
    QMutexLocker locker(&state.lock);
    return state.languages;
}

void ZLocalizedString::setLanguages(const QStringList &languages)
{
    TranslationState &state = TranslationState::instance();
    QMutexLocker locker(&state.lock);
    if (state.languages == languages)
        return;
    state.languages = languages;
    locker.unlock();
    TranslationChanges::notify();
}

void ZLocalizedString::clearLanguages()
{
    TranslationState &state = TranslationState::instance();
    QMutexLocker locker(&state.lock);
    if (state.languages == state.systemLanguages)
        return;
    state.languages = state.systemLanguages;
    locker.unlock();
    TranslationChanges::notify();
}

bool ZLocalizedString::isApplicationTranslatedInto(const QString &language)
{
    TranslationState &state = TranslationState::instance();
    QMutexLocker locker(&state.lock);
    return language == state.sourceLanguage
        || !ZCatalog::catalogLocaleDir(state.applicationDomain, language).isEmpty();
}

QSet<QString> ZLocalizedString::availableApplicationTranslations()
{
    TranslationState &state = TranslationState::instance();
    QMutexLocker locker(&state.lock);
    return availableDomainTranslations(state.applicationDomain);
}

QSet<QString> ZLocalizedString::availableDomainTranslations(const QByteArray &domain)
{
    if (domain.isEmpty())
        return {};
    TranslationState &state = TranslationState::instance();
    QMutexLocker locker(&state.lock);
    QSet<QString> languages = ZCatalog::availableCatalogLanguages(domain);
    languages.insert(state.sourceLanguage);
    return languages;
}

void ZLocalizedString::addDomainLocaleDir(const QByteArray &domain, const QString &path)
{
    TranslationState &state = TranslationState::instance();
    QMutexLocker locker(&state.lock);
    ZCatalog::addDomainLocaleDir(domain, path);
    locker.unlock();
    TranslationChanges::notify();
}

QString ZLocalizedString::localizedFilePath(const QString &filePath)
{
    const QFileInfo file(filePath);
    const QString l10nDirectory = file.path() + QLatin1String("/l10n");
    if (!QFileInfo(l10nDirectory).isDir())
        return filePath;

    const QString name = file.fileName();
    TranslationState &state = TranslationState::instance();
    QMutexLocker locker(&state.lock);
    for (const QString &language : std::as_const(state.languages)) {
        const QString candidate
            = l10nDirectory + QLatin1Char('/') + language + QLatin1Char('/') + name;
        const QFileInfo localized(candidate);
        if (localized.isFile() && localized.isReadable())
            return candidate;
    }
    return filePath;
}
