// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZI18NLOCALEDATAQMLPLUGIN_H
#define ZI18NLOCALEDATAQMLPLUGIN_H

#include <QQmlExtensionPlugin>

// Registers the singletons Country, CountrySubdivision and TimeZone of the
// module "zanfor.i18n.localeData".
class ZI18nLocaleDataQmlPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    void registerTypes(const char *uri) override;
};

#endif
