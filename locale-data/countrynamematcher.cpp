// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "countrynamematcher_p.h"

#include "iso3166cache_p.h"

#include <zcatalog.h>

#include <QFile>
#include <QMutexLocker>
#include <QVarLengthArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Goes by Unicode category, so symbols such as "+" or "$" do not count and stay in a normalized
// name.
bool isPunctuation(QChar c)
{
    switch (c.category()) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
        return true;
    default:
        return false;
    }
}

} // namespace

CountryNameMatcher *CountryNameMatcher::instance()
{
    // Built on the first call and shared by all threads; match() guards its state with m_mutex.
    static CountryNameMatcher matcher;
    return &matcher;
}

// Reduces a name to the form in which names are compared: punctuation and spaces go, a precomposed
// letter keeps just its base, and case is folded. "Côte d’Ivoire" becomes "cotedivoire". Text made
// only of punctuation and spaces gives an empty string.
QString CountryNameMatcher::normalize(QStringView text)
{
    QString normalized;
    normalized.reserve(text.size());
    for (const QChar c : text) {
        if (isPunctuation(c) || c.isSpace())
            continue;
        // Hangul syllables decompose into jamo; they are kept whole.
        if (c.script() != QChar::Script_Hangul && c.decompositionTag() == QChar::Canonical)
            normalized += c.decomposition().at(0).toCaseFolded();
        else
            normalized += c.toCaseFolded();
    }
    return normalized;
}

CountryNameMatcher::CatalogFile CountryNameMatcher::CatalogFile::of(const QString &path)
{
    CatalogFile file;
    file.path = path;
    struct stat info;
    // If stat() fails, only the path is filled in, so a file that appears later compares as
    // different.
    if (stat(QFile::encodeName(path).constData(), &info) == 0) {
        file.device = info.st_dev;
        file.inode = info.st_ino;
        file.size = info.st_size;
        file.modified = info.st_mtim;
    }
    return file;
}

// Device and inode reveal a file replaced by another of equal size, and the nanoseconds a rewrite
// within the same second.
bool CountryNameMatcher::CatalogFile::operator==(const CatalogFile &other) const
{
    return path == other.path && device == other.device && inode == other.inode
        && size == other.size && modified.tv_sec == other.modified.tv_sec
        && modified.tv_nsec == other.modified.tv_nsec;
}

// Counts distinct countries only as far as "more than one". Adding FR twice leaves several false;
// adding DE then sets it, and it stays set because first is never 0 again. An entry shared by two
// countries sets it at once.
void CountryNameMatcher::Candidates::add(const Entry &entry)
{
    for (const CountryKey key : {entry.first, entry.other}) {
        if (key == 0 || key == first)
            continue;
        several = first != 0;
        first = key;
    }
}

// Computes a language's names once and keeps them until catalogsChanged() or update() drops them.
// The country table must be loaded before, which update() sees to.
QList<CountryNameMatcher::Name> CountryNameMatcher::namesOf(const QString &language)
{
    auto it = m_namesByLanguage.constFind(language);
    if (it != m_namesByLanguage.constEnd())
        return *it;

    const Iso3166Cache *cache = Iso3166Cache::instance();
    const Iso3166::CountryTable table = cache->countries();
    std::unique_ptr<ZCatalog> catalog;
    if (!language.isEmpty())
        catalog = std::make_unique<ZCatalog>("iso_3166-1", language);
    QList<Name> names;
    for (quint32 i = 0; i < table.count; ++i) {
        const char *english = cache->countryName(table.nameOffset(i));
        // Key 0 comes from a malformed alpha_2: a name of no country.
        if (!english || table.key(i) == 0)
            continue;
        const QString name
            = catalog ? catalog->translate(QByteArray(english)) : QString::fromUtf8(english);
        const QString normalized = normalize(name);
        // An empty name would be an exact match for empty input.
        if (!normalized.isEmpty())
            names.append({normalized, table.key(i)});
    }
    m_namesByLanguage.insert(language, names);
    return names;
}

// In matching order, so that each entry's first country is the one the
// first exact match would give.
void CountryNameMatcher::addEntries(const QList<Name> &names)
{
    for (const Name &name : names) {
        const auto it = m_byName.constFind(name.normalized);
        if (it == m_byName.constEnd()) {
            // The map stores a position, not a pointer, because the list may reallocate as it
            // grows.
            m_entries.append({name.normalized, name.key, 0});
            m_byName.insert(m_entries.constLast().name, m_entries.size() - 1);
            continue;
        }
        Entry &entry = m_entries[*it];
        // Two countries are enough to make a name ambiguous, so a third one with the same name is
        // not recorded. With A, B and C in turn, first is A and other is B.
        if (entry.first != name.key && entry.other == 0)
            entry.other = name.key;
    }
}

void CountryNameMatcher::rebuild(const QSet<QString> &languages)
{
    m_languages = languages;
    // All these tables refer to positions in m_entries, so they are cleared and refilled together.
    m_byName.clear();
    m_entries.clear();
    m_sorted.clear();
    m_reversed.clear();
    // The empty language stands for the English names of the cache.
    addEntries(namesOf(QString()));
    for (const QString &language : languages)
        addEntries(namesOf(language));

    m_sorted.reserve(m_entries.size());
    m_reversed.reserve(m_entries.size());
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        m_sorted.append(i);
        // Reversing turns a search by ending into a search by beginning: "france" is stored as
        // "ecnarf".
        QString reversed = m_entries.at(i).name;
        std::reverse(reversed.begin(), reversed.end());
        m_reversed.append({reversed, i});
    }
    // The order must be the one collectPartial() uses in its binary searches, and m_entries must
    // not be reordered afterwards.
    std::sort(m_sorted.begin(), m_sorted.end(),
              [this](qsizetype a, qsizetype b) { return m_entries[a].name < m_entries[b].name; });
    std::sort(m_reversed.begin(), m_reversed.end());
}

