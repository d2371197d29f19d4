// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zi18nqmlplugin.h"

#include <ZX6I18n/zlocalizedcontext.h>

#include <QQmlContext>
#include <QQmlEngine>

namespace {

// The context the application set on the engine's root context, so that
// I18n.i18n() and i18n() answer alike; else one of the engine's own.
QObject *engineContext(QQmlEngine *engine, QJSEngine *)
{
    QObject *context = engine->rootContext()->contextObject();
    if (!qobject_cast<ZLocalizedContext *>(context))
        context = new ZLocalizedContext(engine);
    QJSEngine::setObjectOwnership(context, QJSEngine::CppOwnership);
    return context;
}

} // namespace

void ZI18nQmlPlugin::registerTypes(const char *uri)
{
    qmlRegisterSingletonType<ZLocalizedContext>(uri, 1, 0, "I18n", engineContext);
}
