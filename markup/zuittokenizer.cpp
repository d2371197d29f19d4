// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zuittokenizer_p.h"

namespace {

// Splits a narrow subset of XML into start, end and character tokens in one forward pass, and
// gives up at the first thing outside that subset. read() resets the state and hands each piece of
// the document to the method for a tag, an end tag or character data; these share the position
// m_pos and append to m_tokens. Names and texts without references are views into the document,
// texts with references are views into m_resolved. A refused document can leave tokens behind, so
// next() may be called only after read() returned true.
bool isNameStart(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isNameCharacter(char16_t c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

// Names starting with "xml" are reserved, namespace declarations among them.
bool isReserved(QStringView name)
{
    // The size test must come first, as name[0] and first(3) need the characters to be there.
    // "xmlns" and "XmlData" match, "xm" does not.
    return name.size() >= 3 && (name[0] == u'x' || name[0] == u'X')
        && name.first(3).compare(u"xml", Qt::CaseInsensitive) == 0;
}

// Most characters of a text: above the markup characters and no surrogate,
// U+FFFE or U+FFFF.
bool isPlain(char16_t c)
{
    // In readText() a false only means a closer look: spaces, digits and capitals lie below "]"
    // and pass the checks there. entityCharacter() does turn such a character down.
    return (c > u']' && c < 0xd800) || (c >= 0xe000 && c < 0xfffe);
}

// The characters a reference may stand for here: those of XML without the
// ones the reader treats apart (a carriage return; white space of an
// attribute value).
bool isAllowedReference(char32_t code, bool inAttribute)
{
    if (code == u'\t' || code == u'\n')
        return !inAttribute;
    // The gaps leave out surrogates, U+FFFE and U+FFFF. "&#0;" and "&#13;" fail as well, being
    // below 0x20.
    return (code >= 0x20 && code < 0xd800) || (code >= 0xe000 && code < 0xfffe)
        || (code >= 0x10000 && code <= 0x10ffff);
}

// A result of -1 ends the digit loop in appendReference(): "f" gives 15 in a hexadecimal reference
// and -1 in a decimal one.
int digitValue(char16_t c, bool hex)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (!hex)
        return -1;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

QChar predefinedEntity(QStringView name)
{
    if (name == u"lt")
        return QLatin1Char('<');
    if (name == u"gt")
        return QLatin1Char('>');
    if (name == u"amp")
        return QLatin1Char('&');
    if (name == u"apos")
        return QLatin1Char('\'');
    if (name == u"quot")
        return QLatin1Char('"');
    return QChar();
}

} // namespace

bool ZuitTokenizer::read(QStringView document, qsizetype maxDepth,
                         const QHash<QString, QString> &entities)
{
    m_entities = &entities;
    m_document = document;
    m_pos = 0;
    m_tokens.clear();
    m_attributes.clear();
    m_nextToken = 0;
    // Clearing makes the string null, which tells readText() that the buffer is not yet reserved
    // for this document.
    m_resolved.clear();
    QVarLengthArray<QStringView, 16> open;
    // This also sends the first turn of the loop to a tag, so character data is only read inside
    // an open element. An empty document or leading white space is refused.
    if (!document.startsWith(u'<'))
        return false;
    while (m_pos < m_document.size()) {
        if (m_document[m_pos] != u'<') {
            if (!readCharacters())
                return false;
            continue;
        }
        ++m_pos;
        const bool endTag = m_pos < m_document.size() && m_document[m_pos] == u'/';
        if (!(endTag ? readEndTag(open) : readTag(open, maxDepth)))
            return false;
        // The outermost element has just closed, so nothing may follow: "<a/>" is accepted, "<a/>"
        // with a line feed after it is not.
        if (open.isEmpty())
            return m_pos == m_document.size();
    }
    // The text ran out with an element still open, as in "<a>b".
    return false;
}

bool ZuitTokenizer::readTag(QVarLengthArray<QStringView, 16> &open, qsizetype maxDepth)
{
    const QStringView name = readName();
    // With a maxDepth of 2, "<a><b/></a>" passes, but an element inside b is refused even if it is
    // empty.
    if (name.isEmpty() || isReserved(name) || open.size() >= maxDepth)
        return false;
    const qsizetype firstAttribute = m_attributes.size();
    for (;;) {
        // White space is required before an attribute but optional before the end of the tag, so
        // a="1"b="2" is refused.
        const bool spaced = skipSpace();
        if (m_pos >= m_document.size())
            return false;
        const char16_t c = m_document[m_pos].unicode();
        if (c == u'>' || c == u'/') {
            const bool empty = c == u'/';
            if (empty && (++m_pos >= m_document.size() || m_document[m_pos] != u'>'))
                return false;
            ++m_pos;
            // Appended only now because the attribute count is known once the tag ends.
            m_tokens.append(
                {Kind::StartElement, name, firstAttribute, m_attributes.size() - firstAttribute});
            // An empty element gives the same two tokens as a start and end tag, and never enters
            // open; read() then finds open empty if it was the outermost.
            if (empty)
                m_tokens.append({Kind::EndElement, name});
            else
                open.append(name);
            return true;
        }
        if (!spaced || !readAttribute(firstAttribute))
            return false;
    }
}

bool ZuitTokenizer::readEndTag(QVarLengthArray<QStringView, 16> &open)
{
    ++m_pos;
    const QStringView name = readName();
    skipSpace();
    // The bounds and isEmpty() tests must stand before the accesses they guard. Only the innermost
    // open element may be closed, so "<a><b></a>" fails here.
    if (name.isEmpty() || m_pos >= m_document.size() || m_document[m_pos] != u'>' || open.isEmpty()
        || open.last() != name)
        return false;
    ++m_pos;
    open.removeLast();
    m_tokens.append({Kind::EndElement, name});
    return true;
}

bool ZuitTokenizer::readAttribute(qsizetype firstAttribute)
{
    const QStringView name = readName();
    if (name.isEmpty() || isReserved(name))
        return false;
    skipSpace();
    if (m_pos >= m_document.size() || m_document[m_pos] != u'=')
        return false;
    ++m_pos;
    skipSpace();
    if (m_pos >= m_document.size())
        return false;
    const char16_t quote = m_document[m_pos].unicode();
    if (quote != u'"' && quote != u'\'')
        return false;
    ++m_pos;
    QStringView value;
    if (!readText(quote, Place::Attribute, &value))
        return false;
    // readText() stops on the closing quote without passing it, and has made sure that it is
    // there.
    ++m_pos;
    // A repeated name within one tag refuses the document. Attributes of earlier tags lie before
    // firstAttribute and are not compared.
    for (qsizetype i = firstAttribute; i < m_attributes.size(); ++i) {
        if (m_attributes[i].name == name)
            return false;
    }
    m_attributes.append({name, value});
    return true;
}

bool ZuitTokenizer::readCharacters()
{
    QStringView text;
    if (!readText(u'<', Place::Content, &text))
        return false;
    m_tokens.append({Kind::Characters, text});
    return true;
}

// Returns an empty view and leaves m_pos alone when no name starts here, as at "1a"; the callers
// treat that as an error.
QStringView ZuitTokenizer::readName()
{
    const qsizetype start = m_pos;
    if (m_pos < m_document.size() && isNameStart(m_document[m_pos].unicode())) {
        ++m_pos;
        while (m_pos < m_document.size() && isNameCharacter(m_document[m_pos].unicode()))
            ++m_pos;
    }
    return m_document.sliced(start, m_pos - start);
}

// A carriage return is no space here: the reader would turn it into a line feed.
bool ZuitTokenizer::skipSpace()
{
    const qsizetype start = m_pos;
    while (
        m_pos < m_document.size()
        && (m_document[m_pos] == u' ' || m_document[m_pos] == u'\t' || m_document[m_pos] == u'\n'))
        ++m_pos;
    return m_pos > start;
}

// Reads up to end: "<" for character data, the quote for an attribute value,
// which must be there.
bool ZuitTokenizer::readText(char16_t end, Place place, QStringView *text)
{
    const char16_t *const data = m_document.utf16();
    const qsizetype size = m_document.size();
    // runStart marks the text not yet copied, and resolvedStart stays -1 until a reference is met.
    // For "a&lt;b" the steps append "a", "<" and "b" to m_resolved; a text without references is
    // never copied.
    qsizetype runStart = m_pos;
    qsizetype resolvedStart = -1;
    while (m_pos < size) {
        const char16_t c = data[m_pos];
        if (isPlain(c)) {
            ++m_pos;
            continue;
        }
        // Must precede the checks below, which refuse "<": it ends character data but is an error
        // in an attribute value.
        if (c == end)
            break;
        if (c == u'&') {
            if (resolvedStart < 0) {
                if (m_resolved.isNull())
                    m_resolved.reserve(size);
                resolvedStart = m_resolved.size();
            }
            m_resolved.append(QStringView(data + runStart, m_pos - runStart));
            if (!appendReference(place))
                return false;
            runStart = m_pos;
            continue;
        }
        const bool space = c == u'\t' || c == u'\n';
        // A low surrogate seen here stands alone, since the step over a pair below passes both
        // halves.
        if ((c < 0x20 && !space) || (space && place == Place::Attribute) || c == u'<' || c >= 0xfffe
            || (c >= 0xdc00 && c < 0xe000))
            return false;
        if (c == u']' && place == Place::Content
            && m_document.sliced(m_pos).startsWith(QLatin1String("]]>")))
            return false;
        if (c >= 0xd800 && c < 0xdc00) {
            if (m_pos + 1 >= size || data[m_pos + 1] < 0xdc00 || data[m_pos + 1] >= 0xe000)
                return false;
            ++m_pos;
        }
        ++m_pos;
    }
    // Character data may run to the end of the document, where read() refuses it; an attribute
    // value may not, as its quote is missing.
    if (place == Place::Attribute && m_pos >= size)
        return false;
    if (resolvedStart < 0) {
        *text = QStringView(data + runStart, m_pos - runStart);
        return true;
    }
    // The run after the last reference is still to be copied; it may be empty.
    m_resolved.append(QStringView(data + runStart, m_pos - runStart));
    *text = QStringView(m_resolved).sliced(resolvedStart);
    return true;
}

// The reader puts an entity's text back into its input: only a text of one
// character that is no markup reads the same as that character.
QChar ZuitTokenizer::entityCharacter(QStringView name) const
{
    // Looked up first, so an entry of the same name in m_entities cannot replace a predefined
    // entity.
    if (const QChar predefined = predefinedEntity(name); !predefined.isNull())
        return predefined;
    const auto entity = m_entities->constFind(QString::fromRawData(name.data(), name.size()));
    // The cend() test guards the accesses after it. A no-break space qualifies; a text of two
    // characters does not.
    if (entity == m_entities->cend() || entity->size() != 1 || !isPlain(entity->front().unicode()))
        return QChar();
    return entity->front();
}

// At "&": entity and character references.
bool ZuitTokenizer::appendReference(Place place)
{
    const qsizetype size = m_document.size();
    qsizetype at = m_pos + 1;
    if (at < size && m_document[at] == u'#') {
        const bool hex = ++at < size && m_document[at] == u'x';
        if (hex)
            ++at;
        const qsizetype digitsStart = at;
        char32_t code = 0;
        // Checking the limit after every digit keeps code at 0x10ffff or less before the next
        // multiplication, so a long run of digits cannot overflow it.
        for (int digit; at < size && (digit = digitValue(m_document[at].unicode(), hex)) >= 0;
             ++at) {
            code = code * (hex ? 16 : 10) + char32_t(digit);
            if (code > 0x10ffff)
                return false;
        }
        // Refuses a reference without digits, such as "&#x;", and one without its semicolon.
        if (at == digitsStart || at >= size || m_document[at] != u';'
            || !isAllowedReference(code, place == Place::Attribute))
            return false;
        // One code point may add two UTF-16 units: "&#x1F600;" becomes a surrogate pair, still
        // shorter than its nine characters.
        m_resolved.append(QStringView(QChar::fromUcs4(code)));
    } else {
        const qsizetype nameStart = at;
        if (at < size && isNameStart(m_document[at].unicode())) {
            while (++at < size && isNameCharacter(m_document[at].unicode())) { }
        }
        if (at == nameStart || at >= size || m_document[at] != u';')
            return false;
        const QChar character = entityCharacter(m_document.sliced(nameStart, at - nameStart));
        if (character.isNull())
            return false;
        m_resolved.append(character);
    }
    m_pos = at + 1;
    return true;
}
