// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZLOCALIZEDCONTEXT_H
#define ZLOCALIZEDCONTEXT_H

#include <ZX6I18n/zx6i18n_export.h>

#include <QObject>
#include <QString>
#include <QVariant>

class ZLocalizedContextPrivate;

/*!
    \class ZLocalizedContext
    \brief Makes the message entry functions callable from QML.

    Set as the context object of a QML context, it puts \c i18n(),
    \c i18nc(), \c i18np(), ... \c xi18ndcp() into the scope of the QML
    files. Each method builds the message as the entry function of the same
    name does (zi18n(), zi18nc(), ...), substitutes up to ten arguments
    (\a p1 ... \a p10: numbers, strings, booleans; an argument that is not
    given ends the list) and returns the finished text. Methods without a
    domain parameter use translationDomain, or the application domain while it
    is empty. Wrong calls are logged and give a visible text instead of
    failing.

    The bindings that call these methods are evaluated again whenever the
    application is told that its translations changed
    (ZLocalizedString::setLanguages(), clearLanguages(),
    setApplicationDomain(), addDomainLocaleDir(), a catalog file rewritten on
    disk) and when translationDomain changes. The engine of such a binding,
    or the engine that is the context's parent, has its \c qsTr() bindings
    evaluated again too (QQmlEngine::retranslate()), after the application
    object received QEvent::LanguageChange.

    \code
    QQmlApplicationEngine engine;
    ZLocalizedContext i18nContext; // must outlive the engine's objects
    i18nContext.setTranslationDomain(QStringLiteral("myapp"));
    engine.rootContext()->setContextObject(&i18nContext);
    \endcode

    \code{.qml}
    Label { text: i18np("%1 file", "%1 files", count) }
    \endcode

    \sa ZLocalizedString, ZLocalizedTranslator
*/
class ZX6I18N_EXPORT ZLocalizedContext : public QObject
{
    Q_OBJECT
    /*! The domain of the methods without a domain parameter; empty means
        the application domain. */
    Q_PROPERTY(QString translationDomain READ translationDomain WRITE setTranslationDomain NOTIFY
                   translationDomainChanged)

public:
    /*! A context with an empty translationDomain and the given \a parent. */
    explicit ZLocalizedContext(QObject *parent = nullptr);
    /*! Destroys the context; QML objects that call it must be gone. */
    ~ZLocalizedContext() override;

    /*! \sa setTranslationDomain() */
    QString translationDomain() const;
    /*! Sets the domain of the methods without a domain parameter to
        \a translationDomain and emits translationDomainChanged() when it
        changed. */
    void setTranslationDomain(const QString &translationDomain);

