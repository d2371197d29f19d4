// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef CONVERSIONGENERATION_P_H
#define CONVERSIONGENERATION_P_H

#include <QtGlobal>

// One process-wide count that moves with every change that can change what
// a conversion gives: a setting, a markup setup, a catalog folder, a catalog
// file read again, a request to look at every catalog file again. What is
// kept from conversions (per-thread copies of shared values, converted
// texts) remembers the count it was made at and is made again once it moved,
// so that a new setting needs no wiring of its own: changing it moves this.
namespace ConversionGeneration {

quint64 current();
// Moves the count and returns its new value.
quint64 advance();

} // namespace ConversionGeneration

#endif
