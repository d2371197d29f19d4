// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITPATTERNCACHE_P_H
#define ZUITPATTERNCACHE_P_H

#include "zlocalizedstring.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <span>

class ConversionContext;
class ZCatalog;
class ZLocalizedStringPrivate;

// The markup's own messages (tag patterns, key names, delimiters) as they
// convert without arguments, kept by a thread (ConversionThread) for the
// renderings that follow. The texts are dropped when the conversion
// generation moves: any setting, setup or catalog folder changed, or a
// catalog read its file again. At the start of each outermost rendering the
// framework's catalogs that the texts came from look at their files when
// that is due, as a lookup of them would. Messages whose conversion may
// warn, trace or run scripts are converted at every use.
class ZuitPatternCache
{
public:
    // Opens the cache for one rendering; it is only used while one is open.
    class Rendering
    {
    public:
        explicit Rendering(ConversionContext &context);
        ~Rendering();
        Rendering(const Rendering &) = delete;
        Rendering &operator=(const Rendering &) = delete;

    private:
        ZuitPatternCache &m_cache;
    };

    // The message converted into the context's pattern languages.
    QString text(ConversionContext &context, const ZLocalizedString &message);
    // The pattern with arguments for its placeholders, converted as
    // pattern.subs(...).toString(languages) converts it.
    QString apply(ConversionContext &context, const ZLocalizedString &pattern,
                  std::span<const QString> arguments);

private:
    struct Key
    {
        // Held by the entry's message, so that no other message can take
        // its address; a change to the message copies the record.
        const ZLocalizedStringPrivate *record;
        QStringList languages;
        bool operator==(const Key &other) const = default;
    };
    friend size_t qHash(const Key &key, size_t seed) { return qHash(key.record, seed); }
    struct Entry
    {
        ZLocalizedString message;
        QString text;
        // The text filled with a mark per argument, for markedArguments of
        // them; null when the text has marks of its own.
        QString markedText;
        qsizetype markedArguments = -1;
    };

    void refresh(const ConversionContext &context);
    void checkCatalogs(const QStringList &languages);
    Entry *cachedEntry(ConversionContext &context, const ZLocalizedString &message);
    static const QString &markedText(Entry &entry, qsizetype arguments);

    int m_openRenderings = 0;
    // Whether the open renderings may use the texts.
    bool m_usable = false;
    quint64 m_generation = 0;
    QHash<Key, Entry> m_entries;
    // The framework's catalogs in the languages the texts come from.
    QStringList m_catalogLanguages;
    QVarLengthArray<const ZCatalog *, 4> m_catalogs;
};

#endif
