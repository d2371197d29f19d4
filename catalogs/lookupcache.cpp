// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "lookupcache_p.h"

#include "publishedonce_p.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace {

// Remembers, by key hash, which entry a lookup found or that it found none, in a table of 32-bit
// atomic slots. The hash's low bits pick a bucket and its top eight bits tag the slot; a bucket's
// page is allocated at the first store into it. Absent keys are also copied into one shared block,
// since no entry exists to check them against. When memory or copy space runs out, the answer is
// not remembered.
constexpr std::size_t SmallestTable = 64;
constexpr std::size_t LargestTable = std::size_t(1) << 22;

std::uint64_t wordAt(const char *bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

std::uint64_t mix(std::uint64_t hash, std::uint64_t word)
{
    // A product carries differences only upwards; the shift brings the high half back to the low
    // bits, which pick the bucket.
    hash = (hash ^ word) * 0x9e3779b97f4a7c15ull;
    return hash ^ (hash >> 32);
}

} // namespace

// Twice as many slots as entries, so that every key of a catalog looked up
// in turn mostly stays; pages are made as keys land in them.
LookupCache::LookupCache(std::size_t entryCount)
{
    const std::size_t slotCount
        = std::bit_ceil(std::clamp(2 * entryCount, SmallestTable, LargestTable));
    static_assert(SmallestTable % BucketSlots == 0 && PageSlots % BucketSlots == 0);
    m_bucketMask = slotCount / BucketSlots - 1;
    m_pageCount = (slotCount + PageSlots - 1) / PageSlots;
    m_pages.reset(new (std::nothrow) PageLine[(m_pageCount + PagesPerLine - 1) / PagesPerLine]());
}

LookupCache::~LookupCache()
{
    if (m_pages) {
        for (std::size_t page = 0; page < m_pageCount; ++page)
            delete pageSlot(page).load(std::memory_order_relaxed);
    }
    delete[] m_copies.load(std::memory_order_relaxed);
}

// Sixteen bytes per step in two independent chains; the last step reads
// the key's last sixteen bytes, overlapping the one before, so no byte past
// the key is read.
std::uint64_t LookupCache::hashOf(const char *key, std::size_t length)
{
    // Seeding with the length separates "a" from "a\0", whose bytes pack into the same word below.
    std::uint64_t first = mix(0x2545f4914f6cdd1dull, length);
    std::uint64_t second = 0x9e6c63d0676a9a99ull;
    const char *const end = key + length;
    if (length >= 16) {
        // For 40 bytes the loop takes 0-15 and 16-31, and the tail reads 24-39.
        for (; end - key > 16; key += 16) {
            first = mix(first, wordAt(key));
            second = mix(second, wordAt(key + 8));
        }
        first = mix(first, wordAt(end - 16));
        second = mix(second, wordAt(end - 8));
    } else if (length >= 8) {
        first = mix(first, wordAt(key));
        second = mix(second, wordAt(end - 8));
    } else {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < length; ++i)
            word |= std::uint64_t(static_cast<unsigned char>(key[i])) << (8 * i);
        first = mix(first, word);
    }
    const std::uint64_t hash = mix(first, second);
    return mix(hash, hash >> 29);
}

LookupCache::Bucket *LookupCache::bucketMadeFor(std::uint64_t hash)
{
    if (!m_pages)
        return nullptr;
    const std::size_t bucket = hash & m_bucketMask;
    constexpr std::size_t bucketsPerPage = PageSlots / BucketSlots;
    Q_ASSERT(bucket / bucketsPerPage < m_pageCount);
    Page *page = publishedOnce(
        pageSlot(bucket / bucketsPerPage), [] { return new (std::nothrow) Page(); },
        [](Page *made) { delete made; });
    return page ? &page->buckets[bucket % bucketsPerPage] : nullptr;
}

// Into the first free slot; in a full bucket, over one chosen by the hash.
void LookupCache::store(std::uint64_t hash, std::uint32_t value)
{
    // A slot of value 0 would read as free.
    Q_ASSERT(value != 0 && value <= ValueMask);
    Bucket *bucket = bucketMadeFor(hash);
    if (!bucket)
        return;
    const std::uint32_t word = tagOf(hash) << ValueBits | value;
    for (std::atomic<std::uint32_t> &slot : bucket->words) {
        std::uint32_t expected = 0;
        if (slot.compare_exchange_strong(expected, word, std::memory_order_release,
                                         std::memory_order_relaxed)
            || expected == word) {
            return;
        }
    }
    bucket->words[(hash >> 48) % BucketSlots].store(word, std::memory_order_release);
}

void LookupCache::rememberFound(std::uint64_t hash, std::uint32_t entry)
{
    // A larger value would run into AbsentBit and read as an absent key.
    if (entry + 1 < AbsentBit)
        store(hash, entry + 1);
}

void LookupCache::rememberAbsent(std::uint64_t hash, const char *key, std::size_t length,
                                 std::uint8_t kind)
{
    if (length > LongestCopiedKey)
        return;
    char *copies = publishedOnce(
        m_copies, [] { return new (std::nothrow) char[CopySpace]; },
        [](char *made) { delete[] made; });
    if (!copies)
        return;
    // Offsets are kept in words, below the absent bit.
    static_assert(CopySpace / 4 < AbsentBit);
    const std::size_t size = (sizeof(std::uint32_t) + 1 + length + 3) & ~std::size_t(3);
    const std::size_t offset = m_copiesUsed.fetch_add(size, std::memory_order_relaxed);
    if (offset + size > CopySpace)
        return;
    const std::uint32_t copiedLength = std::uint32_t(length);
    std::memcpy(copies + offset, &copiedLength, sizeof copiedLength);
    copies[offset + sizeof copiedLength] = char(kind);
    std::memcpy(copies + offset + sizeof copiedLength + 1, key, length);
    store(hash, AbsentBit | std::uint32_t(offset / 4));
}

// The slot was stored with release after the copy was written, and read
// with acquire: the copy is complete.
bool LookupCache::isCopyOf(std::uint32_t offset, const char *key, std::size_t length,
                           std::uint8_t kind) const
{
    const char *copies = m_copies.load(std::memory_order_acquire);
    Q_ASSERT(copies && offset + sizeof(std::uint32_t) + 1 <= CopySpace);
    const char *copy = copies + offset;
    std::uint32_t copiedLength;
    std::memcpy(&copiedLength, copy, sizeof copiedLength);
    Q_ASSERT(offset + sizeof copiedLength + 1 + copiedLength <= CopySpace);
    return copiedLength == length && std::uint8_t(copy[sizeof copiedLength]) == kind
        && std::memcmp(copy + sizeof copiedLength + 1, key, length) == 0;
}
