// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITPATTERNCACHE_P_H
#define ZUITPATTERNCACHE_P_H

#include "zlocalizedstring.h"

#include <QString>
#include <QStringList>

#include <span>

// The markup's own messages (tag patterns, key names, delimiters) as they
// convert without arguments, kept per thread for the renderings that follow.
// A message is converted again when anything that could change its
// conversion has changed: the markup setups, the thread's languages or
// application domain, a domain's catalog folders, a recheck of the catalog
// files, and once a second for catalog files changed on disk. Messages whose
// conversion may warn, trace or run scripts are converted at every use.
class ZuitPatternCache
{
public:
    // Opens the cache for one rendering on the calling thread; it is only
    // used while a rendering is open.
    class Rendering
    {
    public:
        Rendering();
        ~Rendering();
        Rendering(const Rendering &) = delete;
        Rendering &operator=(const Rendering &) = delete;
    };

    // The message converted into languages (empty: the conversion's own);
    // only those of the conversion's own languages are cached.
    static QString text(const ZLocalizedString &message, const QStringList &languages);
    // The pattern with arguments for its placeholders, converted as
    // pattern.subs(...).toString(languages) converts it.
    static QString apply(const ZLocalizedString &pattern, const QStringList &languages,
                         std::span<const QString> arguments);
};

#endif
