#include "countrynamematcher_p.h"

#include "iso3166cache_p.h"

#include <zcatalog.h>

#include <QMutexLocker>

using namespace Qt::StringLiterals;

namespace {

constexpr CountryKey Ambiguous = 0xFFFF;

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

bool matchesPartially(const QString &input, const QString &name)
{
    return input.startsWith(name) || name.startsWith(input) || input.endsWith(name)
        || name.endsWith(input);
}

} // namespace

CountryNameMatcher *CountryNameMatcher::instance()
{
    static CountryNameMatcher matcher;
    return &matcher;
}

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
        if (!normalized.isEmpty())
            names.append({normalized, table.key(i)});
    }
    m_namesByLanguage.insert(language, names);
    return names;
}

// Rebuilds the matching list when the data or the installed languages changed.
void CountryNameMatcher::update()
{
    Iso3166Cache *cache = Iso3166Cache::instance();
    cache->loadCountries();
    const QSet<QString> languages = ZCatalog::availableCatalogLanguages("iso_3166-1");
    if (cache->countryCount() == m_countryCount && languages == m_languages && !m_names.isEmpty())
        return;
    if (cache->countryCount() != m_countryCount)
        m_namesByLanguage.clear();
    m_countryCount = cache->countryCount();
    m_languages = languages;
    m_names.clear();

    QSet<std::pair<QString, CountryKey>> seen;
    const auto append = [&](const QList<Name> &names) {
        for (const Name &name : names) {
            if (!seen.contains({name.normalized, name.key})) {
                seen.insert({name.normalized, name.key});
                m_names.append(name);
            }
        }
    };
    // The empty language stands for the English names of the cache.
    append(namesOf(QString()));
    for (const QString &language : languages)
        append(namesOf(language));
}

CountryKey CountryNameMatcher::match(const QString &normalized)
{
    QMutexLocker locker(&m_mutex);
    update();
    CountryKey candidate = 0;
    for (const Name &name : std::as_const(m_names)) {
        if (name.normalized == normalized)
            return name.key;
        if (candidate == Ambiguous || candidate == name.key)
            continue;
        if (matchesPartially(normalized, name.normalized))
            candidate = candidate == 0 ? name.key : Ambiguous;
    }
    return candidate == Ambiguous ? 0 : candidate;
}
