// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "scriptworker.h"

#include "languagescope.h"

#include <QCoreApplication>
#include <QThread>

#include <thread>

namespace {

// Runs script calls on one detached thread while the calling thread waits and enforces the time
// budget. A caller puts a job in m_job under m_mutex; work() takes it, executes it unlocked in the
// language's scope, then publishes the results and wakes the caller. The mutex guards the state
// both sides share, while the scopes belong to the worker thread alone. After stop(), further
// calls fail.
QString callKey(const ScriptCall &call)
{
    return call.language + QLatin1Char('\n') + call.name;
}

// Conversions come in bursts, and a thread that went to sleep is slow to
// wake: both sides look again for a moment before they wait.
constexpr std::chrono::microseconds spinTime {50};

// Call with the lock held; it is held again on return. Releasing it between checks lets the other
// thread make the change that `ready` looks for.
template<typename Ready> bool spinUntil(std::unique_lock<std::mutex> &lock, Ready ready)
{
    const auto end = std::chrono::steady_clock::now() + spinTime;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        lock.unlock();
        QThread::yieldCurrentThread();
        lock.lock();
    }
    return true;
}

QString budgetText()
{
    return QStringLiteral("%1 ms").arg(ScriptWorker::timeBudget.count());
}

} // namespace

ScriptWorker::ScriptWorker() = default;
ScriptWorker::~ScriptWorker() = default;

void ScriptWorker::addScripts(const QList<QStringList> &scripts)
{
    std::unique_lock lock(m_mutex);
    m_scriptsToLoad.append(scripts);
}

QStringList ScriptWorker::postCallNames(const QString &language) const
{
    std::unique_lock lock(m_mutex);
    // This is a snapshot from the last finished job, so scripts still in the queue don't show up
    // yet.
    return m_postCallNames.value(language);
}

bool ScriptWorker::start()
{
    if (m_started)
        return true;
    // A JavaScript engine cannot be made without an application object.
    if (!QCoreApplication::instance())
        return false;
    // The caller holds m_mutex, so work() cannot get past its first lock until that caller waits
    // in runJob().
    std::thread([self = shared_from_this()] { self->work(); }).detach();
    // The weak pointer keeps this connection from prolonging the worker's life.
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
    if (m_job) {
        outcome.error = QStringLiteral(
            "the script engine is still busy with work that exceeded its time budget");
        return outcome;
    }

    if (!m_scriptsToLoad.isEmpty()) {
        const auto load = std::make_shared<Job>();
        // Emptying the queue before the load means a script that exhausts the budget is not loaded
        // again by the next call.
        load->scripts = std::exchange(m_scriptsToLoad, {});
        if (!runJob(load, lock)) {
            outcome.error
                = QStringLiteral("loading the scripts did not end within %1").arg(budgetText());
            return outcome;
        }
    }

    // The key includes the language, so a call disabled in one language still runs in another.
    const QString key = callKey(call);
    if (m_disabledCalls.contains(key)) {
        outcome.error = QStringLiteral("call '%1' is disabled: it once ran longer than %2")
                            .arg(call.name, budgetText());
        return outcome;
    }
    const auto job = std::make_shared<Job>();
    job->call = call;
    job->hasCall = true;
    runJob(job, lock);
    // Also true when the job ended during the second wait in runJob(); its outcome is then
    // dropped.
    if (job->interrupted) {
        m_disabledCalls.insert(key);
        outcome.error
            = QStringLiteral("call '%1' did not end within %2 and was stopped; it stays disabled")
                  .arg(call.name, budgetText());
        return outcome;
    }
    return job->outcome;
}

bool ScriptWorker::runJob(const std::shared_ptr<Job> &job, std::unique_lock<std::mutex> &lock)
{
    m_job = job;
    m_jobReady.notify_all();
    // Set before spinning, so the spin counts towards the budget.
    const auto deadline = std::chrono::steady_clock::now() + timeBudget;
    spinUntil(lock, [&] { return job->done; });
    m_jobDone.wait_until(lock, deadline, [&] { return job->done; });
    if (job->done)
        return true;

    // Set even when no scope is running yet, since enter() checks it. With the second wait below,
    // a caller is held for about 1000 ms at worst.
    job->interrupted = true;
    if (m_running)
        m_running->interrupt(true);
    m_jobDone.wait_for(lock, timeBudget, [&] { return job->done; });
    return job->done;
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

        // Names are copied out here so that postCallNames() never touches a scope, and the
        // interrupt is lifted so that the next job can run.
        for (auto &[language, scope] : m_scopes) {
            m_postCallNames.insert(language, scope->postCallNames());
            if (job->interrupted)
                scope->interrupt(false);
        }
        m_running = nullptr;
        job->done = true;
        m_job.reset();
        m_jobDone.notify_all();
    }
    lock.unlock();
    // The engines go with the thread that made them.
    m_scopes.clear();
    lock.lock();
    m_done = true;
    m_finished.notify_all();
}

LanguageScope &ScriptWorker::enter(Job &job, const QString &language)
{
    std::unique_ptr<LanguageScope> &scope = m_scopes[language];
    if (!scope)
        scope = std::make_unique<LanguageScope>(language);
    // m_mutex must not be held on entry. Under it, either runJob() finds m_running and interrupts
    // the scope itself, or its earlier `interrupted` flag is seen here.
    std::unique_lock lock(m_mutex);
    m_running = scope.get();
    if (job.interrupted)
        scope->interrupt(true);
    return *scope;
}

void ScriptWorker::execute(Job &job)
{
    for (const QStringList &script : job.scripts) {
        // Entries are a file followed by its language; those of another length are skipped.
        if (script.size() == 2)
            enter(job, script[1]).load(script[0]);
    }
    if (job.hasCall)
        job.outcome = enter(job, job.call.language).run(job.call);
}
