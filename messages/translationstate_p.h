#ifndef TRANSLATIONSTATE_P_H
#define TRANSLATIONSTATE_P_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QStringView>

class ZCatalog;
class ZTranscript;
class ZuitFormatter;

// Process-wide settings and caches of message translation. Every field is
// guarded by lock, which a conversion holds from start to end.
class TranslationState
{
public:
    TranslationState();
    ~TranslationState();

    TranslationState(const TranslationState &) = delete;
    TranslationState &operator=(const TranslationState &) = delete;

    // Created on first use by whichever thread needs it first.
    static TranslationState &instance();

    // Both are called with lock held; the state keeps ownership.
    ZCatalog *catalogFor(const QByteArray &domain, const QString &language);
    ZuitFormatter *formatterFor(const QString &language);

    QHash<QByteArray, QHash<QString, ZCatalog *>> catalogs;
    QStringList languages;
    QByteArray ownDomain;
    QByteArray applicationDomain;
    QString sourceLanguage;
    QStringList systemLanguages;
    QString fence;
    QString interpolationStart;
    QString interpolationEnd;
    QChar scriptPlaceholderMarker;
    QChar scriptValueMarker;
    QString scriptDirectory;
    QHash<QString, QList<QByteArray>> scriptDomains;
    QList<QStringList> pendingScripts;
    bool scriptingLoadAttempted;
    ZTranscript *scripting;
    QHash<QString, ZuitFormatter *> markupFormatters;
    QRecursiveMutex lock;

private:
    void buildSystemLanguages();

    // The catalogs asked for last, so that a conversion and its fallback
    // languages skip the hash look-ups; catalogs are never removed, so the
    // pointers stay valid.
    struct RecentCatalog
    {
        QByteArray domain;
        QString language;
        ZCatalog *catalog = nullptr;
    };
    RecentCatalog recentCatalogs[4];
    int nextRecentCatalog = 0;
};

// Appends the variants of a POSIX locale string, most specific first:
// language_country@modifier, language@modifier, language_country, language.
void expandLocale(QStringView locale, QStringList &languages);

#endif
