// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef PACKAGESTORE_P_H
#define PACKAGESTORE_P_H

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <memory>

class CatalogBytes;

// Catalogs shipped inside the application package, at "assets:/" locations.

using FmemopenFunction = std::FILE *(*)(void *buffer, size_t size, const char *mode);

// The C library's fmemopen, looked up at run time; null when it has none.
// Setting the environment variable ZX6I18N_NO_FMEMOPEN to a non-empty value
// makes this null as well: a test and diagnostic switch that forces package
// catalogs to be copied into the cache directory. Read once, when the
// catalog layer sets up its package-store handles.
FmemopenFunction lookUpFmemopen();

// The location of the catalog at `relativePath` ("de/LC_MESSAGES/x.mo"): in
// the package when it can be read from memory, else a copy in the cache
// directory; empty when the package has none.
QString packageCatalogLocation(const QString &relativePath);

// The folder of the package's catalogs, empty when there is no package.
QString packageLocaleFolder();

// The bytes of the catalog at an "assets:/" location, read whole (up to
// CatalogBytes::ReadLimit); null when it cannot be had.
std::unique_ptr<CatalogBytes> readPackageCatalog(const QByteArray &location);

#endif
