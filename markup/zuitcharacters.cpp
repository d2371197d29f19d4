// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zuitcharacters_p.h"

#include "logtext_p.h"
#include "zuit_p.h"

namespace {

// Swaps characters that cannot pass through XML parsing for two-unit pairs and turns them back
// afterwards. ZuitFormatter::format runs protectForReader before rendering and restoreProtected
// after it. payloadFor and characterOfPayload must stay exact inverses, because escaping relies on
// the one, restoring and quoting on the other. The loops that replace characters copy untouched
// text in whole runs, with runStart marking the first unit not yet copied.
constexpr char16_t protectionMark = 0xfdd0;
constexpr char16_t payloadBase = 0xe000;
// Payload codes: a control character's own code (below 0x100), then these.
constexpr char16_t payloadOfFffe = 0x100;
constexpr char16_t payloadOfFfff = 0x101;
// The mark needs a code of its own: an argument holding U+FDD0 followed by U+E01B would otherwise
// be restored as an escape character.
constexpr char16_t payloadOfMark = 0x102;

// Carriage return counts as a control here although the reader accepts it. Tab and newline do not,
// so callers that must catch them test for them separately.
bool isControl(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n') || (c >= 0x7f && c < 0xa0);
}

// XML 1.0 allows tab, newline and carriage return of the C0 controls only.
bool isRefusedByReader(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xfffe || c == 0xffff;
}

// Most characters of an argument: above the special characters, no control
// character, surrogate or noncharacter.
bool isPlainInArgument(char16_t c)
{
    return (c > u'>' && c < 0x7f) || (c >= 0xa0 && c < 0xd800)
        || (c >= 0xe000 && c < protectionMark) || (c > protectionMark && c < 0xfffe);
}

// Where the first character that the reader refuses, a surrogate or, in
// terminal text, DEL or a C1 control stands: most messages have none. One
// comparison covers U+0020 to U+D7FF, one more DEL and C1.
qsizetype firstGuardedForReader(QStringView text, bool terminal)
{
    const char16_t *const begin = text.utf16();
    const char16_t *const end = begin + text.size();
    const char16_t *at = begin;
    while (at != end
           && (char16_t(*at - 0x20) < char16_t(0xd800 - 0x20) || (*at > 0xdfff && *at < 0xfffe))
           && !(terminal && char16_t(*at - 0x7f) < char16_t(0xa0 - 0x7f)))
        ++at;
    return at - begin;
}

// The reader makes a line feed of a carriage return that ends no line, text
// without tags keeps it, and a terminal goes back to the start of the line.
bool isLoneCarriageReturn(QStringView text, qsizetype i)
{
    return text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n');
}

// Terminal text also guards what XML allows but a terminal must not get raw.
bool isGuardedForReader(QStringView text, qsizetype i, bool terminal)
{
    const char16_t c = text[i].unicode();
    if (isRefusedByReader(c))
        return true;
    return terminal && ((c >= 0x7f && c < 0xa0) || isLoneCarriageReturn(text, i));
}

// Takes only units below U+0100 or the three listed ones; another would leave the payload range or
// hit a code already in use. U+001B becomes U+E01B.
char16_t payloadFor(char16_t c)
{
    switch (c) {
    case 0xfffe:
        return payloadBase + payloadOfFffe;
    case 0xffff:
        return payloadBase + payloadOfFfff;
    case protectionMark:
        return payloadBase + payloadOfMark;
    default:
        return payloadBase + c;
    }
}

// The character a payload stands for; -1 when it is no payload.
int characterOfPayload(char16_t payload)
{
    if (payload < payloadBase || payload > payloadBase + payloadOfMark)
        return -1;
    const char16_t code = payload - payloadBase;
    switch (code) {
    case payloadOfFffe:
        return 0xfffe;
    case payloadOfFfff:
        return 0xffff;
    case payloadOfMark:
        return protectionMark;
    default:
        return code < 0x100 ? int(code) : -1;
    }
}

// In D83D D83D DE00 only the first unit is lone: the second has its low half after it, the third
// its high half before it.
bool isLoneSurrogate(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate())
        return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text[i - 1].isHighSurrogate();
    return false;
}

void appendProtected(QString &out, char16_t c)
{
    out += QChar(protectionMark);
    out += QChar(payloadFor(c));
}

