// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZSCRIPTVALUE_P_H
#define ZSCRIPTVALUE_P_H

#include <QJSEngine>
#include <QJSValue>

// QML sees an invalid lookup result as undefined rather than as an empty value.
template<typename T> QJSValue toScriptValueOrUndefined(QJSEngine *engine, const T &value)
{
    if (!value.isValid())
        return QJSValue(QJSValue::UndefinedValue);
    return engine->toScriptValue(value);
}

#endif
