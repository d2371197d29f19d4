// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef THREADRUN_H
#define THREADRUN_H

#include <QAnyStringView>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// One body run on several threads that start it together. What the threads
// find wrong comes back to the thread that made the run, to be checked there
// (QTest's checks belong to the test's own thread):
//
//     ThreadRun run(8, [&](ThreadRun::Worker &worker) { worker.compare(...); });
//     const QStringList failures = run.join();
//     QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
//
// The threads are stopped and joined when the run ends, also when a failed
// check returns from the test before join().
class ThreadRun
{
public:
    // What one thread sees of its run.
    class Worker
    {
    public:
        int index() const { return m_index; }
        // For bodies that go on until the test has done its part meanwhile.
        bool stopping() const { return m_run.stopping(); }
        void fail(const QString &what) { m_run.fail(what); }
        // `what` names the check; a view, as bodies compare in tight loops.
        bool compare(const QString &actual, const QString &expected, QAnyStringView what)
        {
            if (actual == expected)
                return true;
            fail(what.toString() + QLatin1String(": \"") + actual
                 + QLatin1String("\" instead of \"") + expected + QLatin1Char('"'));
            return false;
        }

    private:
        friend class ThreadRun;
        Worker(ThreadRun &run, int index)
            : m_run(run)
            , m_index(index)
        { }

        ThreadRun &m_run;
        const int m_index;
    };

    // Returns once every thread is running; they call `body` all at once.
    // They spin at the start line rather than sleep there, so that none
    // waits to be woken while the others are already in `body`.
    ThreadRun(int count, std::function<void(Worker &)> body)
        : m_body(std::move(body))
    {
        Q_ASSERT(count > 0);
        m_threads.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            m_threads.emplace_back([this, i] {
                Worker worker(*this, i);
                ++m_ready;
                while (!m_started.load())
                    std::this_thread::yield();
                m_body(worker);
            });
        }
        while (m_ready.load() < count)
            std::this_thread::yield();
        m_started = true;
    }
    ~ThreadRun()
    {
        stop();
        join();
    }
    Q_DISABLE_COPY_MOVE(ThreadRun)

    void stop() { m_stopping = true; }
    bool stopping() const { return m_stopping.load(); }

    // Noted once however often it happens, from any thread.
    void fail(const QString &what)
    {
        const std::lock_guard<std::mutex> locker(m_failuresLock);
        if (m_failures.contains(what))
            return;
        if (m_failures.size() < MaxListedFailures)
            m_failures.append(what);
        else
            ++m_unlistedFailures;
    }

    // Waits for every thread; the distinct failures in the order first seen.
    QStringList join()
    {
        for (std::thread &thread : m_threads) {
            if (thread.joinable())
                thread.join();
        }
        const std::lock_guard<std::mutex> locker(m_failuresLock);
        QStringList failures = m_failures;
        if (m_unlistedFailures > 0)
            failures.append(QStringLiteral("and %1 more, not listed").arg(m_unlistedFailures));
        return failures;
    }

private:
    // A body that fails in every round would otherwise bury the first ones.
    static constexpr qsizetype MaxListedFailures = 50;

    const std::function<void(Worker &)> m_body;
    std::atomic<int> m_ready = 0;
    std::atomic<bool> m_started = false;
    std::atomic<bool> m_stopping = false;
    std::mutex m_failuresLock;
    QStringList m_failures;
    qsizetype m_unlistedFailures = 0;
    std::vector<std::thread> m_threads;
};

#endif
