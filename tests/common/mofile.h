// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef MOFILE_H
#define MOFILE_H

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtEndian>

#include <initializer_list>
#include <utility>

// MO files made by the tests themselves, for what msgfmt cannot make: sizes
// and layouts of any kind.

inline QByteArray littleEndianWords(std::initializer_list<quint32> values)
{
    QByteArray bytes(qsizetype(4 * values.size()), Qt::Uninitialized);
    char *word = bytes.data();
    for (const quint32 value : values) {
        qToLittleEndian(value, word);
        word += 4;
    }
    return bytes;
}

// An MO file of `count` entries without a hash table: the first of `entries`
// (sorted by key) at the start of the tables, the others at their end. The
// descriptors between them are a hole of zeros, keys that sort first and
// name no string, so a file of many entries takes little space.
inline bool writeCatalog(const QString &path,
                         const QList<std::pair<QByteArray, QByteArray>> &entries, quint32 count)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const auto writeAt = [&](qint64 offset, const QByteArray &bytes) {
        return file.seek(offset) && file.write(bytes) == bytes.size();
    };
    const quint32 keyTable = 28;
    const quint32 translationTable = keyTable + 8 * count;
    quint32 strings = translationTable + 8 * count;
    bool written
        = writeAt(0, littleEndianWords({0x950412de, 0, count, keyTable, translationTable, 0, 0}));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const quint32 entry = i == 0 ? 0 : count - quint32(entries.size() - i);
        for (const auto &[table, text] : {std::pair(keyTable, entries[i].first),
                                          std::pair(translationTable, entries[i].second)}) {
            written = written
                && writeAt(table + 8 * entry, littleEndianWords({quint32(text.size()), strings}))
                && writeAt(strings, text + '\0');
            strings += quint32(text.size()) + 1;
        }
    }
    return written;
}

#endif
