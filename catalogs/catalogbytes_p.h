// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef CATALOGBYTES_P_H
#define CATALOGBYTES_P_H

#include "catalogfileidentity_p.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <memory>

// The bytes of one catalog file, never changed once made: a read-only
// mapping of a regular file, or a block read from a small one, a stream or
// the package.
class CatalogBytes
{
public:
    // Catalogs that cannot be mapped are read whole, up to this size.
    static constexpr std::uint64_t ReadLimit = 256ull << 20;

    ~CatalogBytes();
    CatalogBytes(const CatalogBytes &) = delete;
    CatalogBytes &operator=(const CatalogBytes &) = delete;

    // The regular file at `path`, opened to be mapped. Anything else (a
    // FIFO, a device, a directory) is never read, nor waited for: it is not
    // open, and error() says why.
    class OpenFile
    {
    public:
        explicit OpenFile(const char *path);
        ~OpenFile();
        OpenFile(const OpenFile &) = delete;
        OpenFile &operator=(const OpenFile &) = delete;

        bool isOpen() const { return m_fd >= 0; }
        const char *error() const { return m_error; }
        // That of whatever is at the path, invalid when there is nothing.
        CatalogFileIdentity identity() const
        {
            return m_statted ? CatalogFileIdentity::of(m_info) : CatalogFileIdentity();
        }

    private:
        friend class CatalogBytes;
        int m_fd = -1;
        struct stat m_info = {};
        bool m_statted = false;
        const char *m_error = nullptr;
    };

    // The bytes of an open file: read when it is small, else mapped, the
    // file kept open until closeFile(); null with `reason` set on failure.
    // A mapped file that is cut short in place takes the bytes lost from
    // under the mapping (SIGBUS at their next read): replace files by
    // renaming new ones over them.
    static std::unique_ptr<CatalogBytes> map(OpenFile &file, const char **reason);
    // Opens and maps the file at `path`; `identity` is that of the file mapped.
    static std::unique_ptr<CatalogBytes> mapFile(const char *path, CatalogFileIdentity *identity,
                                                 const char **reason);
    // Reads `stream` from its current position to its end.
    static std::unique_ptr<CatalogBytes> readStream(std::FILE *stream, const char **reason);
    static std::unique_ptr<CatalogBytes> fromBuffer(QByteArray buffer, const char **reason);

    const char *data() const { return m_data; }
    std::uint64_t size() const { return m_size; }

    // Copies `length` bytes at `offset`; false when they are not all inside.
    // While a mapped file is open they are read from it: pages that only
    // loading looks at then stay unmapped, lookups seldom needing them.
    bool copy(std::uint64_t offset, void *buffer, std::size_t length) const;
    // Lookups read the mapping only.
    void closeFile();

private:
    CatalogBytes() = default;

    const char *m_data = nullptr;
    std::uint64_t m_size = 0;
    void *m_mapping = nullptr;
    int m_fd = -1;
    char *m_heap = nullptr;
    QByteArray m_buffer;
};

#endif
