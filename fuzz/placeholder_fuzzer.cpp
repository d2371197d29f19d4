// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Placeholder substitution, locale expansion and accelerator removal. Input
// lines: the marker (first character; empty means '%'), a locale, the
// arguments separated by tabs, and the text (also used as a label).
#include "fuzz_input.h"
#include "messages/messagecomposition_p.h"
#include "messages/translationstate_p.h"

#include <zlocalizedstring.h>

#include <cstdlib>

static bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> fields = splitFuzzInput(data, size, 4);
    const QString markerField = QString::fromUtf8(fields[0]);
    const QChar marker = markerField.isEmpty() ? QLatin1Char('%') : markerField[0];
    const QString text = QString::fromUtf8(fields[3]);
    QStringList arguments = QString::fromUtf8(fields[2]).split(QLatin1Char('\t'));
    if (fields[2].isEmpty())
        arguments.clear();

    substitutePlaceholders(text, arguments, marker);
    // Without arguments an ASCII text has nothing to replace or to re-spell.
    if (isAscii(text) && substitutePlaceholders(text, {}, marker) != text)
        abort();

    QStringList languages;
    expandLocale(QString::fromUtf8(fields[1]), languages);
    if (languages.size() > 4)
        abort();
    for (const QString &language : std::as_const(languages)) {
        if (language.isEmpty())
            abort();
    }

    ZLocalizedString::removeAcceleratorMarker(text);
    return 0;
}
