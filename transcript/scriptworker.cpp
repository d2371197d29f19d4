// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "scriptworker.h"

#include "languagescope.h"
#include "transcriptlogging.h"

#include "logtext_p.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <malloc.h>
#include <thread>

namespace {

// Runs script calls on one thread that owns the JavaScript engines, while the calling thread waits
// and watches time and memory. run() has queued scripts loaded first and then hands over the call,
// each as a job in m_job; work() takes it, execute() runs it in the scope of its language, and
// m_job is emptied at the end. The mutex guards what both sides touch and is free while a script
// runs, so that the waiting side can interrupt it. A call that overruns is disabled, and an engine
// that keeps too much memory is replaced.
QString callKey(const ScriptCall &call)
{
    // The separator keeps "de" with "nab" apart from "den" with "ab".
    return call.language + QLatin1Char('\n') + call.name;
}

// Conversions come in bursts, and a thread that went to sleep is slow to
// wake: both sides look again for a moment before they wait.
constexpr std::chrono::microseconds spinTime {50};

// The lock is held on entry, on return and whenever `ready` is asked. Returning does not mean
// ready, so a real wait has to follow.
template<typename Ready> void spinUntil(std::unique_lock<std::mutex> &lock, Ready ready)
{
    const auto end = std::chrono::steady_clock::now() + spinTime;
    while (!ready() && std::chrono::steady_clock::now() <= end) {
        lock.unlock();
        QThread::yieldCurrentThread();
        lock.lock();
    }
}

// How often the watchdog looks at the memory of a running call: a script
// that allocates as fast as it can overshoots the limit by some tens of MiB.
constexpr std::chrono::milliseconds memoryCheckInterval {5};

// Garbage is collected after a call once the scripts took this much more
// than at the last collection: a collection costs several calls, and the
// engine collects by itself as it allocates.
constexpr qint64 collectionStep = ScriptWorker::memoryLimit / 8;

QString budgetText()
{
    return QStringLiteral("%1 ms").arg(ScriptWorker::timeBudget.count());
}

QString memoryText(const QString &language, qint64 limit)
{
    return QStringLiteral("took the scripts of %1 past %2 MiB").arg(language).arg(limit >> 20);
}

} // namespace

ScriptWorker::ScriptWorker() = default;
ScriptWorker::~ScriptWorker() = default;

// Only queues the scripts; the next run() loads them.
void ScriptWorker::addScripts(const QList<QStringList> &scripts)
{
    std::unique_lock lock(m_mutex);
    m_scriptsToLoad.append(scripts);
}

// Answers from the copy that work() refreshes after a job, so no engine is touched from a foreign
// thread. Scripts still in the queue do not show yet.
QStringList ScriptWorker::postCallNames(const QString &language) const
{
    std::unique_lock lock(m_mutex);
    return m_postCallNames.value(language);
}

// Called with the mutex held, so the new thread gets no further than its first lock until run()
// waits. Without an application nothing is kept, and a later call tries again.
bool ScriptWorker::start()
{
    if (m_started)
        return true;
    // A JavaScript engine cannot be made without an application object.
    if (!QCoreApplication::instance())
        return false;
    // The thread's own shared pointer keeps the worker alive until work() returns, since nobody
    // joins it.
    std::thread([self = shared_from_this()] { self->work(); }).detach();
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed,
                     [worker = weak_from_this()] {
                         if (const auto self = worker.lock())
                             self->stop();
                     });
    m_started = true;
    return true;
}

void ScriptWorker::stop()
{
    std::unique_lock lock(m_mutex);
    m_stopping = true;
    if (m_running)
        m_running->interrupt(true);
    m_jobReady.notify_all();
    // The wait is bounded, so a script that does not react cannot hold up the end of the
    // application.
    m_finished.wait_for(lock, timeBudget, [this] { return !m_started || m_done; });
}

