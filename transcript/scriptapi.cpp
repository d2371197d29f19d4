// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "scriptapi.h"

#include "phrasetable.h"
#include "scriptcall.h"

#include <QJSEngine>

// Keeps the functions that one language's scripts register and answers what a running call asks
// about its conversion. Registrations stay until the same name is registered again, while the
// conversion is only borrowed: begin() stores a pointer to it and end() drops it, so the two must
// enclose a call into a script. Outside that pair field() and dynamicContext() answer undefined
// and requestFallback() does nothing, while phrase() needs no conversion.
ScriptApi::ScriptApi(QJSEngine &engine, const PhraseTable &phrases)
    : m_engine(engine)
    , m_phrases(phrases)
{ }

const ScriptApi::Function *ScriptApi::call(const QString &name) const
{
    const auto found = m_calls.constFind(name);
    return found == m_calls.cend() ? nullptr : &*found;
}

void ScriptApi::begin(const ScriptCall &call)
{
    Q_ASSERT(!m_fallback);
    m_current = &call;
}

bool ScriptApi::end()
{
    m_current = nullptr;
    // Reading and clearing in one step keeps the request of one call from reaching the next, which
    // begin() asserts.
    return std::exchange(m_fallback, false);
}

bool ScriptApi::acceptFunction(const QString &name, const QJSValue &function) const
{
    if (name.isEmpty()) {
        // throwError() only leaves an exception in the engine and returns here, so the callers
        // must stop on false.
        m_engine.throwError(QJSValue::TypeError, QStringLiteral("a call needs a name"));
        return false;
    }
    if (!function.isCallable()) {
        m_engine.throwError(QJSValue::TypeError,
                            QStringLiteral("call '%1' is not a function").arg(name));
        return false;
    }
    return true;
}

void ScriptApi::registerCall(const QString &name, const QJSValue &function, const QString &origin)
{
    if (!acceptFunction(name, function))
        return;
    m_calls.insert(name, Function {function, origin, false});
    // A post call registered again as a plain call must leave the list too.
    m_postCallNames.removeOne(name);
}

void ScriptApi::registerPostCall(const QString &name, const QJSValue &function,
                                 const QString &origin)
{
    if (!acceptFunction(name, function))
        return;
    m_calls.insert(name, Function {function, origin, true});
    // Registering a post call again replaces its function but keeps its one place in the list.
    if (!m_postCallNames.contains(name))
        m_postCallNames.append(name);
}

void ScriptApi::requestFallback()
{
    // A script may ask for this while it loads; the flag would then wait for the next call.
    if (m_current)
        m_fallback = true;
}

QJSValue ScriptApi::field(const QString &name) const
{
    if (!m_current)
        return QJSValue(QJSValue::UndefinedValue);
    const ScriptCall &call = *m_current;
    if (name == QLatin1String("language"))
        return call.language;
    if (name == QLatin1String("country"))
        return call.country;
    if (name == QLatin1String("context"))
        return call.messageContext;
    if (name == QLatin1String("message"))
        return call.messageText;
    if (name == QLatin1String("text"))
        return call.finalText;
    if (name == QLatin1String("arguments"))
        return m_engine.toScriptValue(call.resolvedArguments);
    if (name == QLatin1String("values"))
        return m_engine.toScriptValue(call.resolvedValues);
    return QJSValue(QJSValue::UndefinedValue);
}

QJSValue ScriptApi::dynamicContext(const QString &key) const
{
    if (!m_current)
        return QJSValue(QJSValue::UndefinedValue);
    const auto found = m_current->dynamicContext.constFind(key);
    return found == m_current->dynamicContext.cend() ? QJSValue(QJSValue::UndefinedValue)
                                                     : QJSValue(*found);
}

QJSValue ScriptApi::phrase(const QString &phrase, const QString &property) const
{
    const QString value = m_phrases.property(phrase, property);
    // An empty property is still a value and reaches the script as an empty string.
    return value.isNull() ? QJSValue(QJSValue::UndefinedValue) : QJSValue(value);
}
