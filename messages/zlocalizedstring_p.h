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

#include <cstddef>

class ZLocalizedStringPrivate : public QSharedData
{
public:
    // The empty message; its texts are null.
    ZLocalizedStringPrivate() { }
    // The record an entry function makes; a null context or plural is none.
    ZLocalizedStringPrivate(const char *domain, const char *context, const char *text,
                            const char *plural, bool markupAware);

    // The message's texts; null when absent (null and empty differ for
    // context and plural). The text and the plural are followed by a NUL in
    // memory, the context by EOT and the text. Valid while the record is.
    QByteArray context() const { return textAt(m_context); }
    QByteArray text() const { return textAt(m_text); }
    QByteArray plural() const { return textAt(m_plural); }
    // The key that catalogs know the message by: "context\004text", or the
    // text alone.
    QByteArrayView catalogKey() const { return textsUpTo(m_text); }
    // Every text as the record keeps them, "context\004text\0plural" with
    // only the parts there are: with hasContext() and hasPlural(), they tell
    // one message from another.
    QByteArrayView allTexts() const { return textsUpTo(m_plural.length < 0 ? m_text : m_plural); }
    bool hasContext() const { return m_context.length >= 0; }
    bool hasPlural() const { return m_plural.length >= 0; }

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

    // Records come from a few blocks that the thread keeps: an application
    // makes and drops one for nearly every text it shows.
    static void *operator new(std::size_t size);
    static void operator delete(void *block);

    // Records the plural number from an integral argument, once per chain.
    void capturePluralNumber(quint64 absoluteValue);
    void appendArgument(QString argument, QVariant value);

    QByteArray domain;
    QStringList languages;
    int format = Zuit::UndefinedFormat;
    // Kept in the record: most messages take one or two arguments.
    QVarLengthArray<QString, 2> arguments;
    QVarLengthArray<QVariant, 2> values;
    // An argument that is a message of its own, converted with this one.
    struct NestedArgument
    {
        qsizetype index;
        ZLocalizedString message;
        int fieldWidth;
        QChar fillChar;
    };
    // By index, as they are given; most messages nest one at most.
    QVarLengthArray<NestedArgument, 1> nestedArguments;
    bool numberSet = false;
    quint64 number = 0;
    int numberOrdinal = 0;
    QHash<QString, QString> dynamicContext;
    bool markupAware = false;
    bool relaxedSubs = false;

private:
    // Where a text lies among the record's texts; a negative length is none.
    struct Span
    {
        qsizetype offset = 0;
        qsizetype length = -1;
    };

    QByteArray textAt(Span span) const
    {
        return span.length < 0 ? QByteArray()
                               : QByteArray::fromRawData(texts() + span.offset, span.length);
    }
    const char *texts() const { return m_spilled.isNull() ? m_inline : m_spilled.constData(); }
    // From the first text present to the end of `last`.
    QByteArrayView textsUpTo(Span last) const
    {
        const qsizetype start = m_context.length >= 0 ? m_context.offset : m_text.offset;
        return QByteArrayView(texts() + start,
                              last.offset + qMax<qsizetype>(last.length, 0) - start);
    }

    // Texts that fit are kept in the record itself, which spares most
    // messages an allocation; longer ones in a buffer that copies of the
    // record share. Offsets, not addresses, so that a copy of the record
    // reads its own. Neither is written once the record is made.
    static constexpr qsizetype InlineSize = 128;
    Span m_context;
    Span m_text;
    Span m_plural;
    char m_inline[InlineSize];
    QByteArray m_spilled;
};

#endif
