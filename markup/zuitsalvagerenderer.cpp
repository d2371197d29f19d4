// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// salvageElements() formats the elements with content first, recursing into
// each one's content, then the empty elements of the result.
#include "zuitsalvagerenderer_p.h"

#include "zuit_p.h"
#include "zuitrendering_p.h"
#include "zuitsetup_p.h"

#include <algorithm>

namespace {

// Nesting beyond this depth is copied as it stands: the rendering recurses
// once per level.
constexpr int maxSalvageDepth = 64;

bool hasAttributes(QStringView text, const ZuitSalvageScanner::Match &match)
{
    const qsizetype nameEnd = match.name.data() - text.data() + match.name.size();
    // The opening tag ends with ">" right before the content.
    const QStringView rest = text.sliced(nameEnd, match.contentStart - 1 - nameEnd);
    return std::any_of(rest.cbegin(), rest.cend(),
                       [](QChar c) { return !Zuit::isAsciiSpace(c) && c != QLatin1Char('/'); });
}

} // namespace

ZuitSalvageRenderer::ZuitSalvageRenderer(ConversionContext &context, const QString &text,
                                         Zuit::VisualFormat format, const ZuitSetupPrivate &setup)
    : m_context(context)
    , m_text(text)
    , m_format(format)
    , m_setup(setup)
    , m_budget(text.size())
{ }

std::optional<QString> ZuitSalvageRenderer::render()
{
    QString result = salvageElements(m_text, 0);
    if (m_budget.exhausted())
        return std::nullopt;
    return result;
}

// A known tag written with attributes is never formatted without them: it
// stays text, as it stands (rich text shows its angle brackets).
void ZuitSalvageRenderer::appendTagAsText(QString &out, QStringView tag) const
{
    if (m_format == Zuit::RichText)
        Zuit::appendAngleBracketsEscaped(out, tag);
    else
        out += tag;
}

QString ZuitSalvageRenderer::salvageElement(QStringView text,
                                            const ZuitSalvageScanner::Match &match,
                                            const QString &content)
{
    const QStringView startTag = text.sliced(match.start, match.contentStart - match.start);
    const QStringView endTag = text.sliced(match.contentEnd, match.end - match.contentEnd);
    const ZuitTag *const tag = Zuit::findTag(m_setup, match.name.toString().toLower());
    QString result;
    if (tag && !hasAttributes(text, match)) {
        result = tag->format(m_context, {}, content, QStringList(), m_format);
    } else {
        if (tag)
            appendTagAsText(result, startTag);
        else
            result += startTag;
        result += content;
        if (tag)
            appendTagAsText(result, endTag);
        else
            result += endTag;
    }
    m_budget.spend(result.size());
    return result;
}

// Elements with content, their content salvaged in turn. A text without
// any comes back shared.
QString ZuitSalvageRenderer::salvageFilledElements(const QString &text, int depth)
{
    const QStringView view(text);
    QString result;
    qsizetype from = 0;
    const ZuitSalvageScanner elements(text);
    for (auto match = elements.nextElement(0); match.start >= 0 && !m_budget.exhausted();
         match = elements.nextElement(match.end)) {
        result += view.sliced(from, match.start - from);
        const QString content
            = view.sliced(match.contentStart, match.contentEnd - match.contentStart).toString();
        const QString rendered
            = depth < maxSalvageDepth ? salvageElements(content, depth + 1) : content;
        if (m_budget.exhausted())
            return QString();
        result += salvageElement(view, match, rendered);
        from = match.end;
    }
    if (from == 0)
        return text;
    result += view.sliced(from);
    return result;
}

QString ZuitSalvageRenderer::salvageEmptyElements(const QString &text)
{
    const QStringView view(text);
    QString result;
    qsizetype from = 0;
    const ZuitSalvageScanner emptyElements(text);
    for (auto match = emptyElements.nextEmptyElement(0); match.start >= 0 && !m_budget.exhausted();
         match = emptyElements.nextEmptyElement(match.end)) {
        result += view.sliced(from, match.start - from);
        result += salvageElement(view, match, QString());
        from = match.end;
    }
    if (from == 0)
        return text;
    result += view.sliced(from);
    return result;
}

QString ZuitSalvageRenderer::salvageElements(const QString &text, int depth)
{
    return salvageEmptyElements(salvageFilledElements(text, depth));
}
