// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITTOKENIZER_P_H
#define ZUITTOKENIZER_P_H

#include "zuittokenstream_p.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

// Reads the documents that nearly every message makes into the tokens that
// QXmlStreamReader reports for them, in a fraction of its time: one element
// holding elements with ASCII names, attributes in quotes, character data,
// the predefined entities, entities of the reader's resolver that stand for
// one plain character, and character references. A document with anything
// else (a comment, processing instruction, CDATA section or document type,
// another entity reference, a name beyond those characters,
// a carriage return, white space written in an attribute value, nesting
// deeper than the limit, any error) is refused as a whole, before a token is
// used, and left to the reader, which decides what it means.
class ZuitTokenizer
{
    using Kind = ZuitToken::Kind;
    using Attribute = ZuitToken::Attribute;

public:
    // The document must outlive the tokens. An element may be nested in at
    // most maxDepth - 1 others. entities are the texts that the reader's
    // resolver gives for undeclared entities. next() then gives the tokens
    // of an accepted document from its first.
    bool read(QStringView document, qsizetype maxDepth, const QHash<QString, QString> &entities);

    bool next(ZuitToken *token)
    {
        if (m_nextToken >= m_tokens.size())
            return false;
        const ReadToken &read = m_tokens[m_nextToken++];
        const std::span<const Attribute> attributes(m_attributes.cbegin() + read.firstAttribute,
                                                    std::size_t(read.attributeCount));
        if (read.kind == Kind::Characters)
            *token = {read.kind, QStringView(), read.text, attributes};
        else
            *token = {read.kind, read.text, QStringView(), attributes};
        return true;
    }
    // Only a document read without error is accepted.
    bool hasError() const { return false; }
    QString errorString() const { return QString(); }

private:
    enum class Place { Content, Attribute };

    // Attributes by index: the list grows while the document is read.
    struct ReadToken
    {
        Kind kind = Kind::Characters;
        // The qualified name of an element, or character data.
        QStringView text;
        qsizetype firstAttribute = 0;
        qsizetype attributeCount = 0;
    };

    bool readTag(QVarLengthArray<QStringView, 16> &open, qsizetype maxDepth);
    bool readEndTag(QVarLengthArray<QStringView, 16> &open);
    bool readAttribute(qsizetype firstAttribute);
    bool readCharacters();
    QStringView readName();
    bool skipSpace();
    bool readText(char16_t end, Place place, QStringView *text);
    bool appendReference(Place place);
    QChar entityCharacter(QStringView name) const;

    const QHash<QString, QString> *m_entities = nullptr;
    QStringView m_document;
    qsizetype m_pos = 0;
    QVarLengthArray<ReadToken, 32> m_tokens;
    QVarLengthArray<Attribute, 8> m_attributes;
    qsizetype m_nextToken = 0;
    // Texts with references resolved. It is reserved to the document's size
    // before the first is added, and a resolved text is never longer than
    // what it was read from, so views into it stay valid.
    QString m_resolved;
};

#endif