bool isProtectedPair(QStringView text, qsizetype i)
{
    return text[i] == QChar(protectionMark) && i + 1 < text.size()
        && characterOfPayload(text[i + 1].unicode()) >= 0;
}

} // namespace

// Appends to out without clearing it. For "a<b" the run "a" is copied, then the reference, and "b"
// follows as the final run.
void Zuit::appendEscapedArgument(QString &out, QStringView text)
{
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (isPlainInArgument(c))
            continue;
        const QLatin1String reference = entityReferenceOf(text[i]);
        const bool special = !reference.isEmpty();
        // Tabs and newlines too: the reader turns them into spaces in
        // attribute values.
        const bool guarded
            = c < 0x20 || isControl(c) || c == 0xfffe || c == 0xffff || c == protectionMark;
        const bool lone = QChar::isSurrogate(c) && isLoneSurrogate(text, i);
        if (!special && !guarded && !lone)
            continue;
        out += text.sliced(runStart, i - runStart);
        if (special)
            out += reference;
        else if (guarded)
            appendProtected(out, c);
        else
            out += QChar(QChar::ReplacementCharacter);
        runStart = i + 1;
    }
    out += text.sliced(runStart);
}

QString Zuit::escapeArgument(const QString &text)
{
    QString result;
    result.reserve(text.size());
    appendEscapedArgument(result, text);
    return result;
}

void Zuit::appendResolvedCharacter(QString &out, QStringView character)
{
    // A replacement of several units, such as the surrogate pair of a code point above U+FFFF, is
    // tested as a space and so appended whole.
    const char16_t c = character.size() == 1 ? character.front().unicode() : u' ';
    if (isControl(c) || c == 0xfffe || c == 0xffff)
        appendProtected(out, c);
    else
        out += character;
}

void Zuit::appendTokenText(QString &out, QStringView text, Zuit::VisualFormat format)
{
    if (format != Zuit::TermText) {
        appendEscaped(out, text);
        return;
    }
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // The special characters and the controls are all below U+00A0.
        if (c >= 0xa0)
            continue;
        const QLatin1String reference = entityReferenceOf(text[i]);
        const bool control = isControl(c);
        if (reference.isEmpty() && !control)
            continue;
        out += text.sliced(runStart, i - runStart);
        if (control)
            appendProtected(out, c);
        else
            out += reference;
        runStart = i + 1;
    }
    out += text.sliced(runStart);
}

QString Zuit::protectForReader(const QString &text, Zuit::VisualFormat format)
{
    const QStringView view(text);
    const bool terminal = format == Zuit::TermText;
    const qsizetype first = firstGuardedForReader(view, terminal);
    if (first == view.size())
        return text;
    QString result;
    qsizetype runStart = 0;
    for (qsizetype i = first; i < view.size(); ++i) {
        const char16_t c = view[i].unicode();
        const bool guarded = isGuardedForReader(view, i, terminal);
        const bool lone = QChar::isSurrogate(c) && isLoneSurrogate(view, i);
        if (!guarded && !lone)
            continue;
        if (result.isNull())
            result.reserve(text.size() + 16);
        result += view.sliced(runStart, i - runStart);
        if (guarded)
            appendProtected(result, c);
        else
            result += QChar(QChar::ReplacementCharacter);
        runStart = i + 1;
    }
    if (result.isNull())
        return text;
    result += view.sliced(runStart);
    return result;
}

QString Zuit::restoreProtected(const QString &text, Zuit::VisualFormat format)
{
    if (!text.contains(QChar(protectionMark)))
        return text;
    const QStringView view(text);
    QString result;
    result.reserve(text.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < view.size(); ++i) {
        if (!isProtectedPair(view, i))
            continue;
        result += view.sliced(runStart, i - runStart);
        const int c = characterOfPayload(view[i + 1].unicode());
        if (format == Zuit::TermText && isControl(char16_t(c)))
            LogText::appendCodeEscape(result, char16_t(c));
        else
            result += QChar(char16_t(c));
        ++i;
        runStart = i + 1;
    }
    result += view.sliced(runStart);
    return result;
}

QString Zuit::quotedForLog(QStringView text)
{
    return LogText::escaped(restoreProtected(text.toString(), Zuit::PlainText));
}
