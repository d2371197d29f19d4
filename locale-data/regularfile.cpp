// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "regularfile_p.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

RegularFile::Opened RegularFile::open(const QString &path, Links links)
{
    Opened opened;
    // O_NONBLOCK keeps open() from waiting for a writer when the path is a FIFO. O_NOFOLLOW
    // refuses a symlink only as the last path component.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0) {
        opened.error = qt_error_string(errno);
        return opened;
    }
    // Checks the open descriptor, not the path, so the file examined is the one that will be read.
    if (fstat(fd, &opened.info) != 0 || !S_ISREG(opened.info.st_mode)) {
        opened.error = QStringLiteral("Not a regular file");
        ::close(fd);
        return opened;
    }
    // Reads of a regular file never block; later readers expect blocking I/O.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Set only on success; from here the caller must close it.
    opened.fd = fd;
    return opened;
}

QString RegularFile::describe(const QString &what, int error)
{
    return what + QLatin1String(": ") + qt_error_string(error);
}

bool RegularFile::isEarlier(const struct timespec &a, const struct timespec &b)
{
    // Nanoseconds count only within the same second; equal times are not earlier.
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}
