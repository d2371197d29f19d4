// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// A scripting engine that records its calls and answers as the test says.
#include "testengine.h"

#include <ztranscript.h>

#include <QThread>

#include <atomic>

namespace {

// Records each evaluate call and answers it, with the reply stored under the first argument or
// else with the arguments joined by '+'. One static engine serves the whole plugin:
// load_transcript hands out the engine and zx6_test_engine_recorder its recorder, so the test can
// set replies before a conversion and read the calls after it.
class TestEngine : public ZTranscript
{
public:
    QString evaluate(const QList<QVariant> &arguments, const QString &language,
                     const QString &country, const QString &messageContext,
                     const QHash<QString, QString> &dynamicContext, const QString &messageText,
                     const QStringList &resolvedArguments, const QList<QVariant> &resolvedValues,
                     const QString &finalText, QList<QStringList> &pendingScripts, QString &error,
                     bool &fallback) override
    {
        // fetch_add returns the count before this call, so above 0 means another call is still
        // inside. The counter is a plain int because a std::atomic member would stop the tests
        // from resetting the recorder by assignment.
        if (active.fetch_add(1) > 0)
            std::atomic_ref<int>(recorder.overlappingCalls).fetch_add(1);
        // Gives a call from another thread the chance to overlap this one.
        QThread::yieldCurrentThread();
        recorder.calls.append(EngineCall {arguments, language, country, messageContext,
                                          dynamicContext, messageText, resolvedArguments,
                                          resolvedValues, finalText, pendingScripts});
        active.fetch_sub(1);
        // Without a first argument there is nothing to look up; the echo then yields an empty
        // string.
        const auto reply = arguments.isEmpty()
            ? recorder.replies.cend()
            : recorder.replies.constFind(arguments.first().toString());
        if (reply != recorder.replies.cend()) {
            error = reply->error;
            fallback = reply->fallback;
            return reply->text;
        }
        QStringList echo;
        for (const QVariant &argument : arguments)
            echo.append(argument.toString());
        return echo.join(QLatin1Char('+'));
    }

    QStringList postCallNames(const QString &language) override
    {
        return recorder.postCallNames.value(language);
    }

    EngineRecorder recorder;

private:
    std::atomic<int> active {0};
};

TestEngine engine;

} // namespace

extern "C" Q_DECL_EXPORT ZTranscript *load_transcript()
{
    return &engine;
}

extern "C" Q_DECL_EXPORT EngineRecorder *zx6_test_engine_recorder()
{
    return &engine.recorder;
}
