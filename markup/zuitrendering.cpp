// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Escaping for markup shown as text, the tag lookup and the quoting of
// messages in warnings, for every part of the rendering.
#include "zuitrendering_p.h"

#include "conversioncontext_p.h"
#include "zuitcharacters_p.h"
#include "zuitsetup_p.h"

namespace {

QString shorten(const QString &text)
{
    constexpr qsizetype maxLength = 80;
    if (text.size() <= maxLength)
        return text;
    return text.left(maxLength) + QLatin1String("...");
}

} // namespace

namespace Zuit {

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

// The setup a rendering reads is never changed (a setter replaces it), so
// the tag can be used in place while a tag formatter changes the setup.
const ZuitTag *findTag(const ZuitSetupPrivate &setup, const QString &name)
{
    const auto tag = setup.knownTags.constFind(name);
    return tag == setup.knownTags.cend() ? nullptr : &*tag;
}

QString shownText(const QString &text)
{
    return quotedForLog(shorten(text));
}

QString shownMessage(const ConversionContext &context, const QString &wrapped)
{
    const QString name = context.messageName();
    return name.isNull() ? shownText(wrapped) : name;
}

} // namespace Zuit
