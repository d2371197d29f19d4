#include "zlocalizedtranslator.h"
#include "zlocalizedtranslator_p.h"

#include "zlocalizedstring.h"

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

QString ZLocalizedTranslator::translate(const char *context, const char *sourceText,
                                        const char *disambiguation, int n) const
{
    if (d->translationDomain.isEmpty()
        || !d->monitoredContexts.contains(QString::fromUtf8(context)))
        return QTranslator::translate(context, sourceText, disambiguation, n);

    // Qt's "%n" is resolved by Qt after the translator returns, so the count
    // plays no part in the lookup.
    const QByteArray domain = d->translationDomain.toUtf8();
    if (disambiguation && *disambiguation)
        return zi18ndc(domain.constData(), disambiguation, sourceText).toString();
    return zi18nd(domain.constData(), sourceText).toString();
}
