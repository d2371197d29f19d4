// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZLOCALIZEDSTRING_H
#define ZLOCALIZEDSTRING_H

#include <ZX6I18n/zuitvisualformat.h>
#include <ZX6I18n/zx6i18n_export.h>

#include <QByteArray>
#include <QChar>
#include <QSet>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>

class ZLocalizedStringPrivate;

/*!
    \class ZLocalizedString
    \brief One user-visible message, kept untranslated with its arguments until
    it is converted with toString().

    A ZLocalizedString is made by one of the sixteen entry functions (zi18n(),
    zi18nc(), zi18np(), ... zxi18ndcp()), which fix its domain, context, plural
    form and whether it carries markup. Arguments are added with subs(); the
    message is looked up in the catalogs, its plural form chosen, its
    placeholders filled and its markup rendered only when toString() is
    called, so one value can be converted again later, for example after the
    user chose another language:

    \code
    label->setText(zi18nc("@label", "Saved %1").subs(fileName).toString());
    status->setText(zi18np("One file deleted", "%1 files deleted").subs(count).toString());
    \endcode

    Every modifier (subs(), withLanguages(), withDomain(), withFormat(),
    inContext(), relaxSubs(), ignoreMarkup()) is const and returns a modified
    copy. Copies share their record until one of them is modified (implicit
    sharing), so copying a message is cheap. Values are not synchronised
    internally: different values, including copies of one value, may be used
    from different threads at once, and so may conversions.

    The static members hold the process-wide language and domain settings.

    \sa ZCatalog, ZuitSetup, \ref md_docs_programming_guide "programming guide"
*/
class ZX6I18N_EXPORT ZLocalizedString
{
public:
    /*! An empty message: isEmpty() is true and its conversion gives an empty
        string with a warning. */
    ZLocalizedString();
    /*! The constructor behind the entry functions. Each of \a domain, \a
        context, \a text and \a plural is UTF-8 and read at once; a null
        pointer marks the field as absent, which is not the same as an empty
        string (an empty context selects the lookup with context and draws a
        warning). \a markupAware says whether \a text carries Zuit markup. */
    ZLocalizedString(const char *domain, const char *context, const char *text, const char *plural,
                     bool markupAware);
    /*! A copy of \a other: an independent value. */
    ZLocalizedString(const ZLocalizedString &other);
    /*! Takes over \a other, which may then only be assigned to or destroyed
        (it reads as the empty message). */
    ZLocalizedString(ZLocalizedString &&other) noexcept;
    /*! Makes this value a copy of \a other. */
    ZLocalizedString &operator=(const ZLocalizedString &other);
    /*! Destroys the value. */
    ~ZLocalizedString();

    /*! Translates the message into the first language of the language list
        that has a translation, chooses its plural form, fills its
        placeholders and renders its markup. Without a translation the source
        text is used (the singular exactly when the plural number is 1 or
        -1). Problems (no domain, an empty message, malformed markup) are
        logged and never fail the conversion.
        \sa languages(), setApplicationDomain() */
    QString toString() const;
    /*! The same as toString() with \a domain instead of the message's own
        domain, for this conversion only. */
    QString toString(const char *domain) const;
    /*! The same as toString() in the \a languages given, in order, instead of
        the message's or the process's list. */
    QString toString(const QStringList &languages) const;
    /*! The same as toString() rendering markup into \a format instead of the
        format that the message or its UI marker selects. */
    QString toString(Zuit::VisualFormat format) const;

    /*! True when the message text is empty; context and plural form are not
        considered. */
    bool isEmpty() const;
    /*! The message text as given (the singular for a plural message), UTF-8. */
    QByteArray untranslatedText() const;

