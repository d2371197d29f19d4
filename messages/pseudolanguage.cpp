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

// Their content is what a user types or reads back from the system, and the
// shortcut formatter looks its key names up: it stays whole.
constexpr QStringView verbatimElements[]
    = {u"command", u"filename", u"envar", u"shortcut", u"placeholder"};
// Text may come neither before them nor after them.
constexpr QStringView structuringElements[] = {u"title", u"subtitle", u"para", u"list", u"item"};
constexpr QStringView modifierKeys[]
    = {u"alt",   u"altgr", u"cmd",    u"command", u"control", u"ctrl", u"fn",
       u"hyper", u"meta",  u"option", u"shift",   u"super",   u"win"};

template<std::size_t N> bool isOneOf(QStringView name, const QStringView (&names)[N])
{
    return std::any_of(std::begin(names), std::end(names), [name](QStringView known) {
        return name.compare(known, Qt::CaseInsensitive) == 0;
    });
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiLetterOrDigit(QChar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c);
}

QChar charAt(QStringView text, qsizetype at)
{
    return at < text.size() ? text[at] : QChar();
}

qsizetype digitsEnd(QStringView text, qsizetype at)
{
    while (at < text.size() && isAsciiDigit(text[at]))
        ++at;
    return at;
}

qsizetype lettersEnd(QStringView text, qsizetype at)
{
    while (at < text.size() && isAsciiLetter(text[at]))
        ++at;
    return at;
}

// The end of an environment variable's name at text[at], or at.
qsizetype nameEnd(QStringView text, qsizetype at)
{
    if (at >= text.size() || isAsciiDigit(text[at]))
        return at;
    while (at < text.size() && (isAsciiLetterOrDigit(text[at]) || text[at] == u'_'))
        ++at;
    return at;
}

// Qt's placeholders: %1 to %99, %L1, %n, %Ln and %%.
qsizetype qtDirectiveLength(QStringView text, qsizetype at)
{
    const QChar next = charAt(text, at + 1);
    if (next >= u'1' && next <= u'9')
        return digitsEnd(text, at + 1) - at;
    if (next == u'L' && isAsciiDigit(charAt(text, at + 2)))
        return digitsEnd(text, at + 2) - at;
    if (next == u'L' && charAt(text, at + 2) == u'n')
        return 3;
    return next == u'%' || next == u'n' ? 2 : 0;
}

// A width or a precision: digits, "*" or "*2$".
qsizetype countEnd(QStringView text, qsizetype at)
{
    if (charAt(text, at) != u'*')
        return digitsEnd(text, at);
    const qsizetype digits = digitsEnd(text, at + 1);
    return digits > at + 1 && charAt(text, digits) == u'$' ? digits + 1 : at + 1;
}

qsizetype lengthModifierEnd(QStringView text, qsizetype at)
{
    const QChar c = charAt(text, at);
    if ((c == u'h' || c == u'l') && charAt(text, at + 1) == c)
        return at + 2;
    return !c.isNull() && QStringView(u"hlLqjzZt").contains(c) ? at + 1 : at;
}

// A printf directive such as %s, %-5.2f, %1$s or %lld. A space is one of
// the flags: where the text is a format, a percent sign of its own is
// written %%, so "% d" is a directive there.
qsizetype printfDirectiveLength(QStringView text, qsizetype at)
{
    qsizetype end = at + 1;
    const qsizetype argument = digitsEnd(text, end);
    if (argument > end && charAt(text, end) != u'0' && charAt(text, argument) == u'$')
        end = argument + 1;
    while (!charAt(text, end).isNull() && QStringView(u"-+ #0'").contains(text[end]))
        ++end;
    end = countEnd(text, end);
    if (charAt(text, end) == u'.')
        end = countEnd(text, end + 1);
    end = lengthModifierEnd(text, end);
    const QChar conversion = charAt(text, end);
    if (conversion.isNull() || !QStringView(u"diouxXeEfFgGaAcsCSpnm").contains(conversion))
        return 0;
    return end + 1 - at;
}

// $HOME, ${XDG_DATA_HOME} or %APPDATA%; "%s%" is a directive before a percent sign.
qsizetype environmentVariableLength(QStringView text, qsizetype at)
{
    const QChar c = text[at];
    if (c == u'$' && charAt(text, at + 1) == u'{') {
        const qsizetype end = nameEnd(text, at + 2);
        return end > at + 2 && charAt(text, end) == u'}' ? end + 1 - at : 0;
    }
    if (c == u'$') {
        const qsizetype end = nameEnd(text, at + 1);
        return end > at + 1 ? end - at : 0;
    }
    if (c != u'%')
        return 0;
    const qsizetype end = nameEnd(text, at + 1);
    if (end == at + 1 || charAt(text, end) != u'%' || printfDirectiveLength(text, at) == end - at)
        return 0;
    return end + 1 - at;
}

// Where a shortcut key or a path may start.
bool startsWord(QStringView text, qsizetype at)
{
    if (at == 0)
        return true;
    const QChar previous = text[at - 1];
    return previous.isSpace() || QStringView(u"([{\"'‘“=:>").contains(previous);
}

