// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Rendering of markup-aware messages.
//
// format() protects the characters that the XML reader refuses, decides the
// visual format and renders the text in one pass over the text wrapped in the
// internal top element (MarkupRenderer): of the tokenizer when it reads the
// text, else of a QXmlStreamReader. Only
// formatted elements own a text: an unknown (verbatim) or unwrapped element
// writes into the text of its nearest formatted ancestor and remembers where
// its own content starts there, so that neither finding the enclosing element
// nor closing one costs more than the element itself. Elements nested deeper
// than maxNestingDepth are kept as text. A text that the reader rejects, or
// that declares a document type, goes to the salvage rendering, which formats
// the well-formed known elements it still finds. Both are held to an output
// budget proportional to the input; a message that would exceed it is shown
// with its markup as text.
#include "zuitformatter_p.h"

#include "threadobject_p.h"
#include "zuit_p.h"
#include "zuitcharacters_p.h"
#include "zuitlogging_p.h"
#include "zuitmessagename_p.h"
#include "zuitpatterncache_p.h"
#include "zuitsalvagescanner_p.h"
#include "zuitsetup_p.h"
#include "zuitstaticdata_p.h"
#include "zuittokenizer_p.h"

#include <QList>
#include <QVarLengthArray>
#include <QXmlStreamReader>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <span>

namespace {

const QString topTagName = QStringLiteral("__zuit_internal_top__");

// Nesting beyond this depth is copied as it stands by the salvage rendering,
// which recurses once per level.
constexpr int maxSalvageDepth = 64;

// Elements nested deeper are kept as text: every level of formatted elements
// copies its content once more.
constexpr qsizetype maxNestingDepth = 256;

// Rendering may produce this many characters per input character, plus the
// allowance. Patterns repeat their content (a link without target shows it
// twice), so nested ones multiply it; legitimate messages stay far below.
constexpr qsizetype outputGrowth = 16;
constexpr qsizetype outputAllowance = 4096;

enum class Handling { Formatted, Verbatim, Unwrapped };

struct OpenElement
{
    QString name;
    // Known tags only; the setup outlives the rendering.
    const ZuitTag *tag = nullptr;
    QHash<QString, QString> attributes;
    Handling handling = Handling::Formatted;
    // The formatted element (its index on the stack) whose text holds this
    // element's content, and where that content starts in it.
    qsizetype owner = 0;
    qsizetype contentStart = 0;
    QString formattedText; // formatted elements only
};

// What one rendering may still produce. Every character added to any text
// counts, so the budget bounds the work as well as the result.
class OutputBudget
{
public:
    explicit OutputBudget(qsizetype inputSize)
        : m_limit(inputSize * outputGrowth + outputAllowance)
        , m_left(m_limit)
    { }

    void spend(qsizetype size) { m_left -= size; }
    bool exhausted() const { return m_left < 0; }
    qsizetype limit() const { return m_limit; }

private:
    qsizetype m_limit;
    qsizetype m_left;
};

QString shorten(const QString &text)
{
    constexpr qsizetype maxLength = 80;
    if (text.size() <= maxLength)
        return text;
    return text.left(maxLength) + QLatin1String("...");
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiHexDigit(QChar c)
{
    return isAsciiDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

bool isAsciiLower(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}

// Length of an entity reference body at pos (just after "&"): a lower-case
// name, "#" and decimal digits or "#x" and hexadecimal digits, then ";".
// 0 when there is none.
qsizetype entityBodyLength(QStringView text, qsizetype pos)
{
    const qsizetype size = text.size();
    qsizetype i = pos;
    if (i < size && text[i] == QLatin1Char('#')) {
        ++i;
        const bool hex = i < size && text[i] == QLatin1Char('x');
        if (hex)
            ++i;
        const qsizetype digitsStart = i;
        while (i < size && (hex ? isAsciiHexDigit(text[i]) : isAsciiDigit(text[i])))
            ++i;
        if (i == digitsStart)
            return 0;
    } else {
        while (i < size && isAsciiLower(text[i]))
            ++i;
        if (i == pos)
            return 0;
    }
    if (i < size && text[i] == QLatin1Char(';'))
        return i + 1 - pos;
    return 0;
}

// A lone "&" (an accelerator marker, say) would be an XML error and is no
// entity reference in rich text either; it becomes "&amp;".
void appendProtectingAmpersands(QString &out, QStringView text)
{
    qsizetype from = 0;
    for (qsizetype amp = text.indexOf(QLatin1Char('&')); amp >= 0;
         amp = text.indexOf(QLatin1Char('&'), from)) {
        out += text.sliced(from, amp + 1 - from);
        if (entityBodyLength(text, amp + 1) == 0)
            out += QLatin1String("amp;");
        from = amp + 1;
    }
    out += text.sliced(from);
}

// The text as the root element of a document.
QString wrapAndProtectAmpersands(const QString &text)
{
    QString result;
    result.reserve(text.size() + 2 * topTagName.size() + 16);
    result += QLatin1Char('<');
    result += topTagName;
    result += QLatin1Char('>');
    appendProtectingAmpersands(result, text);
    result += QLatin1String("</");
    result += topTagName;
    result += QLatin1Char('>');
    return result;
}

// Markup written as it stands, shown as text in rich text.
void appendAngleBracketsEscaped(QString &out, QStringView text)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('<') && text[i] != QLatin1Char('>'))
            continue;
        out += text.sliced(from, i - from);
        out += text[i] == QLatin1Char('<') ? QLatin1String("&lt;") : QLatin1String("&gt;");
        from = i + 1;
    }
    out += text.sliced(from);
}

