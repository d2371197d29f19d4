// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zuitpatterncache_p.h"

#include "catalogchanges_p.h"
#include "messagecomposition_p.h"
#include "translationchanges_p.h"
#include "translationstate_p.h"
#include "zi18nlogging_p.h"
#include "zlocalizedstring_p.h"

#include <QHash>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// As often as a catalog looks at its file again.
constexpr Clock::duration maxAge = std::chrono::seconds(1);

// Bounds the texts a thread keeps when setters keep making new patterns.
constexpr qsizetype maxEntries = 1024;

struct Entry
{
    // Holds the record that keys the entry, so that no other message can
    // take its address; a change to the message copies the record.
    ZLocalizedString message;
    QString text;
};

struct ThreadCache
{
    int openRenderings = 0;
    // Whether the open renderings may use the texts.
    bool usable = false;
    Clock::time_point expiry;
    quint64 translationChanges = 0;
    quint64 catalogChanges = 0;
    QStringList languages;
    QByteArray applicationDomain;
    QHash<const ZLocalizedStringPrivate *, Entry> entries;

    void refresh();
};

thread_local ThreadCache threadCache;

bool scriptingMayRun()
{
    return TranslationState::instance().scriptingLoadAttempted.load(std::memory_order_acquire);
}

void ThreadCache::refresh()
{
    // Traced or scripted conversions do more than look up: they run at every use.
    usable = !ZI18N_LOOKUP_LOG().isDebugEnabled() && !scriptingMayRun();
    if (!usable)
        return;
    // Read before the settings: a change in between makes the next
    // rendering convert again rather than keep texts of older settings.
    const quint64 translations = TranslationChanges::generation();
    const quint64 catalogs = CatalogChanges::generation();
    const Clock::time_point now = Clock::now();
    const ConversionScope scope;
    const TranslationSettings &settings = scope.settings();
    if (now < expiry && translations == translationChanges && catalogs == catalogChanges
        && settings.languages == languages && settings.applicationDomain == applicationDomain) {
        return;
    }
    entries.clear();
    expiry = now + maxAge;
    translationChanges = translations;
    catalogChanges = catalogs;
    languages = settings.languages;
    applicationDomain = settings.applicationDomain;
}

// Whether converting the message only looks it up and fills placeholders:
// no warning, nothing that differs between uses.
bool convertsQuietly(const ZLocalizedStringPrivate &message, const ThreadCache &cache)
{
    return !message.text.isEmpty() && message.plural.isNull()
        && (message.context.isNull() || !message.context.isEmpty())
        && (!message.domain.isEmpty() || !cache.applicationDomain.isEmpty())
        && message.arguments.isEmpty() && message.nestedArguments.isEmpty() && !message.markupAware;
}

// The cached text, converted on first use; null when the message must be
// converted at each use.
const QString *cachedText(const ZLocalizedString &message, const QStringList &languages)
{
    ThreadCache &cache = threadCache;
    if (!cache.usable || cache.openRenderings == 0 || !languages.isEmpty())
        return nullptr;
    const ZLocalizedStringPrivate &record = ZLocalizedStringPrivate::of(message);
    if (const auto entry = cache.entries.constFind(&record); entry != cache.entries.cend())
        return &entry->text;
    if (!convertsQuietly(record, cache))
        return nullptr;
    QString text = message.toString(QStringList());
    // A script part in the translation has loaded the engine meanwhile.
    if (scriptingMayRun()) {
        cache.usable = false;
        return nullptr;
    }
    if (cache.entries.size() >= maxEntries)
        cache.entries.clear();
    return &cache.entries.insert(&record, Entry {message, std::move(text)})->text;
}

} // namespace

ZuitPatternCache::Rendering::Rendering()
{
    ThreadCache &cache = threadCache;
    if (cache.openRenderings++ == 0)
        cache.refresh();
}

ZuitPatternCache::Rendering::~Rendering()
{
    --threadCache.openRenderings;
}

QString ZuitPatternCache::text(const ZLocalizedString &message, const QStringList &languages)
{
    if (const QString *text = cachedText(message, languages))
        return *text;
    return message.toString(languages);
}

QString ZuitPatternCache::apply(const ZLocalizedString &pattern, const QStringList &languages,
                                std::span<const QString> arguments)
{
    // Converting without arguments writes the placeholders back as they
    // stood (with ASCII digits), so filling them afterwards gives the text
    // that converting with the arguments gives.
    if (const QString *text = cachedText(pattern, languages))
        return substitutePlaceholders(*text, arguments, QLatin1Char('%'));
    ZLocalizedString message = pattern;
    for (const QString &argument : arguments)
        message = message.subs(argument);
    return message.toString(languages);
}
