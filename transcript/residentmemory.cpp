// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "residentmemory.h"

#include <QByteArrayView>

#include <charconv>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Reads the decimal count at `at` after any spaces; false when there is none.
bool readCount(QByteArrayView text, qsizetype &at, qint64 &count)
{
    while (at < text.size() && text[at] == ' ')
        ++at;
    const char *const begin = text.data() + at;
    const char *const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(begin, end, count);
    if (error != std::errc() || stop == begin)
        return false;
    at += stop - begin;
    return true;
}

// "size resident shared text lib data dirty", in pages.
qint64 privateResidentBytes(QByteArrayView statm, qint64 pageSize)
{
    qsizetype at = 0;
    qint64 size = 0;
    qint64 resident = 0;
    qint64 shared = 0;
    if (pageSize <= 0 || !readCount(statm, at, size) || !readCount(statm, at, resident)
        || !readCount(statm, at, shared) || shared > resident)
        return -1;
    return (resident - shared) * pageSize;
}

} // namespace

ResidentMemory::ResidentMemory()
    : m_fd(::open("/proc/self/statm", O_RDONLY | O_CLOEXEC))
    , m_pageSize(::sysconf(_SC_PAGESIZE))
{ }

ResidentMemory::~ResidentMemory()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

qint64 ResidentMemory::bytes() const
{
    if (m_fd < 0)
        return -1;
    // Seven counts of at most 20 digits each.
    char text[192];
    const ssize_t got = ::pread(m_fd, text, sizeof text, 0);
    if (got <= 0)
        return -1;
    return privateResidentBytes(QByteArrayView(text, got), m_pageSize);
}