// The character of a numeric reference body ("#65", "#x41"), or nothing when
// the number does not fit an int or is no Unicode scalar value.
QString characterOfReference(QStringView body)
{
    const bool hex = body.size() > 1 && body[1] == QLatin1Char('x');
    bool ok = false;
    const int code = body.sliced(hex ? 2 : 1).toInt(&ok, hex ? 16 : 10);
    if (!ok || code < 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return QString();
    const char32_t ucs4 = char32_t(code);
    return QString::fromUcs4(&ucs4, 1);
}

// The replacement of a named entity, found without making a key: a
// translation may hold tens of thousands of references.
QString entityText(QStringView name, const ZuitStaticData &data)
{
    // A list: walking a hash visits its empty buckets too.
    static const QList<std::pair<QString, QString>> entities(data.entityTexts.keyValueBegin(),
                                                             data.entityTexts.keyValueEnd());
    for (const auto &[entityName, text] : entities) {
        if (entityName == name)
            return text;
    }
    return QString();
}

// Text without a reference it resolves comes back shared, not copied.
QString resolveEntities(const QString &text, const ZuitStaticData &data)
{
    const QStringView view(text);
    QString result;
    qsizetype copied = 0; // text before this is in result
    for (qsizetype amp = view.indexOf(QLatin1Char('&')); amp >= 0;
         amp = view.indexOf(QLatin1Char('&'), amp + 1)) {
        const qsizetype bodyLength = entityBodyLength(view, amp + 1);
        if (bodyLength == 0)
            continue;
        const QStringView body = view.sliced(amp + 1, bodyLength - 1);
        const QString replacement = body.startsWith(QLatin1Char('#')) ? characterOfReference(body)
                                                                      : entityText(body, data);
        if (replacement.isNull())
            continue;
        if (result.isNull())
            result.reserve(text.size());
        result += view.sliced(copied, amp - copied);
        Zuit::appendResolvedCharacter(result, replacement);
        copied = amp + 1 + bodyLength;
        amp = copied - 1;
    }
    if (result.isNull())
        return text;
    result += view.sliced(copied);
    return result;
}

// Built by appending: without string builders, operator+ allocates for every piece.
QString htmlDocument(QStringView text)
{
    QString result;
    result.reserve(text.size() + 13);
    result += QLatin1String("<html>");
    result += text;
    result += QLatin1String("</html>");
    return result;
}

// The rendered text completed in place: it has room to spare.
QString finishText(QString text, Zuit::VisualFormat format, const ZuitStaticData &data)
{
    if (format != Zuit::RichText)
        return resolveEntities(text, data);
    text.prepend(QLatin1String("<html>"));
    text.append(QLatin1String("</html>"));
    return text;
}

// A text without tags: entity references resolved, or an HTML document.
QString finishUntagged(const QString &text, Zuit::VisualFormat format, const ZuitStaticData &data)
{
    if (format != Zuit::RichText)
        return resolveEntities(text, data);
    QString protectedText;
    protectedText.reserve(text.size() + 8);
    appendProtectingAmpersands(protectedText, text);
    return htmlDocument(protectedText);
}

// The message with its markup as text: what is shown when rendering it would
// exceed the output budget.
QString unrenderedText(const QString &text, Zuit::VisualFormat format, const ZuitStaticData &data)
{
    if (format != Zuit::RichText)
        return resolveEntities(text, data);
    QString escaped;
    appendAngleBracketsEscaped(escaped, text);
    return finishUntagged(escaped, format, data);
}

// User text in a warning: shortened, and on one line.
QString shownText(const QString &text)
{
    return Zuit::quotedForLog(shorten(text));
}

// The message in a warning: its name when composition renders it, else the
// wrapped text.
QString shownMessage(const QString &wrapped)
{
    const QString name = ZuitMessageName::current();
    return name.isNull() ? shownText(wrapped) : name;
}

// warned is set when the marker has a part that is not understood.
Zuit::VisualFormat resolveMarkerFormat(const QString &context, const ZuitSetupPrivate &setup,
                                       const ZuitStaticData &data, bool &warned)
{
    const ZuitMarker marker = ZuitFormatter::parseMarker(context);
    const Zuit::Role role = data.roleIds.value(marker.role, Zuit::UndefinedRole);
    Zuit::Cue cue = Zuit::UndefinedCue;
    const auto warn = [&warned](const QString &warning) {
        warned = true;
        qCWarning(ZUIT_LOG).noquote() << warning;
    };
    if (role == Zuit::UndefinedRole) {
        if (!marker.role.isEmpty())
            warn(QStringLiteral("Unknown role '@%1' in UI marker in context {%2}.")
                     .arg(Zuit::quotedForLog(marker.role), shownText(context)));
    } else {
        cue = data.cueIds.value(marker.cue, Zuit::UndefinedCue);
        if (cue != Zuit::UndefinedCue && !data.roleCues.value(role).contains(cue)) {
            warn(QStringLiteral("Subcue ':%1' does not belong to role '@%2' in UI marker in "
                                "context {%3}.")
                     .arg(Zuit::quotedForLog(marker.cue), Zuit::quotedForLog(marker.role),
                          shownText(context)));
            cue = Zuit::UndefinedCue;
        } else if (cue == Zuit::UndefinedCue && !marker.cue.isEmpty()) {
            warn(QStringLiteral("Unknown subcue ':%1' in UI marker in context {%2}.")
                     .arg(Zuit::quotedForLog(marker.cue), shownText(context)));
        }
    }

    Zuit::VisualFormat format = data.formatIds.value(marker.format, Zuit::UndefinedFormat);
    if (format == Zuit::UndefinedFormat) {
        const auto roleFormats = setup.formatsByRoleCue.constFind(role);
        if (roleFormats != setup.formatsByRoleCue.cend()) {
            const auto cueFormat = roleFormats->constFind(cue);
            format = cueFormat != roleFormats->cend()
                ? *cueFormat
                : roleFormats->value(Zuit::UndefinedCue, Zuit::UndefinedFormat);
        }
        if (!marker.format.isEmpty())
            warn(QStringLiteral("Unknown format '/%1' in UI marker for message {%2}.")
                     .arg(Zuit::quotedForLog(marker.format), shownText(context)));
    }
    return format == Zuit::UndefinedFormat ? Zuit::PlainText : format;
}

// The formats of the UI markers a thread rendered last, for the setups they
// were resolved in: a thread's messages share a few markers. Markers that
// warn are resolved, and warn, every time.
struct RecentMarker
{
    QExplicitlySharedDataPointer<const ZuitSetupPrivate> setup;
    QString context;
    Zuit::VisualFormat format = Zuit::UndefinedFormat;
};

struct RecentMarkers
{
    RecentMarker entries[4];
    int next = 0;
};

Zuit::VisualFormat markerFormat(const QString &context, const ZuitSetupPrivate *setup,
                                const ZuitStaticData &data)
{
    RecentMarkers &recent = ThreadObject<RecentMarkers>::get();
    for (const RecentMarker &entry : recent.entries) {
        if (entry.setup.data() == setup && entry.context == context)
            return entry.format;
    }
    bool warned = false;
    const Zuit::VisualFormat format = resolveMarkerFormat(context, *setup, data, warned);
    if (!warned) {
        recent.entries[recent.next]
            = {QExplicitlySharedDataPointer<const ZuitSetupPrivate>(setup), context, format};
        recent.next = (recent.next + 1) % int(std::size(recent.entries));
    }
    return format;
}

qsizetype leadingNewlineCount(QStringView text)
{
    qsizetype count = 0;
    while (count < text.size() && text[count] == QLatin1Char('\n'))
        ++count;
    return count;
}

qsizetype trailingNewlineCount(QStringView text)
{
    qsizetype count = 0;
    while (count < text.size() && text[text.size() - 1 - count] == QLatin1Char('\n'))
        ++count;
    return count;
}

// The setup a rendering reads is never changed (a setter replaces it), so
// the tag can be used in place while a tag formatter changes the setup.
const ZuitTag *findTag(const ZuitSetupPrivate &setup, const QString &name)
{
    const auto tag = setup.knownTags.constFind(name);
    return tag == setup.knownTags.cend() ? nullptr : &*tag;
}

// Attribute values are held with the special characters as entity
// references, like content, so that argument text cannot break out of an
// attribute of the rich text made from them.
QString escapedValue(const ZuitTokenizer::Attribute &attribute)
{
    QString escaped;
    Zuit::appendEscaped(escaped, attribute.value);
    return escaped;
}

// The name in lower case, sharing its text when it is lower case already.
QString lowerCase(const QString &name)
{
    const bool lower = std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return c.unicode() < 0x80 && !(c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    });
    return lower ? name : name.toLower();
}

