// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZLOCALEDATASINGLETONS_P_H
#define ZLOCALEDATASINGLETONS_P_H

#include <QJSValue>

#include <array>

class QJSEngine;
class QQmlEngine;
struct QMetaObject;

// The singletons of the module, in the order they are registered; the type
// information of the module is written from the same table.
struct LocaleDataSingleton
{
    const char *name;
    const QMetaObject *metaObject;
    const char *header;
    QJSValue (*create)(QQmlEngine *, QJSEngine *);
};

const std::array<LocaleDataSingleton, 3> &localeDataSingletons();

// The value types that the singletons hand out, and their lists.
void registerLocaleDataMetaTypes();

#endif
