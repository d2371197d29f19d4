// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "scriptengine.h"

#include "scriptcall.h"
#include "scriptworker.h"

// Turns an evaluation request into a ScriptCall with its own copies of the data and blocks until
// the worker returns an outcome. Newly pending scripts are queued first, so the worker loads them
// before it runs the call. The worker is held by shared pointer because its thread keeps a share
// too.
ScriptEngine::ScriptEngine()
    : m_worker(std::make_shared<ScriptWorker>())
{ }

ScriptEngine::~ScriptEngine()
{
    // The thread's own share keeps the worker alive, so dropping m_worker alone would not end it.
    m_worker->stop();
}

QString ScriptEngine::evaluate(const QList<QVariant> &arguments, const QString &language,
                               const QString &country, const QString &messageContext,
                               const QHash<QString, QString> &dynamicContext,
                               const QString &messageText, const QStringList &resolvedArguments,
                               const QList<QVariant> &resolvedValues, const QString &finalText,
                               QList<QStringList> &pendingScripts, QString &error, bool &fallback)
{
    // The library only appends; what is taken here is loaded once.
    if (!pendingScripts.isEmpty())
        m_worker->addScripts(std::exchange(pendingScripts, {}));

    if (arguments.isEmpty()) {
        error = QStringLiteral("the interpolation names no call");
        return QString();
    }
    ScriptCall call;
    call.name = arguments.first().toString();
    // For $[name a b] this leaves a and b; a list holding just the name gives no arguments, and
    // the check above keeps sliced(1) in range.
    call.arguments = arguments.sliced(1);
    call.language = language;
    call.country = country;
    call.messageContext = messageContext;
    call.dynamicContext = dynamicContext;
    call.messageText = messageText;
    call.resolvedArguments = resolvedArguments;
    call.resolvedValues = resolvedValues;
    call.finalText = finalText;

    const ScriptOutcome outcome = m_worker->run(call);
    error = outcome.error;
    fallback = outcome.fallback;
    return outcome.text;
}

QStringList ScriptEngine::postCallNames(const QString &language)
{
    return m_worker->postCallNames(language);
}
