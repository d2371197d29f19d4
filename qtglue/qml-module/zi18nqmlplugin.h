// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZI18NQMLPLUGIN_H
#define ZI18NQMLPLUGIN_H

#include <QQmlExtensionPlugin>

// The module zanfor.i18n: the singleton I18n, the engine's localization
// context, whose methods QML tooling knows from the module's type file.
class ZI18nQmlPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    void registerTypes(const char *uri) override;
};

#endif
