// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "conversiongeneration_p.h"

#include <atomic>

namespace {
// Starts above every count that a copy is made with, so that no copy is current before
// it is taken.
std::atomic<quint64> generation {1};
} // namespace

quint64 ConversionGeneration::current()
{
    return generation.load(std::memory_order_acquire);
}

quint64 ConversionGeneration::advance()
{
    return generation.fetch_add(1, std::memory_order_acq_rel) + 1;
}
