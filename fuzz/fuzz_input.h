// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef FUZZ_INPUT_H
#define FUZZ_INPUT_H

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

// Cuts a fuzz input into `count` fields at its first `count - 1` newlines; the
// last field keeps the rest, newlines included. Missing fields are empty, so
// seed files stay readable text: one field per line.
inline QList<QByteArray> splitFuzzInput(const uint8_t *data, size_t size, int count)
{
    const QByteArray input
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<QByteArray> fields;
    qsizetype start = 0;
    while (fields.size() < count - 1) {
        const qsizetype end = input.indexOf('\n', start);
        if (end < 0)
            break;
        fields.append(input.mid(start, end - start));
        start = end + 1;
    }
    fields.append(input.mid(start));
    while (fields.size() < count)
        fields.append(QByteArray());
    return fields;
}

// Warnings about bad input are expected by the thousand; they only slow the
// run down.
inline void silenceQtMessages()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

#endif
