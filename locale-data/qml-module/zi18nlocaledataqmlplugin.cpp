// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zi18nlocaledataqmlplugin.h"

#include "zlocaledatasingletons_p.h"

#include <QCoreApplication>
#include <QQmlEngine>

void ZI18nLocaleDataQmlPlugin::registerTypes(const char *uri)
{
    registerLocaleDataMetaTypes();

    // Type dumping must not instantiate the locale data.
    if (QCoreApplication::applicationName() == u"qmlplugindump")
        return;

    for (const LocaleDataSingleton &singleton : localeDataSingletons())
        qmlRegisterSingletonType(uri, 1, 0, singleton.name, singleton.create);
}
