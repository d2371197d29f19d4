// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "catalogbytes_p.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Holds the bytes of a catalog as a read-only mapping, a heap block or a QByteArray, with m_data
// pointing into whichever is in use. OpenFile opens and checks a path, and map() takes the
// descriptor over from it, so that copy() can read through the file until closeFile(). The
// factories return null and set *reason on failure; the destructor releases whatever storage was
// set.
const char TooLarge[] = "larger than 256 MiB";

// The system maps in this much around a page read: a smaller file would be
// mapped in whole by the first read, its first lookup's included.
constexpr std::uint64_t MappedAtOnce = 64 * 1024;

bool readWhole(int fd, char *buffer, std::uint64_t size)
{
    for (std::uint64_t done = 0; done < size;) {
        const ssize_t read = ::pread(fd, buffer + done, std::size_t(size - done), off_t(done));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return false;
        done += std::uint64_t(read);
    }
    return true;
}

// Grows `*block` by reading `stream` until its end, at most ReadLimit bytes.
bool readUnseekable(std::FILE *stream, char **block, std::uint64_t *size, const char **reason)
{
    std::uint64_t capacity = 0;
    for (;;) {
        if (*size == capacity) {
            // The block doubles from 64 KiB to 256 MiB, then grows by a single byte. If that byte
            // is filled too, the stream is over the limit.
            if (capacity > CatalogBytes::ReadLimit) {
                *reason = TooLarge;
                return false;
            }
            // One byte past the limit tells a stream that is too long.
            capacity = capacity ? std::min(2 * capacity, CatalogBytes::ReadLimit + 1) : 64 * 1024;
            // If this fails the old block is still valid and stays in *block, for the caller to
            // free.
            char *grown = static_cast<char *>(std::realloc(*block, std::size_t(capacity)));
            if (!grown) {
                *reason = "out of memory";
                return false;
            }
            *block = grown;
        }
        const std::size_t read
            = std::fread(*block + *size, 1, std::size_t(capacity - *size), stream);
        *size += read;
        if (read == 0)
            break;
    }
    if (*size > CatalogBytes::ReadLimit) {
        *reason = TooLarge;
        return false;
    }
    // fread() returns 0 at the end and on an error alike; only this tells a complete stream from a
    // broken one.
    if (std::ferror(stream)) {
        *reason = "read error";
        return false;
    }
    return true;
}

} // namespace

CatalogBytes::~CatalogBytes()
{
    closeFile();
    if (m_mapping)
        ::munmap(m_mapping, std::size_t(m_size));
    std::free(m_heap);
}

CatalogBytes::OpenFile::OpenFile(const char *path)
{
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    m_fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0) {
        m_error = std::strerror(errno);
        return;
    }
    if (::fstat(m_fd, &m_info) != 0) {
        m_error = std::strerror(errno);
    } else {
        // Set before the type check, so that identity() is also valid for something that is not a
        // regular file.
        m_statted = true;
        if (S_ISREG(m_info.st_mode))
            return;
        m_error = "not a regular file";
    }
    ::close(m_fd);
    // Keeps the destructor from closing the descriptor again, and makes isOpen() false.
    m_fd = -1;
}

CatalogBytes::OpenFile::~OpenFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::unique_ptr<CatalogBytes> CatalogBytes::map(OpenFile &file, const char **reason)
{
    if (!file.isOpen()) {
        *reason = file.error();
        return nullptr;
    }
    std::unique_ptr<CatalogBytes> bytes(new (std::nothrow) CatalogBytes);
    if (!bytes) {
        *reason = "out of memory";
        return nullptr;
    }
    const off_t size = file.m_info.st_size;
    if (size == 0)
        return bytes;
    // As cheap to copy as to map: a copy cannot be cut short in place under
    // the lookups reading it.
    if (std::uint64_t(size) <= MappedAtOnce) {
        bytes->m_heap = static_cast<char *>(std::malloc(std::size_t(size)));
        if (!bytes->m_heap) {
            *reason = "out of memory";
            return nullptr;
        }
        if (!readWhole(file.m_fd, bytes->m_heap, std::uint64_t(size))) {
            *reason = "read error";
            return nullptr;
        }
        bytes->m_data = bytes->m_heap;
        bytes->m_size = std::uint64_t(size);
        return bytes;
    }
    if (std::uint64_t(size) > SIZE_MAX) {
        *reason = "too large to map";
        return nullptr;
    }
    void *mapping = ::mmap(nullptr, std::size_t(size), PROT_READ, MAP_PRIVATE, file.m_fd, 0);
    if (mapping == MAP_FAILED) {
        *reason = std::strerror(errno);
        return nullptr;
    }
    bytes->m_mapping = mapping;
    bytes->m_data = static_cast<const char *>(mapping);
    bytes->m_size = std::uint64_t(size);
    bytes->m_fd = std::exchange(file.m_fd, -1);
    return bytes;
}

