// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZLOCALIZEDSTRING_P_H
#define ZLOCALIZEDSTRING_P_H

#include "zlocalizedstring.h"

#include <QHash>
#include <QList>
#include <QSharedData>
#include <QVarLengthArray>
#include <QVariant>

class ZLocalizedStringPrivate : public QSharedData
{
public:
    ZLocalizedStringPrivate() = default;
    // Context, text and plural (null when absent) in one buffer of their own.
    ZLocalizedStringPrivate(const char *context, const char *text, const char *plural);

    // A moved-from message has no record and reads as the empty message.
    static const ZLocalizedStringPrivate &of(const ZLocalizedString &message)
    {
        return message.d ? *message.d.constData() : empty();
    }
    // The message's own record, copied first if another value shares it.
    static ZLocalizedStringPrivate &ownedBy(ZLocalizedString &message)
    {
        if (!message.d)
            message.d = new ZLocalizedStringPrivate;
        return *message.d;
    }
    static const ZLocalizedStringPrivate &empty();

    // Records the plural number from an integral argument, once per chain.
    void capturePluralNumber(quint64 absoluteValue);
    void appendArgument(QString argument, QVariant value);

    QByteArray domain;
    QStringList languages;
    int format = Zuit::UndefinedFormat;
    QByteArray context;
    QByteArray text;
    QByteArray plural;
    // Kept in the record: most messages take one or two arguments.
    QVarLengthArray<QString, 2> arguments;
    QVarLengthArray<QVariant, 2> values;
    QHash<int, ZLocalizedString> nestedArguments;
    QHash<int, int> nestedFieldWidths;
    QHash<int, QChar> nestedFillChars;
    bool numberSet = false;
    quint64 number = 0;
    int numberOrdinal = 0;
    QHash<QString, QString> dynamicContext;
    bool markupAware = false;
    bool relaxedSubs = false;

private:
    // Holds the texts that context, text and plural were made with, each
    // ending in a NUL; they are raw byte arrays over it, which copies of the
    // record share with it. Never written once made.
    QByteArray m_texts;
};

#endif
