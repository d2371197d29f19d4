// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "translationstate_p.h"

#include "catalogregistry_p.h"
#include "languagename_p.h"
#include "translationchanges_p.h"
#include "translationconstants_p.h"
#include "zcatalog.h"
#include "zlocalizedstring.h"

#include <QFileInfo>
#include <QLocale>

#include <utility>

// Derives the process's language list, keeps it with the application domain, and answers the
// static queries of ZLocalizedString from both. The first use expands the environment's and the
// system's locale names; that list is the initial setting and the one clearLanguages() restores.
// The setters of languages and domain pass changeSettings() a callback that tells whether the
// value differed, and notify listeners only if it did, once the change is complete.
// addDomainLocaleDir() makes no such comparison and notifies on each call.
Q_GLOBAL_STATIC(TranslationState, translationState)

namespace {

QStringList buildSystemLanguages();

TranslationSettings initialSettings(const QStringList &languages)
{
    TranslationSettings settings;
    settings.languages = languages;
    settings.markRepeatedLanguages();
    return settings;
}

} // namespace

TranslationState &TranslationState::instance()
{
    return *translationState();
}

// The class declares systemLanguages before settings, so it is initialised first; with the
// declarations swapped, initialSettings() would read a list that is not yet constructed.
TranslationState::TranslationState()
    : systemLanguages(buildSystemLanguages())
    , settings(initialSettings(systemLanguages))
{ }

// Bits go by position, so they must be rebuilt whenever languages changes, as initialSettings()
// and changeSettings() do. The list de, en, de gives the bits 0, 0, 1.
void TranslationSettings::markRepeatedLanguages()
{
    repeated = QBitArray(languages.size());
    QSet<QStringView> seen;
    seen.reserve(languages.size());
    for (qsizetype i = 0; i < languages.size(); ++i) {
        // QSet::insert() returns an iterator and not whether the value was new, so an unchanged
        // size is what reveals a repeat.
        const qsizetype before = seen.size();
        seen.insert(languages[i]);
        if (seen.size() == before)
            repeated.setBit(i);
    }
}

namespace {

// Every source is consulted, in the order in which the environment and the
// system name the languages; a language named again keeps its first place.
QStringList buildSystemLanguages()
{
    QStringList systemLanguages;
    const QByteArray languageList = qgetenv("LANGUAGE");
    if (!languageList.isEmpty()) {
        // LANGUAGE may name several locales: "de_AT::fr" skips the empty piece and yields de_AT,
        // de, fr.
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
    // The tag is a copy because replace() edits it in place; "pt-BR" becomes "pt_BR", the form
    // that expandLocale() can split.
    for (QString tag : uiLanguages)
        expandLocale(tag.replace(QLatin1Char('-'), QLatin1Char('_')), systemLanguages);
    // Keeping first places lets a bare language outrank a later variant: "de_AT:de_DE" expands to
    // de_AT, de, de_DE, de and ends as de_AT, de, de_DE.
    systemLanguages.removeDuplicates();
    return systemLanguages;
}

} // namespace

// Works on views and builds strings only for a usable name. "ca_ES.UTF-8@valencia" appends
// ca_ES@valencia, ca@valencia, ca_ES and ca.
void expandLocale(QStringView locale, QStringList &languages)
{
    QStringView language = locale;
    QStringView country;
    QStringView modifier;
    if (const qsizetype colon = language.indexOf(QLatin1Char(':')); colon >= 0)
        language = language.left(colon);
    // The modifier has to be split off before the cut at the dot, which would otherwise discard
    // it: in "sr_RS.UTF-8@latin" it follows the codeset.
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
    // Tested after the cuts, so that "C.UTF-8" is dropped like "C".
    if (language.isEmpty() || language == u"C" || language == u"POSIX")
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
              // std::exchange() stores the new value and returns the old one, so one expression
              // both sets and compares.
              return std::exchange(settings.applicationDomain, domain) != domain;
          });
    if (changed)
        TranslationChanges::notify();
}

QByteArray ZLocalizedString::applicationDomain()
{
    return TranslationState::instance().settings.value().applicationDomain;
}

QStringList ZLocalizedString::languages()
{
    return TranslationState::instance().settings.value().languages;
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
    return language == TranslationConstants::sourceLanguage
        || !ZCatalog::catalogLocaleDir(state.settings.value().applicationDomain, language)
                .isEmpty();
}

QSet<QString> ZLocalizedString::availableApplicationTranslations()
{
    return availableDomainTranslations(
        TranslationState::instance().settings.value().applicationDomain);
}

QSet<QString> ZLocalizedString::availableDomainTranslations(const QByteArray &domain)
{
    // Without a domain the result is empty and lacks even the source language, which is added to
    // every other result.
    if (domain.isEmpty())
        return {};
    QSet<QString> languages = ZCatalog::availableCatalogLanguages(domain);
    languages.insert(TranslationConstants::sourceLanguage.toString());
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
    const QStringList languages = TranslationState::instance().settings.value().languages;
    for (const QString &language : languages) {
        if (!isLanguageName(language))
            continue;
        // For "./intro.html" and the language de this is "./l10n/de/intro.html". The language
        // becomes a folder name, hence the isLanguageName() test; a file that is missing or
        // unreadable passes the turn to the next language.
        const QString candidate
            = l10nDirectory + QLatin1Char('/') + language + QLatin1Char('/') + name;
        const QFileInfo localized(candidate);
        if (localized.isFile() && localized.isReadable())
            return candidate;
    }
    return filePath;
}
