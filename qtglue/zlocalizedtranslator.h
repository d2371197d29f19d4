#ifndef ZLOCALIZEDTRANSLATOR_H
#define ZLOCALIZEDTRANSLATOR_H

#include <zx6i18n_export.h>

#include <QTranslator>

class ZLocalizedTranslatorPrivate;

// Answers Qt's translation requests for the monitored contexts from the
// gettext catalogs of one translation domain; every other context goes to
// QTranslator. Qt's disambiguation becomes the gettext context.
class ZX6I18N_EXPORT ZLocalizedTranslator : public QTranslator
{
    Q_OBJECT

public:
    explicit ZLocalizedTranslator(QObject *parent = nullptr);
    ~ZLocalizedTranslator() override;

    void setTranslationDomain(const QString &translationDomain);
    void addContextToMonitor(const QString &context);
    void removeContextToMonitor(const QString &context);

    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;

private:
    ZLocalizedTranslatorPrivate *const d;
};

#endif
