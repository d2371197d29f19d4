// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "assetstore_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <new>

namespace {

// Assets are the files below one directory; a location names the path below
// it, and nothing outside it.
class DirectoryAssetStore final : public AssetStore
{
public:
    // Made absolute once, so that a later change of the working directory does not move a relative
    // root.
    explicit DirectoryAssetStore(const QString &root)
        : m_root(QDir(root).absolutePath())
    { }

    bool exists(const QString &location) const override { return !fileName(location).isEmpty(); }

    bool copy(const QString &location, const QString &destination,
              QString *errorString) const override
    {
        const QString path = fileName(location);
        if (path.isEmpty()) {
            *errorString = QStringLiteral("No such asset");
            return false;
        }
        QFile file(path);
        // QFile::copy() does not overwrite, so an existing destination ends up in the error
        // branch.
        if (file.copy(destination))
            return true;
        *errorString = file.errorString();
        return false;
    }

    ReadResult read(const QString &location, QByteArray *buffer, qint64 maxSize) const override
    {
        const QString path = fileName(location);
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
            return ReadResult::NotOpened;
        const qint64 size = file.size();
        // Checked before the buffer is resized, so an asset that is too large costs no memory and
        // leaves the buffer as it was.
        if (size > maxSize)
            return ReadResult::TooLarge;
        try {
            buffer->resize(size);
        } catch (const std::bad_alloc &) {
            return ReadResult::NotRead;
        }
        // A short read counts as a failure; the buffer has its new size by then, but its content
        // must not be used.
        return file.read(buffer->data(), size) == size ? ReadResult::Read : ReadResult::NotRead;
    }

    QString fileName(const QString &location) const override
    {
        if (!location.startsWith(LocationPrefix))
            return QString();
        const QString assetPath = QDir::cleanPath(location.sliced(LocationPrefix.size()));
        if (assetPath.isEmpty() || assetPath.startsWith(QLatin1Char('/'))
            || assetPath == QLatin1String("..") || assetPath.startsWith(QLatin1String("../"))) {
            return QString();
        }
        const QString path = m_root + QLatin1Char('/') + assetPath;
        // A folder gives a null name as well, so exists(), copy() and read() treat it as no asset.
        return QFileInfo(path).isFile() ? path : QString();
    }

private:
    const QString m_root;
};

} // namespace

AssetStore::~AssetStore() = default;

std::unique_ptr<AssetStore> AssetStore::fromEnvironment()
{
    const QString root = qEnvironmentVariable("ZX6I18N_ASSET_ROOT");
    if (root.isEmpty())
        return nullptr;
    return std::make_unique<DirectoryAssetStore>(root);
}
