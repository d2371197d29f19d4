#ifndef CATALOGSTATICDATA_P_H
#define CATALOGSTATICDATA_P_H

#include "assetstore_p.h"
#include "languageenvironment_p.h"
#include "packagestore_p.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <map>
#include <memory>

// What the runtime holds for one domain: the catalog file last bound and
// whether it loaded. A lookup binds again unless this is its own file.
struct DomainBinding
{
    quint64 catalogId = 0;
    QByteArray path;
    QByteArray language;
    bool loaded = false;
};

// State shared by every catalog, guarded by `mutex` (not recursive).
class CatalogStaticData
{
public:
    CatalogStaticData();

    static CatalogStaticData *instance();

    // Entries keep their address for the life of the process.
    DomainBinding *bindingFor(const QByteArray &domain) { return &domainBindings[domain]; }
    void forgetBindings();

    QMutex mutex;
    QHash<QByteArray, QString> customCatalogDirs;
    LanguageEnvironment languageEnvironment;

    // Package-store handles, fixed for the life of the process.
    const std::unique_ptr<const AssetStore> assetStore;
    const FmemopenFunction fmemopenFunction;

private:
    std::map<QByteArray, DomainBinding> domainBindings;
};

#endif
