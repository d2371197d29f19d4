// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef REGULARFILE_P_H
#define REGULARFILE_P_H

#include <QString>

#include <sys/stat.h>

// Opens the data and cache files of the ISO caches. Only a regular file is
// accepted: a FIFO or device planted at the path must neither block the
// caller nor feed it.
namespace RegularFile {

enum class Links { Follow, Refuse };

struct Opened
{
    int fd = -1; // owned by the caller; -1 on failure
    struct stat info
    {
    }; // of the opened file
    QString error; // why it failed
};

Opened open(const QString &path, Links links);

// "<what>: <system error>" for errno value `error`.
QString describe(const QString &what, int error);

bool isEarlier(const struct timespec &a, const struct timespec &b);

} // namespace RegularFile

#endif
