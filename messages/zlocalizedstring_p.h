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
    // A record that keeps its context, text and plural right after itself,
    // in the same allocation: a message made from C strings costs one.
    static ZLocalizedStringPrivate *create(const char *context, const char *text,
                                           const char *plural);
    // A copy of `other` with its own copy of the kept texts.
    static ZLocalizedStringPrivate *copyOf(const ZLocalizedStringPrivate &other);
    static void operator delete(void *record) { ::operator delete(record); }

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
    ZLocalizedStringPrivate(const ZLocalizedStringPrivate &other) = default;

    char *keptTexts() { return reinterpret_cast<char *>(this + 1); }
    const char *keptTexts() const { return reinterpret_cast<const char *>(this + 1); }
    QByteArray rebased(const QByteArray &bytes, const ZLocalizedStringPrivate &from);

    // The bytes after the record that hold context, text and plural, which
    // are raw byte arrays over them.
    std::size_t keptSize = 0;
};

// Copies go through copyOf, which moves the kept texts along.
template<> ZLocalizedStringPrivate *QSharedDataPointer<ZLocalizedStringPrivate>::clone();

#endif
