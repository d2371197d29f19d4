// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef CATALOGCHANGES_P_H
#define CATALOGCHANGES_P_H

#include <zx6i18n_export.h>

#include <QString>

// Exported for the tests, although not public.
// Lets the Qt glue watch the catalog files in use, and make every catalog
// look at its file again at once when one of them changes on disk.
namespace CatalogChanges {

using FileLoadedListener = void (*)(const QString &path);

// `listener` is called, from the thread that read it, with the path of each
// catalog file that a catalog reads (again); null stops the calls.
ZX6I18N_EXPORT void setFileLoadedListener(FileLoadedListener listener);
// Called by the catalog layer after reading a catalog file.
ZX6I18N_EXPORT void fileLoaded(const QString &path);

// The next lookup of every catalog checks its file's identity, without
// waiting for the usual interval: moves the conversion generation, which a
// catalog compares with the value it saw when it last checked its file.
ZX6I18N_EXPORT void recheckAll();

} // namespace CatalogChanges

#endif
