// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "lookupmemo_p.h"

#include "conversiongeneration_p.h"
#include "zlocalizedstring_p.h"

#include <cstring>

// Copies of the texts: the message's own are views of its record.
struct LookupMemo::Entry
{
    quint64 hash;
    QByteArray domain;
    QByteArray texts;
    quint8 shape;
    Answer answer;
};

namespace {

QByteArray copyOf(QByteArrayView bytes)
{
    return QByteArray(bytes.data(), bytes.size());
}

bool sameBytes(const QByteArray &kept, QByteArrayView bytes)
{
    return kept.size() == bytes.size()
        && std::memcmp(kept.constData(), bytes.data(), std::size_t(bytes.size())) == 0;
}

// Which texts the message has, which tells "a\004b" from context "a" and
// text "b"; and whether it is a plural lookup for 1, which may take another
// entry than one for any other number.
quint8 shapeOf(const ZLocalizedStringPrivate &message)
{
    const bool forOne = message.hasPlural() && message.number == 1;
    return quint8(message.hasContext() | message.hasPlural() << 1 | forOne << 2);
}

} // namespace

LookupMemo::LookupMemo() = default;

LookupMemo::~LookupMemo() = default;

// The catalog key's hash (context and text) stands for the rest, which the
// comparison reads.
LookupMemo::Key LookupMemo::keyOf(const QByteArray &domain, const ZLocalizedStringPrivate &message,
                                  const QStringList &languages, quint64 keyHash)
{
    quint64 hash = keyHash ^ quint64(message.plural().size()) << 20;
    hash ^= quint64(shapeOf(message)) << 61;
    return Key {domain, message, languages, hash};
}

bool LookupMemo::matches(const Entry &entry, const Key &key)
{
    const ZLocalizedStringPrivate &message = key.message;
    return entry.hash == key.hash && entry.shape == shapeOf(message)
        && sameBytes(entry.texts, message.allTexts()) && sameBytes(entry.domain, key.domain)
        && entry.answer.languages == key.languages;
}

// The slot of the key's entry, or the empty slot where it would go.
std::size_t LookupMemo::slotOf(const Key &key) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = std::size_t(key.hash ^ key.hash >> 32) & mask;;
         slot = (slot + 1) & mask) {
        const Slot &at = m_slots[slot];
        if (!at.entry || (at.hash == key.hash && matches(*at.entry, key)))
            return slot;
    }
}

LookupMemo::Answer *LookupMemo::find(const QByteArray &domain,
                                     const ZLocalizedStringPrivate &message,
                                     const QStringList &languages, quint64 keyHash)
{
    if (const quint64 generation = ConversionGeneration::current(); generation != m_generation) {
        clear();
        m_generation = generation;
        return nullptr;
    }
    if (m_count == 0)
        return nullptr;
    Entry *entry = m_slots[slotOf(keyOf(domain, message, languages, keyHash))].entry.get();
    return entry ? &entry->answer : nullptr;
}

void LookupMemo::remember(const QByteArray &domain, const ZLocalizedStringPrivate &message,
                          quint64 keyHash, Answer answer)
{
    if (ConversionGeneration::current() != m_generation)
        return;
    if (2 * (m_count + 1) > m_slots.size())
        grow();
    const Key key = keyOf(domain, message, answer.languages, keyHash);
    Slot &slot = m_slots[slotOf(key)];
    if (!slot.entry)
        ++m_count;
    slot.hash = key.hash;
    slot.entry.reset(new Entry {key.hash, copyOf(domain), copyOf(message.allTexts()),
                                shapeOf(message), std::move(answer)});
}

void LookupMemo::clear()
{
    for (Slot &slot : m_slots)
        slot.entry.reset();
    m_count = 0;
}

// Twice the slots, up to the most; a memo at the most starts over.
void LookupMemo::grow()
{
    if (m_slots.size() >= MaxSlots) {
        clear();
        return;
    }
    std::vector<Slot> previous = std::move(m_slots);
    m_slots = std::vector<Slot>(std::max(InitialSlots, 2 * previous.size()));
    const std::size_t mask = m_slots.size() - 1;
    for (Slot &moved : previous) {
        if (!moved.entry)
            continue;
        std::size_t slot = std::size_t(moved.hash ^ moved.hash >> 32) & mask;
        while (m_slots[slot].entry)
            slot = (slot + 1) & mask;
        m_slots[slot] = std::move(moved);
    }
}
