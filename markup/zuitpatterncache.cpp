// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zuitpatterncache_p.h"

#include "catalogchanges_p.h"
#include "coarseclock_p.h"
#include "messagecomposition_p.h"
#include "threadobject_p.h"
#include "translationchanges_p.h"
#include "translationstate_p.h"
#include "zi18nlogging_p.h"
#include "zlocalizedstring_p.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>

namespace {

// As often as a catalog looks at its file again.
constexpr qint64 maxAge = 1000; // ms

// Bounds the texts a thread keeps when setters keep making new patterns.
constexpr qsizetype maxEntries = 1024;

// Noncharacters that stand for the arguments while a pattern is filled.
constexpr char16_t firstArgumentMark = 0xfdd1;
constexpr qsizetype argumentMarks = 0xfdef - firstArgumentMark + 1;

struct Entry
{
    // Holds the record that keys the entry, so that no other message can
    // take its address; a change to the message copies the record.
    ZLocalizedString message;
    QString text;
    // The text filled with a mark per argument, for markedArguments of
    // them; null when the text has marks of its own.
    QString markedText;
    qsizetype markedArguments = -1;
};

struct ThreadCache
{
    int openRenderings = 0;
    // Whether the open renderings may use the texts.
    bool usable = false;
    qint64 expiry = 0;
    quint64 translationChanges = 0;
    quint64 catalogChanges = 0;
    QStringList languages;
    QByteArray applicationDomain;
    QHash<const ZLocalizedStringPrivate *, Entry> entries;

    void refresh();
};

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
    const qint64 now = coarseMilliseconds();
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

// The cached entry, converted on first use; null when the message must be
// converted at each use.
Entry *cachedEntry(const ZLocalizedString &message, const QStringList &languages)
{
    ThreadCache &cache = ThreadObject<ThreadCache>::get();
    if (!cache.usable || cache.openRenderings == 0 || !languages.isEmpty())
        return nullptr;
    const ZLocalizedStringPrivate &record = ZLocalizedStringPrivate::of(message);
    if (const auto entry = cache.entries.find(&record); entry != cache.entries.end())
        return &*entry;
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
    return &*cache.entries.insert(&record, Entry {message, std::move(text), QString(), -1});
}

// Where the arguments go, found by filling the placeholders with marks: the
// pieces around them do not depend on what the arguments are.
const QString &markedText(Entry &entry, qsizetype arguments)
{
    if (entry.markedArguments == arguments)
        return entry.markedText;
    entry.markedArguments = arguments;
    entry.markedText = QString();
    const auto isMark = [arguments](QChar c) {
        return c.unicode() >= firstArgumentMark && c.unicode() - firstArgumentMark < arguments;
    };
    if (arguments > argumentMarks || std::any_of(entry.text.cbegin(), entry.text.cend(), isMark))
        return entry.markedText;
    QVarLengthArray<QString, 4> marks;
    for (qsizetype i = 0; i < arguments; ++i)
        marks.append(QString(QChar(char16_t(firstArgumentMark + i))));
    entry.markedText = substitutePlaceholders(entry.text, marks, QLatin1Char('%'));
    return entry.markedText;
}

// The argument a character marks, or -1.
qsizetype markedArgument(QChar c, qsizetype arguments)
{
    const qsizetype argument = qsizetype(c.unicode()) - firstArgumentMark;
    return argument >= 0 && argument < arguments ? argument : -1;
}

QString fillMarks(QStringView marked, std::span<const QString> arguments)
{
    const qsizetype count = qsizetype(arguments.size());
    qsizetype size = 0;
    for (const QChar c : marked) {
        const qsizetype argument = markedArgument(c, count);
        size += argument >= 0 ? arguments[argument].size() : 1;
    }
    QString result(size, Qt::Uninitialized);
    QChar *out = result.data();
    for (const QChar c : marked) {
        const qsizetype argument = markedArgument(c, count);
        if (argument >= 0)
            out = std::copy(arguments[argument].cbegin(), arguments[argument].cend(), out);
        else
            *out++ = c;
    }
    return result;
}

} // namespace

ZuitPatternCache::Rendering::Rendering()
{
    ThreadCache &cache = ThreadObject<ThreadCache>::get();
    if (cache.openRenderings++ == 0)
        cache.refresh();
}

ZuitPatternCache::Rendering::~Rendering()
{
    --ThreadObject<ThreadCache>::get().openRenderings;
}

QString ZuitPatternCache::text(const ZLocalizedString &message, const QStringList &languages)
{
    if (const Entry *entry = cachedEntry(message, languages))
        return entry->text;
    return message.toString(languages);
}

QString ZuitPatternCache::apply(const ZLocalizedString &pattern, const QStringList &languages,
                                std::span<const QString> arguments)
{
    // Converting without arguments writes the placeholders back as they
    // stood (with ASCII digits), so filling them afterwards gives the text
    // that converting with the arguments gives.
    if (Entry *entry = cachedEntry(pattern, languages)) {
        const QString &marked = markedText(*entry, qsizetype(arguments.size()));
        return marked.isNull() ? substitutePlaceholders(entry->text, arguments, QLatin1Char('%'))
                               : fillMarks(marked, arguments);
    }
    ZLocalizedString message = pattern;
    for (const QString &argument : arguments)
        message = message.subs(argument);
    return message.toString(languages);
}
