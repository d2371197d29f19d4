// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "catalogchanges_p.h"

#include "conversiongeneration_p.h"

#include <atomic>

namespace {
std::atomic<CatalogChanges::FileLoadedListener> fileLoadedListener {nullptr};
} // namespace

void CatalogChanges::setFileLoadedListener(FileLoadedListener listener)
{
    fileLoadedListener.store(listener, std::memory_order_release);
}

void CatalogChanges::fileLoaded(const QString &path)
{
    // Loaded once into a local, so a listener cleared by another thread after the test is not
    // called as null; one just replaced may still get this last call.
    if (const FileLoadedListener listener = fileLoadedListener.load(std::memory_order_acquire))
        listener(path);
}

void CatalogChanges::recheckAll()
{
    ConversionGeneration::advance();
}
