// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "languagename_p.h"

#include "logtext_p.h"
#include "zi18nlogging_p.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QString>

namespace {

// Bounded, so that a stream of hostile names cannot grow it without end;
// past the bound a refused name is warned about each time.
constexpr qsizetype MaxRememberedNames = 1024;

struct RefusedNames
{
    QMutex mutex;
    QSet<QString> names;
};

Q_GLOBAL_STATIC(RefusedNames, refusedNames)

bool isPathLike(QStringView language)
{
    for (const QChar c : language) {
        if (c == u'/' || c == u'\\' || c == u'\0')
            return true;
    }
    return language == u"..";
}

bool firstRefusal(QStringView language)
{
    RefusedNames *refused = refusedNames();
    if (!refused)
        return true;
    QMutexLocker locker(&refused->mutex);
    if (refused->names.contains(language.toString()))
        return false;
    if (refused->names.size() < MaxRememberedNames)
        refused->names.insert(language.toString());
    return true;
}

} // namespace

bool isLanguageName(QStringView language)
{
    if (!isPathLike(language))
        return true;
    if (firstRefusal(language))
        qCWarning(ZI18N_LOG).noquote()
            << "Language name is not a name, ignored:" << LogText::quoted(language);
    return false;
}