    /*! As zi18n(\a message), with the arguments \a p1 ... \a p10. */
    Q_INVOKABLE QString i18n(const QString &message, const QVariant &p1 = QVariant(),
                             const QVariant &p2 = QVariant(), const QVariant &p3 = QVariant(),
                             const QVariant &p4 = QVariant(), const QVariant &p5 = QVariant(),
                             const QVariant &p6 = QVariant(), const QVariant &p7 = QVariant(),
                             const QVariant &p8 = QVariant(), const QVariant &p9 = QVariant(),
                             const QVariant &p10 = QVariant()) const;
    /*! As zi18nc(\a context, \a message), with the arguments. */
    Q_INVOKABLE QString i18nc(const QString &context, const QString &message,
                              const QVariant &p1 = QVariant(), const QVariant &p2 = QVariant(),
                              const QVariant &p3 = QVariant(), const QVariant &p4 = QVariant(),
                              const QVariant &p5 = QVariant(), const QVariant &p6 = QVariant(),
                              const QVariant &p7 = QVariant(), const QVariant &p8 = QVariant(),
                              const QVariant &p9 = QVariant(),
                              const QVariant &p10 = QVariant()) const;
    /*! As zi18np(\a singular, \a plural), with the arguments; the first integral one chooses
        the plural form. */
    Q_INVOKABLE QString i18np(const QString &singular, const QString &plural,
                              const QVariant &p1 = QVariant(), const QVariant &p2 = QVariant(),
                              const QVariant &p3 = QVariant(), const QVariant &p4 = QVariant(),
                              const QVariant &p5 = QVariant(), const QVariant &p6 = QVariant(),
                              const QVariant &p7 = QVariant(), const QVariant &p8 = QVariant(),
                              const QVariant &p9 = QVariant(),
                              const QVariant &p10 = QVariant()) const;
    /*! As zi18ncp(\a context, \a singular, \a plural), with the arguments. */
    Q_INVOKABLE QString i18ncp(const QString &context, const QString &singular,
                               const QString &plural, const QVariant &p1 = QVariant(),
                               const QVariant &p2 = QVariant(), const QVariant &p3 = QVariant(),
                               const QVariant &p4 = QVariant(), const QVariant &p5 = QVariant(),
                               const QVariant &p6 = QVariant(), const QVariant &p7 = QVariant(),
                               const QVariant &p8 = QVariant(), const QVariant &p9 = QVariant(),
                               const QVariant &p10 = QVariant()) const;
    /*! As zi18nd(\a domain, \a message), with the arguments. */
    Q_INVOKABLE QString i18nd(const QString &domain, const QString &message,
                              const QVariant &p1 = QVariant(), const QVariant &p2 = QVariant(),
                              const QVariant &p3 = QVariant(), const QVariant &p4 = QVariant(),
                              const QVariant &p5 = QVariant(), const QVariant &p6 = QVariant(),
                              const QVariant &p7 = QVariant(), const QVariant &p8 = QVariant(),
                              const QVariant &p9 = QVariant(),
                              const QVariant &p10 = QVariant()) const;
    /*! As zi18ndc(\a domain, \a context, \a message), with the arguments. */
    Q_INVOKABLE QString i18ndc(const QString &domain, const QString &context,
                               const QString &message, const QVariant &p1 = QVariant(),
                               const QVariant &p2 = QVariant(), const QVariant &p3 = QVariant(),
                               const QVariant &p4 = QVariant(), const QVariant &p5 = QVariant(),
                               const QVariant &p6 = QVariant(), const QVariant &p7 = QVariant(),
                               const QVariant &p8 = QVariant(), const QVariant &p9 = QVariant(),
                               const QVariant &p10 = QVariant()) const;
    /*! As zi18ndp(\a domain, \a singular, \a plural), with the arguments. */
    Q_INVOKABLE QString i18ndp(const QString &domain, const QString &singular,
                               const QString &plural, const QVariant &p1 = QVariant(),
                               const QVariant &p2 = QVariant(), const QVariant &p3 = QVariant(),
                               const QVariant &p4 = QVariant(), const QVariant &p5 = QVariant(),
                               const QVariant &p6 = QVariant(), const QVariant &p7 = QVariant(),
                               const QVariant &p8 = QVariant(), const QVariant &p9 = QVariant(),
                               const QVariant &p10 = QVariant()) const;
    /*! As zi18ndcp(\a domain, \a context, \a singular, \a plural), with the arguments. */
    Q_INVOKABLE QString i18ndcp(const QString &domain, const QString &context,
                                const QString &singular, const QString &plural,
                                const QVariant &p1 = QVariant(), const QVariant &p2 = QVariant(),
                                const QVariant &p3 = QVariant(), const QVariant &p4 = QVariant(),
                                const QVariant &p5 = QVariant(), const QVariant &p6 = QVariant(),
                                const QVariant &p7 = QVariant(), const QVariant &p8 = QVariant(),
                                const QVariant &p9 = QVariant(),
                                const QVariant &p10 = QVariant()) const;

