// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "translationchanges_p.h"

#include <atomic>

namespace {
std::atomic<TranslationChanges::Listener> changeListener {nullptr};
std::atomic<quint64> changeGeneration {0};
} // namespace

void TranslationChanges::setListener(Listener listener)
{
    changeListener.store(listener, std::memory_order_release);
}

void TranslationChanges::notify()
{
    // The count rises before the listener runs, so a listener that re-reads texts already finds
    // caches of the old generation stale.
    changeGeneration.fetch_add(1, std::memory_order_acq_rel);
    // One load serves both test and call, so a concurrent reset cannot null the pointer in
    // between.
    if (const Listener listener = changeListener.load(std::memory_order_acquire))
        listener();
}

quint64 TranslationChanges::generation()
{
    return changeGeneration.load(std::memory_order_acquire);
}
