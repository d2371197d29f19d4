// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITSTATICDATA_P_H
#define ZUITSTATICDATA_P_H

#include "zlocalizedstring.h"
#include "zuit_p.h"
#include "zuitentityresolver_p.h"
#include "zuitsetup.h"

#include <QByteArray>
#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>

class ZuitSetupPrivate;

// The markup's process-wide tables and the registry of per-domain setups.
class ZuitStaticData
{
public:
    ZuitStaticData();
    ~ZuitStaticData();

    ZuitStaticData(const ZuitStaticData &) = delete;
    ZuitStaticData &operator=(const ZuitStaticData &) = delete;

    // Created on first use; null once destroyed at process exit.
    static ZuitStaticData *instance();

    // The domain's setup, created with the built-in tags on first request.
    static ZuitSetup &setupForDomain(const QByteArray &domain);
    // The domain's setup as it stands, for one rendering to hold: a setter
    // replaces what renderings hold instead of changing it.
    static QExplicitlySharedDataPointer<const ZuitSetupPrivate>
    currentSetup(const QByteArray &domain);
    // Applies change to the setup for the renderings that start after it.
    static void changeSetup(ZuitSetup &setup,
                            const std::function<void(ZuitSetupPrivate &)> &change);

    QHash<QString, QString> entityTexts;
    ZuitEntityResolver entityResolver;
    QHash<QString, Zuit::Role> roleIds;
    QHash<QString, Zuit::Cue> cueIds;
    QHash<QString, Zuit::VisualFormat> formatIds;
    QHash<Zuit::VisualFormat, QString> formatNames;
    QHash<Zuit::Role, QSet<Zuit::Cue>> roleCues;
    QHash<Zuit::VisualFormat, ZLocalizedString> keyDelimiters;
    QHash<Zuit::VisualFormat, ZLocalizedString> pathDelimiters;
    QHash<QString, ZLocalizedString> keyNames;

private:
    ZuitSetup &findOrCreateSetup(const QByteArray &domain);

    // Guards setups and the records that ZuitSetup objects point to.
    QMutex setupsLock;
    QHash<QByteArray, ZuitSetup *> setups;
    // Changes with every setup change; threads compare it with the value
    // their remembered setups were taken at.
    std::atomic<quint64> setupGeneration = 1;

    void setRolesAndCues();
    void setKeyNamesAndDelimiters();
};

#endif
