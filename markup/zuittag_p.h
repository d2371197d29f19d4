// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITTAG_P_H
#define ZUITTAG_P_H

#include "zlocalizedstring.h"
#include "zuitsetup.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// "[" + the names sorted + "]", separated by single spaces: the key of an
// attribute combination.
QString attributeKey(QStringList attributeNames);

class ConversionContext;

// The content formatter of a built-in tag, which reads the conversion it
// renders for (Zuit::TagFormatter is the applications' own kind).
using ZuitBuiltinFormatter
    = QString (*)(ConversionContext &context, const QString &text, Zuit::VisualFormat format);

// How a tag with one attribute combination renders into one format.
struct ZuitTagPattern
{
    // The placeholders after %1 take the attribute values in this order.
    QStringList attributeOrder;
    ZLocalizedString pattern;
    Zuit::TagFormatter formatter = nullptr;
    ZuitBuiltinFormatter builtinFormatter = nullptr;
};

// One tag of a domain's markup setup: its class and a pattern per attribute
// combination and visual format.
class ZuitTag
{
public:
    // Applies the pattern for the attributes present and the format to the
    // element's formatted content.
    QString format(ConversionContext &context, const QHash<QString, QString> &attributes,
                   const QString &text, const QStringList &tagPath,
                   Zuit::VisualFormat format) const;

    QString name;
    Zuit::TagClass tagClass = Zuit::PhraseTag;
    QSet<QString> knownAttributes;
    QHash<QString, QHash<Zuit::VisualFormat, ZuitTagPattern>> patterns;
    int leadingNewlines = 0;
};

#endif
