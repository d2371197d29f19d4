#ifndef ZLOCALIZEDSTRING_H
#define ZLOCALIZEDSTRING_H

#include <zuitsetup.h>
#include <zx6i18n_export.h>

#include <QByteArray>
#include <QChar>
#include <QSet>
#include <QString>
#include <QStringList>

class ZLocalizedStringPrivate;

// One user-visible message, kept untranslated with its arguments until it is
// converted with toString(). Every modifier returns a modified copy.
class ZX6I18N_EXPORT ZLocalizedString
{
public:
    ZLocalizedString();
    // The constructor behind the entry functions; a null pointer marks the
    // field as absent, which is not the same as an empty string.
    ZLocalizedString(const char *domain, const char *context, const char *text, const char *plural,
                     bool markupAware);
    ZLocalizedString(const ZLocalizedString &other);
    // A moved-from value may only be assigned to or destroyed.
    ZLocalizedString(ZLocalizedString &&other) noexcept;
    ZLocalizedString &operator=(const ZLocalizedString &other);
    ~ZLocalizedString();

    QString toString() const;
    QString toString(const char *domain) const;
    QString toString(const QStringList &languages) const;
    QString toString(Zuit::VisualFormat format) const;

    bool isEmpty() const;
    QByteArray untranslatedText() const;

    ZLocalizedString withLanguages(const QStringList &languages) const;
    ZLocalizedString withDomain(const char *domain) const;
    ZLocalizedString withFormat(Zuit::VisualFormat format) const;

    // subs on a temporary, as in zi18n("...").subs(n), extends it in place;
    // on any other value it returns an extended copy.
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

    ZLocalizedString inContext(const QString &key, const QString &value) const;
    ZLocalizedString relaxSubs() const;
    ZLocalizedString ignoreMarkup() const;

    static void setApplicationDomain(const QByteArray &domain);
    static QByteArray applicationDomain();
    static QStringList languages();
    static void setLanguages(const QStringList &languages);
    static void clearLanguages();
    static bool isApplicationTranslatedInto(const QString &language);
    static QSet<QString> availableApplicationTranslations();
    static QSet<QString> availableDomainTranslations(const QByteArray &domain);
    static void addDomainLocaleDir(const QByteArray &domain, const QString &path);
    static QString localizedFilePath(const QString &filePath);
    static QString removeAcceleratorMarker(const QString &label);

private:
    ZLocalizedStringPrivate *d;

    friend class ZLocalizedStringPrivate;
};

ZX6I18N_EXPORT ZLocalizedString zi18n(const char *text);
ZX6I18N_EXPORT ZLocalizedString zi18nc(const char *context, const char *text);
ZX6I18N_EXPORT ZLocalizedString zi18np(const char *singular, const char *plural);
ZX6I18N_EXPORT ZLocalizedString zi18ncp(const char *context, const char *singular,
                                        const char *plural);
ZX6I18N_EXPORT ZLocalizedString zi18nd(const char *domain, const char *text);
ZX6I18N_EXPORT ZLocalizedString zi18ndc(const char *domain, const char *context, const char *text);
ZX6I18N_EXPORT ZLocalizedString zi18ndp(const char *domain, const char *singular,
                                        const char *plural);
ZX6I18N_EXPORT ZLocalizedString zi18ndcp(const char *domain, const char *context,
                                         const char *singular, const char *plural);

// The zxi18n family marks messages whose text carries Zuit markup.
ZX6I18N_EXPORT ZLocalizedString zxi18n(const char *text);
ZX6I18N_EXPORT ZLocalizedString zxi18nc(const char *context, const char *text);
ZX6I18N_EXPORT ZLocalizedString zxi18np(const char *singular, const char *plural);
ZX6I18N_EXPORT ZLocalizedString zxi18ncp(const char *context, const char *singular,
                                         const char *plural);
ZX6I18N_EXPORT ZLocalizedString zxi18nd(const char *domain, const char *text);
ZX6I18N_EXPORT ZLocalizedString zxi18ndc(const char *domain, const char *context, const char *text);
ZX6I18N_EXPORT ZLocalizedString zxi18ndp(const char *domain, const char *singular,
                                         const char *plural);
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
