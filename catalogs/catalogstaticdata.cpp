#include "catalogstaticdata_p.h"

Q_GLOBAL_STATIC(CatalogStaticData, catalogStaticData)

CatalogStaticData *CatalogStaticData::instance()
{
    return catalogStaticData();
}

void CatalogStaticData::forgetBindings()
{
    for (auto &[domain, binding] : domainBindings)
        binding.path.clear();
}
