// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "pofile.h"

#include <QByteArrayList>
#include <QStringDecoder>

#include <optional>

namespace {

// Reads PO text one line at a time and gathers entries and syntax problems. PoFile::parse feeds
// numbered lines to a Parser, which sorts them into flags, comments, bare strings and keywords. A
// keyword picks the current Field, and append adds the unquoted bytes to it until another keyword
// takes over. An entry is stored when the next one starts or when finish is called after the last
// line. Once the entries are in the PoFile, the charset check can read the header from them and
// test the raw lines.
enum class Field { None, Context, Text, Plural, Translation };

// The contents of a C string literal in PO syntax, or nothing when it is
// not one.
std::optional<QByteArray> unquote(QByteArrayView literal)
{
    // keyword passes the text from the space on, so a value arrives with leading blanks.
    literal = literal.trimmed();
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (literal.size() < 2 || !literal.startsWith('"') || !literal.endsWith('"'))
        return std::nullopt;
    QByteArray bytes;
    const QByteArrayView body = literal.sliced(1, literal.size() - 2);
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '"')
            return std::nullopt;
        if (c != '\\') {
            bytes += c;
            continue;
        }
        // A backslash with nothing after it has escaped the closing quote: "a\" leaves the body
        // a\, so the literal is refused.
        if (++i == body.size())
            return std::nullopt;
        switch (body[i]) {
        case 'n':
            bytes += '\n';
            break;
        case 't':
            bytes += '\t';
            break;
        case 'r':
            bytes += '\r';
            break;
        case 'a':
            bytes += '\a';
            break;
        case 'b':
            bytes += '\b';
            break;
        case 'f':
            bytes += '\f';
            break;
        case 'v':
            bytes += '\v';
            break;
        case '\\':
        case '"':
        case '\'':
        case '?':
            bytes += body[i];
            break;
        // An escape outside this list makes the whole literal malformed; nothing of it is kept.
        default:
            return std::nullopt;
        }
    }
    // An empty literal gives an empty array, which is a valid value and differs from nullopt.
    return bytes;
}

class Parser
{
public:
    QList<PoEntry> entries;
    // In order of discovery, not of line: an entry's own problem is added when the entry is
    // closed, after those of its later lines.
    QList<PoFile::Problem> problems;

    void line(int number, QByteArrayView text);
    void finish();

private:
    void keyword(int number, QByteArrayView text);
    void startEntry();
    void append(int number, const QByteArray &bytes);

    // Indexed by Field, from None (0, not used) to Plural (3). Translation would be 4, past the
    // end, so append sends it to m_translations. Parts stay bytes until finish, so a UTF-8
    // character split over two strings is still decoded whole.
    QByteArray m_bytes[4];
    QList<QByteArray> m_translations;
    PoEntry m_entry;
    // Flags stand before the entry they belong to, so they wait here for startEntry.
    QStringList m_pendingFlags;
    // The part that a bare string continues. It is None only until the first accepted keyword.
    Field m_field = Field::None;
    bool m_hasContext = false;
    bool m_hasText = false;
    // Decides whether msgstr must carry an index.
    bool m_hasPlural = false;
    // True from startEntry to finish; makes finish do nothing when no entry is pending.
    bool m_open = false;
};

void Parser::startEntry()
{
    // Must come before the reset, which would otherwise discard the previous entry.
    finish();
    m_entry = PoEntry();
    // The exchange empties the pending list, so flags reach one entry and not the next.
    m_entry.flags = std::exchange(m_pendingFlags, {});
    for (QByteArray &bytes : m_bytes)
        bytes.clear();
    m_translations.clear();
    m_hasContext = m_hasText = m_hasPlural = false;
    m_open = true;
}

void Parser::finish()
{
    if (!m_open)
        return;
    m_open = false;
    // msgfmt refuses such an entry; it has no line of a msgid to report.
    if (!m_hasText) {
        problems.append({m_entry.contextLine, QStringLiteral("msgctxt without msgid")});
        return;
    }
    if (m_hasContext)
        m_entry.context = QString::fromUtf8(m_bytes[int(Field::Context)]);
    m_entry.text = QString::fromUtf8(m_bytes[int(Field::Text)]);
    if (m_hasPlural)
        m_entry.plural = QString::fromUtf8(m_bytes[int(Field::Plural)]);
    // The position in the list is the plural index, which keyword has checked.
    for (const QByteArray &translation : std::as_const(m_translations))
        m_entry.translations.append(QString::fromUtf8(translation));
    // An entry without msgstr is reported and left out; one whose msgstr is "" is kept as
    // untranslated.
    if (m_translations.isEmpty())
        problems.append({m_entry.textLine, QStringLiteral("message without msgstr")});
    else
        entries.append(m_entry);
}

void Parser::append(int number, const QByteArray &bytes)
{
    switch (m_field) {
    case Field::None:
        problems.append({number, QStringLiteral("string without keyword")});
        return;
    case Field::Translation:
        // The list has an element here, since keyword adds one right after it selects Translation.
        m_translations.last() += bytes;
        return;
    default:
        m_bytes[int(m_field)] += bytes;
    }
}

