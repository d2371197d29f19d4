// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef SCRIPTFILE_H
#define SCRIPTFILE_H

#include <QByteArray>
#include <QString>

// Reads a script or data file whole. Only a regular file of at most
// `maxSize` bytes is read, so that a FIFO or device planted at the path never
// blocks or feeds the engine. Returns an error text, empty on success.
QString readScriptFile(const QString &path, qint64 maxSize, QByteArray &contents);

#endif
