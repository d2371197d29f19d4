// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "scriptfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads a regular file into memory through POSIX calls, with errors reported as text. Both size
// and type are taken from the open descriptor, so they describe the same file that is then read.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

QString readScriptFile(const QString &path, qint64 maxSize, QByteArray &contents)
{
    contents.clear();
    // Without O_NONBLOCK, opening a FIFO that has no writer would block here, before fstat could
    // reject it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return systemError();
    struct stat status;
    QString error;
    if (::fstat(fd, &status) != 0) {
        error = systemError();
    } else if (!S_ISREG(status.st_mode)) {
        error = QStringLiteral("not a regular file");
    } else if (status.st_size > maxSize) {
        error = QStringLiteral("larger than %1 bytes").arg(maxSize);
    } else {
        contents.resize(qsizetype(status.st_size));
        qsizetype done = 0;
        // A read may deliver fewer bytes than asked, so the loop continues from `done`; zero means
        // the file ended early.
        while (done < contents.size()) {
            const ssize_t got = ::read(fd, contents.data() + done, size_t(contents.size() - done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                if (got < 0)
                    error = systemError();
                break;
            }
            done += got;
        }
        // A file that shrank while being read is taken as it was read.
        contents.truncate(done);
    }
    ::close(fd);
    // A read that fails midway leaves partial data, which must not reach the caller.
    if (!error.isEmpty())
        contents.clear();
    return error;
}
