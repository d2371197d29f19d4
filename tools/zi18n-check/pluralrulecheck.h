// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef PLURALRULECHECK_H
#define PLURALRULECHECK_H

#include "catalogchecker.h"

#include <QString>

#include <optional>

// Compares a catalog's Plural-Forms with the plural rule that CLDR gives its
// language (through ICU): the formula's forms and CLDR's categories must map
// one to one over n = 0 ... 1000 and some large numbers, and nplurals must be
// the number of categories. A language CLDR does not know gets a warning.
class PluralRuleCheck
{
public:
    static std::optional<Diagnostic> check(const PoFile &file);
    // A Plural-Forms header that agrees with CLDR for `language`, when one
    // is known; null otherwise.
    static QString correctHeader(QStringView language);
};

#endif
