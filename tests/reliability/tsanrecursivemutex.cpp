// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Linked into the concurrency tests of the ThreadSanitizer build only.
//
// Debian's Qt is not built with ThreadSanitizer, and QRecursiveMutex, unlike
// QMutex, locks and unlocks inside QtCore: ThreadSanitizer would not see the
// message state's lock at all and report every access it guards. These
// definitions, exported from the test executable, take the library's calls
// to the two entry points, tell ThreadSanitizer about the lock and forward to
// QtCore's own functions.
#include <QRecursiveMutex>

#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

#include <cstdlib>

namespace {

void *qtCoreFunction(const char *symbol)
{
    void *function = dlsym(RTLD_NEXT, symbol);
    if (!function)
        std::abort();
    return function;
}

} // namespace

bool QRecursiveMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    using TryLock = bool (*)(QRecursiveMutex *, int);
    static const auto real
        = reinterpret_cast<TryLock>(qtCoreFunction("_ZN15QRecursiveMutex7tryLockEi"));
    const unsigned flags = __tsan_mutex_write_reentrant | __tsan_mutex_try_lock;
    __tsan_mutex_pre_lock(this, flags);
    const bool locked = real(this, timeout);
    __tsan_mutex_post_lock(this, locked ? flags : flags | __tsan_mutex_try_lock_failed, 0);
    return locked;
}

void QRecursiveMutex::unlock() noexcept
{
    using Unlock = void (*)(QRecursiveMutex *);
    static const auto real
        = reinterpret_cast<Unlock>(qtCoreFunction("_ZN15QRecursiveMutex6unlockEv"));
    __tsan_mutex_pre_unlock(this, 0);
    real(this);
    __tsan_mutex_post_unlock(this, 0);
}
