// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef MESSAGECATALOG_P_H
#define MESSAGECATALOG_P_H

#include "catalogbytes_p.h"
#include "catalogcharset_p.h"
#include "lookupcache_p.h"
#include "moformat_p.h"
#include "pluralforms_p.h"
#include "systemdependentstrings_p.h"

#include <QString>
#include <QStringView>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

// The key of a lookup with its hash, made once for every catalog that a
// search asks.
struct LookupKey
{
    const char *data;
    std::size_t length;
    std::uint64_t hash;

    static LookupKey of(const char *data, std::size_t length)
    {
        return LookupKey {data, length, LookupCache::hashOf(data, length)};
    }
};

// One string of a catalog: its exact bytes, followed in memory by a NUL.
struct MessageString
{
    const char *data;
    std::uint32_t length;
};

// One parsed MO catalog, never changed once read, so that any number of
// threads look up in it without a lock. Loading checks the header and the
// tables' bounds; each string is checked when a lookup reaches it, so that
// loading costs the same for any size and no lookup reads outside the file.
// Every lookup reads its fields: they fill cache lines of their own.
class alignas(64) MessageCatalog
{
public:
    enum class ReadStatus { Failed, Empty, Loaded };

    ~MessageCatalog();
    MessageCatalog(const MessageCatalog &) = delete;
    MessageCatalog &operator=(const MessageCatalog &) = delete;

    // An MO file without strings is Empty. On failure `reason` says why.
    static ReadStatus read(std::unique_ptr<CatalogBytes> bytes,
                           std::shared_ptr<const MessageCatalog> *catalog, const char **reason);
    // Maps the regular file at `path` and reads it; `identity` is that of
    // the file read.
    static ReadStatus readFile(const char *path, std::shared_ptr<const MessageCatalog> *catalog,
                               CatalogFileIdentity *identity, const char **reason);

    // What a lookup found: an entry, and the form of it that the lookup
    // takes. Null when there is none.
    struct Form
    {
        std::ptrdiff_t entry = -1;
        // No entry holds 2^32 forms: a larger index is kept as the largest.
        std::uint32_t index = 0;
        // A plural entry, whose form depends on the number.
        bool plural = false;

        bool isNull() const { return entry < 0; }
    };

    // The form of the entry of `key` (a message's context in front of it,
    // as ContextKey lays it out). Without a `plural`, the first form of that
    // entry. With one, as ngettext: the form for `n` of the plural entry of
    // `key`; without such an entry, the translation of `key` when n is 1,
    // else of `plural`.
    Form find(const LookupKey &key, const char *plural = nullptr, std::size_t pluralLength = 0,
              unsigned long n = 1) const;
    Form find(const char *key, std::size_t keyLength, const char *plural = nullptr,
              std::size_t pluralLength = 0, unsigned long n = 1) const
    {
        return find(LookupKey::of(key, keyLength), plural, pluralLength, n);
    }
    // What find() gives for another `n` of the same lookup (one that takes
    // the same entry: n is 1 for both or for neither).
    Form withNumber(Form form, unsigned long n) const
    {
        return form.plural ? Form {form.entry, formIndex(n), true} : form;
    }
    // The text of `form` decoded from the header's character set, each entry
    // decoded once and then read in place by every thread, so that threads
    // reading one translation do not write to one cache line. Valid as long
    // as the catalog; in `spare` when it cannot be kept in the catalog. An
    // entry with fewer forms than the index gives its first form; null for
    // a null form and for a translation not valid in the character set.
    QStringView formAt(Form form, QString *spare) const;

    // The bytes of the form found, NUL-terminated, for the C runtime; null
    // when there is none.
    const char *getTranslatedStrPtr(const char *key, std::size_t length) const;
    const char *pluralTranslatedStrPtr(const char *key, std::size_t keyLength, const char *plural,
                                       std::size_t pluralLength, unsigned long n) const;
    // The text of the form found, in the calling thread's own buffer.
    QString translation(const char *key, std::size_t length) const;
    QString pluralTranslation(const char *key, std::size_t keyLength, const char *plural,
                              std::size_t pluralLength, unsigned long n) const;

