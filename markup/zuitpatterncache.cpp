// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zuitpatterncache_p.h"

#include "catalogregistry_p.h"
#include "conversioncontext_p.h"
#include "conversiongeneration_p.h"
#include "messagecomposition_p.h"
#include "scriptinghost_p.h"
#include "translationconstants_p.h"
#include "translationstate_p.h"
#include "zcatalog_p.h"
#include "zi18nlogging_p.h"
#include "zlocalizedstring_p.h"

#include <algorithm>

namespace {

// Bounds the texts a thread keeps when setters keep making new patterns.
constexpr qsizetype maxEntries = 1024;

// Noncharacters that stand for the arguments while a pattern is filled.
constexpr char16_t firstArgumentMark = 0xfdd1;
constexpr qsizetype argumentMarks = 0xfdef - firstArgumentMark + 1;

// Whether converting the message only looks it up and fills placeholders:
// no warning, nothing that differs between uses.
bool convertsQuietly(const ZLocalizedStringPrivate &message, const TranslationSettings &settings)
{
    return !message.text().isEmpty() && message.plural().isNull()
        && (message.context().isNull() || !message.context().isEmpty())
        && (!message.domain.isEmpty() || !settings.applicationDomain.isEmpty())
        && message.arguments.isEmpty() && message.nestedArguments.isEmpty() && !message.markupAware;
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

ZuitPatternCache::Rendering::Rendering(ConversionContext &context)
    : m_cache(context.patterns())
{
    if (m_cache.m_openRenderings++ == 0)
        m_cache.refresh(context);
}

ZuitPatternCache::Rendering::~Rendering()
{
    --m_cache.m_openRenderings;
}

void ZuitPatternCache::refresh(const ConversionContext &context)
{
    // Traced or scripted conversions do more than look up: they run at every use.
    m_usable = !ZI18N_LOOKUP_LOG().isDebugEnabled() && !context.scripting().mayRunScripts();
    if (!m_usable)
        return;
    checkCatalogs(context.patternLanguages().isEmpty() ? context.settings().languages
                                                       : context.patternLanguages());
    // Read after the catalogs' checks, which move it when a file was read again.
    const quint64 generation = ConversionGeneration::current();
    if (generation == m_generation)
        return;
    m_entries.clear();
    m_generation = generation;
}

// The check a lookup would make: due once per interval, it moves the
// generation when the file changed.
void ZuitPatternCache::checkCatalogs(const QStringList &languages)
{
    if (languages != m_catalogLanguages) {
        m_catalogLanguages = languages;
        m_catalogs.clear();
        for (const QString &language : languages) {
            const ZCatalog *catalog
                = CatalogRegistry::instance().catalogFor(TranslationConstants::ownDomain, language);
            if (catalog && !std::count(m_catalogs.cbegin(), m_catalogs.cend(), catalog))
                m_catalogs.append(catalog);
        }
    }
    for (const ZCatalog *catalog : std::as_const(m_catalogs))
        ZCatalogPrivate::get(*catalog).catalog();
}

// The cached entry, converted on first use; null when the message must be
// converted at each use.
ZuitPatternCache::Entry *ZuitPatternCache::cachedEntry(ConversionContext &context,
                                                       const ZLocalizedString &message)
{
    if (!m_usable || m_openRenderings == 0)
        return nullptr;
    const ZLocalizedStringPrivate &record = ZLocalizedStringPrivate::of(message);
    Key key {&record, context.patternLanguages()};
    if (const auto entry = m_entries.find(key); entry != m_entries.end())
        return &*entry;
    if (!convertsQuietly(record, context.settings()))
        return nullptr;
    QString text = message.toString(key.languages);
    // A script part in the translation has loaded the engine meanwhile.
    if (context.scripting().mayRunScripts()) {
        m_usable = false;
        return nullptr;
    }
    if (m_entries.size() >= maxEntries)
        m_entries.clear();
    return &*m_entries.insert(std::move(key), Entry {message, std::move(text), QString(), -1});
}

// Where the arguments go, found by filling the placeholders with marks: the
// pieces around them do not depend on what the arguments are.
const QString &ZuitPatternCache::markedText(Entry &entry, qsizetype arguments)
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

QString ZuitPatternCache::text(ConversionContext &context, const ZLocalizedString &message)
{
    if (const Entry *entry = cachedEntry(context, message))
        return entry->text;
    return message.toString(context.patternLanguages());
}

QString ZuitPatternCache::apply(ConversionContext &context, const ZLocalizedString &pattern,
                                std::span<const QString> arguments)
{
    // Converting without arguments writes the placeholders back as they
    // stood (with ASCII digits), so filling them afterwards gives the text
    // that converting with the arguments gives.
    if (Entry *entry = cachedEntry(context, pattern)) {
        const QString &marked = markedText(*entry, qsizetype(arguments.size()));
        return marked.isNull() ? substitutePlaceholders(entry->text, arguments, QLatin1Char('%'))
                               : fillMarks(marked, arguments);
    }
    ZLocalizedString message = pattern;
    for (const QString &argument : arguments)
        message = message.subs(argument);
    return message.toString(context.patternLanguages());
}
