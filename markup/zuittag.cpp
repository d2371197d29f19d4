#include "zuittag_p.h"

#include "zuitlogging_p.h"
#include "zuitstaticdata_p.h"

QString attributeKey(QStringList attributeNames)
{
    attributeNames.sort();
    return QLatin1Char('[') + attributeNames.join(QLatin1Char(' ')) + QLatin1Char(']');
}

static QString formatName(Zuit::VisualFormat format)
{
    const ZuitStaticData *data = ZuitStaticData::instance();
    return data ? data->formatNames.value(format) : QString();
}

QString ZuitTag::format(const QStringList &languages, const QHash<QString, QString> &attributes,
                        const QString &text, const QStringList &tagPath,
                        Zuit::VisualFormat format) const
{
    const QString key = attributeKey(attributes.keys());
    const auto keyPatterns = patterns.constFind(key);
    if (keyPatterns == patterns.cend()) {
        qCWarning(ZUIT_LOG).noquote()
            << QStringLiteral("Undefined attribute combination for tag <%1>: %2.").arg(name, key);
        return text;
    }
    const auto pattern = keyPatterns->constFind(format);
    if (pattern == keyPatterns->cend()) {
        qCWarning(ZUIT_LOG).noquote()
            << QStringLiteral("Undefined visual format for tag <%1> and attribute combination %2: "
                              "%3.")
                   .arg(name, key, formatName(format));
        return text;
    }

    QString content = text;
    if (const Zuit::TagFormatter formatter = formatters.value(key).value(format))
        content = formatter(languages, name, attributes, text, tagPath, format);

    ZLocalizedString message = pattern->relaxSubs();
    if (message.isEmpty())
        return content;
    message = message.subs(content);
    for (const QString &attribute : attributeOrders.value(key).value(format))
        message = message.subs(attributes.value(attribute));
    return message.ignoreMarkup().toString(languages);
}
