// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef SHAREDVALUE_P_H
#define SHAREDVALUE_P_H

#include "conversiongeneration_p.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

// A value that setters change under a lock while any number of threads read
// it without one, each through a copy of its own (ThreadCopy). A change
// moves the conversion generation and stamps the value with it; a thread's
// copy is taken again when its stamp differs. This is how every per-thread
// snapshot of the library stays current.
template<typename T> class SharedValue
{
public:
    SharedValue() = default;
    explicit SharedValue(T value)
        : m_value(std::move(value))
    { }

    SharedValue(const SharedValue &) = delete;
    SharedValue &operator=(const SharedValue &) = delete;

    // `change` edits the value in place and returns whether it changed it;
    // reads that start after change() has returned see the change.
    template<typename Change> bool change(Change change)
    {
        QMutexLocker locker(&m_mutex);
        if (!change(m_value))
            return false;
        m_stamp.store(ConversionGeneration::advance(), std::memory_order_release);
        return true;
    }

    T value() const
    {
        QMutexLocker locker(&m_mutex);
        return m_value;
    }

    // The calling thread's copy. What acquire() returns stays valid until the
    // matching release(), however the value changes meanwhile: a later
    // acquire() takes a new copy and the older ones are kept until the
    // thread has released all it acquired. Only the thread writes it, so no
    // count is shared with other threads.
    class ThreadCopy
    {
    public:
        const T &acquire(const SharedValue &shared)
        {
            if (!m_current || m_current->stamp != shared.m_stamp.load(std::memory_order_acquire))
                take(shared);
            ++m_held;
            return m_current->value;
        }

        void release()
        {
            Q_ASSERT(m_held > 0);
            if (--m_held == 0)
                m_retired.clear();
        }

    private:
        struct Copy
        {
            quint64 stamp = 0;
            T value;
        };

        void take(const SharedValue &shared)
        {
            auto copy = std::make_unique<Copy>();
            {
                QMutexLocker locker(&shared.m_mutex);
                copy->stamp = shared.m_stamp.load(std::memory_order_relaxed);
                copy->value = shared.m_value;
            }
            if (m_current && m_held > 0)
                m_retired.push_back(std::move(m_current));
            m_current = std::move(copy);
        }

        std::unique_ptr<Copy> m_current;
        // Older copies that readers of this thread still hold.
        std::vector<std::unique_ptr<Copy>> m_retired;
        int m_held = 0;
    };

private:
    mutable QMutex m_mutex;
    T m_value;
    // The generation of the last change; 0 before any, which a copy taken
    // then keeps too.
    std::atomic<quint64> m_stamp {0};
};

#endif
