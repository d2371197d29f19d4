// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef SCRIPTWORKER_H
#define SCRIPTWORKER_H

#include "scriptcall.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

class LanguageScope;

// The thread that owns every language's JavaScript engine, and the time
// budget of the work it does.
//
// A JavaScript engine belongs to the thread that made it, while conversions
// run on any thread; so every call is handed to this thread and the caller
// waits. The caller is the watchdog: when the budget is spent it interrupts
// the engine, and when even that does not end the work (a built-in that runs
// to its end before it looks), it gives up waiting. A call that was stopped
// stays disabled, and while abandoned work is still running every call fails
// at once, so a broken script costs the application one budget, not a hang.
//
// The thread is detached and holds a share of its worker, so abandoned work
// never outlives what it uses, and no thread object needs joining.
class ScriptWorker : public std::enable_shared_from_this<ScriptWorker>
{
public:
    static constexpr std::chrono::milliseconds timeBudget {500};

    ScriptWorker();
    ~ScriptWorker();
    Q_DISABLE_COPY_MOVE(ScriptWorker)

    // Queues (script file, language) pairs; they are loaded before the next call.
    void addScripts(const QList<QStringList> &scripts);
    ScriptOutcome run(const ScriptCall &call);
    QStringList postCallNames(const QString &language) const;

    // Ends the thread. Waits for it up to a budget, so that the engines are
    // gone with the application object they need, unless a script holds it.
    void stop();

private:
    struct Job
    {
        QList<QStringList> scripts;
        ScriptCall call;
        bool hasCall = false;
        ScriptOutcome outcome;
        bool interrupted = false;
        bool done = false;
    };

    bool start();
    // Waits for the job within the budget; false when it was abandoned.
    bool runJob(const std::shared_ptr<Job> &job, std::unique_lock<std::mutex> &lock);
    void work();
    void execute(Job &job);
    LanguageScope &enter(Job &job, const QString &language);

    // The standard primitives, not Qt's: a QWaitCondition releases its mutex
    // inside QtCore, where ThreadSanitizer cannot see it.
    mutable std::mutex m_mutex;
    std::condition_variable m_jobReady;
    std::condition_variable m_jobDone;
    std::condition_variable m_finished;
    bool m_started = false;
    bool m_stopping = false;
    bool m_done = false;
    std::shared_ptr<Job> m_job;
    QList<QStringList> m_scriptsToLoad;
    QHash<QString, QStringList> m_postCallNames;
    QSet<QString> m_disabledCalls;
    LanguageScope *m_running = nullptr;

    // Touched only by the worker thread.
    std::map<QString, std::unique_ptr<LanguageScope>> m_scopes;
};

#endif
