// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zuitsalvagescanner_p.h"

#include "zuit_p.h"

#include <algorithm>

namespace {

// ASCII only: an accented letter or a hyphen ends a name, so "<a-b>" has the name "a".
bool isAsciiWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

qsizetype skipSpaces(QStringView text, qsizetype i)
{
    while (i < text.size() && Zuit::isAsciiSpace(text[i]))
        ++i;
    return i;
}

qsizetype skipWord(QStringView text, qsizetype i)
{
    while (i < text.size() && isAsciiWordCharacter(text[i]))
        ++i;
    return i;
}

} // namespace

// A single pass records the positions in ascending order, which the binary searches in the other
// methods rely on. The closing tags are then indexed by name, with views into the text as keys, so
// the text must outlive the scanner.
ZuitSalvageScanner::ZuitSalvageScanner(QStringView text)
    : m_text(text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text[i].unicode()) {
        case '<':
            m_lessThans.append(i);
            break;
        case '>':
            m_greaterThans.append(i);
            break;
        case '\n':
            m_newlines.append(i);
            break;
        default:
            break;
        }
    }
    // Going through the tags in text order keeps each name's closings sorted by start, as the
    // search in nextElement() needs.
    for (const qsizetype lessThan : std::as_const(m_lessThans)) {
        QStringView name;
        const qsizetype end = closingEndAt(lessThan, &name);
        if (end > 0)
            m_closings[name].append({lessThan, end});
    }
}

qsizetype ZuitSalvageScanner::firstAtOrAfter(const QList<qsizetype> &positions, qsizetype from)
{
    const auto it = std::lower_bound(positions.cbegin(), positions.cend(), from);
    return it != positions.cend() ? *it : -1;
}

// "<", blanks, "/", blanks, a word, blanks, ">": the end of the closing tag, or -1.
qsizetype ZuitSalvageScanner::closingEndAt(qsizetype lessThan, QStringView *name) const
{
    // For "< / b >" at 0 the slash is at 2, the name spans 4 to 5 and the ">" is at 6, so the
    // result is 7, one past the tag.
    qsizetype i = skipSpaces(m_text, lessThan + 1);
    if (i >= m_text.size() || m_text[i] != QLatin1Char('/'))
        return -1;
    const qsizetype nameStart = skipSpaces(m_text, i + 1);
    const qsizetype nameEnd = skipWord(m_text, nameStart);
    if (nameEnd == nameStart)
        return -1;
    i = skipSpaces(m_text, nameEnd);
    if (i >= m_text.size() || m_text[i] != QLatin1Char('>'))
        return -1;
    *name = m_text.sliced(nameStart, nameEnd - nameStart);
    return i + 1;
}

// "<", blanks, a whole word, then anything up to the first ">".
ZuitSalvageScanner::Opening ZuitSalvageScanner::openingAt(qsizetype lessThan) const
{
    // Callers take a negative greaterThan to mean that no tag opens here. A closing tag ends up
    // so, since "/" is not a word character.
    Opening opening;
    const qsizetype nameStart = skipSpaces(m_text, lessThan + 1);
    const qsizetype nameEnd = skipWord(m_text, nameStart);
    if (nameEnd == nameStart)
        return opening;
    // Quotes are not considered: in <a b="x>y"> the tag ends at the ">" inside the value.
    opening.greaterThan = firstAtOrAfter(m_greaterThans, nameEnd);
    if (opening.greaterThan < 0)
        return opening;
    opening.name = m_text.sliced(nameStart, nameEnd - nameStart);
    opening.nameEnd = nameEnd;
    return opening;
}

// Pairs an opening tag with the first closing of the same name after it, without counting nesting:
// "<b><b>x</b></b>" from 0 gives the content "<b>x". A candidate that fails is passed over and the
// next "<" is tried.
ZuitSalvageScanner::Match ZuitSalvageScanner::nextElement(qsizetype from) const
{
    auto candidate = std::lower_bound(m_lessThans.cbegin(), m_lessThans.cend(), from);
    for (; candidate != m_lessThans.cend(); ++candidate) {
        const Opening opening = openingAt(*candidate);
        if (opening.greaterThan < 0)
            continue;
        const auto closings = m_closings.constFind(opening.name);
        if (closings == m_closings.cend())
            continue;
        const qsizetype contentStart = opening.greaterThan + 1;
        const auto closing = std::lower_bound(
            closings->cbegin(), closings->cend(), contentStart,
            [](const Closing &c, qsizetype position) { return c.start < position; });
        if (closing == closings->cend())
            continue;
        // The content may not span lines. The search starts after the opening tag, so a newline
        // inside that tag does no harm.
        const qsizetype newline = firstAtOrAfter(m_newlines, contentStart);
        if (newline >= 0 && newline < closing->start)
            continue;
        return {*candidate, contentStart, closing->start, closing->end, opening.name};
    }
    return {};
}

// The "/" must be the last non-blank before the first ">" after the name.
ZuitSalvageScanner::Match ZuitSalvageScanner::nextEmptyElement(qsizetype from) const
{
    auto candidate = std::lower_bound(m_lessThans.cbegin(), m_lessThans.cend(), from);
    for (; candidate != m_lessThans.cend(); ++candidate) {
        const Opening opening = openingAt(*candidate);
        if (opening.greaterThan < 0)
            continue;
        // In "<br / >" the ">" is at 6 and the walk back stops at the slash at 4. The bound at
        // nameEnd keeps it out of the name, so "<br>" is rejected.
        qsizetype slash = opening.greaterThan - 1;
        while (slash >= opening.nameEnd && Zuit::isAsciiSpace(m_text[slash]))
            --slash;
        if (slash < opening.nameEnd || m_text[slash] != QLatin1Char('/'))
            continue;
        // Content start, closing start and end coincide, giving empty content: all are 5 for
        // "<br/>" at 0.
        const qsizetype end = opening.greaterThan + 1;
        return {*candidate, end, end, end, opening.name};
    }
    return {};
}
