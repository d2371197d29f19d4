// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef LOOKUPCACHE_P_H
#define LOOKUPCACHE_P_H

#include <QtGlobal>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

// What earlier lookups in one catalog found: the entry of a key, or that the
// catalog has none for it. The file's own hash reads a key a byte at a time;
// this one a word at a time. Any number of threads read and fill it without
// a lock. An answer is only taken after checking it against the key itself
// (the entry's key, or a copy of an absent key), so a slot that another
// thread overwrites costs at most a search in the file.
// Every lookup of every thread reads the cache's fields and its page table:
// both sit on cache lines of their own, so that a neighbour's writes do not
// take those lines away from the readers.
class alignas(64) LookupCache
{
public:
    enum class Answer { Unknown, Found, Absent };

    explicit LookupCache(std::size_t entryCount);
    ~LookupCache();
    LookupCache(const LookupCache &) = delete;
    LookupCache &operator=(const LookupCache &) = delete;

    static std::uint64_t hashOf(const char *key, std::size_t length);

    // `isEntryOf(entry)` tells whether the key's lookup of this `kind` would
    // find that entry; it is asked of the entries remembered under the
    // key's hash. An absent key counts only for the same kind of lookup.
    template<typename IsEntryOf>
    Answer find(std::uint64_t hash, const char *key, std::size_t length, std::uint8_t kind,
                IsEntryOf isEntryOf, std::uint32_t *entry) const;

    void rememberFound(std::uint64_t hash, std::uint32_t entry);
    // Keeps a copy of the key while the space for copies lasts.
    void rememberAbsent(std::uint64_t hash, const char *key, std::size_t length, std::uint8_t kind);

private:
    // A slot: eight bits of the hash above the value, 0 when free. The value
    // is entry + 1, or AbsentBit with the offset of the key's copy in words.
    static constexpr std::uint32_t ValueBits = 24;
    static constexpr std::uint32_t ValueMask = (1u << ValueBits) - 1;
    static constexpr std::uint32_t AbsentBit = 1u << (ValueBits - 1);
    static constexpr std::size_t BucketSlots = 16; // one cache line
    static constexpr std::size_t PageSlots = 1024;
    static constexpr std::size_t CopySpace = 64 * 1024;
    static constexpr std::size_t LongestCopiedKey = 1024;

    struct alignas(64) Bucket
    {
        std::atomic<std::uint32_t> words[BucketSlots];
    };
    struct Page
    {
        Bucket buckets[PageSlots / BucketSlots];
    };
    static constexpr std::size_t PagesPerLine = 64 / sizeof(std::atomic<Page *>);
    struct alignas(64) PageLine
    {
        std::atomic<Page *> pages[PagesPerLine];
    };

    static std::uint32_t tagOf(std::uint64_t hash) { return std::uint32_t(hash >> 56); }
    std::atomic<Page *> &pageSlot(std::size_t page) const
    {
        Q_ASSERT(page < m_pageCount);
        return m_pages[page / PagesPerLine].pages[page % PagesPerLine];
    }
    const Bucket *bucketOf(std::uint64_t hash) const;
    Bucket *bucketMadeFor(std::uint64_t hash);
    void store(std::uint64_t hash, std::uint32_t value);
    bool isCopyOf(std::uint32_t offset, const char *key, std::size_t length,
                  std::uint8_t kind) const;

    std::size_t m_bucketMask;
    std::size_t m_pageCount;
    std::unique_ptr<PageLine[]> m_pages;
    // Copies of absent keys: a length word, the lookup's kind, the bytes.
    std::atomic<char *> m_copies {nullptr};
    // Written by every miss that copies its key.
    alignas(64) std::atomic<std::size_t> m_copiesUsed {0};
};

// Inline: every lookup passes here.
inline const LookupCache::Bucket *LookupCache::bucketOf(std::uint64_t hash) const
{
    if (!m_pages)
        return nullptr;
    const std::size_t bucket = hash & m_bucketMask;
    constexpr std::size_t bucketsPerPage = PageSlots / BucketSlots;
    const Page *page = pageSlot(bucket / bucketsPerPage).load(std::memory_order_acquire);
    return page ? &page->buckets[bucket % bucketsPerPage] : nullptr;
}

template<typename IsEntryOf>
LookupCache::Answer LookupCache::find(std::uint64_t hash, const char *key, std::size_t length,
                                      std::uint8_t kind, IsEntryOf isEntryOf,
                                      std::uint32_t *entry) const
{
    const Bucket *bucket = bucketOf(hash);
    if (!bucket)
        return Answer::Unknown;
    const std::uint32_t tag = tagOf(hash);
    for (const std::atomic<std::uint32_t> &slot : bucket->words) {
        const std::uint32_t word = slot.load(std::memory_order_acquire);
        if (word == 0)
            break;
        if (word >> ValueBits != tag)
            continue;
        const std::uint32_t value = word & ValueMask;
        Q_ASSERT(value != 0);
        if (value & AbsentBit) {
            if (isCopyOf((value & ~AbsentBit) * 4, key, length, kind))
                return Answer::Absent;
        } else if (isEntryOf(value - 1)) {
            *entry = value - 1;
            return Answer::Found;
        }
    }
    return Answer::Unknown;
}

#endif
