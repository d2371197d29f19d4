// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef CONVERSIONCONTEXT_P_H
#define CONVERSIONCONTEXT_P_H

#include "readsection_p.h"

#include <QByteArray>
#include <QExplicitlySharedDataPointer>
#include <QString>
#include <QStringList>
#include <QStringView>

class ConversionThread;
class ScriptingHost;
class ZLocalizedStringPrivate;
class ZuitPatternCache;
class ZuitSetupPrivate;
struct TranslationSettings;
struct ZuitSetups;

// What one conversion reads, handed down from composition to the markup
// formatter, the tag patterns and formatters, and the scripted part.
//
// The outermost conversion of a thread takes the thread's copies of the
// shared state (ConversionThread); a conversion inside it (a nested message,
// a pattern, a message that a tag formatter or a script converts through the
// public API) shares the outermost one's settings. Each context reads the
// setups as they stood when it first asked for one, so that a setter called
// meanwhile (by a tag formatter, say) changes only later renderings. Only
// the calling thread uses a context; nothing in it is shared.
class ConversionContext
{
public:
    // A conversion on the calling thread inside `outer`, which must be the
    // innermost one open there (current()); null for the outermost.
    explicit ConversionContext(ConversionContext *outer);
    ~ConversionContext();

    // The innermost conversion open on the calling thread, or null: where a
    // conversion through the public API belongs.
    static ConversionContext *current();

    ConversionContext(const ConversionContext &) = delete;
    ConversionContext &operator=(const ConversionContext &) = delete;

    const TranslationSettings &settings() const { return *m_settings; }
    // The setup of `domain`, made with the built-in tags on first use.
    const ZuitSetupPrivate &setup(const QByteArray &domain);
    ZuitPatternCache &patterns() const;
    ConversionThread &thread() const { return m_thread; }
    ScriptingHost &scripting() const;
    // 0 for the outermost conversion of the thread.
    int depth() const { return m_depth; }

    // The message this conversion renders, named in the formatter's warnings.
    void setMessage(const ZLocalizedStringPrivate &message, const QByteArray &domain);
    // "Save <filename>%1</..." (context "@info", domain myapp), of this
    // conversion's message or else of the one it is inside; null when no
    // composition names one.
    QString messageName() const;

    // The languages that the markup's own messages of this conversion are
    // translated into; empty for the settings' languages.
    const QStringList &patternLanguages() const { return m_patternLanguages; }
    // Those of a message found in `found` when searched in `searched`: that
    // language first, then the rest of the list, so that the text and its
    // typography are of one language. An untranslated message (the source
    // language) takes the source language's.
    void setPatternLanguages(QStringView found, const QStringList &searched);

private:
    // The catalogs' texts that a conversion reads in place stay valid until
    // its outermost context ends, however a catalog is read anew meanwhile.
    const ReadSection m_reading;
    ConversionThread &m_thread;
    ConversionContext *const m_outer;
    const int m_depth;
    const TranslationSettings *m_settings;
    const ZuitSetups *m_setups = nullptr;
    // Past process exit, when there is no setup registry.
    QExplicitlySharedDataPointer<const ZuitSetupPrivate> m_orphanSetup;
    int m_setupsAcquired = 0;
    const ZLocalizedStringPrivate *m_message = nullptr;
    const QByteArray *m_domain = nullptr;
    QStringList m_patternLanguages;
};

#endif