    /*! A copy converted in \a languages, in order; an empty list means the
        process's language list again. */
    ZLocalizedString withLanguages(const QStringList &languages) const;
    /*! A copy looked up in \a domain; a null pointer means the application
        domain at conversion time. */
    ZLocalizedString withDomain(const char *domain) const;
    /*! A copy whose markup is rendered into \a format. */
    ZLocalizedString withFormat(Zuit::VisualFormat format) const;

    /*! \name Arguments */
    ///@{
    /*! Adds the argument \a a: the argument of the n-th subs() call fills
        the placeholder \c %n. Translators may reorder or repeat placeholders; one without an
        argument stays in the text. Numbers are formatted like
        \c QString::arg("%L1") in the default QLocale with the field width,
        base (or format and precision for a double) and fill character given;
        a positive \a fieldWidth pads on the left, a negative one on the
        right. The first integral argument of a plural message supplies the
        number that selects the plural form (its absolute value). A
        ZLocalizedString argument is converted together with the outer
        message, in its languages and format. Arguments of markup-aware
        messages are escaped, so they can never add markup.

        On a temporary, as in \c zi18n("...").subs(n), subs() extends the
        value in place; on any other value it returns an extended copy.
    */
    ZLocalizedString subs(int a, int fieldWidth = 0, int base = 10,
                          QChar fillChar = QLatin1Char(' ')) const &;
    ZLocalizedString subs(int a, int fieldWidth = 0, int base = 10,
                          QChar fillChar = QLatin1Char(' ')) &&;
    ZLocalizedString subs(uint a, int fieldWidth = 0, int base = 10,
                          QChar fillChar = QLatin1Char(' ')) const &;
    ZLocalizedString subs(uint a, int fieldWidth = 0, int base = 10,
                          QChar fillChar = QLatin1Char(' ')) &&;
    ZLocalizedString subs(long a, int fieldWidth = 0, int base = 10,
                          QChar fillChar = QLatin1Char(' ')) const &;
    ZLocalizedString subs(long a, int fieldWidth = 0, int base = 10,
                          QChar fillChar = QLatin1Char(' ')) &&;
    ZLocalizedString subs(ulong a, int fieldWidth = 0, int base = 10,
                          QChar fillChar = QLatin1Char(' ')) const &;
    ZLocalizedString subs(ulong a, int fieldWidth = 0, int base = 10,
                          QChar fillChar = QLatin1Char(' ')) &&;
    ZLocalizedString subs(qlonglong a, int fieldWidth = 0, int base = 10,
                          QChar fillChar = QLatin1Char(' ')) const &;
    ZLocalizedString subs(qlonglong a, int fieldWidth = 0, int base = 10,
                          QChar fillChar = QLatin1Char(' ')) &&;
    ZLocalizedString subs(qulonglong a, int fieldWidth = 0, int base = 10,
                          QChar fillChar = QLatin1Char(' ')) const &;
    ZLocalizedString subs(qulonglong a, int fieldWidth = 0, int base = 10,
                          QChar fillChar = QLatin1Char(' ')) &&;
    ZLocalizedString subs(double a, int fieldWidth = 0, char format = 'g', int precision = -1,
                          QChar fillChar = QLatin1Char(' ')) const &;
    ZLocalizedString subs(double a, int fieldWidth = 0, char format = 'g', int precision = -1,
                          QChar fillChar = QLatin1Char(' ')) &&;
    ZLocalizedString subs(QChar a, int fieldWidth = 0, QChar fillChar = QLatin1Char(' ')) const &;
    ZLocalizedString subs(QChar a, int fieldWidth = 0, QChar fillChar = QLatin1Char(' ')) &&;
    ZLocalizedString subs(const QString &a, int fieldWidth = 0,
                          QChar fillChar = QLatin1Char(' ')) const &;
    ZLocalizedString subs(const QString &a, int fieldWidth = 0,
                          QChar fillChar = QLatin1Char(' ')) &&;
    ZLocalizedString subs(const ZLocalizedString &a, int fieldWidth = 0,
                          QChar fillChar = QLatin1Char(' ')) const &;
    ZLocalizedString subs(const ZLocalizedString &a, int fieldWidth = 0,
                          QChar fillChar = QLatin1Char(' ')) &&;
    ///@}

