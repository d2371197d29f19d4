// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITSTATICDATA_P_H
#define ZUITSTATICDATA_P_H

#include "sharedvalue_p.h"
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

#include <functional>

class ZuitSetupPrivate;

// The setup records of the domains set up so far, as renderings read them:
// a setter replaces a domain's record instead of changing it.
struct ZuitSetups
{
    QHash<QByteArray, QExplicitlySharedDataPointer<const ZuitSetupPrivate>> byDomain;

    const ZuitSetupPrivate *find(const QByteArray &domain) const
    {
        const auto setup = byDomain.constFind(domain);
        return setup == byDomain.cend() ? nullptr : setup->data();
    }
};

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
    // The record of the setup that setupForDomain() hands out past process
    // exit, when the registry is gone.
    static QExplicitlySharedDataPointer<const ZuitSetupPrivate>
    orphanSetup(const QByteArray &domain);
    // Applies change to the setup for the renderings that start after it.
    static void changeSetup(ZuitSetup &setup,
                            const std::function<void(ZuitSetupPrivate &)> &change);

    // What renderings read, each thread through a copy of its own.
    SharedValue<ZuitSetups> setups;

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
    void publish(const ZuitSetup &setup);
    static ZuitSetup &orphan(const QByteArray &domain);

    // Guards the handles and the records that they point to; taken before
    // the lock of `setups`.
    QMutex handlesLock;
    QHash<QByteArray, ZuitSetup *> handles;

    void setRolesAndCues();
    void setKeyNamesAndDelimiters();
};

#endif
