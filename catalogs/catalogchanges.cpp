// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "catalogchanges_p.h"

#include <atomic>

namespace {
// Keeps two process-wide atomics: the listener that fileLoaded() calls in its caller's thread, and
// the counter that recheckAll() raises and generation() returns.
std::atomic<CatalogChanges::FileLoadedListener> fileLoadedListener {nullptr};
std::atomic<quint64> changeGeneration {0};
} // namespace

void CatalogChanges::setFileLoadedListener(FileLoadedListener listener)
{
    fileLoadedListener.store(listener, std::memory_order_release);
}

void CatalogChanges::fileLoaded(const QString &path)
{
    // Loaded once, so that clearing the listener between test and call cannot lead to a null call.
    if (const FileLoadedListener listener = fileLoadedListener.load(std::memory_order_acquire))
        listener(path);
}

void CatalogChanges::recheckAll()
{
    changeGeneration.fetch_add(1, std::memory_order_acq_rel);
}

quint64 CatalogChanges::generation()
{
    return changeGeneration.load(std::memory_order_acquire);
}
