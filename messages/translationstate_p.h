// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef TRANSLATIONSTATE_P_H
#define TRANSLATIONSTATE_P_H

#include <QBitArray>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>

class ZCatalog;
class ZTranscript;
class ZuitFormatter;
struct ThreadSettings;

// The settings that the setters change and every conversion reads.
struct TranslationSettings
{
    QByteArray applicationDomain;
    QStringList languages;
    // Bit i is set when languages[i] came earlier in the list: a lookup has
    // tried it already, with the same result. Derived lists repeat many.
    QBitArray repeated;

    void markRepeatedLanguages();
};

// Process-wide settings and caches of message translation. Conversions of
// different threads run at the same time:
// - the settings are copied into each thread when a setter has changed
//   them, at the start of the thread's outermost conversion (ConversionScope);
// - catalogs and formatters are created once under cacheLock, never removed,
//   and remembered per thread, so a conversion takes no lock once warm;
// - the scripting engine's interface is not thread-safe: loading it, calling
//   it and the script registrations it reads take scriptingLock, which the
//   engine may re-enter on its thread by converting messages.
// Lock order: scriptingLock, then cacheLock or settingsLock, then the catalog
// layer's own lock.
class TranslationState
{
public:
    TranslationState();
    ~TranslationState();

    TranslationState(const TranslationState &) = delete;
    TranslationState &operator=(const TranslationState &) = delete;

    // Created on first use by whichever thread needs it first.
    static TranslationState &instance();

    // The catalog of the pair, null when the language has none for the
    // domain (or is no language name); the state keeps ownership.
    ZCatalog *catalogFor(const QByteArray &domain, const QString &language);
    ZuitFormatter *formatterFor(const QString &language);

    TranslationSettings settings() const;
    // change returns whether it changed the settings; conversions that start
    // after changeSettings() returns see the change.
    template<typename Change> bool changeSettings(Change change)
    {
        QMutexLocker locker(&settingsLock);
        if (!change(m_settings))
            return false;
        m_settings.markRepeatedLanguages();
        settingsGeneration.fetch_add(1, std::memory_order_release);
        return true;
    }

    // Constant once the state exists: read without a lock.
    QByteArray ownDomain;
    QString sourceLanguage;
    QStringList systemLanguages;
    QString fence;
    QString interpolationStart;
    QString interpolationEnd;
    QChar scriptPlaceholderMarker;
    QChar scriptValueMarker;
    QString scriptDirectory;

    // Guarded by scriptingLock. scriptingLoadAttempted and scripting are
    // also read without it: both are set once, scripting first.
    QRecursiveMutex scriptingLock;
    QHash<QString, QList<QByteArray>> scriptDomains;
    QList<QStringList> pendingScripts;
    bool scriptingLoadStarted = false;
    std::atomic<bool> scriptingLoadAttempted = false;
    std::atomic<ZTranscript *> scripting = nullptr;

private:
    friend class ConversionScope;

    void buildSystemLanguages();
    ZCatalog *findOrCreateCatalog(const QByteArray &domain, const QString &language);

    mutable QMutex settingsLock;
    TranslationSettings m_settings;
    // Changes with every setter call; threads compare it with the value
    // their copy of the settings was taken at.
    std::atomic<quint64> settingsGeneration = 1;

    // Names that find no catalog keep no catalog, only a place here. The
    // set is bounded, so that a stream of distinct names (a language taken
    // from requests, say) cannot grow it without end.
    struct CatalogKey
    {
        QByteArray domain;
        QString language;
        bool operator==(const CatalogKey &other) const = default;
    };
    friend size_t qHash(const CatalogKey &key, size_t seed)
    {
        return qHashMulti(seed, key.domain, key.language);
    }
    static constexpr qsizetype MaxMissingCatalogs = 1024;

    QMutex cacheLock;
    QHash<QByteArray, QHash<QString, ZCatalog *>> catalogs;
    QSet<CatalogKey> missingCatalogs;
    QHash<QString, ZuitFormatter *> markupFormatters;
};

// One conversion on the calling thread, for as long as it lives. The
// outermost one on a thread brings the thread's copy of the settings up to
// date; nested conversions use the same copy, so that it stays valid while
// any conversion of the thread refers to it.
class ConversionScope
{
public:
    ConversionScope();
    ~ConversionScope();

    ConversionScope(const ConversionScope &) = delete;
    ConversionScope &operator=(const ConversionScope &) = delete;

    const TranslationSettings &settings() const;

private:
    ThreadSettings *const m_thread;
};

// Appends the variants of a POSIX locale string, most specific first:
// language_country@modifier, language@modifier, language_country, language.
void expandLocale(QStringView locale, QStringList &languages);

#endif
