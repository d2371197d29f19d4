// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef PUBLISHEDONCE_P_H
#define PUBLISHEDONCE_P_H

#include <atomic>

// The object that `slot` points to, made with `make` when it points to
// none. Threads that make one at the same time agree on the first one
// published; the others `drop` their own. Null when `make` fails.
template<typename T, typename Make, typename Drop>
T *publishedOnce(std::atomic<T *> &slot, Make make, Drop drop)
{
    T *current = slot.load(std::memory_order_acquire);
    if (current)
        return current;
    T *const made = make();
    if (!made)
        return nullptr;
    if (slot.compare_exchange_strong(current, made, std::memory_order_acq_rel))
        return made;
    drop(made);
    return current;
}

#endif
