#ifndef COUNTRYNAMEMATCHER_P_H
#define COUNTRYNAMEMATCHER_P_H

#include "iso3166keys_p.h"

#include <zx6i18nlocaledata_export.h>

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>

// Finds the country whose English or translated name matches a text. The
// normalised names of every language are learned on the first call and kept,
// so later calls only compare strings.
class ZX6I18NLOCALEDATA_EXPORT CountryNameMatcher
{
public:
    CountryNameMatcher() = default;
    CountryNameMatcher(const CountryNameMatcher &) = delete;
    CountryNameMatcher &operator=(const CountryNameMatcher &) = delete;

    static CountryNameMatcher *instance();

    // Drops punctuation and white space, folds case and strips accents.
    static QString normalize(QStringView text);

    // The country of the first exact match, else the one country that
    // matches partially, else 0. normalized must not be empty.
    CountryKey match(const QString &normalized);

private:
    struct Name
    {
        QString normalized;
        CountryKey key;
        bool operator==(const Name &other) const = default;
    };

    void update();
    QList<Name> namesOf(const QString &language);

    QMutex m_mutex;
    quint32 m_countryCount = 0;
    QSet<QString> m_languages;
    // In matching order: English, then every language; each (name, country)
    // pair once, since a repeated pair cannot change the result.
    QList<Name> m_names;
    QHash<QString, QList<Name>> m_namesByLanguage;
};

#endif
