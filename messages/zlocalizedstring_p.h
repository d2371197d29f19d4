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
    // The empty message; its texts are null.
    ZLocalizedStringPrivate() { }
    // The record an entry function makes; a null context or plural is none.
    ZLocalizedStringPrivate(const char *domain, const char *context, const char *text,
                            const char *plural, bool markupAware);

    // The message's texts, each followed by a NUL in memory; null when absent
    // (null and empty differ for context and plural). Valid while the record is.
    QByteArray context() const { return textAt(m_context); }
    QByteArray text() const { return textAt(m_text); }
    QByteArray plural() const { return textAt(m_plural); }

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
