#ifndef ZCATALOG_P_H
#define ZCATALOG_P_H

#include <QByteArray>

#include <sys/stat.h>

#include <memory>
#include <vector>

class CatalogStaticData;
class MessageCatalog;
struct DomainBinding;

// Tells a catalog file that was read before from one that changed on disk.
struct CatalogFileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    struct timespec modified = {};

    static CatalogFileIdentity of(const char *path);
    bool isValid() const { return size >= 0; }
    bool operator==(const CatalogFileIdentity &other) const;
};

class ZCatalogPrivate
{
public:
    // Run under the catalog lock around every lookup of a catalog with a
    // location. prepareLookup() says whether the runtime now holds this
    // catalog for the domain.
    bool prepareLookup(CatalogStaticData *data);
    void restoreAfterLookup(CatalogStaticData *data);
    // Lookups once prepared: the translation, null when there is none.
    QString translation(const char *key);
    QString pluralTranslation(const char *key, const char *plural, qulonglong count) const;

    QByteArray domain;
    QByteArray language;
    QByteArray catalogPath;
    QByteArray lastLanguageEnv;
    bool bound = false;
    // Whether the current lookup switched "LANGUAGE" and must restore it.
    bool languageSwitched = false;
    // Unique in the process, unlike the record's address.
    quint64 catalogId = 0;

    DomainBinding *binding = nullptr;
    // The file last read for this catalog, handed back to the runtime when a
    // later binding finds it unchanged (package catalogs never change).
    std::shared_ptr<const MessageCatalog> parsed;
    // The translations of `parsed` by entry, each decoded on its first hit;
    // replaced together with `parsed` (see setParsed()).
    std::vector<QString> decoded;
    CatalogFileIdentity parsedIdentity;
    qint64 parsedCheckedAt = 0;
    quint64 checkedGeneration = 0;
    // `parsed` while the runtime holds it for the domain thanks to this
    // catalog's binding, else null.
    const MessageCatalog *boundCatalog = nullptr;

private:
    bool needsBinding();
    bool bind();
    bool bindFile();
    bool bindPackageCatalog();
    bool registerParsed();
    void setParsed(std::shared_ptr<const MessageCatalog> catalog);
    QString decodedTranslation(std::size_t entry);
};

#endif
