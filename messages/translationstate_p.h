// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef TRANSLATIONSTATE_P_H
#define TRANSLATIONSTATE_P_H

#include "sharedvalue_p.h"

#include <QBitArray>
#include <QByteArray>
#include <QStringList>
#include <QStringView>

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

// The language and domain state of the process: the languages named by the
// environment and the system, and the settings, which each conversion reads
// through its thread's copy (SharedValue). Catalogs live in the
// CatalogRegistry, the scripting engine in the ScriptingHost.
class TranslationState
{
public:
    TranslationState();

    TranslationState(const TranslationState &) = delete;
    TranslationState &operator=(const TranslationState &) = delete;

    // Created on first use by whichever thread needs it first.
    static TranslationState &instance();

    // change returns whether it changed the settings; conversions that start
    // after changeSettings() returns see the change.
    template<typename Change> bool changeSettings(Change change)
    {
        return settings.change([&](TranslationSettings &current) {
            if (!change(current))
                return false;
            current.markRepeatedLanguages();
            return true;
        });
    }

    // Constant once the state exists: read without a lock.
    const QStringList systemLanguages;
    SharedValue<TranslationSettings> settings;
};

// Appends the variants of a POSIX locale string, most specific first:
// language_country@modifier, language@modifier, language_country, language.
// C and POSIX name no language: their texts are the untranslated ones.
void expandLocale(QStringView locale, QStringList &languages);

#endif
