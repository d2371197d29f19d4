// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "lookuptrace_p.h"

#include "logtext_p.h"
#include "messagecomposition_p.h"
#include "zi18nlogging_p.h"
#include "zlocalizedstring_p.h"

void traceLookup(const ZLocalizedStringPrivate &message, const QByteArray &domain,
                 const QStringList &languages)
{
    QString line = QLatin1String("message \"")
        + LogText::escaped(abbreviateForLog(QString::fromUtf8(message.text()))) + QLatin1Char('"');
    if (!message.context().isNull())
        line += QLatin1String(" context \"")
            + LogText::escaped(QString::fromUtf8(message.context())) + QLatin1Char('"');
    line += QLatin1String(" in ") + LogText::escaped(QString::fromUtf8(domain))
        + QLatin1String(": languages ") + LogText::escaped(languages.join(QLatin1String(", ")));
    qCDebug(ZI18N_LOOKUP_LOG).noquote() << line;
}

void traceLanguage(const QString &language, bool translated)
{
    qCDebug(ZI18N_LOOKUP_LOG).noquote() << QLatin1String("  ") + LogText::escaped(language)
            + (translated ? QLatin1String(": translated") : QLatin1String(": not translated"));
}

void traceSourceLanguage(QStringView language)
{
    qCDebug(ZI18N_LOOKUP_LOG).noquote() << QLatin1String("  source language ")
            + LogText::escaped(language) + QLatin1String(": untranslated text used");
}