    /*! A copy whose dynamic context maps \a key to \a value, for scripted
        translations that depend on more than the arguments. */
    ZLocalizedString inContext(const QString &key, const QString &value) const;
    /*! A copy marked as having intentionally fewer arguments than
        placeholders; the converted text is the same. */
    ZLocalizedString relaxSubs() const;
    /*! A copy whose text is taken as plain text: arguments are not escaped and
        no markup is rendered. */
    ZLocalizedString ignoreMarkup() const;

    /*! Sets the domain of messages made without one (zi18n() ... zxi18ncp())
        to \a domain. An application calls it once at start-up; libraries
        use the zi18nd...() functions instead. */
    static void setApplicationDomain(const QByteArray &domain);
    /*! The application domain; null until setApplicationDomain() is called. */
    static QByteArray applicationDomain();
    /*! The process's language list, most wanted first: the one given to
        setLanguages(), else derived from "LANGUAGE", "LC_ALL", "LC_MESSAGES",
        "LANG" and the system locale. */
    static QStringList languages();
    /*! Replaces the process's language list by \a languages. Conversions
        that start afterwards use it. When the list changed and an application
        object exists, it receives one QEvent::LanguageChange (at once in its
        thread, else from its event loop); Qt's own catalogs follow the first
        language, ZLocalizedTranslator answers in the new languages, and the
        QML bindings that call a ZLocalizedContext, with the \c qsTr()
        bindings of their engines, are evaluated again.
        \sa clearLanguages() */
    static void setLanguages(const QStringList &languages);
    /*! Brings back the language list derived from the environment. */
    static void clearLanguages();
    /*! True when the application domain has a catalog for \a language, or
        \a language is the source language. */
    static bool isApplicationTranslatedInto(const QString &language);
    /*! The languages for which the application domain has a catalog, with
        the source language. */
    static QSet<QString> availableApplicationTranslations();
    /*! The languages for which \a domain has a catalog, with the source
        language. */
    static QSet<QString> availableDomainTranslations(const QByteArray &domain);
    /*! Registers \a path as the folder searched first for the catalogs of
        \a domain (`path/<language>/LC_MESSAGES/<domain>.mo`); the last call
        for a domain wins. \sa ZCatalog::addDomainLocaleDir() */
    static void addDomainLocaleDir(const QByteArray &domain, const QString &path);
    /*! The localized variant of \a filePath, `dir/l10n/<language>/name`, for
        the first language that has one; \a filePath itself when none does. */
    static QString localizedFilePath(const QString &filePath);
    /*! \a label without its accelerator marker (\c &File becomes "File",
        \c && stays a single ampersand; a CJK marker in parentheses such as
        "(&F)" is removed whole). */
    static QString removeAcceleratorMarker(const QString &label);

private:
    QSharedDataPointer<ZLocalizedStringPrivate> d;

    friend class ZLocalizedStringPrivate;
};

/*! \relates ZLocalizedString
    A plain message \a text (UTF-8) of the application domain.
    \code
    label->setText(zi18n("Welcome").toString());
    \endcode */
ZX6I18N_EXPORT ZLocalizedString zi18n(const char *text);
/*! \relates ZLocalizedString
    A message \a text with a \a context for the translator (gettext's
    msgctxt), which may begin with a UI marker such as "@action:button". */
ZX6I18N_EXPORT ZLocalizedString zi18nc(const char *context, const char *text);
/*! \relates ZLocalizedString
    A message with a \a singular and a \a plural form; the first integral
    argument chooses the form by the catalog's plural rule.
    \code
    zi18np("One file deleted", "%1 files deleted").subs(count).toString();
    \endcode */
