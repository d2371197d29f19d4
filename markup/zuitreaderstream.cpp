// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// The reader's tokens, one by one; a deep element is read to its end tag
// and handed out as the slice of the document it covers.
#include "zuitreaderstream_p.h"

namespace {

// A reader keeps, cleared, the memory that its last document's attributes
// and texts took: some 20 bytes per character of it. Only one that read a
// short document is kept for the thread's next message, whose set-up it
// spares; a long one costs far more to read than to set up.
constexpr qsizetype MaxDocumentOfKeptReader = 4096;

} // namespace

ZuitReaderStream::ZuitReaderStream(const QString &document, QXmlStreamEntityResolver *resolver,
                                   qsizetype maxDepth, std::unique_ptr<QXmlStreamReader> &spare)
    : m_spare(spare)
    , m_reader(std::move(m_spare))
    , m_document(document)
    , m_maxDepth(maxDepth)
{
    if (m_reader)
        m_reader->clear();
    else
        m_reader = std::make_unique<QXmlStreamReader>();
    m_reader->setEntityResolver(resolver);
    m_reader->addData(document);
}

// A rendering nested in this one may have put its reader back meanwhile.
ZuitReaderStream::~ZuitReaderStream()
{
    if (m_document.size() <= MaxDocumentOfKeptReader && m_reader->atEnd() && !m_reader->hasError()
        && !m_spare)
        m_spare = std::move(m_reader);
}

// The one place that refuses a document type declaration: its entities
// could multiply the text, and the markup has entities of its own.
void ZuitReaderStream::refuseDocumentType()
{
    m_reader->raiseError(QStringLiteral("Document type declaration not allowed"));
}

void ZuitReaderStream::readStartElement(ZuitToken *token)
{
    ++m_depth;
    m_readerAttributes = m_reader->attributes();
    // Most elements have none, and clearing reallocates even an empty list.
    if (!m_attributes.isEmpty())
        m_attributes.clear();
    for (const QXmlStreamAttribute &attribute : std::as_const(*m_readerAttributes))
        m_attributes.append({attribute.qualifiedName(), attribute.value()});
    *token
        = {ZuitToken::Kind::StartElement, m_reader->qualifiedName(), QStringView(), m_attributes};
}

void ZuitReaderStream::readElementAsText(ZuitToken *token)
{
    // The reader stands right after the start tag; attribute values hold no "<".
    const qsizetype start
        = m_document.lastIndexOf(QLatin1Char('<'), m_reader->characterOffset() - 1);
    m_lastName = m_reader->qualifiedName().toString();
    for (int open = 1; open > 0 && !m_reader->atEnd();) {
        switch (readNext()) {
        case QXmlStreamReader::StartElement:
            m_lastName = m_reader->qualifiedName().toString();
            ++open;
            break;
        case QXmlStreamReader::EndElement:
            --open;
            break;
        default:
            break;
        }
    }
    QStringView text;
    if (!m_reader->hasError())
        text = QStringView(m_document).sliced(start, m_reader->characterOffset() - start);
    *token = {ZuitToken::Kind::KeptElement, m_lastName, text, {}};
}
