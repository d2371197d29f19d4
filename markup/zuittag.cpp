// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zuittag_p.h"

#include "zuitlogging_p.h"
#include "zuitpatterncache_p.h"
#include "zuitstaticdata_p.h"

#include <QVarLengthArray>

QString attributeKey(QStringList attributeNames)
{
    if (attributeNames.isEmpty()) {
        static const QString noAttributes = QStringLiteral("[]");
        return noAttributes;
    }
    attributeNames.sort();
    QString key = QStringLiteral("[");
    key += attributeNames.join(QLatin1Char(' '));
    key += QLatin1Char(']');
    return key;
}

// The entry under key and format, without copying the inner table.
template<typename T>
static T lookUp(const QHash<QString, QHash<Zuit::VisualFormat, T>> &table, const QString &key,
                Zuit::VisualFormat format, const T &fallback)
{
    const auto byFormat = table.constFind(key);
    return byFormat != table.cend() ? byFormat->value(format, fallback) : fallback;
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
    if (const Zuit::TagFormatter formatter
        = lookUp(formatters, key, format, Zuit::TagFormatter(nullptr)))
        content = formatter(languages, name, attributes, text, tagPath, format);

    if (pattern->isEmpty())
        return content;
    QVarLengthArray<QString, 4> arguments;
    arguments.append(std::move(content));
    if (!attributes.isEmpty()) {
        for (const QString &attribute : lookUp(attributeOrders, key, format, QStringList()))
            arguments.append(attributes.value(attribute));
    }
    return ZuitPatternCache::apply(*pattern, languages, arguments);
}
