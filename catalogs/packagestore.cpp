// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "packagestore_p.h"

#include "assetstore_p.h"
#include "catalogbytes_p.h"
#include "catalogstaticdata_p.h"
#include "logtext_p.h"
#include "zi18nlogging_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <dlfcn.h>

using namespace Qt::StringLiterals;

namespace {

const auto PackageLocaleDirectory = "assets:/share/locale/"_L1;
const auto CacheSubdirectory = "/zanfor.zi18n/"_L1;

QString cacheLocationOf(const QString &relativePath)
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + CacheSubdirectory
        + relativePath;
}

// Unique across the threads and processes that may copy the same catalog.
QString temporaryNameFor(const QString &path)
{
    return u"%1.%2-%3.part"_s.arg(path)
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate64(), 0, 16);
}

// The copy is made under a temporary name and renamed into place, so that no
// lookup ever finds a partial file. When another thread or process renamed
// its copy first, that one is used.
bool copyIntoCache(const AssetStore &store, const QString &location, const QString &cacheLocation,
                   QString *errorString)
{
    QDir().mkpath(QFileInfo(cacheLocation).absolutePath());
    const QString temporaryName = temporaryNameFor(cacheLocation);
    if (!store.copy(location, temporaryName, errorString)) {
        QFile::remove(temporaryName);
        return false;
    }
    QFile copy(temporaryName);
    if (copy.rename(cacheLocation))
        return true;
    *errorString = copy.errorString();
    copy.remove();
    return QFileInfo(cacheLocation).isFile();
}

} // namespace

FmemopenFunction lookUpFmemopen()
{
    if (!qEnvironmentVariableIsEmpty("ZX6I18N_NO_FMEMOPEN"))
        return nullptr;
    return reinterpret_cast<FmemopenFunction>(dlsym(RTLD_DEFAULT, "fmemopen"));
}

QString packageCatalogLocation(const QString &relativePath)
{
    const CatalogStaticData *data = CatalogStaticData::instance();
    if (!data || !data->assetStore)
        return QString();
    const AssetStore &store = *data->assetStore;
    const QString location = PackageLocaleDirectory + relativePath;
    if (data->fmemopenFunction)
        return store.exists(location) ? location : QString();

    // An existing copy is used as it is, never compared with the package.
    const QString cacheLocation = cacheLocationOf(relativePath);
    if (QFileInfo(cacheLocation).isFile())
        return cacheLocation;
    if (!store.exists(location))
        return QString();
    QString errorString;
    if (copyIntoCache(store, location, cacheLocation, &errorString))
        return cacheLocation;
    qCWarning(ZI18N_LOG).noquote() << "Failed to copy catalog:" << LogText::quoted(errorString)
                                   << LogText::quoted(location) << LogText::quoted(cacheLocation);
    return QString();
}

QString packageLocaleFolder()
{
    const CatalogStaticData *data = CatalogStaticData::instance();
    return data && data->assetStore ? QString(PackageLocaleDirectory.chopped(1)) : QString();
}

// Read from memory only where the platform can (fmemopen), as the catalogs
// of the package are everywhere else copied out into files.
std::unique_ptr<CatalogBytes> readPackageCatalog(const QByteArray &location)
{
    const CatalogStaticData *data = CatalogStaticData::instance();
    QByteArray buffer;
    const AssetStore::ReadResult read = data && data->assetStore
        ? data->assetStore->read(QString::fromLocal8Bit(location), &buffer, CatalogBytes::ReadLimit)
        : AssetStore::ReadResult::NotOpened;
    if (read == AssetStore::ReadResult::NotOpened) {
        qWarning().noquote() << "unable to load asset"
                             << LogText::quoted(QString::fromLocal8Bit(location));
        return nullptr;
    }
    if (read != AssetStore::ReadResult::Read || !data->fmemopenFunction)
        return nullptr;
    const char *reason = nullptr;
    return CatalogBytes::fromBuffer(std::move(buffer), &reason);
}
