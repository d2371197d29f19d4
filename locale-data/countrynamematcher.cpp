// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "countrynamematcher_p.h"

#include "catalogfileidentity_p.h"
#include "countrynamecatalog_p.h"
#include "countrynamefolding_p.h"
#include "countrynameindex_p.h"
#include "countrynames_p.h"
#include "iso3166cache_p.h"

#include <zcatalog.h>

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace {

// Answers which country a normalised name belongs to, keeping the names it has read between
// lookups. A lookup brings the English names up to date and tries them, and goes on to the
// catalogs only when they have no exact match. There the first lookup compares names in place,
// while later ones use a joint index. A change in the country count or in the catalogs drops that
// index. One mutex, taken in CountryNameMatcher::match(), guards all of this state, and the
// private methods rely on it being held.
constexpr char Domain[] = "iso_3166-1";

} // namespace

class CountryNameMatcherPrivate
{
public:
    CountryKey match(QStringView normalized);

    QMutex mutex;

private:
    struct Language
    {
        explicit Language(const QString &language)
            : name(language)
        { }

        QString name;
        bool read = false;
        QString path;
        CatalogFileIdentity identity;
        CountryNames names;
    };

    void updateCountries();
    void updateLanguages();
    const CountryNames &namesOf(Language &language);
    CountryKey matchWithoutIndex(QStringView normalized);
    void buildIndex();
    void dropIndex();

    quint32 m_countryCount = 0;
    std::unique_ptr<CountryNameCatalog> m_catalog;
    CountryNames m_english;
    CountryNameIndex m_englishIndex;
    QElapsedTimer m_lastCheck;
    // In matching order, after English.
    QList<Language> m_languages;
    CountryNameIndex m_index;
    bool m_indexed = false;
    // Stays set once a lookup has got past the English names, so a dropped index is rebuilt by the
    // next lookup that needs it.
    bool m_answeredWithoutIndex = false;
};

CountryNameMatcher::CountryNameMatcher()
    : d(std::make_unique<CountryNameMatcherPrivate>())
{ }

CountryNameMatcher::~CountryNameMatcher() = default;

CountryNameMatcher *CountryNameMatcher::instance()
{
    static CountryNameMatcher matcher;
    return &matcher;
}

QString CountryNameMatcher::normalize(QStringView text)
{
    return CountryNameFolding::normalize(text);
}

// The English names come from the ISO cache, which the catalogs' keys are.
void CountryNameMatcherPrivate::updateCountries()
{
    Iso3166Cache *cache = Iso3166Cache::instance();
    cache->loadCountries();
    // A failed load gives a count of 0, so when a later one succeeds the count differs and
    // everything is rebuilt.
    if (m_catalog && cache->countryCount() == m_countryCount)
        return;
    m_countryCount = cache->countryCount();
    const Iso3166::CountryTable table = cache->countries();
    QList<CountryNameCatalog::EnglishName> english;
    english.reserve(table.count);
    for (quint32 i = 0; i < table.count; ++i) {
        const char *name = cache->countryName(table.nameOffset(i));
        // Key 0 comes from a malformed alpha_2: a name of no country. A
        // country without a name has none to translate either.
        if (table.key(i) != 0 && name && *name)
            english.append({table.key(i), QByteArrayView(name)});
    }
    // The reader holds views of the names in the ISO cache, which stay put because a loaded cache
    // is not replaced.
    m_catalog = std::make_unique<CountryNameCatalog>(english);
    m_english = m_catalog->englishNames();
    m_englishIndex.build({&m_english});
    // Names already read were looked up for the old list of countries, so each language goes back
    // to unread.
    for (Language &language : m_languages)
        language = Language(language.name);
    dropIndex();
}

// Keeps the names read of every language still installed whose file did
// not change.
void CountryNameMatcherPrivate::updateLanguages()
{
    constexpr qint64 CatalogCheckInterval = 1000; // ms
    if (m_lastCheck.isValid() && m_lastCheck.elapsed() < CatalogCheckInterval)
        return;
    m_lastCheck.start();
    QStringList installed = ZCatalog::availableCatalogLanguages(Domain).values();
    std::sort(installed.begin(), installed.end());
    // The size shows a language that went: from de, fr to de alone, the loop finds nothing new.
    // From de, fr to de, sv the size is equal, and sv, not known yet, shows the change.
    bool changed = installed.size() != m_languages.size();
    QList<Language> languages;
    languages.reserve(installed.size());
    for (const QString &name : std::as_const(installed)) {
        const auto known = std::find_if(m_languages.begin(), m_languages.end(),
                                        [&](const Language &l) { return l.name == name; });
        // A language not read yet has nothing that could be out of date, so its file is not looked
        // at.
        const bool kept = known != m_languages.end()
            && (!known->read
                || CatalogFileIdentity::of(QFile::encodeName(known->path).constData())
                    == known->identity);
        languages.append(kept ? std::move(*known) : Language(name));
        changed = changed || !kept;
    }
    m_languages = std::move(languages);
    if (changed)
        dropIndex();
}

const CountryNames &CountryNameMatcherPrivate::namesOf(Language &language)
{
    if (!language.read) {
        language.path = ZCatalog::catalogLocaleDir(Domain, language.name);
        // Needs m_catalog, so updateCountries() must have run. updateLanguages() later compares
        // the path and identity stored here.
        language.names = m_catalog->read(language.name, language.path, &language.identity);
        language.read = true;
    }
    return language.names;
}

// Each language is read when the lookup reaches it: an exact match ends the
// lookup there, only a partial one needs them all.
CountryKey CountryNameMatcherPrivate::matchWithoutIndex(QStringView normalized)
{
    for (Language &language : m_languages) {
        if (const CountryKey exact = namesOf(language).exactMatch(normalized))
            return exact;
    }
    // Getting here means that every language has been read and none has an exact match, which
    // collectPartial() requires; for English, match() has checked it.
    CountryCandidates candidates;
    m_english.collectPartial(normalized, candidates);
    for (qsizetype i = 0; i < m_languages.size() && !candidates.several; ++i)
        m_languages.at(i).names.collectPartial(normalized, candidates);
    return candidates.several ? 0 : candidates.first;
}

void CountryNameMatcherPrivate::buildIndex()
{
    QList<const CountryNames *> languages {&m_english};
    languages.reserve(m_languages.size() + 1);
    // The pointers lead into m_languages, which must not change before build() returns; the index
    // then has folded text of its own.
    for (Language &language : m_languages)
        languages.append(&namesOf(language));
    m_index.build(languages);
    m_indexed = true;
}

void CountryNameMatcherPrivate::dropIndex()
{
    m_index = CountryNameIndex();
    m_indexed = false;
}

CountryKey CountryNameMatcherPrivate::match(QStringView normalized)
{
    Q_ASSERT(!normalized.isEmpty());
    updateCountries();
    // English names come first: one of them needs no catalog.
    if (const CountryKey english = m_englishIndex.exactMatch(normalized))
        return english;
    // Must come before the test of m_indexed, since it may drop the index.
    updateLanguages();
    if (!m_indexed) {
        if (!m_answeredWithoutIndex) {
            m_answeredWithoutIndex = true;
            return matchWithoutIndex(normalized);
        }
        buildIndex();
    }
    return m_index.match(normalized);
}

CountryKey CountryNameMatcher::match(const QString &normalized)
{
    // The lock is held while catalogs are read, so other callers wait for that too.
    const QMutexLocker locker(&d->mutex);
    return d->match(normalized);
}
