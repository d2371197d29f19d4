// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zuittag_p.h"

#include "conversioncontext_p.h"
#include "logtext_p.h"
#include "zuitlogging_p.h"
#include "zuitpatterncache_p.h"
#include "zuitstaticdata_p.h"

#include <QVarLengthArray>

// Renders one markup element by picking a pattern in two steps, first by attribute combination and
// then by visual format. The combination is looked up through a key that sorts the names, because
// a hash returns them in no fixed order: "b" and "a" give "[a b]", and no attributes give "[]".
// The content then passes through an optional formatter and into the pattern.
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

static QString formatName(Zuit::VisualFormat format)
{
    const ZuitStaticData *data = ZuitStaticData::instance();
    return data ? data->formatNames.value(format) : QString();
}

// When either lookup fails, a warning is logged and the content comes back as it was, without its
// formatter being run.
QString ZuitTag::format(ConversionContext &context, const QHash<QString, QString> &attributes,
                        const QString &text, const QStringList &tagPath,
                        Zuit::VisualFormat format) const
{
    const QString key = attributeKey(attributes.keys());
    const auto keyPatterns = patterns.constFind(key);
    if (keyPatterns == patterns.cend()) {
        qCWarning(ZUIT_LOG).noquote()
            << QStringLiteral("Undefined attribute combination for tag <%1>: %2.")
                   .arg(LogText::escaped(name), LogText::escaped(key));
        return text;
    }
    const auto pattern = keyPatterns->constFind(format);
    if (pattern == keyPatterns->cend()) {
        qCWarning(ZUIT_LOG).noquote()
            << QStringLiteral("Undefined visual format for tag <%1> and attribute combination %2: "
                              "%3.")
                   .arg(LogText::escaped(name), LogText::escaped(key), formatName(format));
        return text;
    }

    // A built-in formatter takes precedence over an application's; with neither, the content is
    // used unchanged.
    QString content = pattern->builtinFormatter ? pattern->builtinFormatter(context, text, format)
        : pattern->formatter
        ? pattern->formatter(context.patternLanguages(), name, attributes, text, tagPath, format)
        : text;
    if (pattern->pattern.isEmpty())
        return content;
    // The content becomes %1 and the attribute values follow in attributeOrder, not in the key's
    // sorted order: with the order "b", "a", %2 is the value of "b".
    QVarLengthArray<QString, 4> arguments;
    arguments.append(std::move(content));
    for (const QString &attribute : pattern->attributeOrder)
        arguments.append(attributes.value(attribute));
    return context.patterns().apply(context, pattern->pattern, arguments);
}
