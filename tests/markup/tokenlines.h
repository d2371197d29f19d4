// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef TOKENLINES_H
#define TOKENLINES_H

#include "zuittokenizer_p.h"

#include <QStringList>
#include <QXmlStreamReader>

// The tokens of a document as the tokenizer and as the reader report them,
// one line per token, so that the two can be compared.

// Undeclared entities as the reader's resolver gives them: one plain
// character, markup, two characters, white space.
inline const QHash<QString, QString> &resolvedEntities()
{
    static const QHash<QString, QString> entities {
        {QStringLiteral("nbsp"), QStringLiteral("\u00a0")},
        {QStringLiteral("mk"), QStringLiteral("<b>x</b>")},
        {QStringLiteral("two"), QStringLiteral("ab")},
        {QStringLiteral("sp"), QStringLiteral(" ")}};
    return entities;
}

class ResolvedEntities : public QXmlStreamEntityResolver
{
public:
    QString resolveUndeclaredEntity(const QString &name) override
    {
        return resolvedEntities().value(name);
    }
};

// One line per token, character data joined as the renderer joins it.
inline void appendLine(QStringList &lines, const QString &line, bool characters)
{
    if (characters && !lines.isEmpty() && lines.last().startsWith(QStringLiteral("text ")))
        lines.last() += line;
    else
        lines.append(characters ? QStringLiteral("text ") + line : line);
}

inline QString attributeLine(QStringView name, QStringView value)
{
    return QStringLiteral(" %1=[%2]").arg(name, value);
}

// The tokens a tokenizer has left to give.
inline QStringList tokenLines(ZuitTokenizer &tokenizer)
{
    QStringList lines;
    ZuitToken token;
    while (tokenizer.next(&token)) {
        switch (token.kind) {
        case ZuitToken::Kind::StartElement: {
            QString line = QStringLiteral("start ") + token.name.toString();
            for (const ZuitToken::Attribute &attribute : token.attributes)
                line += attributeLine(attribute.name, attribute.value);
            appendLine(lines, line, false);
            break;
        }
        case ZuitToken::Kind::EndElement:
            appendLine(lines, QStringLiteral("end ") + token.name.toString(), false);
            break;
        case ZuitToken::Kind::Characters:
            appendLine(lines, token.text.toString(), true);
            break;
        case ZuitToken::Kind::KeptElement:
            appendLine(lines, QStringLiteral("kept ") + token.text.toString(), false);
            break;
        }
    }
    return lines;
}

inline QStringList tokenizerLines(const QString &document, qsizetype maxDepth, bool *accepted)
{
    ZuitTokenizer tokenizer;
    *accepted = tokenizer.read(document, maxDepth, resolvedEntities());
    return *accepted ? tokenLines(tokenizer) : QStringList();
}

// What the reader reports, and its error if it has one.
inline QStringList readerLines(const QString &document, QString *error)
{
    ResolvedEntities resolver;
    QXmlStreamReader reader(document);
    reader.setEntityResolver(&resolver);
    QStringList lines;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            QString line = QStringLiteral("start ") + reader.qualifiedName().toString();
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                line += attributeLine(attribute.qualifiedName(), attribute.value());
            appendLine(lines, line, false);
            break;
        }
        case QXmlStreamReader::EndElement:
            appendLine(lines, QStringLiteral("end ") + reader.qualifiedName().toString(), false);
            break;
        case QXmlStreamReader::Characters:
            appendLine(lines, reader.text().toString(), true);
            break;
        default:
            break;
        }
    }
    *error = reader.hasError() ? reader.errorString() : QString();
    return lines;
}

#endif
