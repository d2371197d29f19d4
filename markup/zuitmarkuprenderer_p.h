// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITMARKUPRENDERER_P_H
#define ZUITMARKUPRENDERER_P_H

#include "zuitcharacters_p.h"
#include "zuitoutputbudget_p.h"
#include "zuitsetup.h"
#include "zuittokenstream_p.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <utility>

class ConversionContext;
class ZuitSetupPrivate;
class ZuitTag;

// Renders the markup of a wrapped text in one pass over its tokens. Only
// formatted elements own a text: an unknown (verbatim) or unwrapped element
// writes into the text of its nearest formatted ancestor and remembers where
// its own content starts there, so that neither finding the enclosing element
// nor closing one costs more than the element itself.
class ZuitMarkupRenderer
{
public:
    enum class Outcome { Rendered, Failed, TooLong };

    // Elements nested deeper are kept as text: every level of formatted
    // elements copies its content once more.
    static constexpr qsizetype maxNestingDepth = 256;

    // The wrapped text is what the tokens are read from; the conversion, the
    // setup and the budget outlive the renderer.
    ZuitMarkupRenderer(ConversionContext &context, const QString &wrapped,
                       Zuit::VisualFormat format, const ZuitSetupPrivate &setup,
                       ZuitOutputBudget &budget);

    // The text of the top element, its entity references unresolved, when
    // the outcome is Rendered.
    template<ZuitTokenStream Tokens> Outcome render(Tokens &tokens, QString *result)
    {
        ZuitToken token;
        while (!m_budget.exhausted() && tokens.next(&token))
            consume(token);
        if (m_budget.exhausted())
            return Outcome::TooLong;
        if (tokens.hasError() || !m_topClosed) {
            warnMarkupError(tokens.errorString());
            return Outcome::Failed;
        }
        *result = std::move(m_topText);
        return Outcome::Rendered;
    }

private:
    enum class Handling { Formatted, Verbatim, Unwrapped };

    struct OpenElement
    {
        QString name;
        // Known tags only; the setup outlives the rendering.
        const ZuitTag *tag = nullptr;
        QHash<QString, QString> attributes;
        Handling handling = Handling::Formatted;
        // The formatted element (its index on the stack) whose text holds
        // this element's content, and where that content starts in it.
        qsizetype owner = 0;
        qsizetype contentStart = 0;
        QString formattedText; // formatted elements only
    };

    using Attributes = std::span<const ZuitToken::Attribute>;

    // consume() and characters() run for every token: inline, in the
    // instances of render().
    void consume(const ZuitToken &token)
    {
        switch (token.kind) {
        case ZuitToken::Kind::StartElement:
            startElement(token.name, token.attributes);
            break;
        case ZuitToken::Kind::EndElement:
            endElement();
            break;
        case ZuitToken::Kind::Characters:
            characters(token.text);
            break;
        case ZuitToken::Kind::KeptElement:
            keepElementAsText(token);
            break;
        }
    }
    void startElement(QStringView written, Attributes attributes);
    void characters(QStringView characters)
    {
        if (m_stack.isEmpty())
            return;
        QString &text = ownerText();
        const qsizetype before = text.size();
        Zuit::appendTokenText(text, characters, m_format);
        m_budget.spend(text.size() - before);
    }
    void endElement();
    void keepElementAsText(const ZuitToken &token);
    OpenElement openElement(const OpenElement &enclosing, const ZuitTag *asWritten,
                            Attributes attributes);
    QString closeFormatted(const OpenElement &element, QStringView parentText) const;
    QString &ownerText()
    {
        Q_ASSERT(!m_stack.isEmpty());
        OpenElement &owner = m_stack[m_stack.last().owner];
        Q_ASSERT(owner.handling == Handling::Formatted);
        return owner.formattedText;
    }
    void append(QStringView text);
    // The warning is only made the first time.
    template<typename MakeWarning> void warnOnce(bool &warned, MakeWarning makeWarning);
    void warnMarkupError(const QString &error) const;

    ConversionContext &m_context;
    const QString &m_wrapped;
    const Zuit::VisualFormat m_format;
    const ZuitSetupPrivate &m_setup;
    ZuitOutputBudget &m_budget;
    // Room for the usual nesting without allocating.
    QVarLengthArray<OpenElement, 8> m_stack;
    // Names of the open formatted elements, innermost first: the tag path of
    // the next element.
    QStringList m_tagPath;
    QString m_lastTag;
    QString m_topText;
    bool m_topClosed = false;
    // One warning of each kind per message: a run of unknown or misplaced
    // tags would otherwise write a line per element.
    bool m_warnedUnknownTag = false;
    bool m_warnedAttribute = false;
    bool m_warnedStructure = false;
    bool m_warnedDepth = false;
};

#endif
