#include "catalogbytes_p.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

const char TooLarge[] = "larger than 256 MiB";

class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }

private:
    const int m_fd;
};

// Grows `*block` by reading `stream` until its end, at most ReadLimit bytes.
bool readUnseekable(std::FILE *stream, char **block, std::uint64_t *size, const char **reason)
{
    std::uint64_t capacity = 0;
    for (;;) {
        if (*size == capacity) {
            if (capacity > CatalogBytes::ReadLimit) {
                *reason = TooLarge;
                return false;
            }
            // One byte past the limit tells a stream that is too long.
            capacity = capacity ? std::min(2 * capacity, CatalogBytes::ReadLimit + 1) : 64 * 1024;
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
    if (std::ferror(stream)) {
        *reason = "read error";
        return false;
    }
    return true;
}

} // namespace

CatalogBytes::~CatalogBytes()
{
    if (m_mapping)
        ::munmap(m_mapping, std::size_t(m_size));
    std::free(m_heap);
}

std::unique_ptr<CatalogBytes> CatalogBytes::mapFile(const char *path, CatalogFileIdentity *identity,
                                                    const char **reason)
{
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    const Descriptor fd(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info;
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
        *reason = std::strerror(errno);
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        *reason = "not a regular file";
        return nullptr;
    }
    *identity = CatalogFileIdentity::of(info);
    std::unique_ptr<CatalogBytes> bytes(new (std::nothrow) CatalogBytes);
    if (!bytes) {
        *reason = "out of memory";
        return nullptr;
    }
    if (info.st_size == 0)
        return bytes;
    if (std::uint64_t(info.st_size) > SIZE_MAX) {
        *reason = "too large to map";
        return nullptr;
    }
    void *mapping = ::mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd.get(), 0);
    if (mapping == MAP_FAILED) {
        *reason = std::strerror(errno);
        return nullptr;
    }
    bytes->m_mapping = mapping;
    bytes->m_data = static_cast<const char *>(mapping);
    bytes->m_size = std::uint64_t(info.st_size);
    return bytes;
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
    bytes->m_data = bytes->m_buffer.constData();
    bytes->m_size = std::uint64_t(bytes->m_buffer.size());
    return bytes;
}
