// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef CATALOGFOLDERS_P_H
#define CATALOGFOLDERS_P_H

#include <QStringList>

// The locale folders searched after a domain's registered folder, so that
// an application and this library find what they installed without any
// environment variable.
namespace CatalogFolders {

// In order: the application's own <applicationDirPath>/../share/locale, the
// given generic data folders, the folder this library was installed with,
// the same folder relative to the library file (a prefix moved after
// installation) and the system's locale folder; each existing folder once.
QStringList installedLocaleFolders(const QStringList &genericDataFolders);

} // namespace CatalogFolders

#endif
