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

    A request is answered from the catalogs of the translation domain (the
    application domain while it is empty), in the process's languages,
    whatever Qt's context (the class or QML file), when one of them
    translates it: Qt's disambiguation is the gettext context, as
    zx6i18n_extract_pot writes it. Every other request goes on to the
    translators installed before this one (Qt's own catalogs among them), or
    to what this QTranslator loaded. A context given to addContextToMonitor()
    takes the catalogs' answer even when that is the source text. A request
    made while the same thread converts a message (from a tag formatter, a
    script, or Qt's own code reached from a lookup) is looked up only for a
    monitored context; the others go on at once. The
    translator follows ZLocalizedString::setLanguages() without being
    installed again: the application object receives QEvent::LanguageChange,
    and the \c qsTr() bindings of every QML engine are evaluated again.

    \code
    QCoreApplication::installTranslator(new ZLocalizedTranslator(&app));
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

    /*! Sets the gettext domain that answers Qt's requests to
        \a translationDomain; empty means the application domain. */
    void setTranslationDomain(const QString &translationDomain);
    /*! Answers every request of \a context from the domain's catalogs,
        with the source text when they do not translate it. Not needed for
        the requests that the catalogs translate. */
    void addContextToMonitor(const QString &context);
    /*! Undoes addContextToMonitor() for \a context. */
    void removeContextToMonitor(const QString &context);

    /*! \a sourceText converted in the translation domain with
        \a disambiguation as its gettext context when a catalog translates
        it or \a context is monitored (then the source text itself when no
        catalog translates it); otherwise what QTranslator answers. When Qt passes a count \a n of 0
        or more, the entry whose msgid is \a sourceText is taken as a plural
        entry and its form for \a n is chosen by the catalog's plural rule;
        Qt replaces \c %n after the translator returns. */
    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;

private:
    ZLocalizedTranslatorPrivate *const d;
};

#endif
