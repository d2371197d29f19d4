#include "scriptworker.h"

#include "languagescope.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <thread>

namespace {

QString callKey(const ScriptCall &call)
{
    return call.language + QLatin1Char('\n') + call.name;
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
    QMutexLocker lock(&m_mutex);
    m_scriptsToLoad.append(scripts);
}

QStringList ScriptWorker::postCallNames(const QString &language) const
{
    QMutexLocker lock(&m_mutex);
    return m_postCallNames.value(language);
}

bool ScriptWorker::start()
{
    if (m_started)
        return true;
    // A JavaScript engine cannot be made without an application object.
    if (!QCoreApplication::instance())
        return false;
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
    QMutexLocker lock(&m_mutex);
    m_stopping = true;
    if (m_running)
        m_running->interrupt(true);
    m_jobReady.wakeAll();
    QDeadlineTimer deadline(timeBudget);
    while (m_started && !m_done && m_finished.wait(&m_mutex, deadline)) { }
}

ScriptOutcome ScriptWorker::run(const ScriptCall &call)
{
    QMutexLocker lock(&m_mutex);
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
        load->scripts = std::exchange(m_scriptsToLoad, {});
        if (!runJob(load, lock)) {
            outcome.error = QStringLiteral("loading the scripts did not end within %1: %2")
                                .arg(budgetText(), load->scripts.first().first());
            return outcome;
        }
    }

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
    if (job->interrupted) {
        m_disabledCalls.insert(key);
        outcome.error
            = QStringLiteral("call '%1' did not end within %2 and was stopped; it stays disabled")
                  .arg(call.name, budgetText());
        return outcome;
    }
    return job->outcome;
}

bool ScriptWorker::runJob(const std::shared_ptr<Job> &job, QMutexLocker<QMutex> &lock)
{
    Q_UNUSED(lock);
    m_job = job;
    m_jobReady.wakeAll();
    QDeadlineTimer deadline(timeBudget);
    while (!job->done && m_jobDone.wait(&m_mutex, deadline)) { }
    if (job->done)
        return true;

    job->interrupted = true;
    if (m_running)
        m_running->interrupt(true);
    QDeadlineTimer grace(timeBudget);
    while (!job->done && m_jobDone.wait(&m_mutex, grace)) { }
    return job->done;
}

void ScriptWorker::work()
{
    QMutexLocker lock(&m_mutex);
    for (;;) {
        while (!m_stopping && (!m_job || m_job->done))
            m_jobReady.wait(&m_mutex);
        if (m_stopping)
            break;
        const std::shared_ptr<Job> job = m_job;
        lock.unlock();
        execute(*job);
        lock.relock();

        for (auto &[language, scope] : m_scopes) {
            m_postCallNames.insert(language, scope->postCallNames());
            if (job->interrupted)
                scope->interrupt(false);
        }
        m_running = nullptr;
        job->done = true;
        m_job.reset();
        m_jobDone.wakeAll();
    }
    lock.unlock();
    // The engines go with the thread that made them.
    m_scopes.clear();
    lock.relock();
    m_done = true;
    m_finished.wakeAll();
}

LanguageScope &ScriptWorker::enter(Job &job, const QString &language)
{
    std::unique_ptr<LanguageScope> &scope = m_scopes[language];
    if (!scope)
        scope = std::make_unique<LanguageScope>(language);
    QMutexLocker lock(&m_mutex);
    m_running = scope.get();
    if (job.interrupted)
        scope->interrupt(true);
    return *scope;
}

void ScriptWorker::execute(Job &job)
{
    for (const QStringList &script : job.scripts) {
        if (script.size() == 2)
            enter(job, script[1]).load(script[0]);
    }
    if (job.hasCall)
        job.outcome = enter(job, job.call.language).run(job.call);
}
