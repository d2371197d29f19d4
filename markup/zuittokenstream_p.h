// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITTOKENSTREAM_P_H
#define ZUITTOKENSTREAM_P_H

#include <QString>
#include <QStringView>

#include <concepts>
#include <span>

// One token of a wrapped message, as QXmlStreamReader reports it.
struct ZuitToken
{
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

    Kind kind = Kind::Characters;
    // The qualified name of an element; of a kept element, that of the last
    // element started in it.
    QStringView name;
    // Character data with its references resolved (consecutive character
    // data may come in several tokens, as from the reader), or a kept element
    // as it stands in the document, empty when the document fails inside it.
    QStringView text;
    std::span<const Attribute> attributes;
};

// What the markup renderer reads tokens from: ZuitTokenizer for the
// documents nearly every message makes, ZuitReaderStream for the rest.
// next() gives the next token, false at the end of the document or at an
// error; the views of a token stay valid until the next call. The renderer
// is a template over the stream: a virtual call per token shows in the time
// of a short message.
template<typename Stream>
concept ZuitTokenStream = requires(Stream &stream, const Stream &read, ZuitToken *token)
{
    {
        stream.next(token)
        } -> std::same_as<bool>;
    {
        read.hasError()
        } -> std::same_as<bool>;
    {
        read.errorString()
        } -> std::same_as<QString>;
};

#endif
