#include "zuitformatter_p.h"

#include "zuit_p.h"
#include "zuitlogging_p.h"
#include "zuitsalvagescanner_p.h"
#include "zuitsetup_p.h"
#include "zuitstaticdata_p.h"

#include <QList>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

const QString topTagName = QStringLiteral("__zuit_internal_top__");

// Nesting beyond this depth is copied as it stands by the salvage rendering,
// which recurses once per level.
constexpr int maxSalvageDepth = 64;

enum class Handling { Formatted, Verbatim, Unwrapped };

struct OpenElement
{
    QString name;
    QHash<QString, QString> attributes;
    QString attributeText;
    Handling handling = Handling::Formatted;
    QString formattedText;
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

// The text as the root element of a document. A lone "&" (an accelerator
// marker, say) would be an XML error; it becomes "&amp;".
QString wrapAndProtectAmpersands(const QString &text)
{
    QString result;
    result.reserve(text.size() + 2 * topTagName.size() + 16);
    result += QLatin1Char('<');
    result += topTagName;
    result += QLatin1Char('>');
    qsizetype from = 0;
    for (qsizetype amp = text.indexOf(QLatin1Char('&')); amp >= 0;
         amp = text.indexOf(QLatin1Char('&'), from)) {
        result += QStringView(text).sliced(from, amp + 1 - from);
        if (entityBodyLength(text, amp + 1) == 0)
            result += QLatin1String("amp;");
        from = amp + 1;
    }
    result += QStringView(text).sliced(from);
    result += QLatin1String("</");
    result += topTagName;
    result += QLatin1Char('>');
    return result;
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

QString resolveEntities(const QString &text, const ZuitStaticData &data)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype amp = text.indexOf(QLatin1Char('&')); amp >= 0;
         amp = text.indexOf(QLatin1Char('&'), from)) {
        const qsizetype bodyLength = entityBodyLength(text, amp + 1);
        if (bodyLength == 0) {
            result += QStringView(text).sliced(from, amp + 1 - from);
            from = amp + 1;
            continue;
        }
        result += QStringView(text).sliced(from, amp - from);
        const QStringView match = QStringView(text).sliced(amp, bodyLength + 1);
        const QStringView body = match.sliced(1, bodyLength - 1);
        QString replacement;
        if (body.startsWith(QLatin1Char('#')))
            replacement = characterOfReference(body);
        else
            replacement = data.entityTexts.value(body.toString());
        if (replacement.isNull())
            result += match;
        else
            result += replacement;
        from = amp + 1 + bodyLength;
    }
    result += QStringView(text).sliced(from);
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

QString finishText(const QString &text, Zuit::VisualFormat format, const ZuitStaticData &data)
{
    if (format == Zuit::RichText)
        return htmlDocument(text);
    return resolveEntities(text, data);
}

Zuit::VisualFormat resolveMarkerFormat(const QString &context, const ZuitSetupPrivate &setup,
                                       const ZuitStaticData &data)
{
    const ZuitMarker marker = ZuitFormatter::parseMarker(context);
    const Zuit::Role role = data.roleIds.value(marker.role, Zuit::UndefinedRole);
    Zuit::Cue cue = Zuit::UndefinedCue;
    if (role == Zuit::UndefinedRole) {
        if (!marker.role.isEmpty())
            qCWarning(ZUIT_LOG).noquote()
                << QStringLiteral("Unknown role '@%1' in UI marker in context {%2}.")
                       .arg(marker.role, shorten(context));
    } else {
        cue = data.cueIds.value(marker.cue, Zuit::UndefinedCue);
        if (cue != Zuit::UndefinedCue && !data.roleCues.value(role).contains(cue)) {
            qCWarning(ZUIT_LOG).noquote()
                << QStringLiteral("Subcue ':%1' does not belong to role '@%2' in UI marker in "
                                  "context {%3}.")
                       .arg(marker.cue, marker.role, shorten(context));
            cue = Zuit::UndefinedCue;
        } else if (cue == Zuit::UndefinedCue && !marker.cue.isEmpty()) {
            qCWarning(ZUIT_LOG).noquote()
                << QStringLiteral("Unknown subcue ':%1' in UI marker in context {%2}.")
                       .arg(marker.cue, shorten(context));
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
            qCWarning(ZUIT_LOG).noquote()
                << QStringLiteral("Unknown format '/%1' in UI marker for message {%2}.")
                       .arg(marker.format, shorten(context));
    }
    return format == Zuit::UndefinedFormat ? Zuit::PlainText : format;
}

qsizetype leadingNewlineCount(const QString &text)
{
    qsizetype count = 0;
    while (count < text.size() && text[count] == QLatin1Char('\n'))
        ++count;
    return count;
}

qsizetype trailingNewlineCount(const QString &text)
{
    qsizetype count = 0;
    while (count < text.size() && text[text.size() - 1 - count] == QLatin1Char('\n'))
        ++count;
    return count;
}

// A copy, cheap through implicit sharing: a tag formatter or a pattern
// translation may change the setup while the tag is applied.
std::optional<ZuitTag> findTag(const ZuitSetupPrivate &setup, const QString &name)
{
    const auto tag = setup.knownTags.constFind(name);
    if (tag == setup.knownTags.cend())
        return std::nullopt;
    return *tag;
}

// Attribute values are held with the special characters as entity
// references, like content, so that argument text cannot break out of an
// attribute of the rich text made from them.
QString escapedValue(const QXmlStreamAttribute &attribute)
{
    QString escaped;
    Zuit::appendEscaped(escaped, attribute.value());
    return escaped;
}

QString lowerCaseName(const QXmlStreamAttribute &attribute)
{
    return attribute.qualifiedName().toString().toLower();
}

// The attributes of an unknown tag, written back as they stood.
QString attributeText(const QXmlStreamAttributes &attributes)
{
    QString text;
    for (const QXmlStreamAttribute &attribute : attributes) {
        const QLatin1Char quote(attribute.value().contains(QLatin1Char('\'')) ? '"' : '\'');
        text += QLatin1Char(' ');
        text += lowerCaseName(attribute);
        text += QLatin1Char('=');
        text += quote;
        text += escapedValue(attribute);
        text += quote;
    }
    return text;
}

OpenElement openElement(const QXmlStreamReader &reader, const QString &rawName,
                        const OpenElement &enclosing, const QString &wrapped,
                        const ZuitSetupPrivate &setup)
{
    OpenElement element;
    element.name = rawName.toLower();
    const QXmlStreamAttributes readerAttributes = reader.attributes();

    const auto tag = setup.knownTags.constFind(element.name);
    if (tag == setup.knownTags.cend()) {
        element.handling = Handling::Verbatim;
        element.attributeText = attributeText(readerAttributes);
        qCWarning(ZUIT_LOG).noquote() << QStringLiteral("Tag '%1' is not defined in message {%2}.")
                                             .arg(element.name, shorten(wrapped));
        return element;
    }

    const auto etag = setup.knownTags.constFind(enclosing.name);
    const Zuit::TagClass enclosingClass
        = etag != setup.knownTags.cend() ? etag->tagClass : Zuit::PhraseTag;
    if (tag->tagClass == Zuit::StructTag && enclosingClass != Zuit::StructTag) {
        element.handling = Handling::Unwrapped;
        qCWarning(ZUIT_LOG).noquote()
            << QStringLiteral("Structuring tag ('%1') cannot be subtag of phrase tag ('%2') in "
                              "message {%3}.")
                   .arg(element.name, enclosing.name, shorten(wrapped));
    }
    for (const QXmlStreamAttribute &attribute : readerAttributes) {
        const QString name = lowerCaseName(attribute);
        if (tag->knownAttributes.contains(name)) {
            element.attributes.insert(name, escapedValue(attribute));
        } else {
            qCWarning(ZUIT_LOG).noquote()
                << QStringLiteral("Attribute '%1' not defined for tag '%2' in message {%3}.")
                       .arg(name, element.name, shorten(wrapped));
        }
    }
    return element;
}

// An unknown tag as it stood, around its rendered content.
QString verbatimElement(const OpenElement &element)
{
    QString result;
    result += QLatin1Char('<');
    result += element.name;
    result += element.attributeText;
    result += QLatin1Char('>');
    result += element.formattedText;
    result += QLatin1String("</");
    result += element.name;
    result += QLatin1Char('>');
    return result;
}

QString closeElement(const QString &parentText, const OpenElement &element,
                     const QStringList &tagPath, Zuit::VisualFormat format,
                     const ZuitSetupPrivate &setup)
{
    switch (element.handling) {
    case Handling::Verbatim:
        return verbatimElement(element);
    case Handling::Unwrapped:
        return element.formattedText;
    case Handling::Formatted:
        break;
    }

    const std::optional<ZuitTag> tag = findTag(setup, element.name);
    if (!tag)
        return element.formattedText;
    QString ftext
        = tag->format(QStringList(), element.attributes, element.formattedText, tagPath, format);
    const int wanted = tag->leadingNewlines;
    if (!parentText.isEmpty() && wanted > 0) {
        const qsizetype present = trailingNewlineCount(parentText) + leadingNewlineCount(ftext);
        if (present < wanted)
            ftext.prepend(QString(wanted - present, QLatin1Char('\n')));
    }
    return ftext;
}

// Setting up a reader costs about as much as reading a short message, so a
// reader that closed its document cleanly is kept for the thread's next
// message. A reader whose document failed or declared a document type is
// dropped: clearing undoes neither open tags nor declared entities.
class ReaderLease
{
public:
    ReaderLease(const QString &document, QXmlStreamEntityResolver *resolver)
        : m_reader(std::move(s_spare))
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
        if (m_reusable && !s_spare)
            s_spare = std::move(m_reader);
    }
    ReaderLease(const ReaderLease &) = delete;
    ReaderLease &operator=(const ReaderLease &) = delete;

    QXmlStreamReader &reader() { return *m_reader; }
    void setReusable() { m_reusable = true; }

private:
    static thread_local std::unique_ptr<QXmlStreamReader> s_spare;
    std::unique_ptr<QXmlStreamReader> m_reader;
    bool m_reusable = false;
};

thread_local std::unique_ptr<QXmlStreamReader> ReaderLease::s_spare;

void warnMarkupError(const QString &wrapped, const QXmlStreamReader &reader, const QString &lastTag)
{
    qCWarning(ZUIT_LOG).noquote()
        << QStringLiteral("Markup error in message {%1}: %2. Last tag parsed: %3. Complete "
                          "message follows:\n%4")
               .arg(shorten(wrapped), reader.errorString(), lastTag, wrapped);
}

QString renderMarkup(const QString &text, Zuit::VisualFormat format, const ZuitSetupPrivate &setup,
                     ZuitStaticData &data)
{
    const QString wrapped = wrapAndProtectAmpersands(text);

    ReaderLease lease(wrapped, &data.entityResolver);
    QXmlStreamReader &reader = lease.reader();
    QList<OpenElement> stack;
    stack.reserve(8);
    // Names of the open formatted elements, innermost first: the tag path of
    // the next element. Kept alongside the stack rather than copied into every
    // element, which would take memory quadratic in the nesting depth.
    QStringList tagPath;
    QString lastTag;
    bool declaredDocumentType = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            lastTag = reader.qualifiedName().toString();
            if (stack.isEmpty()) {
                OpenElement top;
                top.name = topTagName;
                top.formattedText.reserve(text.size() + 64);
                stack.append(std::move(top));
                tagPath.prepend(topTagName);
                break;
            }
            auto enclosing = stack.crbegin();
            while (enclosing->handling != Handling::Formatted)
                ++enclosing;
            OpenElement element = openElement(reader, lastTag, *enclosing, wrapped, setup);
            if (element.handling == Handling::Formatted)
                tagPath.prepend(element.name);
            stack.append(std::move(element));
            break;
        }
        case QXmlStreamReader::EndElement: {
            if (stack.isEmpty())
                break;
            const OpenElement element = stack.takeLast();
            if (element.handling == Handling::Formatted)
                tagPath.removeFirst();
            if (stack.isEmpty()) {
                if (!declaredDocumentType)
                    lease.setReusable();
                return finishText(element.formattedText, format, data);
            }
            QString &parentText = stack.last().formattedText;
            parentText += closeElement(parentText, element, tagPath, format, setup);
            break;
        }
        case QXmlStreamReader::Characters:
            if (!stack.isEmpty())
                Zuit::appendEscaped(stack.last().formattedText, reader.text());
            break;
        case QXmlStreamReader::DTD:
            declaredDocumentType = true;
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        warnMarkupError(wrapped, reader, lastTag);
        return QString();
    }
    return wrapped;
}