ScriptOutcome ScriptWorker::run(const ScriptCall &call)
{
    std::unique_lock lock(m_mutex);
    ScriptOutcome outcome;
    if (m_stopping || !start()) {
        outcome.error = QStringLiteral("the script engine needs a running QCoreApplication");
        return outcome;
    }
    // Only work() empties m_job, at the end of a job, so one found here is unfinished, and there
    // is room for just one.
    if (m_job) {
        outcome.error = QStringLiteral(
            "the script engine is still busy with work that exceeded its time budget");
        return outcome;
    }
    if (!loadScripts(lock)) {
        outcome.error
            = QStringLiteral("loading the scripts did not end within %1").arg(budgetText());
        return outcome;
    }

    const QString key = callKey(call);
    const auto disabled = m_disabledCalls.constFind(key);
    if (disabled != m_disabledCalls.cend()) {
        outcome.error = *disabled == Overrun::Time
            ? QStringLiteral("call '%1' is disabled: it once ran longer than %2")
                  .arg(call.name, budgetText())
            : QStringLiteral("call '%1' is disabled: it once %2")
                  .arg(call.name, memoryText(call.language, memoryLimit));
        return outcome;
    }
    // Shared, because the thread may still be using the job after runJob() has given up on it.
    const auto job = std::make_shared<Job>();
    job->call = call;
    runJob(job, lock);
    // Comes before any look at the outcome, which the thread may still be writing after an
    // interruption.
    if (job->interrupted) {
        m_disabledCalls.insert(key, Overrun::Time);
        outcome.error
            = QStringLiteral("call '%1' did not end within %2 and was stopped; it stays disabled")
                  .arg(call.name, budgetText());
        return outcome;
    }
    // The scripts of an engine made again are loaded before the post calls are asked for.
    loadScripts(lock);
    if (job->overMemory) {
        m_disabledCalls.insert(key, Overrun::Memory);
        outcome.error = QStringLiteral("call '%1' %2 and was stopped; it stays disabled")
                            .arg(call.name, memoryText(call.language, memoryLimit));
        return outcome;
    }
    return job->outcome;
}

bool ScriptWorker::loadScripts(std::unique_lock<std::mutex> &lock)
{
    if (m_scriptsToLoad.isEmpty())
        return true;
    const auto load = std::make_shared<Job>();
    // Taking the whole list empties the queue, so scripts of a load that overruns are not queued
    // twice.
    load->scripts = std::exchange(m_scriptsToLoad, {});
    return runJob(load, lock);
}

// Returns whether the job ended, be it by interruption. After one time budget the job is
// interrupted and gets a second one to unwind; false means that it still runs after both.
bool ScriptWorker::runJob(const std::shared_ptr<Job> &job, std::unique_lock<std::mutex> &lock)
{
    m_job = job;
    m_jobReady.notify_all();
    const auto deadline = std::chrono::steady_clock::now() + timeBudget;
    const auto done = [&] { return job->done; };
    spinUntil(lock, done);
    for (auto now = std::chrono::steady_clock::now(); !job->done && now < deadline;
         now = std::chrono::steady_clock::now()) {
        // Wakes for the memory check but never sleeps past the deadline: 3 ms before it, the wait
        // is 3 ms and not 5.
        m_jobDone.wait_until(lock, std::min(deadline, now + memoryCheckInterval), done);
        if (!job->done)
            stopOverMemory();
    }
    if (job->done)
        return true;

    // Set even when no scope is running at this moment: runMeasured() sees it and interrupts the
    // next one before it starts.
    job->interrupted = true;
    if (m_running)
        m_running->interrupt(true);
    m_jobDone.wait_for(lock, timeBudget, done);
    return job->done;
}

void ScriptWorker::stopOverMemory()
{
    if (!m_running || m_runningOverMemory || m_runningFrom < 0)
        return;
    const qint64 now = m_memory.bytes();
    if (now < 0 || now - m_runningFrom <= m_runningAllowance)
        return;
    m_runningOverMemory = true;
    m_running->interrupt(true);
}

void ScriptWorker::work()
{
    std::unique_lock lock(m_mutex);
    const auto ready = [this] { return m_stopping || (m_job && !m_job->done); };
    for (;;) {
        spinUntil(lock, ready);
        m_jobReady.wait(lock, ready);
        if (m_stopping)
            break;
        const std::shared_ptr<Job> job = m_job;
        lock.unlock();
        execute(*job);
        lock.lock();

        for (auto &[language, engine] : m_engines) {
            m_postCallNames.insert(language, engine.scope->postCallNames());
            // Otherwise the next call in that engine would be stopped at once. The lock keeps
            // runJob() from interrupting between this test and the end of the job.
            if (job->interrupted)
                engine.scope->interrupt(false);
        }
        job->done = true;
        m_job.reset();
        m_jobDone.notify_all();
    }
    // Destroying the engines may take a while, and stop() needs the mutex to return from its timed
    // wait.
    lock.unlock();
    // The engines go with the thread that made them.
    m_engines.clear();
    lock.lock();
    m_done = true;
    m_finished.notify_all();
}