using Attributes = std::span<const ZuitTokenizer::Attribute>;

QString lowerCaseName(const ZuitTokenizer::Attribute &attribute)
{
    return attribute.name.toString().toLower();
}

// The attributes of an unknown tag, written back as they stood.
QString attributeText(Attributes attributes)
{
    QString text;
    for (const ZuitTokenizer::Attribute &attribute : attributes) {
        const QLatin1Char quote(attribute.value.contains(QLatin1Char('\'')) ? '"' : '\'');
        text += QLatin1Char(' ');
        text += lowerCaseName(attribute);
        text += QLatin1Char('=');
        text += quote;
        text += escapedValue(attribute);
        text += quote;
    }
    return text;
}

// Setting up a reader costs about as much as reading a short message, so a
// reader that closed its document cleanly is kept for the thread's next
// message. A reader whose document failed is dropped: clearing undoes
// neither open tags nor declared entities.
class ReaderLease
{
public:
    ReaderLease(const QString &document, QXmlStreamEntityResolver *resolver)
        : m_spare(ThreadObject<SpareReader>::get().reader)
        , m_reader(std::move(m_spare))
    {
        if (m_reader)
            m_reader->clear();
        else
            m_reader = std::make_unique<QXmlStreamReader>();
        m_reader->setEntityResolver(resolver);
        m_reader->addData(document);
    }
    ~ReaderLease()
    {
        if (m_reusable && !m_spare)
            m_spare = std::move(m_reader);
    }
    ReaderLease(const ReaderLease &) = delete;
    ReaderLease &operator=(const ReaderLease &) = delete;

