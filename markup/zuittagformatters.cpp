#include "zuittagformatters_p.h"

#include "zuitstaticdata_p.h"

#include <QDir>

#include <algorithm>

QString Zuit::formatFilename(const QStringList &, const QString &, const QHash<QString, QString> &,
                             const QString &text, const QStringList &, Zuit::VisualFormat)
{
    return QDir::toNativeSeparators(text);
}

QString Zuit::formatShortcut(const QStringList &languages, const QString &,
                             const QHash<QString, QString> &, const QString &text,
                             const QStringList &, Zuit::VisualFormat format)
{
    const ZuitStaticData *data = ZuitStaticData::instance();
    if (!data)
        return text;

    // Whichever of "+" and "-" comes first separates the keys; the other may be a key.
    QStringList keys;
    const auto delimiter = std::find_if(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char('+') || c == QLatin1Char('-');
    });
    if (delimiter != text.cend())
        keys = text.split(*delimiter, Qt::SkipEmptyParts);
    else
        keys.append(text);

    for (QString &key : keys) {
        key = key.trimmed();
        const auto name = data->keyNames.constFind(key.toLower());
        if (name != data->keyNames.cend())
            key = name->toString(languages);
    }
    return keys.join(data->keyDelimiters.value(format).toString(languages));
}

// The content arrives with ">" as an entity reference, so "->" reads "-&gt;".
static QStringView firstPathDelimiter(QStringView text)
{
    static const QStringView delimiters[] = {u"|", u"->", u"-&gt;"};
    for (qsizetype i = 0; i < text.size(); ++i) {
        for (const QStringView delimiter : delimiters) {
            if (text.sliced(i).startsWith(delimiter))
                return delimiter;
        }
    }
    return {};
}

QString Zuit::formatInterface(const QStringList &languages, const QString &,
                              const QHash<QString, QString> &, const QString &text,
                              const QStringList &, Zuit::VisualFormat format)
{
    const QStringView delimiter = firstPathDelimiter(text);
    if (delimiter.isEmpty())
        return text;
    const ZuitStaticData *data = ZuitStaticData::instance();
    if (!data)
        return text;
    const QStringList parts = text.split(delimiter.toString(), Qt::SkipEmptyParts);
    return parts.join(data->pathDelimiters.value(format).toString(languages));
}
