#ifndef PACKAGESTORE_P_H
#define PACKAGESTORE_P_H

#include <QByteArray>
#include <QString>

#include <cstdio>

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

// Loads the catalog of `domain` from an "assets:/" location into the
// runtime; false when the runtime does not hold it afterwards.
bool loadPackageCatalog(const QByteArray &domain, const QByteArray &location);

#endif
