// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef CATALOGSTATICDATA_P_H
#define CATALOGSTATICDATA_P_H

#include "assetstore_p.h"
#include "packagestore_p.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <memory>

// State shared by every catalog. Lookups never touch `mutex`: it guards the
// registered directories, which only locating a catalog reads.
class CatalogStaticData
{
public:
    CatalogStaticData();

    static CatalogStaticData *instance();

    QString customCatalogDir(const QByteArray &domain);
    void setCustomCatalogDir(const QByteArray &domain, const QString &directory);
    // The domains that have a registered folder, for the lookup trace.
    QList<QByteArray> registeredDomains();

    // Package-store handles, fixed for the life of the process.
    const std::unique_ptr<const AssetStore> assetStore;
    const FmemopenFunction fmemopenFunction;

private:
    QMutex mutex;
    QHash<QByteArray, QString> customCatalogDirs;
};

#endif
