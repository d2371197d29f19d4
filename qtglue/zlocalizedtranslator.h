// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZLOCALIZEDTRANSLATOR_H
#define ZLOCALIZEDTRANSLATOR_H

#include <ZX6I18n/zx6i18n_export.h>

#include <QTranslator>

class ZLocalizedTranslatorPrivate;

/*!
    \class ZLocalizedTranslator
    \brief Answers Qt's translation requests (\c tr(), \c qsTr(),
    QCoreApplication::translate()) from gettext catalogs.

    For the contexts it monitors it looks the source text up in the catalogs
    of its translation domain, in the process's languages; every other
    context goes to QTranslator. Qt's disambiguation becomes the gettext
    context.

    \code
    auto *translator = new ZLocalizedTranslator(&app);
    translator->setTranslationDomain(QStringLiteral("myapp"));
    translator->addContextToMonitor(QStringLiteral("MainWindow"));
    QCoreApplication::installTranslator(translator);
    \endcode

    \sa ZLocalizedContext
*/
class ZX6I18N_EXPORT ZLocalizedTranslator : public QTranslator
{
    Q_OBJECT

public:
    /*! A translator with no domain and no monitored context, child of
        \a parent. */
    explicit ZLocalizedTranslator(QObject *parent = nullptr);
    /*! Destroys the translator; Qt removes it from the application. */
    ~ZLocalizedTranslator() override;

    /*! Sets the gettext domain that answers the monitored contexts to
        \a translationDomain. */
    void setTranslationDomain(const QString &translationDomain);
    /*! Answers the requests of \a context from the domain's catalogs. */
    void addContextToMonitor(const QString &context);
    /*! Hands the requests of \a context back to QTranslator. */
    void removeContextToMonitor(const QString &context);

    /*! For a monitored \a context, \a sourceText converted in the
        translation domain with \a disambiguation as its gettext context (the
        source text itself when no catalog translates it); for any other
        context, what QTranslator answers. When Qt passes a count \a n of 0
        or more, the entry whose msgid is \a sourceText is taken as a plural
        entry and its form for \a n is chosen by the catalog's plural rule;
        Qt replaces \c %n after the translator returns. */
    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;

private:
    ZLocalizedTranslatorPrivate *const d;
};

#endif
