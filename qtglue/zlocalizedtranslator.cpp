// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zlocalizedtranslator.h"
#include "zlocalizedtranslator_p.h"

#include "catalogregistry_p.h"
#include "coarseclock_p.h"
#include "contextkey_p.h"
#include "conversioncontext_p.h"
#include "readsection_p.h"
#include "translationconstants_p.h"
#include "zcatalog_p.h"
#include "zi18nlogging_p.h"
#include "zlocalizedstring.h"
#include "zlocalizedstring_p.h"

#include <QScopeGuard>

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

QByteArray ZLocalizedTranslatorPrivate::domain() const
{
    return translationDomain.isEmpty() ? ZLocalizedString::applicationDomain()
                                       : translationDomain.toUtf8();
}

// Qt's numerus messages become gettext entries with the source text as
// msgid (and usually as msgid_plural too): a lookup of the msgid finds the
// entry whatever its plural text, and the catalog's rule picks the form.
// The number is only recorded, not substituted: Qt replaces "%n" itself
// once the translator returns, and "%1" is left for the caller's arg().
ZLocalizedString ZLocalizedTranslatorPrivate::message(const QByteArray &domain,
                                                      const char *sourceText,
                                                      const char *disambiguation, int n)
{
    const char *context = disambiguation && *disambiguation ? disambiguation : nullptr;
    if (n < 0)
        return ZLocalizedString(domain.constData(), context, sourceText, nullptr, false);
    ZLocalizedString message(domain.constData(), context, sourceText, sourceText, false);
    ZLocalizedStringPrivate::ownedBy(message).capturePluralNumber(quint64(n));
    return message;
}

namespace {

// Set while this thread looks a request up for the bridge.
thread_local bool checkingCatalogs = false;

// Qt translates its own texts from inside a lookup too (a file error read
// while a catalog is made, the logging rules read at the first category):
// such a request is not looked up again, which could wait for the lock the
// lookup holds or enter a static being initialised; Qt's catalogs answer it.
bool insideALookup()
{
    return checkingCatalogs || ConversionContext::current();
}

bool translates(const ZCatalog &catalog, const QByteArray &context, const QByteArray &text,
                const QByteArray &plural, int n, qint64 now)
{
    ContextKey storage;
    const LookupKey key = ZCatalogPrivate::keyOf(context, text, storage);
    const ReadSection reading;
    return key.data
        && !ZCatalogPrivate::get(catalog)
                .lookUp(key, plural, qulonglong(qMax(n, 0)), now)
                .form.isNull();
}

} // namespace

// The extraction helpers write a tr() call as its source text with the
// disambiguation as msgctxt, whatever Qt's context (class or QML file): the
// entry answers every context.
bool ZLocalizedTranslatorPrivate::catalogsHold(const QByteArray &domain, const char *sourceText,
                                               const char *disambiguation, int n)
{
    const QByteArray context = disambiguation && *disambiguation
        ? QByteArray::fromRawData(disambiguation, qstrlen(disambiguation))
        : QByteArray();
    const QByteArray text = QByteArray::fromRawData(sourceText, qstrlen(sourceText));
    const QByteArray plural = n < 0 ? QByteArray() : text;
    const qint64 now = coarseMilliseconds();
    checkingCatalogs = true;
    const auto done = qScopeGuard([] { checkingCatalogs = false; });
    const QStringList languages = ZLocalizedString::languages();
    for (const QString &language : languages) {
        if (language == TranslationConstants::sourceLanguage)
            break;
        const ZCatalog *catalog = CatalogRegistry::instance().catalogFor(domain, language);
        if (catalog && translates(*catalog, context, text, plural, n, now))
            return true;
    }
    return false;
}

QString ZLocalizedTranslator::translate(const char *context, const char *sourceText,
                                        const char *disambiguation, int n) const
{
    if (!sourceText || !*sourceText)
        return QTranslator::translate(context, sourceText, disambiguation, n);
    // A monitored context takes the catalogs' answer even when it is the
    // source text; any other only what they translate.
    const bool monitored = d->monitoredContexts.contains(QString::fromUtf8(context));
    if (!monitored && insideALookup())
        return QTranslator::translate(context, sourceText, disambiguation, n);
    const QByteArray domain = d->domain();
    if (domain.isEmpty())
        return QTranslator::translate(context, sourceText, disambiguation, n);
    if (monitored
        || ZLocalizedTranslatorPrivate::catalogsHold(domain, sourceText, disambiguation, n))
        return ZLocalizedTranslatorPrivate::message(domain, sourceText, disambiguation, n)
            .toString();
    qCDebug(ZI18N_LOOKUP_LOG) << "tr() in context" << context << "of" << sourceText
                              << "with disambiguation" << disambiguation << "is not in the"
                              << domain << "catalogs of" << ZLocalizedString::languages()
                              << ", left to Qt's translators";
    return QTranslator::translate(context, sourceText, disambiguation, n);
}
