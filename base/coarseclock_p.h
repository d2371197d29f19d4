// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef COARSECLOCK_P_H
#define COARSECLOCK_P_H

#include <QtGlobal>

#include <ctime>

// Milliseconds of the monotonic clock at the resolution of its tick, read
// without a system call: cheap enough for a check on every lookup.
inline qint64 coarseMilliseconds()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

#endif