// Formats whatever well-formed elements a malformed text still has.
QString salvageElements(const QString &text, Zuit::VisualFormat format,
                        const ZuitSetupPrivate &setup, int depth)
{
    QString withElements;
    const ZuitSalvageScanner elements(text);
    qsizetype from = 0;
    for (auto match = elements.nextElement(0); match.start >= 0;
         match = elements.nextElement(match.end)) {
        const QStringView view(text);
        withElements += view.sliced(from, match.start - from);
        const QString content
            = view.sliced(match.contentStart, match.contentEnd - match.contentStart).toString();
        const QString rendered = depth < maxSalvageDepth
            ? salvageElements(content, format, setup, depth + 1)
            : content;
        if (const std::optional<ZuitTag> tag = findTag(setup, match.name.toString().toLower())) {
            withElements += tag->format(QStringList(), {}, rendered, QStringList(), format);
        } else {
            withElements += view.sliced(match.start, match.contentStart - match.start);
            withElements += rendered;
            withElements += view.sliced(match.contentEnd, match.end - match.contentEnd);
        }
        from = match.end;
    }
    withElements += QStringView(text).sliced(from);

    QString result;
    const ZuitSalvageScanner emptyElements(withElements);
    from = 0;
    for (auto match = emptyElements.nextEmptyElement(0); match.start >= 0;
         match = emptyElements.nextEmptyElement(match.end)) {
        const QStringView view(withElements);
        result += view.sliced(from, match.start - from);
        if (const std::optional<ZuitTag> tag = findTag(setup, match.name.toString().toLower()))
            result += tag->format(QStringList(), {}, QString(), QStringList(), format);
        else
            result += view.sliced(match.start, match.end - match.start);
        from = match.end;
    }
    result += QStringView(withElements).sliced(from);
    return result;
}

QString salvageMarkup(const QString &text, Zuit::VisualFormat format, const ZuitSetupPrivate &setup)
{
    const QString result = salvageElements(text, format, setup, 0);
    if (format == Zuit::RichText)
        return htmlDocument(result);
    return result;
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
    const QExplicitlySharedDataPointer<const ZuitSetupPrivate> current
        = ZuitStaticData::currentSetup(domain);
    const ZuitSetupPrivate &setup = *current;
    if (format == Zuit::UndefinedFormat)
        format = resolveMarkerFormat(context, setup, *data);
    if (!text.contains(QLatin1Char('<')))
        return finishText(text, format, *data);
    const QString result = renderMarkup(text, format, setup, *data);
    if (!result.isEmpty())
        return result;
    return salvageMarkup(text, format, setup);
}
