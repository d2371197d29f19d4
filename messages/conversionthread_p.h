// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef CONVERSIONTHREAD_P_H
#define CONVERSIONTHREAD_P_H

#include "catalogregistry_p.h"
#include "lookupmemo_p.h"
#include "sharedvalue_p.h"
#include "translationstate_p.h"
#include "zuitmarkerformats_p.h"
#include "zuitpatterncache_p.h"
#include "zuitstaticdata_p.h"

#include <QXmlStreamReader>

#include <memory>

class ConversionContext;

// What a thread keeps from one conversion to the next: its copies of the
// shared settings and markup setups, the catalogs it asked for last, where
// its searches for messages ended,
// the markup's own messages as they
// converted, the formats of its recent UI markers and an XML reader for the
// next message that needs one. Made at the thread's first conversion, gone
// with the thread; only its thread reads or writes it.
class ConversionThread
{
public:
    static ConversionThread &get();

    SharedValue<TranslationSettings>::ThreadCopy settings;
    SharedValue<ZuitSetups>::ThreadCopy setups;
    CatalogRegistry::Recent recentCatalogs;
    LookupMemo lookupMemo;
    ZuitPatternCache patterns;
    ZuitMarkerFormats markerFormats;
    std::unique_ptr<QXmlStreamReader> spareReader;
    // The innermost conversion open on the thread.
    ConversionContext *innermost = nullptr;
    // The pattern languages made last, for the language a message was found
    // in and the list searched (ConversionContext::setPatternLanguages()).
    struct PatternLanguages
    {
        QString found;
        QStringList searched;
        QStringList languages;
    };
    PatternLanguages patternLanguages;
    // The language whose direction was asked last, and its direction.
    struct TextDirection
    {
        QString language;
        bool rightToLeft = false;
    };
    TextDirection lastDirection;
};

#endif