void ScriptWorker::execute(Job &job)
{
    for (const QStringList &script : job.scripts) {
        if (script.size() == 2)
            load(job, script[0], script[1]);
    }
    if (job.call) {
        const QString &language = job.call->language;
        // The outcome is written without the lock; run() reads it only once `done` was set under
        // it.
        const bool withinLimit
            = runMeasured(job, language, memoryLimit,
                          [&job](LanguageScope &scope) { job.outcome = scope.run(*job.call); });
        if (!withinLimit) {
            std::unique_lock lock(m_mutex);
            job.overMemory = true;
        }
        settleMemory(language);
    }
}

void ScriptWorker::load(Job &job, const QString &path, const QString &language)
{
    bool ranToEnd = true;
    const bool withinLimit = runMeasured(
        job, language, keptMemoryLimit, [&](LanguageScope &scope) { ranToEnd = scope.load(path); });
    LanguageScope &scope = *m_engines[language].scope;
    // Tested first, because an interruption for memory also makes the scope's load() return false.
    if (!withinLimit)
        scope.refuse(path,
                     memoryText(language, keptMemoryLimit) + QStringLiteral(" and was stopped"));
    else if (!ranToEnd)
        scope.refuse(path, QStringLiteral("did not end within its time budget and was stopped"));
    // Follows refuse(), so that a renewed scope knows the refused file and does not queue it
    // again.
    settleMemory(language);
}

template<typename Work>
bool ScriptWorker::runMeasured(Job &job, const QString &language, qint64 limit, Work work)
{
    Engine &engine = m_engines[language];
    if (!engine.scope)
        engine.scope = std::make_unique<LanguageScope>(language);
    const qint64 from = m_memory.bytes();
    {
        std::unique_lock lock(m_mutex);
        m_running = engine.scope.get();
        m_runningFrom = from;
        // What the scope already holds counts: with a limit of 100 MiB and 30 held, this run may
        // add 70.
        m_runningAllowance = limit - engine.held;
        m_runningOverMemory = false;
        if (job.interrupted || m_stopping)
            m_running->interrupt(true);
    }
    work(*engine.scope);
    addGrowth(engine, from, m_memory.bytes());

    std::unique_lock lock(m_mutex);
    // The second test catches a run that ended before the watchdog looked.
    const bool withinLimit = !m_runningOverMemory && engine.held <= limit;
    // An interruption for time holds for the rest of the job.
    if (m_runningOverMemory && !job.interrupted)
        m_running->interrupt(false);
    // Cleared before settleMemory() may replace the scope, so that no other thread interrupts a
    // destroyed one.
    m_running = nullptr;
    return withinLimit;
}

// A negative reading means that the counter failed, and the sum stays as it was. With 10 MiB held,
// a fall from 200 to 185 gives 0, not -5.
void ScriptWorker::addGrowth(Engine &engine, qint64 from, qint64 to) const
{
    // Memory that other threads gave back meanwhile is no credit below nothing.
    if (from >= 0 && to >= 0)
        engine.held = std::max<qint64>(0, engine.held + to - from);
}

void ScriptWorker::settleMemory(const QString &language)
{
    Engine &engine = m_engines[language];
    const bool overLimit = engine.held > keptMemoryLimit;
    if (!overLimit && engine.held - engine.heldAtCollection < collectionStep)
        return;
    const qint64 from = m_memory.bytes();
    engine.scope->collectGarbage();
    // Freed memory stays with the allocator, where the counter still sees it;
    // past the limit it goes back, so that what decides is what the scripts
    // keep.
    if (overLimit)
        malloc_trim(0);
    addGrowth(engine, from, m_memory.bytes());
    engine.heldAtCollection = engine.held;
    if (engine.held <= keptMemoryLimit)
        return;

    qCWarning(ZX6_TRANSCRIPT_LOG).noquote()
        << "Scripts of" << LogText::quoted(language) << "hold more than" << (keptMemoryLimit >> 20)
        << "MiB; they are loaded again into a new engine";
    QStringList again;
    // The old scope is read before the assignment destroys it. The new one has run no script yet.
    engine.scope = engine.scope->renewed(again);
    malloc_trim(0);
    engine.held = 0;
    engine.heldAtCollection = 0;
    // Needed only now, as addScripts() appends to this queue from other threads. run() loads the
    // files right after the call that led here.
    std::unique_lock lock(m_mutex);
    for (const QString &path : std::as_const(again))
        m_scriptsToLoad.append(QStringList {path, language});
}
