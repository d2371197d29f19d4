#ifndef PACKAGESTORE_P_H
#define PACKAGESTORE_P_H

#include <QByteArray>
#include <QString>

// Catalogs shipped inside the application package, at "assets:/" locations.

// The location of the catalog at `relativePath` ("de/LC_MESSAGES/x.mo") in
// the package, or empty when the package has none.
QString packageCatalogLocation(const QString &relativePath);

// Loads the catalog of `domain` from an "assets:/" location into the
// runtime; false when nothing was loaded.
bool loadPackageCatalog(const QByteArray &domain, const QByteArray &location);

#endif
