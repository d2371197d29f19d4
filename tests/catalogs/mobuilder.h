// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef MOBUILDER_H
#define MOBUILDER_H

#include "moformat_p.h"

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <algorithm>
#include <optional>
#include <utility>

// MO files that msgfmt does not write: many system-dependent strings that
// share their descriptors, hash tables chosen by the test. Little-endian.
// A system-dependent text names its segments as "%<PRIu64>".
class MoBuilder
{
public:
    // A plain string; the key may hold a context (0x04) or a plural (NUL).
    void add(const QByteArray &key, const QByteArray &translation)
    {
        m_strings.append({key, translation});
    }
    // `copies` system-dependent strings that all point at one descriptor of
    // the key and one of the translation.
    void addSystemDependent(const QByteArray &key, const QByteArray &translation, int copies = 1)
    {
        m_sysdep.append({key, translation, copies});
    }
    // A hash table of `size` slots with the plain keys in it, as msgfmt fills
    // one; none when 0 (the default).
    void setHashSize(quint32 size) { m_hashSize = size; }
    // The hash table's slots as given (entry number + 1, 0 for free).
    void setHashTable(const QList<quint32> &table) { m_hashSlots = table; }
    // 1 with system-dependent strings, else 0, unless set.
    void setRevision(quint32 revision) { m_revision = revision; }

    // The plain strings sorted by key, as entries 0, 1, …
    QList<std::pair<QByteArray, QByteArray>> sortedStrings() const
    {
        QList<std::pair<QByteArray, QByteArray>> sorted = m_strings;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        return sorted;
    }

    QByteArray build() const
    {
        const QList<std::pair<QByteArray, QByteArray>> strings = sortedStrings();
        const auto count = quint32(strings.size());
        const bool sysdep = !m_sysdep.isEmpty();
        const QList<quint32> hashSlots = m_hashSlots.value_or(hashTableOf(strings));
        const auto hashSize = quint32(hashSlots.size());
        QList<QByteArray> segments;
        QList<Descriptor> descriptors;
        quint32 sysdepCount = 0;
        for (const SysdepString &string : m_sysdep) {
            descriptors.append(descriptorOf(string.key, &segments));
            descriptors.append(descriptorOf(string.translation, &segments));
            sysdepCount += quint32(string.copies);
        }

        // The tables, then the plain strings and segment names, then the
        // descriptors, then their static parts.
        const quint32 keyTable = sysdep ? MoFormat::SysdepHeaderSize : MoFormat::HeaderSize;
        const quint32 translationTable = keyTable + 8 * count;
        const quint32 hashTable = translationTable + 8 * count;
        const quint32 segmentTable = hashTable + 4 * hashSize;
        const quint32 sysdepKeyTable = segmentTable + 8 * quint32(segments.size());
        const quint32 sysdepTranslationTable = sysdepKeyTable + 4 * sysdepCount;
        const quint32 textsAt = sysdepTranslationTable + 4 * sysdepCount;
        QByteArray texts;
        const auto place = [&](const QByteArray &text) {
            const quint32 at = textsAt + quint32(texts.size());
            texts += text + '\0';
            return at;
        };

        QByteArray mo;
        appendWords(mo,
                    {MoFormat::Magic, m_revision.value_or(sysdep ? 1 : 0), count, keyTable,
                     translationTable, hashSize, hashSize ? hashTable : 0});
        if (sysdep) {
            appendWords(mo,
                        {quint32(segments.size()), segmentTable, sysdepCount, sysdepKeyTable,
                         sysdepTranslationTable});
        }
        for (int table = 0; table < 2; ++table) {
            for (const auto &[key, translation] : strings) {
                const QByteArray &text = table == 0 ? key : translation;
                appendWords(mo, {quint32(text.size()), place(text)});
            }
        }
        for (const quint32 slot : hashSlots)
            appendWords(mo, {slot});
        for (const QByteArray &name : segments)
            appendWords(mo, {quint32(name.size() + 1), place(name)});

        QList<quint32> descriptorOffsets;
        quint32 descriptorAt = textsAt + quint32(texts.size());
        for (const Descriptor &descriptor : descriptors) {
            descriptorOffsets.append(descriptorAt);
            descriptorAt += 4 + 8 * quint32(descriptor.pairs.size());
        }
        for (int table = 0; table < 2; ++table) {
            for (qsizetype i = 0; i < m_sysdep.size(); ++i) {
                for (int copy = 0; copy < m_sysdep[i].copies; ++copy)
                    appendWords(mo, {descriptorOffsets[2 * i + table]});
            }
        }
        Q_ASSERT(quint32(mo.size()) == textsAt);
        mo += texts;
        quint32 staticAt = descriptorAt;
        for (const Descriptor &descriptor : descriptors) {
            appendWords(mo, {staticAt});
            for (const auto &[size, segment] : descriptor.pairs)
                appendWords(mo, {size, segment});
            staticAt += quint32(descriptor.statics.size());
        }
        for (const Descriptor &descriptor : descriptors)
            mo += descriptor.statics;
        return mo;
    }

