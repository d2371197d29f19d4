// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef COUNTRYNAMEMATCHER_P_H
#define COUNTRYNAMEMATCHER_P_H

#include "iso3166keys_p.h"

#include <zx6i18nlocaledata_export.h>

#include <QString>
#include <QStringView>

#include <memory>

class CountryNameMatcherPrivate;

// Finds the country whose English or translated name matches a text, in
// matching order: English, then the installed languages in the order of
// their names. An English name needs no catalog. The first other lookup
// reads the catalogs as it needs them, in that order, and compares their
// names in place; from the next one on, every language's names are indexed
// and a lookup costs a few hash lookups and two bisections. The installed
// catalogs are looked at again at most once a second; one that came, went
// or changed is read again and the index rebuilt.
class ZX6I18NLOCALEDATA_EXPORT CountryNameMatcher
{
public:
    CountryNameMatcher();
    ~CountryNameMatcher();
    CountryNameMatcher(const CountryNameMatcher &) = delete;
    CountryNameMatcher &operator=(const CountryNameMatcher &) = delete;

    static CountryNameMatcher *instance();

    // Drops punctuation and white space, folds case and strips accents.
    static QString normalize(QStringView text);

    // The country of the first exact match, else the one country that
    // matches partially, else 0. normalized must not be empty.
    CountryKey match(const QString &normalized);

private:
    const std::unique_ptr<CountryNameMatcherPrivate> d;
};

#endif
