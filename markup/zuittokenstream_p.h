// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITTOKENSTREAM_P_H
#define ZUITTOKENSTREAM_P_H

#include <QString>
#include <QStringView>

#include <span>

// The tokens of a wrapped message that the markup renderer consumes, as
// QXmlStreamReader reports them: ZuitTokenizer reads the documents nearly
// every message makes, ZuitReaderStream everything else. Views in a token
// stay valid until the next call of next().
class ZuitTokenStream
{
public:
    enum class Kind {
        StartElement,
        EndElement,
        Characters,
        // An element nested too deep, with all it holds, to be shown as text.
        KeptElement,
    };

    struct Attribute
    {
        QStringView name;
        QStringView value;
    };

    struct Token
    {
        Kind kind = Kind::Characters;
        // The qualified name of an element; of a kept element, that of the
        // last element started in it.
        QStringView name;
        // Character data with its references resolved (consecutive character
        // data may come in several tokens, as from the reader), or a kept
        // element as it stands in the document, empty when the document
        // fails inside it.
        QStringView text;
        std::span<const Attribute> attributes;
    };

    virtual ~ZuitTokenStream() = default;

    // The next token; false at the end of the document or at an error.
    virtual bool next(Token *token) = 0;
    virtual bool hasError() const = 0;
    virtual QString errorString() const = 0;
};

#endif
