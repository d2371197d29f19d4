#ifndef ZCATALOG_H
#define ZCATALOG_H

#include <zx6i18n_export.h>

#include <QByteArray>
#include <QSet>
#include <QString>

class ZCatalogPrivate;

// The message catalog of one translation domain in one language.
class ZX6I18N_EXPORT ZCatalog
{
public:
    ZCatalog(const QByteArray &domain, const QString &language);
    ~ZCatalog();

    ZCatalog(const ZCatalog &) = delete;
    ZCatalog &operator=(const ZCatalog &) = delete;

    QString translate(const QByteArray &text) const;
    QString translate(const QByteArray &context, const QByteArray &text) const;
    QString translate(const QByteArray &text, const QByteArray &plural, qulonglong count) const;
    QString translate(const QByteArray &context, const QByteArray &text, const QByteArray &plural,
                      qulonglong count) const;

    static QString catalogLocaleDir(const QByteArray &domain, const QString &language);
    static QSet<QString> availableCatalogLanguages(const QByteArray &domain);
    static void addDomainLocaleDir(const QByteArray &domain, const QString &directory);

private:
    ZCatalogPrivate *const d;
};

#endif
