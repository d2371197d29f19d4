// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "catalogstaticdata_p.h"

#include "conversiongeneration_p.h"

// Made on first use; instance() returns null once it has been destroyed at exit.
Q_GLOBAL_STATIC(CatalogStaticData, catalogStaticData)

CatalogStaticData::CatalogStaticData()
    : assetStore(AssetStore::fromEnvironment())
    , fmemopenFunction(lookUpFmemopen())
{ }

CatalogStaticData *CatalogStaticData::instance()
{
    return catalogStaticData();
}

QString CatalogStaticData::customCatalogDir(const QByteArray &domain)
{
    QMutexLocker locker(&mutex);
    // A null string when the domain has no registered folder.
    return customCatalogDirs.value(domain);
}

QList<QByteArray> CatalogStaticData::registeredDomains()
{
    QMutexLocker locker(&mutex);
    return customCatalogDirs.keys();
}

void CatalogStaticData::setCustomCatalogDir(const QByteArray &domain, const QString &directory)
{
    QMutexLocker locker(&mutex);
    customCatalogDirs.insert(domain, directory);
    // Moved only after the insert: a thread that sees the new generation and then asks for the
    // folder gets the new one.
    ConversionGeneration::advance();
}
