// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "logtext_p.h"

namespace {

// A log reader may start a line at the separators as at a line feed.
bool isShownEscaped(char16_t c)
{
    // True for either half of a surrogate pair, so the caller has to step over valid pairs before
    // asking.
    return c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029 || c >= 0xfffe
        || QChar::isSurrogate(c);
}

void appendEscape(QString &out, char16_t c)
{
    switch (c) {
    case u'\n':
        out += QLatin1String("\\n");
        break;
    case u'\r':
        out += QLatin1String("\\r");
        break;
    case u'\t':
        out += QLatin1String("\\t");
        break;
    default:
        LogText::appendCodeEscape(out, c);
    }
}

// Copies unchanged text in whole runs: runStart is the first unit not yet copied, and a run is
// flushed only when a unit needs an escape.
QString escapedText(QStringView text, bool inQuotes)
{
    QString result;
    result.reserve(text.size() + (inQuotes ? 2 : 0));
    if (inQuotes)
        result += QLatin1Char('"');
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A valid pair stays in the current run; a high surrogate at the end of the text fails the
        // bounds check and is escaped as a lone one.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        const bool quoting = inQuotes && (c == u'"' || c == u'\\');
        if (!quoting && !isShownEscaped(c))
            continue;
        result += text.sliced(runStart, i - runStart);
        if (quoting) {
            result += QLatin1Char('\\');
            result += QChar(c);
        } else {
            appendEscape(result, c);
        }
        runStart = i + 1;
    }
    // Copies what follows the last escape, which is the whole text when nothing was escaped.
    result += text.sliced(runStart);
    if (inQuotes)
        result += QLatin1Char('"');
    return result;
}

} // namespace

QString LogText::escaped(QStringView text)
{
    return escapedText(text, false);
}

QString LogText::quoted(QStringView text)
{
    return escapedText(text, true);
}

void LogText::appendCodeEscape(QString &out, char16_t code)
{
    static const char digits[] = "0123456789abcdef";
    out += QLatin1String(code < 0x100 ? "\\x" : "\\u{");
    // Fixed width, high digit first: 0x1b takes shifts 4 and 0 and gives "1b", 0x2028 starts at
    // shift 12 and gives "2028".
    for (int shift = code < 0x100 ? 4 : 12; shift >= 0; shift -= 4)
        out += QLatin1Char(digits[(code >> shift) & 0xf]);
    if (code >= 0x100)
        out += QLatin1Char('}');
}
