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
    // The domain's setup as it stands, for one rendering on the calling
    // thread to read: a setter replaces what renderings hold instead of
    // changing it. The thread's own reference keeps it, so that threads
    // rendering at once write no shared count; it stays valid while the
    // object lives, whatever the renderings it holds do to the thread's setups.
    class SetupInUse
    {
    public:
        explicit SetupInUse(const QByteArray &domain);
        ~SetupInUse();
        SetupInUse(const SetupInUse &) = delete;
        SetupInUse &operator=(const SetupInUse &) = delete;

        const ZuitSetupPrivate &operator*() const { return *m_setup; }
        const ZuitSetupPrivate *get() const { return m_setup; }

    private:
        const ZuitSetupPrivate *m_setup = nullptr;
        // Past process exit, when there are no thread setups.
        QExplicitlySharedDataPointer<const ZuitSetupPrivate> m_owned;
    };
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