std::unique_ptr<CatalogBytes> CatalogBytes::mapFile(const char *path, CatalogFileIdentity *identity,
                                                    const char **reason)
{
    // The identity comes from the descriptor that is then mapped, so both belong to the same file
    // even if the path is replaced meanwhile.
    OpenFile file(path);
    *identity = file.identity();
    return map(file, reason);
}

bool CatalogBytes::copy(std::uint64_t offset, void *buffer, std::size_t length) const
{
    if (offset > m_size || length > m_size - offset)
        return false;
    // An empty file has no bytes to copy from.
    if (length == 0)
        return true;
    if (m_fd < 0) {
        std::memcpy(buffer, m_data + offset, length);
        return true;
    }
    return ::pread(m_fd, buffer, length, off_t(offset)) == ssize_t(length);
}

void CatalogBytes::closeFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // From here on copy() takes the bytes from memory. A second call does nothing, which the
    // destructor relies on.
    m_fd = -1;
}

// A stream that can seek is measured first and read at once; one that cannot
// (a pipe) is read in growing blocks. Either way no more than ReadLimit.
std::unique_ptr<CatalogBytes> CatalogBytes::readStream(std::FILE *stream, const char **reason)
{
    std::unique_ptr<CatalogBytes> bytes(new (std::nothrow) CatalogBytes);
    if (!bytes) {
        *reason = "out of memory";
        return nullptr;
    }
    const off_t start = ftello(stream);
    off_t end = -1;
    if (start >= 0 && fseeko(stream, 0, SEEK_END) == 0) {
        end = ftello(stream);
        // Measuring moved the position to the end; reading has to begin where the caller left the
        // stream.
        if (fseeko(stream, start, SEEK_SET) != 0)
            end = -1;
    }
    if (end < start) {
        if (!readUnseekable(stream, &bytes->m_heap, &bytes->m_size, reason))
            return nullptr;
        bytes->m_data = bytes->m_heap;
        return bytes;
    }
    const std::uint64_t size = std::uint64_t(end - start);
    if (size > ReadLimit) {
        *reason = TooLarge;
        return nullptr;
    }
    // malloc(0) may return null, which would pass for a lack of memory, so an empty stream gets
    // one byte.
    bytes->m_heap = static_cast<char *>(std::malloc(size ? std::size_t(size) : 1));
    if (!bytes->m_heap) {
        *reason = "out of memory";
        return nullptr;
    }
    if (std::fread(bytes->m_heap, 1, std::size_t(size), stream) != size) {
        *reason = "read error";
        return nullptr;
    }
    bytes->m_data = bytes->m_heap;
    bytes->m_size = size;
    return bytes;
}

std::unique_ptr<CatalogBytes> CatalogBytes::fromBuffer(QByteArray buffer, const char **reason)
{
    if (std::uint64_t(buffer.size()) > ReadLimit) {
        *reason = TooLarge;
        return nullptr;
    }
    std::unique_ptr<CatalogBytes> bytes(new (std::nothrow) CatalogBytes);
    if (!bytes) {
        *reason = "out of memory";
        return nullptr;
    }
    bytes->m_buffer = std::move(buffer);
    // Taken from the member after the move, so that the pointer refers to the buffer this object
    // keeps alive.
    bytes->m_data = bytes->m_buffer.constData();
    bytes->m_size = std::uint64_t(bytes->m_buffer.size());
    return bytes;
}