ZX6I18N_EXPORT ZLocalizedString zi18np(const char *singular, const char *plural);
/*! \relates ZLocalizedString
    A plural message (\a singular, \a plural) with a \a context. */
ZX6I18N_EXPORT ZLocalizedString zi18ncp(const char *context, const char *singular,
                                        const char *plural);
/*! \relates ZLocalizedString
    A message \a text of the translation \a domain, for libraries that must
    not rely on the application domain. */
ZX6I18N_EXPORT ZLocalizedString zi18nd(const char *domain, const char *text);
/*! \relates ZLocalizedString
    A message \a text with a \a context, of the translation \a domain. */
ZX6I18N_EXPORT ZLocalizedString zi18ndc(const char *domain, const char *context, const char *text);
/*! \relates ZLocalizedString
    A plural message (\a singular, \a plural) of the translation \a domain. */
ZX6I18N_EXPORT ZLocalizedString zi18ndp(const char *domain, const char *singular,
                                        const char *plural);
/*! \relates ZLocalizedString
    A plural message (\a singular, \a plural) with a \a context, of the
    translation \a domain. */
ZX6I18N_EXPORT ZLocalizedString zi18ndcp(const char *domain, const char *context,
                                         const char *singular, const char *plural);

/*! \relates ZLocalizedString
    As zi18n(), for a \a text that carries Zuit markup (`<filename>`,
    `<shortcut>`, `<para>` ...): it is rendered into plain, rich or terminal
    text at conversion, and the arguments are escaped.
    \code
    zxi18nc("@info:tooltip", "Save <filename>%1</filename>").subs(path).toString();
    // <html>Save ‘<tt>/tmp/a.txt</tt>’</html>
    \endcode
    \sa ZuitSetup */
ZX6I18N_EXPORT ZLocalizedString zxi18n(const char *text);
/*! \relates ZLocalizedString
    As zi18nc(), for texts that carry Zuit markup. \sa zxi18n() */
ZX6I18N_EXPORT ZLocalizedString zxi18nc(const char *context, const char *text);
/*! \relates ZLocalizedString
    As zi18np(), for texts that carry Zuit markup. \sa zxi18n() */
ZX6I18N_EXPORT ZLocalizedString zxi18np(const char *singular, const char *plural);
/*! \relates ZLocalizedString
    As zi18ncp(), for texts that carry Zuit markup. \sa zxi18n() */
ZX6I18N_EXPORT ZLocalizedString zxi18ncp(const char *context, const char *singular,
                                         const char *plural);
/*! \relates ZLocalizedString
    As zi18nd(), for texts that carry Zuit markup. \sa zxi18n() */
ZX6I18N_EXPORT ZLocalizedString zxi18nd(const char *domain, const char *text);
/*! \relates ZLocalizedString
    As zi18ndc(), for texts that carry Zuit markup. \sa zxi18n() */
ZX6I18N_EXPORT ZLocalizedString zxi18ndc(const char *domain, const char *context, const char *text);
/*! \relates ZLocalizedString
    As zi18ndp(), for texts that carry Zuit markup. \sa zxi18n() */
ZX6I18N_EXPORT ZLocalizedString zxi18ndp(const char *domain, const char *singular,
                                         const char *plural);
/*! \relates ZLocalizedString
    As zi18ndcp(), for texts that carry Zuit markup. \sa zxi18n() */
ZX6I18N_EXPORT ZLocalizedString zxi18ndcp(const char *domain, const char *context,
                                          const char *singular, const char *plural);

// Mark texts for extraction where they are not translated yet, as in a static
// table; the entry function translates them where they are shown:
//   static const char *const colours[] = {ZI18N_NOOP("Red"), ZI18N_NOOP("Green")};
//   zi18n(colours[i]).toString();
// ZI18NC_NOOP records a context for extraction only: pass it to zi18nc too.
#define ZI18N_NOOP(text) text
#define ZI18NC_NOOP(context, text) text

#endif
