// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// render() hands each token to consume(): startElement(), characters() and
// endElement() keep the stack of open elements; closing a formatted element
// applies its tag's pattern (closeFormatted()). A kept element is appended
// as text. The budget is checked before every token.
#include "zuitmarkuprenderer_p.h"

#include "conversioncontext_p.h"
#include "logtext_p.h"

#include "zuitcharacters_p.h"
#include "zuitlogging_p.h"
#include "zuitoutputbudget_p.h"
#include "zuitrendering_p.h"
#include "zuitsetup_p.h"

#include <algorithm>

namespace {

qsizetype leadingNewlineCount(QStringView text)
{
    qsizetype count = 0;
    while (count < text.size() && text[count] == QLatin1Char('\n'))
        ++count;
    return count;
}

// Counts back from the end and stops at the size, so an empty text gives 0 and a text of newlines
// only gives its whole length.
qsizetype trailingNewlineCount(QStringView text)
{
    qsizetype count = 0;
    while (count < text.size() && text[text.size() - 1 - count] == QLatin1Char('\n'))
        ++count;
    return count;
}

// Attribute values are held as content is, so that argument text cannot
// break out of an attribute of the rich text made from them.
QString escapedValue(const ZuitToken::Attribute &attribute, Zuit::VisualFormat format)
{
    QString escaped;
    Zuit::appendTokenText(escaped, attribute.value, format);
    return escaped;
}

// The name in lower case, sharing its text when it is lower case already.
QString lowerCase(const QString &name)
{
    // A character outside ASCII fails this test even when it is lower case; such names take the
    // slower toLower() path.
    const bool lower = std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return c.unicode() < 0x80 && !(c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    });
    return lower ? name : name.toLower();
}

QString lowerCaseName(const ZuitToken::Attribute &attribute)
{
    return attribute.name.toString().toLower();
}

// The attributes of an unknown tag, written back as they stood.
QString attributeText(std::span<const ZuitToken::Attribute> attributes, Zuit::VisualFormat format)
{
    QString text;
    for (const ZuitToken::Attribute &attribute : attributes) {
        // Single quotes are the default; a value holding an apostrophe, such as it's, is written
        // in double quotes so that the apostrophe does not end it.
        const QLatin1Char quote(attribute.value.contains(QLatin1Char('\'')) ? '"' : '\'');
        text += QLatin1Char(' ');
        text += lowerCaseName(attribute);
        text += QLatin1Char('=');
        text += quote;
        text += escapedValue(attribute, format);
        text += quote;
    }
    return text;
}

} // namespace

ZuitMarkupRenderer::ZuitMarkupRenderer(ConversionContext &context, const QString &wrapped,
                                       Zuit::VisualFormat format, const ZuitSetupPrivate &setup,
                                       ZuitOutputBudget &budget)
    : m_context(context)
    , m_wrapped(wrapped)
    , m_format(format)
    , m_setup(setup)
    , m_budget(budget)
{
    m_tagPath.reserve(8);
}

// For text the renderer has already built, whose size is the cost. Where escaping happens while
// appending, as in characters(), the growth of the owner's text is measured instead.
void ZuitMarkupRenderer::append(QStringView text)
{
    ownerText() += text;
    m_budget.spend(text.size());
}

template<typename MakeWarning>
void ZuitMarkupRenderer::warnOnce(bool &warned, MakeWarning makeWarning)
{
    if (warned)
        return;
    warned = true;
    qCWarning(ZUIT_LOG).noquote() << makeWarning();
}

// A conversion with a message name is reported by that name. Without one, the whole wrapped text
// is quoted, since nothing else would tell which message failed.
void ZuitMarkupRenderer::warnMarkupError(const QString &error) const
{
    const QString name = m_context.messageName();
    if (!name.isNull()) {
        QString quoted = Zuit::quotedForLog(error);
        // The sentence below puts its own full stop after the error, so one that the error brings
        // along is dropped.
        if (quoted.endsWith(QLatin1Char('.')))
            quoted.chop(1);
        qCWarning(ZUIT_LOG).noquote()
            << QStringLiteral("Markup error in message {%1}: %2. Last tag parsed: %3.")
                   .arg(name, quoted, LogText::escaped(m_lastTag));
        return;
    }
    qCWarning(ZUIT_LOG).noquote()
        << QStringLiteral("Markup error in message {%1}: %2. Last tag parsed: %3. Complete "
                          "message follows:\n%4")
               .arg(Zuit::shownText(m_wrapped), Zuit::quotedForLog(error),
                    LogText::escaped(m_lastTag), Zuit::quotedForLog(m_wrapped));
}