// Whether a catalog of the names came, went or changed on disk.
bool CountryNameMatcher::catalogsChanged()
{
    const QSet<QString> languages = ZCatalog::availableCatalogLanguages("iso_3166-1");
    bool changed = languages != m_languages;
    for (const QString &language : languages) {
        const auto known = m_catalogFiles.constFind(language);
        // A language seen before keeps its path, so the catalog directory is looked up only for
        // new ones.
        const CatalogFile now
            = CatalogFile::of(known != m_catalogFiles.constEnd()
                                  ? known->path
                                  : ZCatalog::catalogLocaleDir("iso_3166-1", language));
        // Dropping the cached names makes the next namesOf() translate them again.
        if (known == m_catalogFiles.constEnd() || !(now == *known)) {
            m_namesByLanguage.remove(language);
            m_catalogFiles.insert(language, now);
            changed = true;
        }
    }
    // Forgets languages that are gone. The set comparison above has already marked this as a
    // change.
    for (auto it = m_catalogFiles.begin(); it != m_catalogFiles.end();) {
        if (languages.contains(it.key())) {
            ++it;
        } else {
            m_namesByLanguage.remove(it.key());
            it = m_catalogFiles.erase(it);
        }
    }
    if (changed)
        m_languages = languages;
    return changed;
}

// Brings the tables up to date before a match; the caller holds m_mutex. Catalogs are checked at
// most once a second unless the country count changes, so one installed 300 ms after a check is
// noticed by the first match after the interval.
void CountryNameMatcher::update()
{
    constexpr qint64 CatalogCheckInterval = 1000; // ms
    Iso3166Cache *cache = Iso3166Cache::instance();
    cache->loadCountries();
    const bool dataChanged = cache->countryCount() != m_countryCount;
    if (!dataChanged && m_built && m_lastCheck.isValid()
        && m_lastCheck.elapsed() < CatalogCheckInterval)
        return;
    m_lastCheck.start();
    if (dataChanged) {
        // The names of every language derive from the country table, so none survive a change of
        // it.
        m_namesByLanguage.clear();
        m_countryCount = cache->countryCount();
    }
    // catalogsChanged() stands first so that it is never short-circuited: it refreshes
    // m_languages, which the rebuild then uses.
    if (catalogsChanged() || dataChanged || !m_built)
        rebuild(m_languages);
    m_built = true;
}

void CountryNameMatcher::collectPartial(QStringView name, Candidates &candidates) const
{
    // Names that the input starts or ends with.
    for (qsizetype length = 1; length < name.size() && !candidates.several; ++length) {
        // The full length is left out because match() has already tried the whole input.
        // "republicoffrance" finds "france" at its end.
        for (const QStringView part : {name.first(length), name.last(length)}) {
            const auto it = m_byName.constFind(part);
            if (it != m_byName.constEnd())
                candidates.add(m_entries.at(*it));
        }
    }
    // Names that start with the input.
    const auto byName = [this](qsizetype entry, QStringView wanted) {
        return QStringView(m_entries.at(entry).name) < wanted;
    };
    // Names sharing a beginning are adjacent in sorted order, so the walk starts at the first and
    // stops at the first that differs, or once a second country turns up: "united" ends as
    // ambiguous after two such countries.
    for (auto it = std::lower_bound(m_sorted.cbegin(), m_sorted.cend(), name, byName);
         it != m_sorted.cend() && !candidates.several
         && QStringView(m_entries.at(*it).name).startsWith(name);
         ++it)
        candidates.add(m_entries.at(*it));
    // Names that end with the input: their reversed form starts with the reversed input.
    QVarLengthArray<QChar, 64> reversedInput(name.begin(), name.end());
    std::reverse(reversedInput.begin(), reversedInput.end());
    const QStringView reversed(reversedInput.constData(), reversedInput.size());
    const auto byReversed = [](const std::pair<QString, qsizetype> &entry, QStringView wanted) {
        return QStringView(entry.first) < wanted;
    };
    for (auto it = std::lower_bound(m_reversed.cbegin(), m_reversed.cend(), reversed, byReversed);
         it != m_reversed.cend() && !candidates.several
         && QStringView(it->first).startsWith(reversed);
         ++it)
        candidates.add(m_entries.at(it->second));
}

// Expects text already passed through normalize(). An exact name wins outright, so "niger" is not
// made ambiguous by "nigeria", and a name shared by two countries gives the first. Otherwise a
// partial match counts only if it points to a single country; 0 means none or several. Empty input
// begins every name, so it gives 0 once two countries are known.
CountryKey CountryNameMatcher::match(const QString &normalized)
{
    QMutexLocker locker(&m_mutex);
    update();
    const auto exact = m_byName.constFind(normalized);
    if (exact != m_byName.constEnd())
        return m_entries.at(*exact).first;
    Candidates candidates;
    collectPartial(normalized, candidates);
    return candidates.several ? 0 : candidates.first;
}
