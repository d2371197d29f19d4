// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITREADERSTREAM_P_H
#define ZUITREADERSTREAM_P_H

#include "zuittokenstream_p.h"

#include <QString>
#include <QVarLengthArray>
#include <QXmlStreamReader>

#include <memory>

// The tokens of a document as QXmlStreamReader reads it, for the documents
// that the tokenizer leaves to it. A document type declaration is an error:
// its entities could multiply the text, and the markup has entities of its
// own. An element nested in more than maxDepth others comes as one kept
// element: every level of formatted elements copies its content once more.
//
// Setting up a reader costs about as much as reading a short message, so a
// reader that read its document to the end without error is kept for the
// thread's next message. A reader whose document failed is dropped: clearing
// undoes neither open tags nor declared entities.
class ZuitReaderStream final : public ZuitTokenStream
{
public:
    // The document must outlive the stream.
    ZuitReaderStream(const QString &document, QXmlStreamEntityResolver *resolver,
                     qsizetype maxDepth);
    ~ZuitReaderStream() override;
    ZuitReaderStream(const ZuitReaderStream &) = delete;
    ZuitReaderStream &operator=(const ZuitReaderStream &) = delete;

    bool next(Token *token) override;
    bool hasError() const override { return m_reader->hasError(); }
    QString errorString() const override { return m_reader->errorString(); }

private:
    struct SpareReader
    {
        std::unique_ptr<QXmlStreamReader> reader;
    };

    QXmlStreamReader::TokenType readNext();
    void readStartElement(Token *token);
    void readElementAsText(Token *token);

    std::unique_ptr<QXmlStreamReader> &m_spare;
    std::unique_ptr<QXmlStreamReader> m_reader;
    const QString &m_document;
    const qsizetype m_maxDepth;
    qsizetype m_depth = 0;
    // What the views of the last start element's attributes point into.
    QXmlStreamAttributes m_readerAttributes;
    QVarLengthArray<Attribute, 4> m_attributes;
    QString m_lastName;
};

#endif