// A function key by itself (F1 to F99), or keys joined by "+" after at
// least one modifier: "Ctrl+S", "Ctrl+Shift+F5", "Ctrl++".
qsizetype shortcutLength(QStringView text, qsizetype at)
{
    qsizetype end = at;
    qsizetype keys = 0;
    for (;;) {
        const qsizetype word = lettersEnd(text, end);
        if (word == end || charAt(text, word) != u'+'
            || !isOneOf(text.sliced(end, word - end), modifierKeys))
            break;
        end = word + 1;
        ++keys;
    }
    const QChar key = charAt(text, end);
    if (key == u'F' && isAsciiDigit(charAt(text, end + 1))) {
        const qsizetype digits = digitsEnd(text, end + 1);
        if (digits - end <= 3 && !isAsciiLetter(charAt(text, digits)))
            return digits - at;
    }
    if (keys == 0 || key.isNull())
        return 0;
    if (isAsciiLetterOrDigit(key)) {
        qsizetype word = end;
        while (isAsciiLetterOrDigit(charAt(text, word)))
            ++word;
        return word - at;
    }
    const bool punctuation = key.unicode() < 0x7f && key.isPunct() && key != u'<' && key != u'&';
    return punctuation || key.isSymbol() ? end + 1 - at : 0;
}

// The start of a path or a URL: "/usr", "~/", "./", "../", "C:\", "\\host",
// "https://".
qsizetype pathPrefixLength(QStringView text, qsizetype at)
{
    const QStringView rest = text.sliced(at);
    const QChar next = charAt(rest, 1);
    if (rest.startsWith(u'/'))
        return next.isLetterOrNumber() || QStringView(u"._~$%").contains(next) ? 1 : 0;
    for (const QStringView prefix : {u"~/", u"./", u"../"}) {
        if (rest.startsWith(prefix))
            return prefix.size();
    }
    if (isAsciiLetter(rest[0]) && next == u':'
        && (charAt(rest, 2) == u'\\' || charAt(rest, 2) == u'/'))
        return 3;
    if (rest.startsWith(u"\\\\") && charAt(rest, 2).isLetterOrNumber())
        return 2;
    qsizetype scheme = 1;
    while (isAsciiLetterOrDigit(charAt(rest, scheme))
           || QStringView(u"+.-").contains(charAt(rest, scheme)))
        ++scheme;
    return isAsciiLetter(rest[0]) && rest.sliced(scheme).startsWith(u"://") ? scheme + 3 : 0;
}

