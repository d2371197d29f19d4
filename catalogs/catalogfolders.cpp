// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "catalogfolders_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

// Builds the ordered list of locale folders to search. Candidates come from the application's
// location, then the caller's data folders, then the paths tied to this library. Each passes
// through one filter that drops it when empty, missing or already listed, so a folder keeps the
// rank of its first appearance.
QString applicationLocaleFolder()
{
    // applicationDirPath() warns without an application object.
    if (!QCoreApplication::instance())
        return QString();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/locale");
}

QString folderBesideLibrary()
{
    Dl_info info;
    // The address of this very function makes dladdr() name the file it was loaded from.
    if (!dladdr(reinterpret_cast<const void *>(&folderBesideLibrary), &info) || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath()
        + QStringLiteral("/" ZX6_LIBDIR_TO_LOCALEDIR);
}

// The library does not move while it is loaded.
const QStringList &libraryLocaleFolders()
{
    static const QStringList folders {QStringLiteral(ZX6_INSTALL_LOCALEDIR), folderBesideLibrary(),
                                      QStringLiteral(ZX6_SYSTEM_LOCALEDIR)};
    return folders;
}

void appendExisting(QStringList &folders, const QString &folder)
{
    if (folder.isEmpty())
        return;
    // Cleaned before comparing, so "/usr/bin/../share/locale" and "/usr/share/locale" count as one
    // folder.
    const QString clean = QDir::cleanPath(folder);
    if (!folders.contains(clean) && QFileInfo(clean).isDir())
        folders.append(clean);
}

} // namespace

QStringList CatalogFolders::installedLocaleFolders(const QStringList &genericDataFolders)
{
    QStringList folders;
    appendExisting(folders, applicationLocaleFolder());
    for (const QString &folder : genericDataFolders)
        appendExisting(folders, folder);
    for (const QString &folder : libraryLocaleFolders())
        appendExisting(folders, folder);
    return folders;
}
