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
class ZuitTokenizer final : public ZuitTokenStream
{
public:
    // The document must outlive the tokens. An element may be nested in at
    // most maxDepth - 1 others. entities are the texts that the reader's
    // resolver gives for undeclared entities. The stream then gives the
    // tokens of an accepted document from its first.
    bool read(QStringView document, qsizetype maxDepth, const QHash<QString, QString> &entities);

    bool next(Token *token) override;
    // Only a document read without error is accepted.
    bool hasError() const override { return false; }
    QString errorString() const override { return QString(); }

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

    bool readDocument(qsizetype maxDepth);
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
