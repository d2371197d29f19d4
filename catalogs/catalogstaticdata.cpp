#include "catalogstaticdata_p.h"

Q_GLOBAL_STATIC(CatalogStaticData, catalogStaticData)

CatalogStaticData::CatalogStaticData()
    : assetStore(AssetStore::fromEnvironment())
    , fmemopenFunction(lookUpFmemopen())
{ }

CatalogStaticData *CatalogStaticData::instance()
{
    return catalogStaticData();
}

void CatalogStaticData::forgetBindings()
{
    for (auto &[domain, binding] : domainBindings) {
        binding.catalogId = 0;
        binding.path.clear();
    }
}
