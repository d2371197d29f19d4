// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zuittagformatters_p.h"

#include "conversioncontext_p.h"
#include "zuitpatterncache_p.h"
#include "zuitstaticdata_p.h"

#include <QDir>
#include <QStringTokenizer>

#include <algorithm>

QString Zuit::formatFilename(ConversionContext &, const QString &text, Zuit::VisualFormat)
{
    return QDir::toNativeSeparators(text);
}

// The delimiter message of a format; a format without one gets the empty message.
static const ZLocalizedString &
delimiterFor(const QHash<Zuit::VisualFormat, ZLocalizedString> &table, Zuit::VisualFormat format)
{
    static const ZLocalizedString none;
    const auto delimiter = table.constFind(format);
    return delimiter != table.cend() ? *delimiter : none;
}

// Joins the parts of text between delimiters, dropping empty ones. The
// joining text is only translated once a second part needs it.
template<typename Delimiter, typename PartFunction>
static QString joinParts(QStringView text, Delimiter delimiter, const ZLocalizedString &joiner,
                         ConversionContext &context, PartFunction part)
{
    QString result;
    // Room for short delimiters; longer translations grow it once more.
    result.reserve(text.size() + 8);
    QString joinText;
    bool first = true;
    for (const QStringView piece : qTokenize(text, delimiter, Qt::SkipEmptyParts)) {
        if (!first) {
            if (joinText.isNull())
                joinText = context.patterns().text(context, joiner);
            result += joinText;
        }
        part(result, piece);
        first = false;
    }
    return result;
}

// The entry of a key name in any letter case. Names of ASCII letters are
// lower-cased on the stack: a shortcut's keys are looked up one by one.
static QHash<QString, ZLocalizedString>::const_iterator
findKeyName(const QHash<QString, ZLocalizedString> &names, QStringView key)
{
    constexpr qsizetype maxAsciiName = 32;
    char16_t lower[maxAsciiName];
    const bool ascii = key.size() <= maxAsciiName
        && std::all_of(key.cbegin(), key.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii)
        return names.constFind(key.toString().toLower());
    std::transform(key.cbegin(), key.cend(), lower, [](QChar c) {
        const char16_t u = c.unicode();
        return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
    });
    return names.constFind(
        QString::fromRawData(reinterpret_cast<const QChar *>(lower), key.size()));
}

QString Zuit::formatShortcut(ConversionContext &context, const QString &text,
                             Zuit::VisualFormat format)
{
    const ZuitStaticData *data = ZuitStaticData::instance();
    if (!data)
        return text;

    const auto appendKey = [&](QString &result, QStringView part) {
        const QStringView key = part.trimmed();
        const auto name = findKeyName(data->keyNames, key);
        if (name != data->keyNames.cend())
            result += context.patterns().text(context, *name);
        else
            result += key;
    };
    // Whichever of "+" and "-" comes first separates the keys; the other may be a key.
    const auto delimiter = std::find_if(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char('+') || c == QLatin1Char('-');
    });
    if (delimiter == text.cend()) {
        QString result;
        appendKey(result, text);
        return result;
    }
    return joinParts(text, *delimiter, delimiterFor(data->keyDelimiters, format), context,
                     appendKey);
}

// The content arrives with ">" as an entity reference, so "->" reads "-&gt;".
static QLatin1String firstPathDelimiter(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('|'))
            return QLatin1String("|");
        if (text[i] != QLatin1Char('-'))
            continue;
        const QStringView rest = text.sliced(i + 1);
        if (rest.startsWith(QLatin1Char('>')))
            return QLatin1String("->");
        if (rest.startsWith(QLatin1String("&gt;")))
            return QLatin1String("-&gt;");
    }
    return QLatin1String();
}

QString Zuit::formatInterface(ConversionContext &context, const QString &text,
                              Zuit::VisualFormat format)
{
    const QLatin1String delimiter = firstPathDelimiter(text);
    if (delimiter.isEmpty())
        return text;
    const ZuitStaticData *data = ZuitStaticData::instance();
    if (!data)
        return text;
    const ZLocalizedString &joiner = delimiterFor(data->pathDelimiters, format);
    const auto appendPart = [](QString &result, QStringView part) { result += part; };
    // The search for one character is the faster one.
    if (delimiter.size() == 1)
        return joinParts(text, delimiter.front(), joiner, context, appendPart);
    return joinParts(text, delimiter, joiner, context, appendPart);
}