    // The hash table of `strings` in `size` slots, each key in the first
    // free slot of its probe sequence.
    static QList<quint32> hashTableOf(const QList<std::pair<QByteArray, QByteArray>> &strings,
                                      quint32 size)
    {
        QList<quint32> hashSlots(size, 0);
        for (qsizetype entry = 0; entry < strings.size(); ++entry) {
            const QByteArray &key = strings[entry].first;
            const qsizetype nul = key.indexOf('\0');
            const quint32 hash = hashOf(nul < 0 ? key : key.left(nul));
            const quint32 step = 1 + hash % (size - 2);
            quint32 slot = hash % size;
            while (hashSlots[slot] != 0)
                slot = (slot + step) % size;
            hashSlots[slot] = quint32(entry + 1);
        }
        return hashSlots;
    }

    static quint32 hashOf(const QByteArray &text)
    {
        return MoFormat::hashString(text.constData(), std::size_t(text.size()));
    }

    // The smallest prime of at least `n`, as msgfmt sizes its tables.
    static quint32 primeFrom(quint32 n)
    {
        for (;; ++n) {
            bool prime = n > 2;
            for (quint32 d = 2; prime && d * d <= n; ++d)
                prime = n % d != 0;
            if (prime)
                return n;
        }
    }

private:
    struct SysdepString
    {
        QByteArray key;
        QByteArray translation;
        int copies;
    };
    struct Descriptor
    {
        QList<std::pair<quint32, quint32>> pairs;
        QByteArray statics;
    };

    QList<quint32> hashTableOf(const QList<std::pair<QByteArray, QByteArray>> &strings) const
    {
        return m_hashSize ? hashTableOf(strings, m_hashSize) : QList<quint32>();
    }

    static void appendWords(QByteArray &bytes, std::initializer_list<quint32> words)
    {
        for (const quint32 word : words) {
            char little[4];
            qToLittleEndian(word, little);
            bytes.append(little, 4);
        }
    }

    // A text's static parts back to back (the '%' of each "%<NAME>" kept in
    // them), and for each part its size and the segment after it.
    static Descriptor descriptorOf(const QByteArray &text, QList<QByteArray> *segments)
    {
        Descriptor descriptor;
        qsizetype from = 0;
        for (;;) {
            const qsizetype open = text.indexOf("%<", from);
            const qsizetype close = open < 0 ? -1 : text.indexOf('>', open);
            if (close < 0)
                break;
            const QByteArray part = text.mid(from, open + 1 - from);
            const QByteArray name = text.mid(open + 2, close - open - 2);
            if (!segments->contains(name))
                segments->append(name);
            descriptor.statics += part;
            descriptor.pairs.append({quint32(part.size()), quint32(segments->indexOf(name))});
            from = close + 1;
        }
        const QByteArray last = text.mid(from) + '\0';
        descriptor.statics += last;
        descriptor.pairs.append({quint32(last.size()), MoFormat::SegmentsEnd});
        return descriptor;
    }

    QList<std::pair<QByteArray, QByteArray>> m_strings;
    QList<SysdepString> m_sysdep;
    quint32 m_hashSize = 0;
    std::optional<QList<quint32>> m_hashSlots;
    std::optional<quint32> m_revision;
};

#endif
