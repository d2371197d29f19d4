#ifndef ZLOCALIZEDCONTEXT_H
#define ZLOCALIZEDCONTEXT_H

#include <zx6i18n_export.h>

#include <QObject>
#include <QString>
#include <QVariant>

class ZLocalizedContextPrivate;

// Makes the message entry functions callable from QML. Each method builds
// the message, substitutes up to ten arguments and returns the finished text.
// Methods without a domain parameter use translationDomain, or the
// application domain while it is empty.
class ZX6I18N_EXPORT ZLocalizedContext : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString translationDomain READ translationDomain WRITE setTranslationDomain NOTIFY
                   translationDomainChanged)

public:
    explicit ZLocalizedContext(QObject *parent = nullptr);
    ~ZLocalizedContext() override;

    QString translationDomain() const;
    void setTranslationDomain(const QString &translationDomain);

    Q_INVOKABLE QString i18n(const QString &message, const QVariant &p1 = QVariant(),
                             const QVariant &p2 = QVariant(), const QVariant &p3 = QVariant(),
                             const QVariant &p4 = QVariant(), const QVariant &p5 = QVariant(),
                             const QVariant &p6 = QVariant(), const QVariant &p7 = QVariant(),
                             const QVariant &p8 = QVariant(), const QVariant &p9 = QVariant(),
                             const QVariant &p10 = QVariant()) const;
    Q_INVOKABLE QString i18nc(const QString &context, const QString &message,
                              const QVariant &p1 = QVariant(), const QVariant &p2 = QVariant(),
                              const QVariant &p3 = QVariant(), const QVariant &p4 = QVariant(),
                              const QVariant &p5 = QVariant(), const QVariant &p6 = QVariant(),
                              const QVariant &p7 = QVariant(), const QVariant &p8 = QVariant(),
                              const QVariant &p9 = QVariant(),
                              const QVariant &p10 = QVariant()) const;
    Q_INVOKABLE QString i18np(const QString &singular, const QString &plural,
                              const QVariant &p1 = QVariant(), const QVariant &p2 = QVariant(),
                              const QVariant &p3 = QVariant(), const QVariant &p4 = QVariant(),
                              const QVariant &p5 = QVariant(), const QVariant &p6 = QVariant(),
                              const QVariant &p7 = QVariant(), const QVariant &p8 = QVariant(),
                              const QVariant &p9 = QVariant(),
                              const QVariant &p10 = QVariant()) const;
    Q_INVOKABLE QString i18ncp(const QString &context, const QString &singular,
                               const QString &plural, const QVariant &p1 = QVariant(),
                               const QVariant &p2 = QVariant(), const QVariant &p3 = QVariant(),
                               const QVariant &p4 = QVariant(), const QVariant &p5 = QVariant(),
                               const QVariant &p6 = QVariant(), const QVariant &p7 = QVariant(),
                               const QVariant &p8 = QVariant(), const QVariant &p9 = QVariant(),
                               const QVariant &p10 = QVariant()) const;
    Q_INVOKABLE QString i18nd(const QString &domain, const QString &message,
                              const QVariant &p1 = QVariant(), const QVariant &p2 = QVariant(),
                              const QVariant &p3 = QVariant(), const QVariant &p4 = QVariant(),
                              const QVariant &p5 = QVariant(), const QVariant &p6 = QVariant(),
                              const QVariant &p7 = QVariant(), const QVariant &p8 = QVariant(),
                              const QVariant &p9 = QVariant(),
                              const QVariant &p10 = QVariant()) const;
    Q_INVOKABLE QString i18ndc(const QString &domain, const QString &context,
                               const QString &message, const QVariant &p1 = QVariant(),
                               const QVariant &p2 = QVariant(), const QVariant &p3 = QVariant(),
                               const QVariant &p4 = QVariant(), const QVariant &p5 = QVariant(),
                               const QVariant &p6 = QVariant(), const QVariant &p7 = QVariant(),
                               const QVariant &p8 = QVariant(), const QVariant &p9 = QVariant(),
                               const QVariant &p10 = QVariant()) const;
    Q_INVOKABLE QString i18ndp(const QString &domain, const QString &singular,
                               const QString &plural, const QVariant &p1 = QVariant(),
                               const QVariant &p2 = QVariant(), const QVariant &p3 = QVariant(),
                               const QVariant &p4 = QVariant(), const QVariant &p5 = QVariant(),
                               const QVariant &p6 = QVariant(), const QVariant &p7 = QVariant(),
                               const QVariant &p8 = QVariant(), const QVariant &p9 = QVariant(),
                               const QVariant &p10 = QVariant()) const;
    Q_INVOKABLE QString i18ndcp(const QString &domain, const QString &context,
                                const QString &singular, const QString &plural,
                                const QVariant &p1 = QVariant(), const QVariant &p2 = QVariant(),
                                const QVariant &p3 = QVariant(), const QVariant &p4 = QVariant(),
                                const QVariant &p5 = QVariant(), const QVariant &p6 = QVariant(),
                                const QVariant &p7 = QVariant(), const QVariant &p8 = QVariant(),
                                const QVariant &p9 = QVariant(),
                                const QVariant &p10 = QVariant()) const;

    Q_INVOKABLE QString xi18n(const QString &message, const QVariant &p1 = QVariant(),
                              const QVariant &p2 = QVariant(), const QVariant &p3 = QVariant(),
                              const QVariant &p4 = QVariant(), const QVariant &p5 = QVariant(),
                              const QVariant &p6 = QVariant(), const QVariant &p7 = QVariant(),
                              const QVariant &p8 = QVariant(), const QVariant &p9 = QVariant(),
                              const QVariant &p10 = QVariant()) const;
    Q_INVOKABLE QString xi18nc(const QString &context, const QString &message,
                               const QVariant &p1 = QVariant(), const QVariant &p2 = QVariant(),
                               const QVariant &p3 = QVariant(), const QVariant &p4 = QVariant(),
                               const QVariant &p5 = QVariant(), const QVariant &p6 = QVariant(),
                               const QVariant &p7 = QVariant(), const QVariant &p8 = QVariant(),
                               const QVariant &p9 = QVariant(),
                               const QVariant &p10 = QVariant()) const;
    Q_INVOKABLE QString xi18np(const QString &singular, const QString &plural,
                               const QVariant &p1 = QVariant(), const QVariant &p2 = QVariant(),
                               const QVariant &p3 = QVariant(), const QVariant &p4 = QVariant(),
                               const QVariant &p5 = QVariant(), const QVariant &p6 = QVariant(),
                               const QVariant &p7 = QVariant(), const QVariant &p8 = QVariant(),
                               const QVariant &p9 = QVariant(),
                               const QVariant &p10 = QVariant()) const;
    Q_INVOKABLE QString xi18ncp(const QString &context, const QString &singular,
                                const QString &plural, const QVariant &p1 = QVariant(),
                                const QVariant &p2 = QVariant(), const QVariant &p3 = QVariant(),
                                const QVariant &p4 = QVariant(), const QVariant &p5 = QVariant(),
                                const QVariant &p6 = QVariant(), const QVariant &p7 = QVariant(),
                                const QVariant &p8 = QVariant(), const QVariant &p9 = QVariant(),
                                const QVariant &p10 = QVariant()) const;
    Q_INVOKABLE QString xi18nd(const QString &domain, const QString &message,
                               const QVariant &p1 = QVariant(), const QVariant &p2 = QVariant(),
                               const QVariant &p3 = QVariant(), const QVariant &p4 = QVariant(),
                               const QVariant &p5 = QVariant(), const QVariant &p6 = QVariant(),
                               const QVariant &p7 = QVariant(), const QVariant &p8 = QVariant(),
                               const QVariant &p9 = QVariant(),
                               const QVariant &p10 = QVariant()) const;
    Q_INVOKABLE QString xi18ndc(const QString &domain, const QString &context,
                                const QString &message, const QVariant &p1 = QVariant(),
                                const QVariant &p2 = QVariant(), const QVariant &p3 = QVariant(),
                                const QVariant &p4 = QVariant(), const QVariant &p5 = QVariant(),
                                const QVariant &p6 = QVariant(), const QVariant &p7 = QVariant(),
                                const QVariant &p8 = QVariant(), const QVariant &p9 = QVariant(),
                                const QVariant &p10 = QVariant()) const;
    Q_INVOKABLE QString xi18ndp(const QString &domain, const QString &singular,
                                const QString &plural, const QVariant &p1 = QVariant(),
                                const QVariant &p2 = QVariant(), const QVariant &p3 = QVariant(),
                                const QVariant &p4 = QVariant(), const QVariant &p5 = QVariant(),
                                const QVariant &p6 = QVariant(), const QVariant &p7 = QVariant(),
                                const QVariant &p8 = QVariant(), const QVariant &p9 = QVariant(),
                                const QVariant &p10 = QVariant()) const;
    Q_INVOKABLE QString xi18ndcp(const QString &domain, const QString &context,
                                 const QString &singular, const QString &plural,
                                 const QVariant &p1 = QVariant(), const QVariant &p2 = QVariant(),
                                 const QVariant &p3 = QVariant(), const QVariant &p4 = QVariant(),
                                 const QVariant &p5 = QVariant(), const QVariant &p6 = QVariant(),
                                 const QVariant &p7 = QVariant(), const QVariant &p8 = QVariant(),
                                 const QVariant &p9 = QVariant(),
                                 const QVariant &p10 = QVariant()) const;

Q_SIGNALS:
    void translationDomainChanged(const QString &translationDomain);

private:
    ZLocalizedContextPrivate *const d;
};

#endif
