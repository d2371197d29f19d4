// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zlocalizedtranslator.h"
#include "zlocalizedtranslator_p.h"

#include "zlocalizedstring.h"
#include "zlocalizedstring_p.h"

ZLocalizedTranslator::ZLocalizedTranslator(QObject *parent)
    : QTranslator(parent)
    , d(new ZLocalizedTranslatorPrivate)
{ }

ZLocalizedTranslator::~ZLocalizedTranslator()
{
    delete d;
}

void ZLocalizedTranslator::setTranslationDomain(const QString &translationDomain)
{
    d->translationDomain = translationDomain;
}

void ZLocalizedTranslator::addContextToMonitor(const QString &context)
{
    d->monitoredContexts.insert(context);
}

void ZLocalizedTranslator::removeContextToMonitor(const QString &context)
{
    d->monitoredContexts.remove(context);
}

// Qt's numerus messages become gettext entries with the source text as
// msgid (and usually as msgid_plural too): a lookup of the msgid finds the
// entry whatever its plural text, and the catalog's rule picks the form.
// The number is only recorded, not substituted: Qt replaces "%n" itself
// once the translator returns, and "%1" is left for the caller's arg().
ZLocalizedString ZLocalizedTranslatorPrivate::message(const char *sourceText,
                                                      const char *disambiguation, int n) const
{
    const QByteArray domain = translationDomain.toUtf8();
    const char *context = disambiguation && *disambiguation ? disambiguation : nullptr;
    if (n < 0)
        return ZLocalizedString(domain.constData(), context, sourceText, nullptr, false);
    ZLocalizedString message(domain.constData(), context, sourceText, sourceText, false);
    ZLocalizedStringPrivate::ownedBy(message).capturePluralNumber(quint64(n));
    return message;
}

QString ZLocalizedTranslator::translate(const char *context, const char *sourceText,
                                        const char *disambiguation, int n) const
{
    if (d->translationDomain.isEmpty()
        || !d->monitoredContexts.contains(QString::fromUtf8(context)))
        return QTranslator::translate(context, sourceText, disambiguation, n);
    return d->message(sourceText, disambiguation, n).toString();
}