void ZuitMarkupRenderer::startElement(QStringView written, Attributes attributes)
{
    // fromRawData() makes a key for the lookup without copying the name. That key only views the
    // token's text, so what outlives this call is the setup's own key or a real copy from
    // toString().
    const auto known
        = m_setup.knownTags.constFind(QString::fromRawData(written.data(), written.size()));
    // A name written as the setup has it shares the setup's copy.
    const bool isKnown = known != m_setup.knownTags.cend();
    m_lastTag = isKnown ? known.key() : written.toString();
    // This element keeps the defaults: handling Formatted and owner 0, which is its own index.
    // That makes ownerText() valid for everything inside it. Its attributes are not looked at.
    if (m_stack.isEmpty()) {
        // The top element that wraps the text.
        OpenElement top;
        top.name = m_lastTag;
        top.tag = isKnown ? &*known : nullptr;
        top.formattedText.reserve(m_wrapped.size() + 32);
        m_stack.append(std::move(top));
        m_tagPath.prepend(m_lastTag);
        return;
    }

    // The nearest formatted ancestor stands for the enclosing element, so unknown or unwrapped
    // tags in between do not affect how a structuring tag is judged. The reference passed on
    // points into the stack and is used up before the append at the end.
    const qsizetype parentOwner = m_stack.last().owner;
    Q_ASSERT(parentOwner < m_stack.size());
    OpenElement element
        = openElement(m_stack[parentOwner], isKnown ? &*known : nullptr, attributes);
    switch (element.handling) {
    case Handling::Formatted:
        // The size before the append is the index this element will get: with only the top element
        // open it is 1, so the element owns its own text.
        element.owner = m_stack.size();
        m_tagPath.prepend(element.name);
        break;
    case Handling::Verbatim: {
        QString start;
        start += QLatin1Char('<');
        start += element.name;
        start += attributeText(attributes, m_format);
        start += QLatin1Char('>');
        // Must run before the element is pushed: ownerText() goes by the last element on the
        // stack, which is still the parent here. The content start taken afterwards lies just
        // behind the tag.
        append(start);
        element.owner = parentOwner;
        element.contentStart = ownerText().size();
        break;
    }
    case Handling::Unwrapped:
        element.owner = parentOwner;
        element.contentStart = ownerText().size();
        break;
    }
    m_stack.append(std::move(element));
}

// Decides name, tag, handling and attributes without touching the stack; startElement() sets the
// owner and content start. An unknown tag returns early with no attributes stored, because the
// caller writes them out itself.
ZuitMarkupRenderer::OpenElement ZuitMarkupRenderer::openElement(const OpenElement &enclosing,
                                                                const ZuitTag *asWritten,
                                                                Attributes attributes)
{
    OpenElement element;
    element.name = lowerCase(m_lastTag);
    // The caller looked up the name as written. That result is reused if the name was lower case
    // already; otherwise, as for Filename, the lower-case name is looked up anew.
    const ZuitTag *const tag
        = element.name == m_lastTag ? asWritten : Zuit::findTag(m_setup, element.name);
    element.tag = tag;
    if (!tag) {
        element.handling = Handling::Verbatim;
        warnOnce(m_warnedUnknownTag, [&] {
            return QStringLiteral("Tag '%1' is not defined in message {%2}.")
                .arg(LogText::escaped(element.name), Zuit::shownMessage(m_context, m_wrapped));
        });
        return element;
    }

    // Only the top element can be formatted without a known tag; it then counts as a phrase tag,
    // so a structuring tag directly inside it is unwrapped.
    const Zuit::TagClass enclosingClass = enclosing.tag ? enclosing.tag->tagClass : Zuit::PhraseTag;
    if (tag->tagClass == Zuit::StructTag && enclosingClass != Zuit::StructTag) {
        element.handling = Handling::Unwrapped;
        warnOnce(m_warnedStructure, [&] {
            return QStringLiteral("Structuring tag ('%1') cannot be subtag of phrase tag ('%2') "
                                  "in message {%3}.")
                .arg(LogText::escaped(element.name), LogText::escaped(enclosing.name),
                     Zuit::shownMessage(m_context, m_wrapped));
        });
    }
    for (const ZuitToken::Attribute &attribute : attributes) {
        const QString name = lowerCaseName(attribute);
        if (tag->knownAttributes.contains(name)) {
            // Names are compared in lower case, so of two attributes differing only in case the
            // later value replaces the earlier. Undefined attributes are dropped.
            element.attributes.insert(name, escapedValue(attribute, m_format));
        } else {
            warnOnce(m_warnedAttribute, [&] {
                return QStringLiteral("Attribute '%1' not defined for tag '%2' in message {%3}.")
                    .arg(LogText::escaped(name), LogText::escaped(element.name),
                         Zuit::shownMessage(m_context, m_wrapped));
            });
        }
    }
    return element;
}

