// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zuitsetup.h"

#include "zuit_p.h"
#include "zuitstaticdata_p.h"

QLatin1String Zuit::entityReferenceOf(QChar c)
{
    switch (c.unicode()) {
    case '"':
        return QLatin1String("&quot;");
    case '&':
        return QLatin1String("&amp;");
    case '\'':
        return QLatin1String("&apos;");
    case '<':
        return QLatin1String("&lt;");
    case '>':
        return QLatin1String("&gt;");
    default:
        return QLatin1String();
    }
}

// Copies runs of ordinary characters in one piece; most text has no special ones.
void Zuit::appendEscaped(QString &out, QStringView text)
{
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The special characters are all below '?'.
        if (text[i].unicode() > u'>')
            continue;
        const QLatin1String reference = entityReferenceOf(text[i]);
        if (reference.isEmpty())
            continue;
        out += text.sliced(runStart, i - runStart);
        out += reference;
        runStart = i + 1;
    }
    out += text.sliced(runStart);
}

QString Zuit::escape(const QString &text)
{
    QString result;
    result.reserve(text.size());
    appendEscaped(result, text);
    return result;
}

ZuitSetup &Zuit::setupForDomain(const QByteArray &domain)
{
    return ZuitStaticData::setupForDomain(domain);
}