    QXmlStreamReader &reader() { return *m_reader; }
    void setReusable() { m_reusable = true; }

private:
    struct SpareReader
    {
        std::unique_ptr<QXmlStreamReader> reader;
    };

    std::unique_ptr<QXmlStreamReader> &m_spare;
    std::unique_ptr<QXmlStreamReader> m_reader;
    bool m_reusable = false;
};

// One pass over a wrapped text: of the tokenizer when it reads the text, else
// of the reader.
class MarkupRenderer
{
public:
    enum class Outcome { Rendered, Failed, TooLong };

    MarkupRenderer(const QString &wrapped, Zuit::VisualFormat format, const ZuitSetupPrivate &setup,
                   ZuitStaticData &data, OutputBudget &budget)
        : m_wrapped(wrapped)
        , m_format(format)
        , m_setup(setup)
        , m_data(data)
        , m_budget(budget)
    {
        m_tagPath.reserve(8);
    }

    Outcome render(QString *result);

private:
    Outcome renderTokens(const ZuitTokenizer &tokenizer, QString *result);
    Outcome renderWithReader(QString *result);
    Outcome finish(QString *result);
    void readToken(QXmlStreamReader &reader, QXmlStreamReader::TokenType token);
    void readStartElement(QXmlStreamReader &reader);
    void startElement(QStringView written, Attributes attributes);
    void characters(QStringView text);
    void endElement();
    void keepDeepElementAsText(QXmlStreamReader &reader);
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
    void warnMarkupError(const QXmlStreamReader &reader) const;

