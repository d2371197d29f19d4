// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "translationchanges_p.h"

#include <atomic>

namespace {
// Keeps one process-wide callback and runs it on the thread that reports a change; release and
// acquire ordering publish it without a lock.
std::atomic<TranslationChanges::Listener> changeListener {nullptr};
} // namespace

void TranslationChanges::setListener(Listener listener)
{
    changeListener.store(listener, std::memory_order_release);
}

void TranslationChanges::notify()
{
    if (const Listener listener = changeListener.load(std::memory_order_acquire))
        listener();
}
