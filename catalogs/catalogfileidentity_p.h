// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef CATALOGFILEIDENTITY_P_H
#define CATALOGFILEIDENTITY_P_H

#include <sys/stat.h>

// Tells a catalog file that was read before from one that changed on disk.
struct CatalogFileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    struct timespec modified = {};

    static CatalogFileIdentity of(const struct stat &info)
    {
        CatalogFileIdentity identity;
        identity.device = info.st_dev;
        identity.inode = info.st_ino;
        identity.size = info.st_size;
        identity.modified = info.st_mtim;
        return identity;
    }
    // Invalid when there is no file at `path`.
    static CatalogFileIdentity of(const char *path)
    {
        struct stat info;
        return ::stat(path, &info) == 0 ? of(info) : CatalogFileIdentity();
    }

    bool isValid() const { return size >= 0; }
    bool operator==(const CatalogFileIdentity &other) const
    {
        return device == other.device && inode == other.inode && size == other.size
            && modified.tv_sec == other.modified.tv_sec
            && modified.tv_nsec == other.modified.tv_nsec;
    }
};

#endif
