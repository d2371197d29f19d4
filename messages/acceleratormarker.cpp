// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zlocalizedstring.h"

namespace {

bool isAlphanumeric(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
    return c.isLetterOrNumber();
}

// Removes a mark written as "(X)" with X at position p, as CJK labels put
// their accelerator after the text, keeping trailing punctuation such as an
// ellipsis. A mark between two words is left alone.
QString removeReducedMark(const QString &text, qsizetype p)
{
    const qsizetype length = text.size();
    if (p < 1 || p + 1 >= length || text[p - 1] != QLatin1Char('(')
        || text[p + 1] != QLatin1Char(')') || !isAlphanumeric(text[p]))
        return text;

    qsizetype before = p - 2;
    while (before >= 0 && !isAlphanumeric(text[before]))
        --before;
    qsizetype after = p + 2;
    while (after < length && !isAlphanumeric(text[after]))
        ++after;

    if (before < 0)
        return text.left(p - 1) + text.mid(after);
    if (after == length)
        return text.left(before + 1) + text.mid(p + 2);
    return text;
}

bool hasCharacterFromU2E00(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x2E00)
            return true;
    }
    return false;
}

} // namespace

QString ZLocalizedString::removeAcceleratorMarker(const QString &label)
{
    QString text = label;
    bool removed = false;
    qsizetype p = text.indexOf(QLatin1Char('&'));
    while (p >= 0 && p + 1 < text.size()) {
        const QChar next = text[p + 1];
        if (isAlphanumeric(next)) {
            text.remove(p, 1);
            text = removeReducedMark(text, p);
            removed = true;
        } else if (next == QLatin1Char('&')) {
            text.remove(p, 1);
        }
        p = text.indexOf(QLatin1Char('&'), p + 1);
    }
    if (removed || !hasCharacterFromU2E00(text))
        return text;

    for (qsizetype open = text.indexOf(QLatin1Char('(')); open >= 0;
         open = text.indexOf(QLatin1Char('('), open + 1))
        text = removeReducedMark(text, open + 1);
    return text;
}
