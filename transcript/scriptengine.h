// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef SCRIPTENGINE_H
#define SCRIPTENGINE_H

#include <ztranscript.h>

#include <memory>

class ScriptWorker;

// The scripting engine of scripted translations over Qt's JavaScript
// engine. An interpolation $[name a b] runs the call that the language's
// scripts registered under `name` with the arguments a and b; see
// docs/scripted-translations.md for what scripts can do.
class ScriptEngine : public ZTranscript
{
public:
    ScriptEngine();
    ~ScriptEngine() override;

    QString evaluate(const QList<QVariant> &arguments, const QString &language,
                     const QString &country, const QString &messageContext,
                     const QHash<QString, QString> &dynamicContext, const QString &messageText,
                     const QStringList &resolvedArguments, const QList<QVariant> &resolvedValues,
                     const QString &finalText, QList<QStringList> &pendingScripts, QString &error,
                     bool &fallback) override;
    QStringList postCallNames(const QString &language) override;

private:
    std::shared_ptr<ScriptWorker> m_worker;
};

#endif