void ZuitMarkupRenderer::endElement()
{
    if (m_stack.isEmpty())
        return;
    // Taken off the stack first, so that append() and m_stack.last() below refer to the parent.
    OpenElement element = std::move(m_stack.last());
    m_stack.removeLast();
    if (element.handling == Handling::Formatted) {
        // The tag path holds exactly the formatted elements, innermost first.
        Q_ASSERT(!m_tagPath.isEmpty() && m_tagPath.first() == element.name);
        // Done before closeFormatted(), so that the tag's format() sees the path of the enclosing
        // elements only.
        m_tagPath.removeFirst();
    }
    // The top element's text becomes the result as it is: no pattern and no leading newlines are
    // applied to it.
    if (m_stack.isEmpty()) {
        // Whatever follows the top element is a reader error.
        m_topText = std::move(element.formattedText);
        m_topClosed = true;
        return;
    }
    switch (element.handling) {
    case Handling::Verbatim: {
        QString end;
        end += QLatin1String("</");
        end += element.name;
        end += QLatin1Char('>');
        append(end);
        break;
    }
    case Handling::Unwrapped:
        break;
    case Handling::Formatted: {
        const OpenElement &parent = m_stack.last();
        const QString &text = m_stack[parent.owner].formattedText;
        // Only the parent's own content is passed, from its content start on, even when the text
        // belongs to an element further out. The view is finished with before append() changes the
        // text it points into.
        append(closeFormatted(element, QStringView(text).sliced(parent.contentStart)));
        break;
    }
    }
}

// Inline in endElement(), which closes every element.
inline QString ZuitMarkupRenderer::closeFormatted(const OpenElement &element,
                                                  QStringView parentText) const
{
    const ZuitTag *const tag = element.tag;
    if (!tag)
        return element.formattedText;
    QString ftext
        = tag->format(m_context, element.attributes, element.formattedText, m_tagPath, m_format);
    // Newlines already there on either side count towards the wanted number. With 2 wanted, a
    // parent text ending in one and a result starting with none, one is added. The first content
    // of a parent gets none.
    const int wanted = tag->leadingNewlines;
    if (!parentText.isEmpty() && wanted > 0) {
        const qsizetype present = trailingNewlineCount(parentText) + leadingNewlineCount(ftext);
        if (present < wanted)
            ftext.prepend(QString(wanted - present, QLatin1Char('\n')));
    }
    return ftext;
}

// The element that would be one level too deep, with all it holds, as it
// stands in the text.
void ZuitMarkupRenderer::keepElementAsText(const ZuitToken &token)
{
    // The token brings the complete element, so neither the stack nor the tag path changes; only
    // the last tag is noted for error messages.
    m_lastTag = token.name.toString();
    warnOnce(m_warnedDepth, [&] {
        return QStringLiteral("Markup nested deeper than %1 elements is kept as text in message "
                              "{%2}.")
            .arg(maxNestingDepth)
            .arg(Zuit::shownMessage(m_context, m_wrapped));
    });
    QString &text = ownerText();
    // Escaping can lengthen the text, so the budget is charged with what was really added, not
    // with the token's size.
    const qsizetype before = text.size();
    Zuit::appendAngleBracketsEscaped(text, token.text);
    m_budget.spend(text.size() - before);
}
