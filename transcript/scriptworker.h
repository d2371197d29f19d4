// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef SCRIPTWORKER_H
#define SCRIPTWORKER_H

#include "residentmemory.h"
#include "scriptcall.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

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
// The memory of each language's scripts is counted across calls as what the
// process's memory grew by while they ran (see ResidentMemory). The watchdog
// stops a call that takes them past memoryLimit as one that runs too long,
// and a script whose loading takes them past keptMemoryLimit. After a call
// that grew them by a step their garbage is collected; scripts that still
// hold more than keptMemoryLimit are loaded again into a new engine, so that
// a call always has room.
//
// The thread is detached and holds a share of its worker, so abandoned work
// never outlives what it uses, and no thread object needs joining.
class ScriptWorker : public std::enable_shared_from_this<ScriptWorker>
{
public:
    static constexpr std::chrono::milliseconds timeBudget {500};
    static constexpr qint64 memoryLimit = qint64(256) << 20;
    static constexpr qint64 keptMemoryLimit = memoryLimit / 2;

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
    // Why a call was stopped.
    enum class Overrun { Time, Memory };

    struct Job
    {
        QList<QStringList> scripts;
        // None for a job that only loads scripts.
        std::optional<ScriptCall> call;
        ScriptOutcome outcome;
        // Past the time budget, or the call took its scripts past the memory limit.
        bool interrupted = false;
        bool overMemory = false;
        bool done = false;
    };

    // A language's engine and the memory its scripts were seen to take.
    struct Engine
    {
        std::unique_ptr<LanguageScope> scope;
        qint64 held = 0;
        qint64 heldAtCollection = 0;
    };

    bool start();
    // Loads the queued script files; false when that did not end within the budget.
    bool loadScripts(std::unique_lock<std::mutex> &lock);
    // Waits for the job within the budget; false when it was abandoned.
    bool runJob(const std::shared_ptr<Job> &job, std::unique_lock<std::mutex> &lock);
    void stopOverMemory();
    void work();
    void execute(Job &job);
    void load(Job &job, const QString &path, const QString &language);
    // Runs `work` on the language's scope; false when it took the scripts past `limit`.
    template<typename Work>
    bool runMeasured(Job &job, const QString &language, qint64 limit, Work work);
    void addGrowth(Engine &engine, qint64 from, qint64 to) const;
    void settleMemory(const QString &language);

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
    QHash<QString, Overrun> m_disabledCalls;
    LanguageScope *m_running = nullptr;
    // The memory when m_running started, what its scripts may still take,
    // and whether the watchdog stopped them for taking more.
    qint64 m_runningFrom = -1;
    qint64 m_runningAllowance = 0;
    bool m_runningOverMemory = false;
    const ResidentMemory m_memory;

    // Touched only by the worker thread.
    std::map<QString, Engine> m_engines;
};

#endif
