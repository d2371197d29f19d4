// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Plural-Forms parser and evaluator: the input is a catalog header (or a
// bare expression). A formula that does not parse must leave the n != 1
// fallback in place.
#include "catalogs/pluralforms_p.h"

#include <cstdlib>

namespace {

const unsigned long Counts[]
    = {0,  1,  2,   3,   4,   5,   10,  11,   12,      14,         19,           20,  21,
       22, 25, 100, 101, 102, 111, 112, 1000, 1000001, 2147483648, 4294967295ul, ~0ul};

void evaluate(const PluralForms &forms, bool parsed)
{
    for (unsigned long n : Counts) {
        const unsigned long index = forms.index(n);
        if (!parsed && index != (n != 1 ? 1ul : 0ul))
            abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *text = reinterpret_cast<const char *>(data);
    PluralForms header;
    evaluate(header, header.parseHeader(text, size));
    PluralForms expression;
    evaluate(expression, expression.parseExpression(text, size));
    return 0;
}
