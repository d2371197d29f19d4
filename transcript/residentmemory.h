// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef RESIDENTMEMORY_H
#define RESIDENTMEMORY_H

#include <QtGlobal>

// The process's private resident memory: resident pages less those backed by
// files (/proc/self/statm). Qt's JavaScript engine tells nobody the size of
// its heap, so the engine's share is what this grows by while it runs. The
// file stays open: a read costs one system call, not three.
class ResidentMemory
{
public:
    ResidentMemory();
    ~ResidentMemory();
    Q_DISABLE_COPY_MOVE(ResidentMemory)

    // In bytes, or -1 when the counter cannot be read. Thread-safe.
    qint64 bytes() const;

private:
    const int m_fd;
    const qint64 m_pageSize;
};

#endif
