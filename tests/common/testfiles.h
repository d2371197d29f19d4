// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef TESTFILES_H
#define TESTFILES_H

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>

// Files that tests read, write and change under the code they test.

// The whole file; empty when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the file anew, with the folders above it.
inline bool writeFile(const QString &path, QByteArrayView bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes.data(), bytes.size()) == bytes.size();
}

// Written beside and renamed into place, as a package manager replaces
// files: a reader sees the old file or the new one, never a part.
// std::rename, as QFile::rename does not replace an existing file.
inline bool replaceFile(const QString &path, QByteArrayView bytes)
{
    const QString fresh = path + QLatin1String(".new");
    return writeFile(fresh, bytes)
        && std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData())
        == 0;
}

// Takes no room on the disk, however large.
inline bool writeSparseFile(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.resize(size);
}

inline bool setModificationTime(const QString &path, const QDateTime &time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(time, QFileDevice::FileModificationTime);
}

// How many of the process's mappings are of files below `folder`, deleted
// (replaced) ones included.
inline int mappingsBelow(const QString &folder)
{
    const QByteArray prefix = ' ' + QFile::encodeName(folder) + '/';
    int count = 0;
    for (const QByteArray &line : readFile(QStringLiteral("/proc/self/maps")).split('\n'))
        count += line.contains(prefix) ? 1 : 0;
    return count;
}

// The files below `folder` mapped into this process, each counted once
// however many times it is mapped: device and inode of each mapping.
inline int mappedFilesBelow(const QString &folder)
{
    const QByteArray prefix = ' ' + QFile::encodeName(folder) + '/';
    QList<QByteArray> files;
    for (const QByteArray &line : readFile(QStringLiteral("/proc/self/maps")).split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (line.contains(prefix) && fields.size() > 4
            && !files.contains(fields[3] + ' ' + fields[4]))
            files.append(fields[3] + ' ' + fields[4]);
    }
    return int(files.size());
}

#endif
