// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZCATALOG_H
#define ZCATALOG_H

#include <ZX6I18n/zx6i18n_export.h>

#include <QByteArray>
#include <QSet>
#include <QString>

class ZCatalogPrivate;

/*!
    \class ZCatalog
    \brief The message catalog of one translation domain in one language.

    A catalog finds its MO file when it is made: in the folder registered for
    the domain (addDomainLocaleDir()), then beside the application
    (`<applicationDirPath>/../share/locale`), in the `locale/` folders of the
    generic data locations, in the folder this library was installed with
    (also found relative to the library file), in `/usr/share/locale`, and
    last in the application's package store. Lookups that the file does not answer, and
    every lookup of a catalog without a file, give an empty string, so that
    the caller tries its next language:

    \code
    const ZCatalog german("iso_3166-1", QStringLiteral("de"));
    german.translate("Germany");     // "Deutschland"
    german.translate("No country");  // "" (not translated)
    \endcode

    Messages made with ZLocalizedString use catalogs of their own; a
    ZCatalog is for code that looks up texts of a domain directly. A file
    that changes on disk is read again. Lookups may run in several threads at
    once.

    \sa ZLocalizedString
*/
class ZX6I18N_EXPORT ZCatalog
{
public:
    /*! The catalog of \a domain in \a language (a POSIX name such as
        "de" or "pt_BR"), located at once. It never fails: without a file it
        answers nothing. A language that is a path rather than a name finds
        no catalog. */
    ZCatalog(const QByteArray &domain, const QString &language);
    /*! Destroys the catalog. */
    ~ZCatalog();

    ZCatalog(const ZCatalog &) = delete;
    ZCatalog &operator=(const ZCatalog &) = delete;

    /*! The translation of the UTF-8 \a text; an empty string when the
        catalog has none. */
    QString translate(const QByteArray &text) const;
    /*! The translation of \a text in \a context (gettext's msgctxt). */
    QString translate(const QByteArray &context, const QByteArray &text) const;
    /*! The form for \a count of the plural message \a text / \a plural,
        chosen by the catalog's plural rule; an empty string when the catalog
        has no translation. */
    QString translate(const QByteArray &text, const QByteArray &plural, qulonglong count) const;
    /*! The form for \a count of the plural message \a text / \a plural in
        \a context. */
    QString translate(const QByteArray &context, const QByteArray &text, const QByteArray &plural,
                      qulonglong count) const;

    /*! The location of the MO file of \a domain in \a language (a path, or
        a location in the package store), searched as the constructor does;
        empty when there is none. */
    static QString catalogLocaleDir(const QByteArray &domain, const QString &language);
    /*! The languages that have a catalog file of \a domain in the
        registered folder or the generic data locations. */
    static QSet<QString> availableCatalogLanguages(const QByteArray &domain);
    /*! Registers \a directory as the folder searched first for the catalogs
        of \a domain (`directory/<language>/LC_MESSAGES/<domain>.mo`); a
        later call replaces it. */
    static void addDomainLocaleDir(const QByteArray &domain, const QString &directory);

private:
    ZCatalogPrivate *const d;

    friend class ZCatalogPrivate;
};

#endif
