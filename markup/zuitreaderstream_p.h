// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITREADERSTREAM_P_H
#define ZUITREADERSTREAM_P_H

#include "zuittokenstream_p.h"

#include <QString>
#include <QVarLengthArray>
#include <QXmlStreamReader>

#include <memory>
#include <optional>

// The tokens of a document as QXmlStreamReader reads it, for the documents
// that the tokenizer leaves to it. A document type declaration is an error:
// its entities could multiply the text, and the markup has entities of its
// own. An element nested in more than maxDepth others comes as one kept
// element.
//
// Setting up a reader costs about as much as reading a short message, so a
// reader that read a short document to the end without error is kept for
// the thread's next message. Any other is dropped: clearing undoes neither
// open tags nor declared entities, nor gives back the memory that a long
// document's elements took.
class ZuitReaderStream
{
public:
    // The document must outlive the stream; `spare` is the thread's kept
    // reader, if any.
    ZuitReaderStream(const QString &document, QXmlStreamEntityResolver *resolver,
                     qsizetype maxDepth, std::unique_ptr<QXmlStreamReader> &spare);
    ~ZuitReaderStream();
    ZuitReaderStream(const ZuitReaderStream &) = delete;
    ZuitReaderStream &operator=(const ZuitReaderStream &) = delete;

    // Inline, so that the renderer's instance reads the reader's tokens in
    // one loop.
    bool next(ZuitToken *token)
    {
        // Held past the start element, the attributes would make the reader
        // copy its own list when it reads the next one.
        m_readerAttributes.reset();
        while (!m_reader->atEnd()) {
            switch (readNext()) {
            case QXmlStreamReader::StartElement:
                if (m_depth > m_maxDepth)
                    readElementAsText(token);
                else
                    readStartElement(token);
                return true;
            case QXmlStreamReader::EndElement:
                --m_depth;
                *token
                    = {ZuitToken::Kind::EndElement, m_reader->qualifiedName(), QStringView(), {}};
                return true;
            case QXmlStreamReader::Characters:
                *token = {ZuitToken::Kind::Characters, QStringView(), m_reader->text(), {}};
                return true;
            default:
                break;
            }
        }
        return false;
    }
    bool hasError() const { return m_reader->hasError(); }
    QString errorString() const { return m_reader->errorString(); }

private:
    QXmlStreamReader::TokenType readNext()
    {
        const QXmlStreamReader::TokenType type = m_reader->readNext();
        if (type != QXmlStreamReader::DTD)
            return type;
        refuseDocumentType();
        return QXmlStreamReader::Invalid;
    }
    void refuseDocumentType();
    void readStartElement(ZuitToken *token);
    void readElementAsText(ZuitToken *token);

    std::unique_ptr<QXmlStreamReader> &m_spare;
    std::unique_ptr<QXmlStreamReader> m_reader;
    const QString &m_document;
    const qsizetype m_maxDepth;
    qsizetype m_depth = 0;
    // What the views of the last start element's attributes point into.
    std::optional<QXmlStreamAttributes> m_readerAttributes;
    QVarLengthArray<ZuitToken::Attribute, 4> m_attributes;
    QString m_lastName;
};

#endif