void Parser::keyword(int number, QByteArrayView text)
{
    const qsizetype space = text.indexOf(' ');
    const QByteArrayView name = space < 0 ? text : text.first(space);
    // Without a space the value is empty, which unquote refuses, so a bare keyword is reported as
    // a malformed string.
    const std::optional<QByteArray> value = unquote(text.sliced(space < 0 ? text.size() : space));
    if (!value) {
        problems.append({number, QStringLiteral("malformed string")});
        return;
    }
    // A msgid right after msgctxt belongs to the same entry; after any other part it opens a new
    // one. This reads the old m_field, so it must run before the field changes below.
    if (name == "msgctxt" || (name == "msgid" && m_field != Field::Context)) {
        startEntry();
    } else if (!m_open) {
        problems.append({number, QStringLiteral("%1 without msgid").arg(QString::fromUtf8(name))});
        return;
    }
    if (name == "msgctxt") {
        m_field = Field::Context;
        m_hasContext = true;
        m_entry.contextLine = number;
    } else if (name == "msgid") {
        m_field = Field::Text;
        m_hasText = true;
        m_entry.textLine = number;
    } else if (name == "msgid_plural") {
        m_field = Field::Plural;
        m_hasPlural = true;
    } else if (name == "msgstr" || (name.startsWith("msgstr[") && name.endsWith(']'))) {
        const bool indexed = name != "msgstr";
        bool ok = !indexed;
        if (indexed) {
            // For msgstr[12], 10 characters long, this takes 2 characters from position 7: "12".
            // Empty brackets fail in toInt.
            const int index = name.sliced(7, name.size() - 8).toInt(&ok);
            // Indexes must run 0, 1, 2 without gap or repeat, so that a list position is the
            // form's number.
            ok = ok && index == m_translations.size();
        }
        // Plain msgstr goes with a message without msgid_plural, msgstr[N] with one that has it.
        if (!ok || indexed != m_hasPlural) {
            problems.append({number, QStringLiteral("unexpected %1").arg(QString::fromUtf8(name))});
            return;
        }
        m_field = Field::Translation;
        // Both lists grow together, so translationLines[i] is the line of translations[i].
        m_translations.append(QByteArray());
        m_entry.translationLines.append(number);
    } else {
        problems.append(
            {number, QStringLiteral("unknown keyword %1").arg(QString::fromUtf8(name))});
        return;
    }
    // Comes last because append writes to the field chosen above.
    append(number, *value);
}

void Parser::line(int number, QByteArrayView text)
{
    text = text.trimmed();
    // As for msgfmt, a blank line ends nothing: a string after it continues
    // the part before, a msgid after a msgctxt is still its entry's.
    if (text.isEmpty())
        return;
    if (text.startsWith("#,")) {
        // "#, fuzzy, c-format" gives the flags fuzzy and c-format.
        for (const QByteArray &flag : text.sliced(2).toByteArray().split(',')) {
            if (!flag.trimmed().isEmpty())
                m_pendingFlags.append(QString::fromUtf8(flag.trimmed()));
        }
        return;
    }
    // Covers obsolete entries too, whose lines start with "#~".
    if (text.startsWith('#'))
        return;
    if (text.startsWith('"')) {
        const std::optional<QByteArray> value = unquote(text);
        if (!value)
            problems.append({number, QStringLiteral("malformed string")});
        else
            append(number, *value);
        return;
    }
    keyword(number, text);
}

// The charset that the header's Content-Type declares, null without one.
QString declaredCharset(const PoFile &file)
{
    const QString contentType = file.headerField(u"Content-Type");
    const qsizetype at = contentType.indexOf(QLatin1String("charset="));
    if (at < 0)
        return QString();
    // Skips the 8 characters of "charset="; a further parameter after ';' is cut off below.
    const QString charset = contentType.sliced(at + 8);
    return charset.section(QLatin1Char(';'), 0, 0).trimmed();
}

// msgfmt converts every line from the declared charset and fails on bytes
// that are none of its characters; xgettext's placeholder "CHARSET" it
// takes as it is. Lines are whole characters in every charset msgfmt
// takes, so each is decoded alone.
void checkCharset(const QByteArrayList &lines, const QString &charset,
                  QList<PoFile::Problem> &problems)
{
    if (charset.isEmpty() || charset == QLatin1String("CHARSET"))
        return;
    // One that no converter knows msgfmt only warns about.
    if (!QStringDecoder(qPrintable(charset)).isValid())
        return;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Stateless makes a character cut off at the end of the line an error instead of waiting
        // for more bytes.
        QStringDecoder decoder(qPrintable(charset), QStringDecoder::Flag::Stateless);
        // The decoder works lazily: the conversion to QString does the decoding, and hasError has
        // nothing to tell before it.
        const QString text = decoder(lines[i]);
        Q_UNUSED(text);
        if (decoder.hasError())
            problems.append({int(i + 1),
                             QStringLiteral("bytes that are no %1 text, the charset "
                                            "that Content-Type declares")
                                 .arg(charset)});
    }
}

} // namespace

bool PoEntry::isTranslated() const
{
    // One filled form is enough, so a partly translated plural counts as translated.
    for (const QString &translation : translations) {
        if (!translation.isEmpty())
            return true;
    }
    return false;
}

PoFile PoFile::parse(const QByteArray &content)
{
    Parser parser;
    // Empty lines stay in the list, so index + 1 is the line number in the file.
    const QByteArrayList lines = content.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i)
        parser.line(int(i + 1), lines[i]);
    parser.finish();

    PoFile file;
    file.m_entries = std::move(parser.entries);
    file.m_problems = std::move(parser.problems);
    // Needs the entries in place, since the charset comes from the header entry.
    checkCharset(lines, declaredCharset(file), file.m_problems);
    return file;
}

QString PoFile::headerField(QStringView name) const
{
    for (const PoEntry &entry : m_entries) {
        if (!entry.isHeader() || entry.translations.isEmpty())
            continue;
        for (QStringView line : QStringView(entry.translations.first()).split(u'\n')) {
            // The colon must follow at once, so "Plural" does not match "Plural-Forms:". The
            // comparison is case-sensitive and the first match wins.
            if (line.startsWith(name) && line.sliced(name.size()).startsWith(u':'))
                return line.sliced(name.size() + 1).trimmed().toString();
        }
    }
    return QString();
}
