// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef PUBLISHEDONCE_P_H
#define PUBLISHEDONCE_P_H

#include <QtGlobal>

#include <atomic>

// The object that `slot` points to, made with `make` when it points to
// none. Threads that make one at the same time agree on the first one
// published, which its maker hands to `published`; the others `drop` their
// own. Null when `make` fails. A slot once set is never set again.
template<typename T, typename Make, typename Drop, typename Published>
T *publishedOnce(std::atomic<T *> &slot, Make make, Drop drop, Published published)
{
    T *current = slot.load(std::memory_order_acquire);
    if (current)
        return current;
    T *const made = make();
    if (!made)
        return nullptr;
    if (slot.compare_exchange_strong(current, made, std::memory_order_acq_rel)) {
        published(made);
        return made;
    }
    Q_ASSERT(current && current != made);
    drop(made);
    return current;
}

template<typename T, typename Make, typename Drop>
T *publishedOnce(std::atomic<T *> &slot, Make make, Drop drop)
{
    return publishedOnce(slot, make, drop, [](T *) {});
}

#endif
