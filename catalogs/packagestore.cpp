#include "packagestore_p.h"

// This build has no package store: no catalog is found in it.

QString packageCatalogLocation(const QString &)
{
    return {};
}

bool loadPackageCatalog(const QByteArray &, const QByteArray &)
{
    return false;
}