    /*! As zxi18n(\a message), with the arguments \a p1 ... \a p10. The text carries Zuit
        markup, rendered in the format its UI marker selects. */
    Q_INVOKABLE QString xi18n(const QString &message, const QVariant &p1 = QVariant(),
                              const QVariant &p2 = QVariant(), const QVariant &p3 = QVariant(),
                              const QVariant &p4 = QVariant(), const QVariant &p5 = QVariant(),
                              const QVariant &p6 = QVariant(), const QVariant &p7 = QVariant(),
                              const QVariant &p8 = QVariant(), const QVariant &p9 = QVariant(),
                              const QVariant &p10 = QVariant()) const;
    /*! As zxi18nc(\a context, \a message), with the arguments. The text carries Zuit markup,
        rendered in the format its UI marker selects. */
    Q_INVOKABLE QString xi18nc(const QString &context, const QString &message,
                               const QVariant &p1 = QVariant(), const QVariant &p2 = QVariant(),
                               const QVariant &p3 = QVariant(), const QVariant &p4 = QVariant(),
                               const QVariant &p5 = QVariant(), const QVariant &p6 = QVariant(),
                               const QVariant &p7 = QVariant(), const QVariant &p8 = QVariant(),
                               const QVariant &p9 = QVariant(),
                               const QVariant &p10 = QVariant()) const;
    /*! As zxi18np(\a singular, \a plural), with the arguments; the first integral one chooses
        the plural form. The text carries Zuit markup, rendered in the format its UI marker
        selects. */
    Q_INVOKABLE QString xi18np(const QString &singular, const QString &plural,
                               const QVariant &p1 = QVariant(), const QVariant &p2 = QVariant(),
                               const QVariant &p3 = QVariant(), const QVariant &p4 = QVariant(),
                               const QVariant &p5 = QVariant(), const QVariant &p6 = QVariant(),
                               const QVariant &p7 = QVariant(), const QVariant &p8 = QVariant(),
                               const QVariant &p9 = QVariant(),
                               const QVariant &p10 = QVariant()) const;
    /*! As zxi18ncp(\a context, \a singular, \a plural), with the arguments. The text carries
        Zuit markup, rendered in the format its UI marker selects. */
    Q_INVOKABLE QString xi18ncp(const QString &context, const QString &singular,
                                const QString &plural, const QVariant &p1 = QVariant(),
                                const QVariant &p2 = QVariant(), const QVariant &p3 = QVariant(),
                                const QVariant &p4 = QVariant(), const QVariant &p5 = QVariant(),
                                const QVariant &p6 = QVariant(), const QVariant &p7 = QVariant(),
                                const QVariant &p8 = QVariant(), const QVariant &p9 = QVariant(),
                                const QVariant &p10 = QVariant()) const;
    /*! As zxi18nd(\a domain, \a message), with the arguments. The text carries Zuit markup,
        rendered in the format its UI marker selects. */
    Q_INVOKABLE QString xi18nd(const QString &domain, const QString &message,
                               const QVariant &p1 = QVariant(), const QVariant &p2 = QVariant(),
                               const QVariant &p3 = QVariant(), const QVariant &p4 = QVariant(),
                               const QVariant &p5 = QVariant(), const QVariant &p6 = QVariant(),
                               const QVariant &p7 = QVariant(), const QVariant &p8 = QVariant(),
                               const QVariant &p9 = QVariant(),
                               const QVariant &p10 = QVariant()) const;
    /*! As zxi18ndc(\a domain, \a context, \a message), with the arguments. The text carries
        Zuit markup, rendered in the format its UI marker selects. */
    Q_INVOKABLE QString xi18ndc(const QString &domain, const QString &context,
                                const QString &message, const QVariant &p1 = QVariant(),
                                const QVariant &p2 = QVariant(), const QVariant &p3 = QVariant(),
                                const QVariant &p4 = QVariant(), const QVariant &p5 = QVariant(),
                                const QVariant &p6 = QVariant(), const QVariant &p7 = QVariant(),
                                const QVariant &p8 = QVariant(), const QVariant &p9 = QVariant(),
                                const QVariant &p10 = QVariant()) const;
    /*! As zxi18ndp(\a domain, \a singular, \a plural), with the arguments. The text carries
        Zuit markup, rendered in the format its UI marker selects. */
    Q_INVOKABLE QString xi18ndp(const QString &domain, const QString &singular,
                                const QString &plural, const QVariant &p1 = QVariant(),
                                const QVariant &p2 = QVariant(), const QVariant &p3 = QVariant(),
                                const QVariant &p4 = QVariant(), const QVariant &p5 = QVariant(),
                                const QVariant &p6 = QVariant(), const QVariant &p7 = QVariant(),
                                const QVariant &p8 = QVariant(), const QVariant &p9 = QVariant(),
                                const QVariant &p10 = QVariant()) const;
    /*! As zxi18ndcp(\a domain, \a context, \a singular, \a plural), with the arguments. The
        text carries Zuit markup, rendered in the format its UI marker selects. */
    Q_INVOKABLE QString xi18ndcp(const QString &domain, const QString &context,
                                 const QString &singular, const QString &plural,
                                 const QVariant &p1 = QVariant(), const QVariant &p2 = QVariant(),
                                 const QVariant &p3 = QVariant(), const QVariant &p4 = QVariant(),
                                 const QVariant &p5 = QVariant(), const QVariant &p6 = QVariant(),
                                 const QVariant &p7 = QVariant(), const QVariant &p8 = QVariant(),
                                 const QVariant &p9 = QVariant(),
                                 const QVariant &p10 = QVariant()) const;

Q_SIGNALS:
    /*! Emitted when translationDomain changes to \a translationDomain. */
    void translationDomainChanged(const QString &translationDomain);

private:
    ZLocalizedContextPrivate *const d;
};

#endif
