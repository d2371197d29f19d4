// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "pseudolanguage_p.h"

#include <iterator>

namespace {

constexpr char16_t accentedLower[] = u"áƀçðéƒĝĥîĵķļɱñöþǫŕšţûṽŵẋýž";
constexpr char16_t accentedUpper[] = u"ÅƁÇÐÉƑĜĤÎĴĶĻṀÑÖÞǪŔŠŢÛṼŴẊÝŽ";
static_assert(std::size(accentedLower) == 27 && std::size(accentedUpper) == 27,
              "one accented letter for each of a to z");
// Words that make a text longer and still read as filler.
constexpr char16_t padding[] = u"one two three four five six seven eight nine ten eleven twelve ";
constexpr char16_t rightToLeftMark = 0x200f;
constexpr char16_t rightToLeftOverride = 0x202e;
constexpr char16_t popDirectionalFormatting = 0x202c;

// The library's default fence before a scripted part.
constexpr QStringView fence = u"|/|";

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

qsizetype digitsEnd(QStringView text, qsizetype at)
{
    while (at < text.size() && isAsciiDigit(text[at]))
        ++at;
    return at;
}

// Length of an entity reference at text[at] == '&', or 0.
qsizetype entityLength(QStringView text, qsizetype at)
{
    qsizetype end = at + 1;
    if (end < text.size() && text[end] == u'#') {
        ++end;
        const bool hex = end < text.size() && text[end] == u'x';
        if (hex)
            ++end;
        const qsizetype start = end;
        while (end < text.size()
               && (isAsciiDigit(text[end])
                   || (hex && QStringView(u"abcdefABCDEF").contains(text[end]))))
            ++end;
        if (end == start)
            return 0;
    } else {
        while (end < text.size() && isAsciiLetter(text[end]))
            ++end;
        if (end == at + 1)
            return 0;
    }
    return end < text.size() && text[end] == u';' ? end + 1 - at : 0;
}

// A piece of the text that stays as written.
struct Kept
{
    qsizetype length = 0; // 0: a character of text
    bool markup = false; // a tag or the scripted part, outside the brackets
};

// The piece at text[at] that must stay as written: placeholder, tag, entity,
// accelerator marker with its key, scripted part.
Kept keptAt(QStringView text, qsizetype at)
{
    const QChar c = text[at];
    const QChar next = at + 1 < text.size() ? text[at + 1] : QChar();
    if (text.sliced(at).startsWith(fence))
        return {text.size() - at, true};
    if (c == u'%') {
        if (next >= u'1' && next <= u'9')
            return {digitsEnd(text, at + 1) - at};
        if (next == u'L' && at + 2 < text.size() && isAsciiDigit(text[at + 2]))
            return {digitsEnd(text, at + 2) - at};
        if (next == u'%' || next == u'n')
            return {2};
    }
    if (c == u'<' && (isAsciiLetter(next) || next == u'/' || next == u'!' || next == u'?')) {
        const qsizetype close = text.indexOf(u'>', at);
        if (close > 0)
            return {close + 1 - at, true};
    }
    if (c == u'&' && !next.isNull()) {
        const qsizetype entity = entityLength(text, at);
        return {entity > 0 ? entity : 2};
    }
    return {};
}

QChar accented(QChar c)
{
    if (c >= u'a' && c <= u'z')
        return accentedLower[c.unicode() - u'a'];
    if (c >= u'A' && c <= u'Z')
        return accentedUpper[c.unicode() - u'A'];
    return c;
}

// Whole filler words, at least length characters.
QString paddingOf(qsizetype length)
{
    const QStringView words(padding);
    QString result;
    for (qsizetype from = 0; result.size() < length; from = (from + 1) % words.size()) {
        const qsizetype space = words.indexOf(u' ', from);
        result += words.sliced(from, space + 1 - from);
        from = space;
    }
    return result.trimmed();
}

// en_XA: "[Ŝàṽé ƒîļé one two]", the brackets inside the tags around the
// text, so that no structuring tag gets text before it.
QString accentedAndLonger(QStringView text)
{
    QString result;
    result.reserve(text.size() * 2 + 16);
    qsizetype letters = 0;
    qsizetype openAt = -1;
    qsizetype closeAt = -1;
    for (qsizetype at = 0; at < text.size();) {
        const Kept kept = keptAt(text, at);
        if (!kept.markup && openAt < 0)
            openAt = result.size();
        if (kept.length > 0) {
            result += text.sliced(at, kept.length);
            at += kept.length;
        } else {
            result += accented(text[at++]);
            ++letters;
        }
        if (!kept.markup)
            closeAt = result.size();
    }
    if (openAt < 0)
        return result;
    const QString filler = paddingOf((letters * 2 + 4) / 5);
    result.insert(closeAt, filler.isEmpty() ? QStringLiteral("]") : u' ' + filler + u']');
    result.insert(openAt, u'[');
    return result;
}

// ar_XB: every run of text is shown right to left, mirrored; placeholders
// and markup keep their direction.
QString mirrored(QStringView text)
{
    QString result;
    result.reserve(text.size() + 16);
    result += rightToLeftMark;
    bool inRun = false;
    for (qsizetype at = 0; at < text.size();) {
        if (const qsizetype kept = keptAt(text, at).length) {
            if (std::exchange(inRun, false))
                result += popDirectionalFormatting;
            result += text.sliced(at, kept);
            at += kept;
            continue;
        }
        if (!std::exchange(inRun, true))
            result += rightToLeftOverride;
        result += text[at++];
    }
    if (inRun)
        result += popDirectionalFormatting;
    result += rightToLeftMark;
    return result;
}

} // namespace

// Asked of every language of every conversion: the common answer comes
// from the length and one letter.
bool isPseudoLanguage(QStringView language)
{
    if (language.size() != 5 || language[3] != u'X')
        return false;
    return language == u"en_XA" || language == u"ar_XB";
}

QString pseudoLocalized(QStringView language, QStringView text)
{
    return language == u"ar_XB" ? mirrored(text) : accentedAndLonger(text);
}
