// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "countrynamefolding_p.h"

#include <atomic>

namespace {

bool isPunctuation(QChar c)
{
    switch (c.category()) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
        return true;
    default:
        return false;
    }
}

char32_t foldOnce(QChar c)
{
    if (isPunctuation(c) || c.isSpace())
        return CountryNameFolding::Dropped;
    // Hangul syllables decompose into jamo; they are kept whole.
    if (c.script() != QChar::Script_Hangul && c.decompositionTag() == QChar::Canonical)
        return c.decomposition().at(0).toCaseFolded().unicode();
    return c.toCaseFolded().unicode();
}

// Each unit's fold plus one, 0 while not worked out: the Unicode tables and
// the decomposition (a QString) cost more than all the rest of a comparison.
// Threads that race store the same value.
std::atomic<quint32> foldedUnits[0x10000];

} // namespace

char32_t CountryNameFolding::fold(char16_t unit)
{
    std::atomic<quint32> &known = foldedUnits[unit];
    const quint32 value = known.load(std::memory_order_relaxed);
    if (value != 0)
        return value - 1;
    const char32_t folded = foldOnce(QChar(unit));
    known.store(quint32(folded) + 1, std::memory_order_relaxed);
    return folded;
}

QString CountryNameFolding::normalize(QStringView text)
{
    QString normalized(text.size(), Qt::Uninitialized);
    QChar *out = normalized.data();
    for (const QChar c : text) {
        const char32_t folded = fold(c.unicode());
        if (folded != Dropped)
            *out++ = QChar(char16_t(folded));
    }
    normalized.truncate(out - normalized.constData());
    return normalized;
}
