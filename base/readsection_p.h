// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef READSECTION_P_H
#define READSECTION_P_H

#include "threadobject_p.h"

#include <QtGlobal>

#include <atomic>
#include <memory>

// Epochs for objects that threads read without a lock or a count of their
// own: a writer that replaces one hands the old one to retire(), which
// keeps it until every read section open at that moment has closed.
//
//     {
//         const ReadSection reading;
//         const Record *record = current.load(std::memory_order_acquire);
//         ... // *record stays valid until `reading` closes
//     }
//     // a writer, once `current` points to a new record:
//     ReadSection::retire(std::move(oldRecord));
//
// Sections nest; only the outermost of a thread costs anything beyond a
// count: it announces the epoch it reads in, in a word of the thread's own
// that other threads only read when an object is retired, so readers write
// nothing shared. The last section to close that may still read a retired
// object drops it, on its own thread.
class ReadSection
{
public:
    ReadSection()
        : m_reader(ThreadObject<Reader>::get())
    {
        if (m_reader.depth++ == 0)
            m_reader.enter();
    }
    ~ReadSection()
    {
        Q_ASSERT(m_reader.depth > 0);
        if (--m_reader.depth == 0)
            m_reader.leave();
    }
    ReadSection(const ReadSection &) = delete;
    ReadSection &operator=(const ReadSection &) = delete;

    // Drops `object` once no section that may have read it is open: at
    // once when none is, else when the last of them closes.
    static void retire(std::shared_ptr<const void> object);

    // Whether the calling thread is in a section.
    static bool isOpen() { return ThreadObject<Reader>::get().depth > 0; }

private:
    // One per thread, listed for retire() from its first section to the
    // thread's end. A cache line of its own: the epoch that its thread
    // writes shares none with another thread's.
    struct alignas(64) Reader
    {
        Reader();
        ~Reader();
        Reader(const Reader &) = delete;
        Reader &operator=(const Reader &) = delete;

        void enter();
        void leave();

        int depth = 0;
        // The epoch of the open outermost section, 0 outside; written by
        // the thread alone.
        std::atomic<quint64> epoch {0};
        quint64 firstAnnounced = 0;
    };

    Reader &m_reader;
};

#endif
