// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Why an object retired in epoch r is safe to drop once every open section
// announced an epoch past r: retire() moves the epoch only after the object
// was unpublished, and a section announces its epoch and then reads the
// epoch again, all with sequentially consistent operations. A section that
// retire() finds outside (or in an epoch up to r) may have read the object;
// one that announced a later epoch read the epoch after it moved, so its
// reads come after the unpublishing. And a section that retire() found
// outside before it announced itself reads the epoch, after announcing, as
// retire() left it. The same pairing, between closing a section and looking
// for retired objects, has the last section that may read one drop it.

#include "readsection_p.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Read by every outermost section: plain words, made before any code runs.
std::atomic<quint64> currentEpoch {1};
// The latest epoch of the objects that wait; 0 when none waits.
std::atomic<quint64> newestRetired {0};

struct Retired
{
    quint64 epoch;
    std::shared_ptr<const void> object;
};

// Every thread's announced epoch, and the objects that wait for them.
struct Registry
{
    // Guards the lists and every write of newestRetired; taken alone (the
    // objects it gives up are dropped after it is released).
    QMutex mutex;
    std::vector<const std::atomic<quint64> *> epochs;
    std::vector<Retired> retired;

    // Moves the objects that no open section may read into `dropped`.
    void collect(std::vector<std::shared_ptr<const void>> *dropped)
    {
        quint64 oldest = std::numeric_limits<quint64>::max();
        for (const std::atomic<quint64> *announced : epochs) {
            const quint64 epoch = announced->load(std::memory_order_seq_cst);
            if (epoch != 0)
                oldest = std::min(oldest, epoch);
        }
        const auto keptEnd = std::partition(retired.begin(), retired.end(),
                                            [&](const Retired &r) { return r.epoch >= oldest; });
        quint64 newest = 0;
        for (auto kept = retired.begin(); kept != keptEnd; ++kept)
            newest = std::max(newest, kept->epoch);
        for (auto given = keptEnd; given != retired.end(); ++given)
            dropped->push_back(std::move(given->object));
        retired.erase(keptEnd, retired.end());
        newestRetired.store(newest, std::memory_order_seq_cst);
    }
};

// Never destroyed: threads may still close sections while the process ends.
Registry &registry()
{
    static Registry *const made = new Registry;
    return *made;
}

} // namespace

ReadSection::Reader::Reader()
{
    const QMutexLocker locker(&registry().mutex);
    registry().epochs.push_back(&epoch);
}

ReadSection::Reader::~Reader()
{
    Q_ASSERT(depth == 0);
    const QMutexLocker locker(&registry().mutex);
    std::vector<const std::atomic<quint64> *> &epochs = registry().epochs;
    epochs.erase(std::find(epochs.begin(), epochs.end(), &epoch));
}

// Announced, then confirmed: the epoch read again after the announcement is
// the one announced (it moves once per retired object, so this rarely goes
// round twice). retire() may have seen any of the announcements, the first
// and lowest too.
void ReadSection::Reader::enter()
{
    quint64 announced = currentEpoch.load(std::memory_order_relaxed);
    firstAnnounced = announced;
    for (;;) {
        epoch.store(announced, std::memory_order_seq_cst);
        const quint64 now = currentEpoch.load(std::memory_order_seq_cst);
        if (now == announced)
            break;
        announced = now;
    }
}

// An object retired before the section's first announcement was never kept
// for it.
void ReadSection::Reader::leave()
{
    epoch.store(0, std::memory_order_seq_cst);
    const quint64 newest = newestRetired.load(std::memory_order_seq_cst);
    if (newest == 0 || newest < firstAnnounced)
        return;
    std::vector<std::shared_ptr<const void>> dropped;
    const QMutexLocker locker(&registry().mutex);
    registry().collect(&dropped);
}

void ReadSection::retire(std::shared_ptr<const void> object)
{
    if (!object)
        return;
    std::vector<std::shared_ptr<const void>> dropped;
    const QMutexLocker locker(&registry().mutex);
    const quint64 epoch = currentEpoch.fetch_add(1, std::memory_order_seq_cst);
    registry().retired.push_back(Retired {epoch, std::move(object)});
    newestRetired.store(epoch, std::memory_order_seq_cst);
    registry().collect(&dropped);
}
