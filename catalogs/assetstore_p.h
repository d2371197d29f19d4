// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ASSETSTORE_P_H
#define ASSETSTORE_P_H

#include <zx6i18n_export.h>

#include <QByteArray>
#include <QString>

#include <limits>
#include <memory>

// The application package's asset store: read-only files at locations that
// start with "assets:/". Both libraries reach it (catalogs, iso-codes JSON),
// so it is exported although it is not public.
class ZX6I18N_EXPORT AssetStore
{
public:
    enum class ReadResult {
        Read,
        NotOpened,
        NotRead,
        TooLarge,
    };

    static constexpr QLatin1String LocationPrefix {"assets:/"};

    virtual ~AssetStore();

    // The store named by the environment variable ZX6I18N_ASSET_ROOT (a
    // directory holding the assets), or null when it is unset or empty.
    static std::unique_ptr<AssetStore> fromEnvironment();

    // Whether the store holds a file at `location`.
    virtual bool exists(const QString &location) const = 0;
    // Copies the asset to the new file `destination`, which must not exist.
    virtual bool copy(const QString &location, const QString &destination,
                      QString *errorString) const = 0;
    // Reads the whole asset into `buffer`; NotOpened when there is no such
    // asset, NotRead when it opened but its bytes could not be had (also for
    // want of memory), TooLarge when it holds more than `maxSize` bytes.
    virtual ReadResult read(const QString &location, QByteArray *buffer,
                            qint64 maxSize = std::numeric_limits<qint64>::max()) const = 0;
    // The name under which Qt's file classes open the asset, for readers
    // that take file names; empty when there is no such asset.
    virtual QString fileName(const QString &location) const = 0;

protected:
    AssetStore() = default;
};

#endif
