// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "pseudolanguage_p.h"

#include "translationconstants_p.h"
#include "zuit_p.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <iterator>
#include <utility>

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

// Comments, CDATA sections and processing instructions end at a sequence
// of their own, which may come after a '>'.
struct Delimited
{
    QStringView open;
    QStringView close;
};
constexpr Delimited delimitedMarkup[] = {{u"<!--", u"-->"}, {u"<![CDATA[", u"]]>"}, {u"<?", u"?>"}};

// A '>' in an attribute value belongs to the value.
qsizetype endOutsideQuotes(QStringView text, qsizetype at)
{
    QChar quote;
    bool valueNext = false;
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'>')
            return i + 1;
        if (valueNext && (c == u'"' || c == u'\''))
            quote = c;
        valueNext = c == u'=' || (valueNext && Zuit::isAsciiSpace(c));
    }
    return 0;
}

// The end of the markup at text[at] == '<' as the markup reader reads it,
// or 0 when it has none. What is left open makes the text malformed, and
// the salvage rendering reads a tag to the first '>'.
qsizetype markupEnd(QStringView text, qsizetype at)
{
    qsizetype end = 0;
    const auto delimited = std::find_if(
        std::begin(delimitedMarkup), std::end(delimitedMarkup),
        [rest = text.sliced(at)](const Delimited &markup) { return rest.startsWith(markup.open); });
    if (delimited != std::end(delimitedMarkup)) {
        const qsizetype close = text.indexOf(delimited->close, at + delimited->open.size());
        end = close < 0 ? 0 : close + delimited->close.size();
    } else {
        end = endOutsideQuotes(text, at);
    }
    if (end > 0)
        return end;
    return text.indexOf(u'>', at) + 1;
}

bool startsMarkup(QChar next)
{
    return next.isLetter() || next == u'_' || next == u':' || next == u'/' || next == u'!'
        || next == u'?';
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
    if (text.sliced(at).startsWith(TranslationConstants::fence))
        return {text.size() - at, true};
    if (c == u'%') {
        if (next >= u'1' && next <= u'9')
            return {digitsEnd(text, at + 1) - at};
        if (next == u'L' && at + 2 < text.size() && isAsciiDigit(text[at + 2]))
            return {digitsEnd(text, at + 2) - at};
        if (next == u'%' || next == u'n')
            return {2};
    }
    if (c == u'<' && startsMarkup(next)) {
        if (const qsizetype end = markupEnd(text, at))
            return {end - at, true};
    }
    if (c == u'&' && !next.isNull()) {
        if (next == u'&')
            return {2};
        if (const qsizetype entity = entityLength(text, at))
            return {entity};
        // The key is the grapheme after the marker, unless what follows
        // stays as written anyway.
        return {keptAt(text, at + 1).length > 0 ? 1 : 2};
    }
    return {};
}

// A grapheme of text to change, or a piece that stays as written. Nothing
// is put inside a character or a grapheme: a piece ends where a grapheme
// does, or where the next piece that stays as written starts.
struct Piece
{
    enum Kind { Text, Kept, Markup };
    Kind kind = Text;
    qsizetype end = 0;
};

Piece pieceAt(QStringView text, qsizetype at, QTextBoundaryFinder &graphemes)
{
    const Kept kept = keptAt(text, at);
    qsizetype end = at + std::max<qsizetype>(kept.length, 1);
    for (; end < text.size(); ++end) {
        graphemes.setPosition(end);
        if (graphemes.isAtBoundary() || keptAt(text, end).length > 0)
            break;
    }
    if (kept.length == 0)
        return {Piece::Text, end};
    return {kept.markup ? Piece::Markup : Piece::Kept, end};
}

QTextBoundaryFinder graphemesOf(QStringView text)
{
    return QTextBoundaryFinder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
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
// text, so that no structuring tag gets text before it. A letter with marks
// of its own stays as written.
QString accentedAndLonger(QStringView text)
{
    QString result;
    result.reserve(text.size() * 2 + 16);
    QTextBoundaryFinder graphemes = graphemesOf(text);
    qsizetype letters = 0;
    qsizetype openAt = -1;
    qsizetype closeAt = -1;
    for (qsizetype at = 0; at < text.size();) {
        const Piece piece = pieceAt(text, at, graphemes);
        if (piece.kind != Piece::Markup && openAt < 0)
            openAt = result.size();
        if (piece.kind == Piece::Text && piece.end == at + 1)
            result += accented(text[at]);
        else
            result += text.sliced(at, piece.end - at);
        if (piece.kind == Piece::Text)
            ++letters;
        if (piece.kind != Piece::Markup)
            closeAt = result.size();
        at = piece.end;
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
    QTextBoundaryFinder graphemes = graphemesOf(text);
    result += rightToLeftMark;
    bool inRun = false;
    for (qsizetype at = 0; at < text.size();) {
        const Piece piece = pieceAt(text, at, graphemes);
        const bool isText = piece.kind == Piece::Text;
        if (std::exchange(inRun, isText) != isText)
            result += isText ? rightToLeftOverride : popDirectionalFormatting;
        result += text.sliced(at, piece.end - at);
        at = piece.end;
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