    const QString &m_wrapped;
    const Zuit::VisualFormat m_format;
    const ZuitSetupPrivate &m_setup;
    ZuitStaticData &m_data;
    OutputBudget &m_budget;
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

MarkupRenderer::Outcome MarkupRenderer::render(QString *result)
{
    ZuitTokenizer tokenizer;
    // Deeper elements are kept as text, which takes the reader's offsets.
    if (tokenizer.read(m_wrapped, maxNestingDepth, m_data.entityTexts))
        return renderTokens(tokenizer, result);
    return renderWithReader(result);
}

MarkupRenderer::Outcome MarkupRenderer::renderTokens(const ZuitTokenizer &tokenizer,
                                                     QString *result)
{
    for (const ZuitTokenizer::Token &token : tokenizer.tokens()) {
        if (m_budget.exhausted())
            return Outcome::TooLong;
        switch (token.kind) {
        case ZuitTokenizer::Kind::StartElement:
            startElement(token.text, tokenizer.attributes(token));
            break;
        case ZuitTokenizer::Kind::EndElement:
            endElement();
            break;
        case ZuitTokenizer::Kind::Characters:
            characters(token.text);
            break;
        }
    }
    if (m_budget.exhausted())
        return Outcome::TooLong;
    return finish(result);
}

MarkupRenderer::Outcome MarkupRenderer::renderWithReader(QString *result)
{
    ReaderLease lease(m_wrapped, &m_data.entityResolver);
    QXmlStreamReader &reader = lease.reader();
    while (!reader.atEnd() && !m_budget.exhausted())
        readToken(reader, reader.readNext());
    if (m_budget.exhausted())
        return Outcome::TooLong;
    if (reader.hasError() || !m_topClosed) {
        warnMarkupError(reader);
        return Outcome::Failed;
    }
    lease.setReusable();
    return finish(result);
}

MarkupRenderer::Outcome MarkupRenderer::finish(QString *result)
{
    Q_ASSERT(m_topClosed);
    *result = finishText(std::move(m_topText), m_format, m_data);
    return Outcome::Rendered;
}

void MarkupRenderer::readToken(QXmlStreamReader &reader, QXmlStreamReader::TokenType token)
{
    switch (token) {
    case QXmlStreamReader::StartElement:
        readStartElement(reader);
        break;
    case QXmlStreamReader::EndElement:
        endElement();
        break;
    case QXmlStreamReader::Characters:
        characters(reader.text());
        break;
    case QXmlStreamReader::DTD:
        // Its entities could multiply the text; the markup has entities of its own.
        reader.raiseError(QStringLiteral("Document type declaration not allowed"));
        break;
    default:
        break;
    }
}

void MarkupRenderer::readStartElement(QXmlStreamReader &reader)
{
    if (m_stack.size() > maxNestingDepth) {
        m_lastTag = reader.qualifiedName().toString();
        keepDeepElementAsText(reader);
        return;
    }
    const QXmlStreamAttributes attributes = reader.attributes();
    QVarLengthArray<ZuitTokenizer::Attribute, 4> views;
    for (const QXmlStreamAttribute &attribute : attributes)
        views.append({attribute.qualifiedName(), attribute.value()});
    startElement(reader.qualifiedName(), views);
}

void MarkupRenderer::characters(QStringView characters)
{
    if (m_stack.isEmpty())
        return;
    QString &text = ownerText();
    const qsizetype before = text.size();
    Zuit::appendEscaped(text, characters);
    m_budget.spend(text.size() - before);
}

void MarkupRenderer::append(QStringView text)
{
    ownerText() += text;
    m_budget.spend(text.size());
}

template<typename MakeWarning> void MarkupRenderer::warnOnce(bool &warned, MakeWarning makeWarning)
{
    if (warned)
        return;
    warned = true;
    qCWarning(ZUIT_LOG).noquote() << makeWarning();
}

void MarkupRenderer::warnMarkupError(const QXmlStreamReader &reader) const
{
    const QString name = ZuitMessageName::current();
    if (!name.isNull()) {
        QString error = Zuit::quotedForLog(reader.errorString());
        if (error.endsWith(QLatin1Char('.')))
            error.chop(1);
        qCWarning(ZUIT_LOG).noquote()
            << QStringLiteral("Markup error in message {%1}: %2. Last tag parsed: %3.")
                   .arg(name, error, m_lastTag);
        return;
    }
    qCWarning(ZUIT_LOG).noquote()
        << QStringLiteral("Markup error in message {%1}: %2. Last tag parsed: %3. Complete "
                          "message follows:\n%4")
               .arg(shownText(m_wrapped), Zuit::quotedForLog(reader.errorString()), m_lastTag,
                    Zuit::quotedForLog(m_wrapped));
}

void MarkupRenderer::startElement(QStringView written, Attributes attributes)
{
    const auto known
        = m_setup.knownTags.constFind(QString::fromRawData(written.data(), written.size()));
    // A name written as the setup has it shares the setup's copy.
    const bool isKnown = known != m_setup.knownTags.cend();
    m_lastTag = isKnown ? known.key() : written.toString();
    if (m_stack.isEmpty()) {
        OpenElement top;
        top.name = topTagName;
        top.tag = findTag(m_setup, topTagName);
        top.formattedText.reserve(m_wrapped.size() + 32);
        m_stack.append(std::move(top));
        m_tagPath.prepend(topTagName);
        return;
    }

    const qsizetype parentOwner = m_stack.last().owner;
    Q_ASSERT(parentOwner < m_stack.size());
    OpenElement element
        = openElement(m_stack[parentOwner], isKnown ? &*known : nullptr, attributes);
    switch (element.handling) {
    case Handling::Formatted:
        element.owner = m_stack.size();
        m_tagPath.prepend(element.name);
        break;
    case Handling::Verbatim: {
        QString start;
        start += QLatin1Char('<');
        start += element.name;
        start += attributeText(attributes);
        start += QLatin1Char('>');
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

OpenElement MarkupRenderer::openElement(const OpenElement &enclosing, const ZuitTag *asWritten,
                                        Attributes attributes)
{
    OpenElement element;
    element.name = lowerCase(m_lastTag);
    const ZuitTag *const tag
        = element.name == m_lastTag ? asWritten : findTag(m_setup, element.name);
    element.tag = tag;
    if (!tag) {
        element.handling = Handling::Verbatim;
        warnOnce(m_warnedUnknownTag, [&] {
            return QStringLiteral("Tag '%1' is not defined in message {%2}.")
                .arg(element.name, shownMessage(m_wrapped));
        });
        return element;
    }

    const Zuit::TagClass enclosingClass = enclosing.tag ? enclosing.tag->tagClass : Zuit::PhraseTag;
    if (tag->tagClass == Zuit::StructTag && enclosingClass != Zuit::StructTag) {
        element.handling = Handling::Unwrapped;
        warnOnce(m_warnedStructure, [&] {
            return QStringLiteral("Structuring tag ('%1') cannot be subtag of phrase tag ('%2') "
                                  "in message {%3}.")
                .arg(element.name, enclosing.name, shownMessage(m_wrapped));
        });
    }
    for (const ZuitTokenizer::Attribute &attribute : attributes) {
        const QString name = lowerCaseName(attribute);
        if (tag->knownAttributes.contains(name)) {
            element.attributes.insert(name, escapedValue(attribute));
        } else {
            warnOnce(m_warnedAttribute, [&] {
                return QStringLiteral("Attribute '%1' not defined for tag '%2' in message {%3}.")
                    .arg(name, element.name, shownMessage(m_wrapped));
            });
        }
    }
    return element;
}

void MarkupRenderer::endElement()
{
    if (m_stack.isEmpty())
        return;
    OpenElement element = std::move(m_stack.last());
    m_stack.removeLast();
    if (element.handling == Handling::Formatted) {
        // The tag path holds exactly the formatted elements, innermost first.
        Q_ASSERT(!m_tagPath.isEmpty() && m_tagPath.first() == element.name);
        m_tagPath.removeFirst();
    }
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
        append(closeFormatted(element, QStringView(text).sliced(parent.contentStart)));
        break;
    }
    }
}

QString MarkupRenderer::closeFormatted(const OpenElement &element, QStringView parentText) const
{
    const ZuitTag *const tag = element.tag;
    if (!tag)
        return element.formattedText;
    QString ftext = tag->format(QStringList(), element.attributes, element.formattedText, m_tagPath,
                                m_format);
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
void MarkupRenderer::keepDeepElementAsText(QXmlStreamReader &reader)
{
    warnOnce(m_warnedDepth, [&] {
        return QStringLiteral("Markup nested deeper than %1 elements is kept as text in message "
                              "{%2}.")
            .arg(maxNestingDepth)
            .arg(shownMessage(m_wrapped));
    });
    // The reader stands right after the start tag; attribute values hold no "<".
    const qsizetype start = m_wrapped.lastIndexOf(QLatin1Char('<'), reader.characterOffset() - 1);
    for (int open = 1; open > 0 && !reader.atEnd();) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            m_lastTag = reader.qualifiedName().toString();
            ++open;
            break;
        case QXmlStreamReader::EndElement:
            --open;
            break;
        case QXmlStreamReader::DTD:
            reader.raiseError(QStringLiteral("Document type declaration not allowed"));
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        return;
    QString &text = ownerText();
    const qsizetype before = text.size();
    appendAngleBracketsEscaped(
        text, QStringView(m_wrapped).sliced(start, reader.characterOffset() - start));
    m_budget.spend(text.size() - before);
}

bool hasAttributes(QStringView text, const ZuitSalvageScanner::Match &match)
{
    const qsizetype nameEnd = match.name.data() - text.data() + match.name.size();
    // The opening tag ends with ">" right before the content.
    const QStringView rest = text.sliced(nameEnd, match.contentStart - 1 - nameEnd);
    return std::any_of(rest.cbegin(), rest.cend(),
                       [](QChar c) { return !Zuit::isAsciiSpace(c) && c != QLatin1Char('/'); });
}

struct SalvageContext
{
    Zuit::VisualFormat format;
    const ZuitSetupPrivate &setup;
    OutputBudget &budget;
};

// A known tag written with attributes is never formatted without them: it
// stays text, as it stands (rich text shows its angle brackets).
void appendTagAsText(QString &out, QStringView tag, Zuit::VisualFormat format)
{
    if (format == Zuit::RichText)
        appendAngleBracketsEscaped(out, tag);
    else
        out += tag;
}

QString salvageElement(QStringView text, const ZuitSalvageScanner::Match &match,
                       const QString &content, const SalvageContext &context)
{
    const QStringView startTag = text.sliced(match.start, match.contentStart - match.start);
    const QStringView endTag = text.sliced(match.contentEnd, match.end - match.contentEnd);
    const ZuitTag *const tag = findTag(context.setup, match.name.toString().toLower());
    QString result;
    if (tag && !hasAttributes(text, match)) {
        result = tag->format(QStringList(), {}, content, QStringList(), context.format);
    } else {
        if (tag)
            appendTagAsText(result, startTag, context.format);
        else
            result += startTag;
        result += content;
        if (tag)
            appendTagAsText(result, endTag, context.format);
        else
            result += endTag;
    }
    context.budget.spend(result.size());
    return result;
}

QString salvageElements(const QString &text, const SalvageContext &context, int depth);

// Elements with content, their content salvaged in turn. A text without
// any comes back shared.
QString salvageFilledElements(const QString &text, const SalvageContext &context, int depth)
{
    const QStringView view(text);
    QString result;
    qsizetype from = 0;
    const ZuitSalvageScanner elements(text);
    for (auto match = elements.nextElement(0); match.start >= 0 && !context.budget.exhausted();
         match = elements.nextElement(match.end)) {
        result += view.sliced(from, match.start - from);
        const QString content
            = view.sliced(match.contentStart, match.contentEnd - match.contentStart).toString();
        const QString rendered
            = depth < maxSalvageDepth ? salvageElements(content, context, depth + 1) : content;
        if (context.budget.exhausted())
            return QString();
        result += salvageElement(view, match, rendered, context);
        from = match.end;
    }
    if (from == 0)
        return text;
    result += view.sliced(from);
    return result;
}

QString salvageEmptyElements(const QString &text, const SalvageContext &context)
{
    const QStringView view(text);
    QString result;
    qsizetype from = 0;
    const ZuitSalvageScanner emptyElements(text);
    for (auto match = emptyElements.nextEmptyElement(0);
         match.start >= 0 && !context.budget.exhausted();
         match = emptyElements.nextEmptyElement(match.end)) {
        result += view.sliced(from, match.start - from);
        result += salvageElement(view, match, QString(), context);
        from = match.end;
    }
    if (from == 0)
        return text;
    result += view.sliced(from);
    return result;
}

// Formats whatever well-formed elements a malformed text still has.
QString salvageElements(const QString &text, const SalvageContext &context, int depth)
{
    return salvageEmptyElements(salvageFilledElements(text, context, depth), context);
}

// Nothing when the salvaged text would exceed the budget.
std::optional<QString> salvageMarkup(const QString &text, Zuit::VisualFormat format,
                                     const ZuitSetupPrivate &setup, const ZuitStaticData &data)
{
    OutputBudget budget(text.size());
    const QString result = salvageElements(text, {format, setup, budget}, 0);
    if (budget.exhausted())
        return std::nullopt;
    return finishUntagged(result, format, data);
}

QString renderText(const QString &text, Zuit::VisualFormat format, const ZuitSetupPrivate &setup,
                   ZuitStaticData &data)
{
    if (!text.contains(QLatin1Char('<')))
        return finishUntagged(text, format, data);

    const QString wrapped = wrapAndProtectAmpersands(text);
    OutputBudget budget(text.size());
    QString rendered;
    switch (MarkupRenderer(wrapped, format, setup, data, budget).render(&rendered)) {
    case MarkupRenderer::Outcome::Rendered:
        return rendered;
    case MarkupRenderer::Outcome::Failed:
        if (std::optional<QString> salvaged = salvageMarkup(text, format, setup, data))
            return *salvaged;
        break;
    case MarkupRenderer::Outcome::TooLong:
        break;
    }
    qCWarning(ZUIT_LOG).noquote()
        << QStringLiteral("Rendered text of message {%1} exceeds %2 characters; markup kept as "
                          "text.")
               .arg(shownMessage(wrapped), QString::number(budget.limit()));
    return unrenderedText(text, format, data);
}

} // namespace

ZuitFormatter::ZuitFormatter(const QString &language)
    : m_language(language)
{ }

ZuitFormatter::~ZuitFormatter() = default;

ZuitMarker ZuitFormatter::parseMarker(const QString &context)
{
    // Only the marker itself is lower-cased; the words after it may be long.
    QStringView rest = QStringView(context).trimmed();
    if (!rest.startsWith(QLatin1Char('@')))
        return {};
    rest = rest.sliced(1);
    const auto space = std::find_if(rest.cbegin(), rest.cend(), Zuit::isAsciiSpace);
    // One lower-cased copy, cut in place down to the role.
    QString names = rest.first(space - rest.cbegin()).toString().toLower();

    ZuitMarker marker;
    const qsizetype slash = names.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        marker.format = names.sliced(slash + 1);
        names.truncate(slash);
    }
    const qsizetype colon = names.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        marker.cue = names.sliced(colon + 1);
        names.truncate(colon);
    }
    marker.role = std::move(names);
    return marker;
}

QString ZuitFormatter::format(const QByteArray &domain, const QString &context, const QString &text,
                              Zuit::VisualFormat format) const
{
    ZuitStaticData *data = ZuitStaticData::instance();
    if (!data)
        return text;
    const ZuitPatternCache::Rendering rendering;
    const ZuitStaticData::SetupInUse current(domain);
    const ZuitSetupPrivate &setup = *current;
    if (format == Zuit::UndefinedFormat)
        format = markerFormat(context, current.get(), *data);
    const QString rendered = renderText(Zuit::protectForReader(text), format, setup, *data);
    return Zuit::restoreProtected(rendered, format);
}
