// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Rendering of markup-aware messages.
//
// format() protects the characters that the XML reader refuses, decides the
// visual format (markerFormat()), and renderText() wraps the text in the
// internal top element with its lone ampersands escaped. ZuitMarkupRenderer
// renders it from the tokens of ZuitTokenizer when that reads the text, else
// of ZuitReaderStream. A text that the reader rejects, or that declares a
// document type, goes to ZuitSalvageRenderer. Both are held to an output
// budget proportional to the input; a message that would exceed it is shown
// with its markup as text. The finishing helpers resolve the entity
// references of plain text or make the HTML document of rich text.
#include "zuitformatter_p.h"

#include "conversioncontext_p.h"
#include "conversionthread_p.h"
#include "zuit_p.h"
#include "zuitcharacters_p.h"
#include "zuitlogging_p.h"
#include "zuitmarkerformats_p.h"
#include "zuitmarkuprenderer_p.h"
#include "zuitoutputbudget_p.h"
#include "zuitpatterncache_p.h"
#include "zuitreaderstream_p.h"
#include "zuitrendering_p.h"
#include "zuitsalvagerenderer_p.h"
#include "zuitsetup_p.h"
#include "zuitstaticdata_p.h"
#include "zuittokenizer_p.h"

#include <QList>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

const QString topTagName = QStringLiteral("__zuit_internal_top__");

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
    Zuit::appendAngleBracketsEscaped(escaped, text);
    return finishUntagged(escaped, format, data);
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
                     .arg(Zuit::quotedForLog(marker.role), Zuit::shownText(context)));
    } else {
        cue = data.cueIds.value(marker.cue, Zuit::UndefinedCue);
        if (cue != Zuit::UndefinedCue && !data.roleCues.value(role).contains(cue)) {
            warn(QStringLiteral("Subcue ':%1' does not belong to role '@%2' in UI marker in "
                                "context {%3}.")
                     .arg(Zuit::quotedForLog(marker.cue), Zuit::quotedForLog(marker.role),
                          Zuit::shownText(context)));
            cue = Zuit::UndefinedCue;
        } else if (cue == Zuit::UndefinedCue && !marker.cue.isEmpty()) {
            warn(QStringLiteral("Unknown subcue ':%1' in UI marker in context {%2}.")
                     .arg(Zuit::quotedForLog(marker.cue), Zuit::shownText(context)));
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
                     .arg(Zuit::quotedForLog(marker.format), Zuit::shownText(context)));
    }
    return format == Zuit::UndefinedFormat ? Zuit::PlainText : format;
}

// Remembered by the thread for the setup; markers that warn are resolved,
// and warn, every time.
Zuit::VisualFormat markerFormat(ConversionContext &context, const QString &markerContext,
                                const ZuitSetupPrivate &setup, const ZuitStaticData &data)
{
    ZuitMarkerFormats &remembered = context.thread().markerFormats;
    if (const Zuit::VisualFormat format = remembered.find(setup, markerContext);
        format != Zuit::UndefinedFormat)
        return format;
    bool warned = false;
    const Zuit::VisualFormat format = resolveMarkerFormat(markerContext, setup, data, warned);
    if (!warned)
        remembered.remember(setup, markerContext, format);
    return format;
}

// Of the tokenizer when it reads the text, else of the reader.
ZuitMarkupRenderer::Outcome renderMarkup(ConversionContext &context, ZuitMarkupRenderer &renderer,
                                         const QString &wrapped, ZuitStaticData &data,
                                         QString *rendered)
{
    constexpr qsizetype maxDepth = ZuitMarkupRenderer::maxNestingDepth;
    ZuitTokenizer tokenizer;
    // Deeper elements are kept as text, which takes the reader's offsets.
    if (tokenizer.read(wrapped, maxDepth, data.entityTexts))
        return renderer.render(tokenizer, rendered);
    ZuitReaderStream reader(wrapped, &data.entityResolver, maxDepth, context.thread().spareReader);
    return renderer.render(reader, rendered);
}

QString renderText(ConversionContext &context, const QString &text, Zuit::VisualFormat format,
                   const ZuitSetupPrivate &setup, ZuitStaticData &data)
{
    if (!text.contains(QLatin1Char('<')))
        return finishUntagged(text, format, data);

    const QString wrapped = wrapAndProtectAmpersands(text);
    ZuitOutputBudget budget(text.size());
    ZuitMarkupRenderer renderer(context, wrapped, format, setup, budget);
    QString rendered;
    switch (renderMarkup(context, renderer, wrapped, data, &rendered)) {
    case ZuitMarkupRenderer::Outcome::Rendered:
        return finishText(std::move(rendered), format, data);
    case ZuitMarkupRenderer::Outcome::Failed:
        if (std::optional<QString> salvaged
            = ZuitSalvageRenderer(context, text, format, setup).render())
            return finishUntagged(*salvaged, format, data);
        break;
    case ZuitMarkupRenderer::Outcome::TooLong:
        break;
    }
    qCWarning(ZUIT_LOG).noquote()
        << QStringLiteral("Rendered text of message {%1} exceeds %2 characters; markup kept as "
                          "text.")
               .arg(Zuit::shownMessage(context, wrapped), QString::number(budget.limit()));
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
    ConversionContext conversion(ConversionContext::current());
    return render(conversion, domain, context, text, format);
}

QString ZuitFormatter::render(ConversionContext &context, const QByteArray &domain,
                              const QString &markerContext, const QString &text,
                              Zuit::VisualFormat format)
{
    ZuitStaticData *data = ZuitStaticData::instance();
    if (!data)
        return text;
    const ZuitPatternCache::Rendering rendering(context);
    const ZuitSetupPrivate &setup = context.setup(domain);
    if (format == Zuit::UndefinedFormat)
        format = markerFormat(context, markerContext, setup, *data);
    const QString rendered
        = renderText(context, Zuit::protectForReader(text, format), format, setup, *data);
    return Zuit::restoreProtected(rendered, format);
}