// A path, a URL or an environment variable with what is written next to
// it up to a space or a tag: "$HOME/.config", "%APPDATA%\App". The
// punctuation of the sentence after it is not part of it.
qsizetype systemNameLength(QStringView text, qsizetype at)
{
    qsizetype prefix = environmentVariableLength(text, at);
    if (prefix == 0 && startsWord(text, at))
        prefix = pathPrefixLength(text, at);
    if (prefix == 0)
        return 0;
    qsizetype end = at + prefix;
    while (end < text.size() && !text[end].isSpace() && text[end] != u'<' && text[end] != u'"')
        ++end;
    while (end > at + prefix && QStringView(u".,;:!?)]'’”").contains(text[end - 1]))
        --end;
    return end - at;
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

qsizetype tagNameEnd(QStringView text, qsizetype at)
{
    while (at < text.size()
           && (text[at].isLetterOrNumber() || QStringView(u"_:-.").contains(text[at])))
        ++at;
    return at;
}

// The name of the tag whose markup starts at text[at] == '<', or "" for a
// comment, a processing instruction or a character data section.
QStringView tagNameOf(QStringView text, qsizetype at)
{
    const qsizetype start = at + (charAt(text, at + 1) == u'/' ? 2 : 1);
    return text.sliced(start, tagNameEnd(text, start) - start);
}

// The whole element of a verbatim tag at text[at] == '<', to its closing
// tag, or 0.
qsizetype verbatimElementLength(QStringView text, qsizetype at)
{
    const QStringView name = tagNameOf(text, at);
    if (charAt(text, at + 1) == u'/' || !isOneOf(name, verbatimElements))
        return 0;
    const qsizetype openEnd = markupEnd(text, at);
    if (openEnd == 0 || text[openEnd - 2] == u'/')
        return 0;
    for (qsizetype close = text.indexOf(u"</", openEnd); close >= 0;
         close = text.indexOf(u"</", close + 2)) {
        if (tagNameOf(text, close).compare(name, Qt::CaseInsensitive) == 0) {
            const qsizetype end = text.indexOf(u'>', close);
            return end < 0 ? 0 : end + 1 - at;
        }
    }
    return 0;
}

// A piece of the text that stays as written.
struct Kept
{
    qsizetype length = 0; // 0: a character of text
    bool markup = false; // a tag, outside the brackets
};

// The piece at text[at] that must stay as written: placeholder, format
// directive, tag, verbatim element, entity, accelerator marker with its
// key, shortcut, path, environment variable.
Kept keptAt(QStringView text, qsizetype at)
{
    const QChar c = text[at];
    const QChar next = charAt(text, at + 1);
    if (c == u'%') {
        const qsizetype directive
            = std::max(qtDirectiveLength(text, at), printfDirectiveLength(text, at));
        return {std::max(directive, systemNameLength(text, at))};
    }
    if (c == u'<' && startsMarkup(next)) {
        if (const qsizetype element = verbatimElementLength(text, at))
            return {element};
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
    if (startsWord(text, at)) {
        if (const qsizetype shortcut = shortcutLength(text, at))
            return {shortcut};
    }
    return {systemNameLength(text, at)};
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

// How a tag sits at the edge of the text inside it.
enum class Edge { None, PhraseOpen, PhraseClose };

Edge edgeOf(QStringView markup)
{
    const QStringView name = tagNameOf(markup, 0);
    if (name.isEmpty() || markup.endsWith(u"/>") || isOneOf(name, structuringElements))
        return Edge::None;
    return markup.startsWith(u"</") ? Edge::PhraseClose : Edge::PhraseOpen;
}

// Where the brackets of en_XA and the marks of ar_XB go in the result:
// outside the phrase elements the text starts or ends in, and inside the
// structuring ones, so that no structuring tag gets text before it.
class TextEdges
{
public:
    // Each piece in order, with the size of the result before anything is
    // written for it and after it.
    void add(Piece::Kind kind, QStringView written, qsizetype before, qsizetype after)
    {
        if (kind == Piece::Markup) {
            const Edge edge = edgeOf(written);
            if (m_openAt < 0 && edge != Edge::PhraseOpen)
                m_phraseOpenAt = -1;
            else if (m_openAt < 0 && m_phraseOpenAt < 0)
                m_phraseOpenAt = before;
            m_closing = m_closing && edge == Edge::PhraseClose;
        } else {
            if (m_openAt < 0)
                m_openAt = m_phraseOpenAt < 0 ? before : m_phraseOpenAt;
            m_closing = true;
        }
        if (m_closing)
            m_closeAt = after;
    }
    bool hasText() const { return m_openAt >= 0; }
    qsizetype openAt() const { return m_openAt; }
    qsizetype closeAt() const { return m_closeAt; }

private:
    qsizetype m_openAt = -1;
    qsizetype m_phraseOpenAt = -1;
    qsizetype m_closeAt = -1;
    bool m_closing = false;
};

// en_XA: "[Ŝàṽé ƒîļé one two]". A letter with marks of its own stays as
// written.
QString accentedAndLonger(QStringView text, QStringView script)
{
    QString result;
    result.reserve(text.size() * 2 + script.size() + 16);
    QTextBoundaryFinder graphemes = graphemesOf(text);
    qsizetype letters = 0;
    TextEdges edges;
    for (qsizetype at = 0; at < text.size();) {
        const Piece piece = pieceAt(text, at, graphemes);
        const QStringView written = text.sliced(at, piece.end - at);
        const qsizetype before = result.size();
        if (piece.kind == Piece::Text && piece.end == at + 1)
            result += accented(text[at]);
        else
            result += written;
        if (piece.kind == Piece::Text)
            ++letters;
        edges.add(piece.kind, written, before, result.size());
        at = piece.end;
    }
    if (edges.hasText()) {
        const QString filler = paddingOf((letters * 2 + 4) / 5);
        result.insert(edges.closeAt(),
                      filler.isEmpty() ? QStringLiteral("]") : u' ' + filler + u']');
        result.insert(edges.openAt(), u'[');
    }
    return result += script;
}

// ar_XB: every run of text is shown right to left, mirrored; what stays as
// written keeps its direction.
QString mirrored(QStringView text, QStringView script)
{
    QString result;
    result.reserve(text.size() + script.size() + 16);
    QTextBoundaryFinder graphemes = graphemesOf(text);
    TextEdges edges;
    bool inRun = false;
    for (qsizetype at = 0; at < text.size();) {
        const Piece piece = pieceAt(text, at, graphemes);
        const QStringView written = text.sliced(at, piece.end - at);
        const bool isText = piece.kind == Piece::Text;
        const qsizetype before = result.size();
        if (std::exchange(inRun, isText) != isText)
            result += isText ? rightToLeftOverride : popDirectionalFormatting;
        result += written;
        // A run ends before the next piece that is not text, or at the end.
        edges.add(piece.kind, written, before, result.size() + (isText ? 1 : 0));
        at = piece.end;
    }
    if (inRun)
        result += popDirectionalFormatting;
    result.insert(edges.hasText() ? edges.closeAt() : result.size(), rightToLeftMark);
    result.insert(edges.hasText() ? edges.openAt() : 0, rightToLeftMark);
    return result += script;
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
    // The scripted part stays as written, and nothing before it reaches into it.
    const qsizetype fenceAt = text.indexOf(TranslationConstants::fence);
    const QStringView ordinary = fenceAt < 0 ? text : text.first(fenceAt);
    const QStringView script = fenceAt < 0 ? QStringView() : text.sliced(fenceAt);
    return language == u"ar_XB" ? mirrored(ordinary, script) : accentedAndLonger(ordinary, script);
}