    const CatalogCharset &charset() const { return m_charset; }

private:
    enum class Match { None, Exact, Plural };
    struct DecodedForms;
    struct DecodedBlock;
    // The decoded translations of 256 entries, each null before its first
    // lookup, then its DecodedForms, kept in the catalog's blocks. Small, as
    // the first lookup makes one: 2 KiB, against a table of 8 bytes per 256
    // entries.
    static constexpr std::size_t DecodedChunkSize = 256;
    struct alignas(64) DecodedChunk
    {
        std::atomic<const DecodedForms *> forms[DecodedChunkSize];
    };
    // The table of chunks, read by every lookup, in whole cache lines.
    static constexpr std::size_t ChunksPerLine = 64 / sizeof(std::atomic<DecodedChunk *>);
    struct alignas(64) ChunkLine
    {
        std::atomic<DecodedChunk *> chunks[ChunksPerLine];
    };
    MessageCatalog() = default;

    // Bytes that loading copied from the file: its first ones, and those
    // where the key table meets the translation table.
    struct LoadedBytes
    {
        MoFormat::Bytes start;
        std::uint64_t seamOffset = 0;
        MoFormat::Bytes seam = {nullptr, 0, false};
    };
    void parseHeader(const LoadedBytes &loaded);
    bool hasSystemDependentStrings(const MoFormat::Bytes &start) const;
    std::size_t entryCount() const { return m_count + m_sysdep.count(); }
    bool keyAt(std::size_t entry, MessageString *key) const;
    bool keyBoundsAt(std::size_t entry, MessageString *key) const;
    bool translationAt(std::size_t entry, MessageString *translation) const;
    bool stringAt(std::uint32_t table, std::size_t entry, MessageString *string) const;
    bool loadedWords(const LoadedBytes &loaded, std::uint64_t descriptor,
                     std::uint32_t words[2]) const;
    bool fitsInFile(const LoadedBytes &loaded, std::uint32_t table, std::size_t entry) const;
    bool headerAt(const LoadedBytes &loaded, std::size_t entry, char *buffer,
                  std::size_t bufferSize, MessageString *header) const;
    bool isPluralEntry(std::size_t entry) const;

    Match matchAt(std::size_t entry, const char *key, std::size_t length) const;
    // The entry whose key, or whose singular text, is `key`; -1 if none.
    std::ptrdiff_t entryOf(const LookupKey &key, Match preferred) const;
    std::ptrdiff_t search(const char *key, std::size_t length, Match preferred) const;
    LookupCache *lookupCache() const
    {
        LookupCache *made = m_lookupCache.load(std::memory_order_acquire);
        return made ? made : makeLookupCache();
    }
    LookupCache *makeLookupCache() const;
    std::ptrdiff_t findHashed(const char *key, std::size_t length, Match preferred) const;
    std::ptrdiff_t findSorted(const char *key, std::size_t length, Match preferred) const;
    bool hashTableSound() const;
    std::uint32_t hashSlot(std::uint32_t slot) const;
    std::uint32_t formIndex(unsigned long n) const;

    const char *bytesAt(Form form) const;
    QString answerOf(Form form) const;
    DecodedChunk *decodedChunk(std::size_t entry) const;
    // Kept: in the catalog's blocks; else on the heap, for the caller to
    // destroy.
    DecodedForms *decode(std::size_t entry, bool kept) const;
    void *keptSpace(std::size_t size) const;

    std::unique_ptr<CatalogBytes> m_bytes;
    MoFormat::Bytes m_file = {nullptr, 0, false};
    std::uint32_t m_count = 0;
    std::uint32_t m_keyTable = 0;
    std::uint32_t m_translationTable = 0;
    // The file's hash table of the keys' singular texts (entry number + 1,
    // 0 for a free slot); size 0 when the file has none that fits.
    std::uint32_t m_hashSize = 0;
    std::uint32_t m_hashTable = 0;
    SystemDependentStrings m_sysdep;
    PluralForms m_pluralForms;
    CatalogCharset m_charset;
    // Made on the first decoded lookup, its chunks as lookups reach them, so
    // that neither loading nor the first lookup costs a table of every entry.
    mutable std::atomic<ChunkLine *> m_decoded {nullptr};
    mutable std::atomic<DecodedBlock *> m_decodedBlocks {nullptr};
    // Made on the second lookup after loading.
    mutable std::atomic<LookupCache *> m_lookupCache {nullptr};
    mutable std::atomic<bool> m_lookedUp {false};
};

#endif
