// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "messagecatalog_p.h"

#include "publishedonce_p.h"
#include "threadobject_p.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Larger tables of decoded translations are not made: a file that claims so
// many strings is no catalog, and its lookups decode each time instead.
constexpr std::size_t MaxDecodedEntries = std::size_t(1) << 24;

// The longest text that the answer buffer holds: what each thread keeps
// for good, however long the texts it hands out.
constexpr qsizetype MaxBufferedAnswer = 1024;

// The text in the calling thread's own buffer, which is used again once
// every holder of the last text has let go of it. The catalog's decoding is
// not handed out itself, as an answer may outlive the catalog; one shared
// copy of it would have every thread that looks it up write its reference
// count, a cache line that then moves between the threads. A longer text
// than the buffer takes is a copy of its own, gone with its holders. A null
// text stays null.
QString threadCopyOf(QStringView text)
{
    if (text.isNull())
        return QString();
    if (text.size() > MaxBufferedAnswer)
        return text.toString();
    // Written by each answer: on lines of its own, away from what other
    // threads read.
    struct alignas(64) Buffer
    {
        QString text;
    };
    QString &buffer = ThreadObject<Buffer>::get().text;
    if (!buffer.isDetached() || buffer.capacity() < text.size())
        buffer = QString(text.size(), Qt::Uninitialized);
    buffer.resize(text.size());
    std::copy(text.cbegin(), text.cend(), buffer.data());
    return buffer;
}

} // namespace

// The forms of one entry's decoded translation, made once and never
// changed: a header of the number of forms and where each ends in the text,
// then the text of every form, each but the last followed by a NUL. No form
// for a translation not valid in the character set.
struct MessageCatalog::DecodedForms
{
    std::uint32_t count;

    // In the space that `spaceOf(size)` gives. Null when there is none, or
    // its text has offsets too large for the header.
    template<typename SpaceOf>
    static DecodedForms *make(QStringView text, bool plural, SpaceOf spaceOf);
    // One made on the heap.
    static void destroy(const DecodedForms *forms)
    {
        ::operator delete(const_cast<DecodedForms *>(forms));
    }
    QStringView form(unsigned long index) const;

private:
    explicit DecodedForms(std::uint32_t formCount)
        : count(formCount)
    { }
    std::uint32_t *ends() { return reinterpret_cast<std::uint32_t *>(this + 1); }
    const std::uint32_t *ends() const { return reinterpret_cast<const std::uint32_t *>(this + 1); }
    char16_t *text() { return reinterpret_cast<char16_t *>(ends() + count); }
    const char16_t *text() const { return reinterpret_cast<const char16_t *>(ends() + count); }
};

template<typename SpaceOf>
MessageCatalog::DecodedForms *MessageCatalog::DecodedForms::make(QStringView text, bool plural,
                                                                 SpaceOf spaceOf)
{
    static_assert(alignof(DecodedForms) >= alignof(std::uint32_t)
                  && alignof(std::uint32_t) >= alignof(char16_t));
    if (std::uint64_t(text.size()) > std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    const auto length = std::uint32_t(text.size());
    const std::size_t count = text.isNull() ? 0
        : plural ? 1 + std::size_t(std::count(text.begin(), text.end(), u'\0'))
                 : 1;
    void *block
        = spaceOf(sizeof(DecodedForms) + count * sizeof(std::uint32_t) + length * sizeof(char16_t));
    if (!block)
        return nullptr;
    auto *forms = new (block) DecodedForms(std::uint32_t(count));
    std::uint32_t *ends = forms->ends();
    std::size_t made = 0;
    if (count > 1) {
        for (std::uint32_t at = 0; at < length; ++at) {
            if (text[at] == u'\0')
                ends[made++] = at;
        }
    }
    if (count > 0)
        ends[made++] = length;
    Q_ASSERT(made == count);
    std::copy_n(text.utf16(), length, forms->text());
    return forms;
}

// An index past the forms is taken as the first form.
QStringView MessageCatalog::DecodedForms::form(unsigned long index) const
{
    if (count == 0)
        return QStringView();
    if (index >= count)
        index = 0;
    const std::uint32_t start = index == 0 ? 0 : ends()[index - 1] + 1;
    const std::uint32_t end = ends()[index];
    Q_ASSERT(start <= end && end <= ends()[count - 1]);
    return QStringView(text() + start, end - start);
}

// A block of the decoded forms that a catalog keeps, in whole cache lines:
// what every thread reads shares none with what another thread writes. The
// header fills a line of its own, as each decoding writes its count.
struct alignas(64) MessageCatalog::DecodedBlock
{
    DecodedBlock *next;
    std::size_t capacity;
    std::atomic<std::size_t> used;

    char *bytes() { return reinterpret_cast<char *>(this + 1); }
};

namespace {

// Decoded forms of about a hundred short messages.
constexpr std::size_t DecodedBlockBytes = 4096 - 64;

} // namespace

MessageCatalog::~MessageCatalog()
{
    delete m_lookupCache.load(std::memory_order_relaxed);
    if (ChunkLine *lines = m_decoded.load(std::memory_order_acquire)) {
        for (std::size_t chunk = 0; chunk * DecodedChunkSize < entryCount(); ++chunk)
            delete lines[chunk / ChunksPerLine].chunks[chunk % ChunksPerLine].load(
                std::memory_order_relaxed);
        delete[] lines;
    }
    for (DecodedBlock *block = m_decodedBlocks.load(std::memory_order_acquire); block;) {
        DecodedBlock *const next = block->next;
        block->~DecodedBlock();
        ::operator delete(block, std::align_val_t(alignof(DecodedBlock)));
        block = next;
    }
}

// Space in the last block while it lasts, else in a new one. A block that
// another thread put first meanwhile is taken instead of the one made.
void *MessageCatalog::keptSpace(std::size_t size) const
{
    size = (size + alignof(DecodedForms) - 1) & ~(alignof(DecodedForms) - 1);
    DecodedBlock *last = m_decodedBlocks.load(std::memory_order_acquire);
    for (;;) {
        if (last) {
            const std::size_t at = last->used.fetch_add(size, std::memory_order_relaxed);
            if (at <= last->capacity && size <= last->capacity - at)
                return last->bytes() + at;
        }
        const std::size_t lineSize = alignof(DecodedBlock);
        const std::size_t capacity
            = std::max(DecodedBlockBytes, (size + lineSize - 1) / lineSize * lineSize);
        void *memory = ::operator new(sizeof(DecodedBlock) + capacity, std::align_val_t(lineSize),
                                      std::nothrow);
        if (!memory)
            return nullptr;
        auto *made = new (memory) DecodedBlock {last, capacity, {size}};
        if (m_decodedBlocks.compare_exchange_strong(last, made, std::memory_order_acq_rel))
            return made->bytes();
        made->~DecodedBlock();
        ::operator delete(memory, std::align_val_t(lineSize));
    }
}

MessageCatalog::ReadStatus MessageCatalog::read(std::unique_ptr<CatalogBytes> bytes,
                                                std::shared_ptr<const MessageCatalog> *catalog,
                                                const char **reason)
{
    using namespace MoFormat;
    std::unique_ptr<MessageCatalog> result(new (std::nothrow) MessageCatalog);
    if (!result) {
        *reason = "out of memory";
        return ReadStatus::Failed;
    }
    MessageCatalog &mo = *result;
    mo.m_bytes = std::move(bytes);
    mo.m_file = Bytes {mo.m_bytes->data(), mo.m_bytes->size(), false};
    // Loading reads copies of the few bytes it needs (see CatalogBytes::copy),
    // the file's first ones at once: the header, and in a file made by
    // msgfmt the first key's descriptor.
    char startBytes[64];
    Bytes start = {startBytes, std::min<std::uint64_t>(sizeof startBytes, mo.m_file.size), false};
    if (!mo.m_bytes->copy(0, startBytes, std::size_t(start.size))) {
        *reason = "read error";
        return ReadStatus::Failed;
    }
    const std::uint32_t magic = start.word(0);
    if (!start.holds(0, 1, CountField + 4) || (magic != Magic && magic != MagicSwapped)) {
        *reason = "not an MO file";
        return ReadStatus::Failed;
    }
    mo.m_file.swapped = start.swapped = magic == MagicSwapped;
    const std::uint32_t revision = start.word(RevisionField);
    if (revision >> 16 > 1) {
        *reason = "unknown MO revision";
        return ReadStatus::Failed;
    }
    mo.m_count = start.word(CountField);
    if (mo.m_count == 0)
        return ReadStatus::Empty;
    mo.m_keyTable = start.word(KeyTableField);
    mo.m_translationTable = start.word(TranslationTableField);
    if (!start.holds(0, 1, TranslationTableField + 4)
        || !mo.m_file.holds(mo.m_keyTable, mo.m_count, 8)
        || !mo.m_file.holds(mo.m_translationTable, mo.m_count, 8)) {
        *reason = "string tables outside the file";
        return ReadStatus::Failed;
    }
    // msgfmt puts the header's translation descriptor right after the last
    // key descriptor: both copied at once.
    LoadedBytes loaded = {start};
    char seamBytes[16];
    loaded.seamOffset = mo.m_keyTable + 8ull * (mo.m_count - 1);
    if (loaded.seamOffset + 8 == mo.m_translationTable
        && mo.m_bytes->copy(loaded.seamOffset, seamBytes, sizeof seamBytes))
        loaded.seam = {seamBytes, sizeof seamBytes, start.swapped};
    // A file cut short loses the strings written last: the last ones of
    // each table must lie inside it. Their bytes are not read here.
    if (!mo.fitsInFile(loaded, mo.m_keyTable, mo.m_count - 1)
        || !mo.fitsInFile(loaded, mo.m_translationTable, mo.m_count - 1)) {
        *reason = "strings outside the file";
        return ReadStatus::Failed;
    }

    // Without a usable hash table the sorted keys are searched instead.
    if (start.holds(0, 1, HeaderSize)) {
        mo.m_hashSize = start.word(HashSizeField);
        mo.m_hashTable = start.word(HashTableField);
        if (mo.m_hashSize <= 2 || !mo.m_file.holds(mo.m_hashTable, mo.m_hashSize, 4))
            mo.m_hashSize = 0;
    }
    // Later minor revisions add system-dependent strings, which are found
    // through the hash table only.
    if ((revision & 0xffff) != 0 && mo.hasSystemDependentStrings(start)) {
        if (mo.m_hashSize == 0
            || !mo.m_sysdep.expand(mo.m_file, mo.m_count, mo.m_hashSize, mo.m_hashTable)
            || !mo.hashTableSound()) {
            *reason = "damaged system-dependent strings";
            return ReadStatus::Failed;
        }
    } else if (mo.m_hashSize != 0 && !mo.hashTableSound()) {
        mo.m_hashSize = 0;
    }
    mo.parseHeader(loaded);
    mo.m_bytes->closeFile();
    *catalog = std::shared_ptr<const MessageCatalog>(result.release());
    return ReadStatus::Loaded;
}

MessageCatalog::ReadStatus MessageCatalog::readFile(const char *path,
                                                    std::shared_ptr<const MessageCatalog> *catalog,
                                                    CatalogFileIdentity *identity,
                                                    const char **reason)
{
    std::unique_ptr<CatalogBytes> bytes = CatalogBytes::mapFile(path, identity, reason);
    return bytes ? read(std::move(bytes), catalog, reason) : ReadStatus::Failed;
}

// Their header follows the plain one, and the tables follow it: a file whose
// tables begin where it would be has none, whatever its revision says, and
// is read as one of revision 0.
bool MessageCatalog::hasSystemDependentStrings(const MoFormat::Bytes &start) const
{
    using namespace MoFormat;
    const auto beyondHeader = [](std::uint32_t offset) { return offset >= SysdepHeaderSize; };
    return start.holds(0, 1, SysdepHeaderSize) && beyondHeader(m_keyTable)
        && beyondHeader(m_translationTable) && (m_hashSize == 0 || beyondHeader(m_hashTable))
        && start.word(SysdepCountField) != 0;
}

// The empty key sorts first: found there without touching the hash table's
// pages (a file that is not sorted is searched).
void MessageCatalog::parseHeader(const LoadedBytes &loaded)
{
    std::uint32_t first[2];
    char end = 1;
    const bool headerFirst = loadedWords(loaded, m_keyTable, first) && first[0] == 0
        && m_bytes->copy(first[1], &end, 1) && end == '\0';
    const std::ptrdiff_t entry = headerFirst ? 0 : entryOf(LookupKey::of("", 0), Match::Exact);
    char copied[4096];
    MessageString header;
    if (entry < 0 || !headerAt(loaded, std::size_t(entry), copied, sizeof copied, &header))
        return;
    // The header is a C string: its text ends at the first NUL.
    const void *nul = std::memchr(header.data, '\0', header.length);
    const std::size_t length
        = nul ? std::size_t(static_cast<const char *>(nul) - header.data) : header.length;
    m_pluralForms.parseHeader(header.data, length);
    m_charset = CatalogCharset::fromHeader(header.data, length);
}

namespace {

bool isPrime(std::uint32_t n)
{
    if (n < 4)
        return n > 1;
    if (n % 2 == 0)
        return false;
    for (std::uint32_t divisor = 3; divisor <= n / divisor; divisor += 2) {
        if (n % divisor == 0)
            return false;
    }
    return true;
}

} // namespace

// Every probe of a table of prime size visits every slot before coming back,
// so one with a free slot, no more slots taken than entries and none naming
// an entry that is not there ends every probe at a free slot within one
// probe more than it has entries. Checked whole at load, in time linear in
// the table: no lookup ever finds the table damaged, and a key is answered
// alike by the first lookup and by any later one.
bool MessageCatalog::hashTableSound() const
{
    if (!isPrime(m_hashSize))
        return false;
    const std::uint64_t entries = entryCount();
    const bool inMemory = !m_sysdep.hashTable().empty();
    const auto limit = std::uint32_t(std::min<std::uint64_t>(entries, UINT32_MAX));
    bool beyond = false;
    std::uint64_t taken = 0;
    // Four words at a time where the processor has them: a large catalog's
    // table is checked at its first lookup, before anything is answered.
    const auto count = [limit, &beyond, &taken](const std::uint32_t *words,
                                                std::uint32_t wordCount) {
        std::uint32_t i = 0;
#ifdef __SSE2__
        // Unsigned order as signed order of the words with their top bit flipped.
        const __m128i flip = _mm_set1_epi32(std::int32_t(0x80000000u));
        const __m128i flippedLimit = _mm_xor_si128(_mm_set1_epi32(std::int32_t(limit)), flip);
        const __m128i zero = _mm_setzero_si128();
        __m128i over = zero;
        __m128i free = zero;
        for (; wordCount - i >= 4; i += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i *>(words + i));
            over = _mm_or_si128(over, _mm_cmpgt_epi32(_mm_xor_si128(four, flip), flippedLimit));
            // Each free slot subtracts -1.
            free = _mm_sub_epi32(free, _mm_cmpeq_epi32(four, zero));
        }
        beyond |= _mm_movemask_epi8(over) != 0;
        std::uint32_t lanes[4];
        _mm_storeu_si128(reinterpret_cast<__m128i *>(lanes), free);
        taken += i - (std::uint64_t(lanes[0]) + lanes[1] + lanes[2] + lanes[3]);
#endif
        for (; i < wordCount; ++i) {
            beyond |= words[i] > limit;
            taken += words[i] != 0;
        }
    };
    if (inMemory) {
        Q_ASSERT(m_sysdep.hashTable().size() == m_hashSize);
        count(m_sysdep.hashTable().data(), m_hashSize);
    } else {
        std::uint32_t block[4096];
        for (std::uint32_t first = 0; first < m_hashSize;) {
            const std::uint32_t slotCount
                = std::min<std::uint32_t>(m_hashSize - first, std::size(block));
            if (!m_bytes->copy(m_hashTable + 4ull * first, block, 4ull * slotCount))
                return false;
            if (m_file.swapped) {
                for (std::uint32_t i = 0; i < slotCount; ++i)
                    block[i] = __builtin_bswap32(block[i]);
            }
            count(block, slotCount);
            first += slotCount;
        }
    }
    return !beyond && taken < m_hashSize && taken <= entries;
}

std::uint32_t MessageCatalog::hashSlot(std::uint32_t slot) const
{
    Q_ASSERT(slot < m_hashSize);
    if (!m_sysdep.hashTable().empty()) {
        Q_ASSERT(m_sysdep.hashTable().size() == m_hashSize);
        return m_sysdep.hashTable()[slot];
    }
    Q_ASSERT(m_file.holds(m_hashTable, m_hashSize, 4));
    return m_file.word(m_hashTable + 4ull * slot);
}

// The descriptor at `descriptor`, a string's length and offset, as loading
// reads it: from the bytes copied before when it lies there, else copied.
bool MessageCatalog::loadedWords(const LoadedBytes &loaded, std::uint64_t descriptor,
                                 std::uint32_t words[2]) const
{
    char copied[8];
    MoFormat::Bytes from = {copied, sizeof copied, m_file.swapped};
    std::uint64_t at = 0;
    if (loaded.start.holds(descriptor, 1, sizeof copied)) {
        from = loaded.start;
        at = descriptor;
    } else if (descriptor >= loaded.seamOffset
               && loaded.seam.holds(descriptor - loaded.seamOffset, 1, sizeof copied)) {
        from = loaded.seam;
        at = descriptor - loaded.seamOffset;
    } else if (!m_bytes->copy(descriptor, copied, sizeof copied)) {
        return false;
    }
    words[0] = from.word(at);
    words[1] = from.word(at + 4);
    return true;
}

bool MessageCatalog::fitsInFile(const LoadedBytes &loaded, std::uint32_t table,
                                std::size_t entry) const
{
    std::uint32_t words[2];
    return loadedWords(loaded, table + 8ull * entry, words)
        && m_file.holds(words[1], std::uint64_t(words[0]) + 1, 1);
}

// The header's text copied into `buffer` when it fits there; else, as any
// translation, in place.
bool MessageCatalog::headerAt(const LoadedBytes &loaded, std::size_t entry, char *buffer,
                              std::size_t bufferSize, MessageString *header) const
{
    std::uint32_t words[2];
    if (entry >= m_count || !loadedWords(loaded, m_translationTable + 8ull * entry, words)
        || words[0] >= bufferSize)
        return translationAt(entry, header);
    const std::uint32_t length = words[0];
    if (!m_bytes->copy(words[1], buffer, std::size_t(length) + 1) || buffer[length] != '\0')
        return false;
    *header = MessageString {buffer, length};
    return true;
}

// Every string must lie inside the file and end with its NUL there, so that
// it can be handed out as it is.
bool MessageCatalog::stringAt(std::uint32_t table, std::size_t entry, MessageString *string) const
{
    const std::uint64_t descriptor = table + 8ull * entry;
    Q_ASSERT(entry < m_count && m_file.holds(descriptor, 2, 4));
    const std::uint32_t length = m_file.word(descriptor);
    const std::uint32_t offset = m_file.word(descriptor + 4);
    if (!m_file.holds(offset, std::uint64_t(length) + 1, 1) || m_file.data[offset + length] != '\0')
        return false;
    *string = MessageString {m_file.data + offset, length};
    return true;
}

// Inside the file, its NUL not looked at: enough to compare it with a key,
// and spares a step of the search a read at the end of each string.
bool MessageCatalog::keyBoundsAt(std::size_t entry, MessageString *key) const
{
    const std::uint64_t descriptor = m_keyTable + 8ull * entry;
    Q_ASSERT(entry < m_count && m_file.holds(descriptor, 2, 4));
    const std::uint32_t length = m_file.word(descriptor);
    const std::uint32_t offset = m_file.word(descriptor + 4);
    if (!m_file.holds(offset, std::uint64_t(length) + 1, 1))
        return false;
    *key = MessageString {m_file.data + offset, length};
    return true;
}

bool MessageCatalog::keyAt(std::size_t entry, MessageString *key) const
{
    Q_ASSERT(entry < entryCount());
    if (entry < m_count)
        return stringAt(m_keyTable, entry, key);
    const SystemDependentStrings::Text text = m_sysdep.key(entry - m_count);
    *key = MessageString {m_sysdep.text() + text.offset, text.length};
    return true;
}

bool MessageCatalog::translationAt(std::size_t entry, MessageString *translation) const
{
    Q_ASSERT(entry < entryCount());
    if (entry < m_count)
        return stringAt(m_translationTable, entry, translation);
    const SystemDependentStrings::Text text = m_sysdep.translation(entry - m_count);
    *translation = MessageString {m_sysdep.text() + text.offset, text.length};
    return true;
}

bool MessageCatalog::isPluralEntry(std::size_t entry) const
{
    MessageString key;
    return keyAt(entry, &key) && std::memchr(key.data, '\0', key.length);
}

MessageCatalog::Match MessageCatalog::matchAt(std::size_t entry, const char *key,
                                              std::size_t length) const
{
    MessageString stored;
    if (!keyAt(entry, &stored) || stored.length < length
        || std::memcmp(stored.data, key, length) != 0)
        return Match::None;
    if (stored.length == length)
        return Match::Exact;
    return stored.data[length] == '\0' ? Match::Plural : Match::None;
}

// A key found before is checked against its entry; one found absent before
// against the copy kept of it. Only an answer of the kind asked is kept: an
// entry of another kind is searched again.
std::ptrdiff_t MessageCatalog::entryOf(const LookupKey &lookupKey, Match preferred) const
{
    const char *const key = lookupKey.data;
    const std::size_t length = lookupKey.length;
    LookupCache *cache = lookupCache();
    if (!cache)
        return search(key, length, preferred);
    const std::uint64_t hash = lookupKey.hash;
    const auto kind = std::uint8_t(preferred);
    const auto isEntryOf
        = [&](std::uint32_t entry) { return matchAt(entry, key, length) == preferred; };
    std::uint32_t cached;
    switch (cache->find(hash, key, length, kind, isEntryOf, &cached)) {
    case LookupCache::Answer::Found:
        return cached;
    case LookupCache::Answer::Absent:
        return -1;
    case LookupCache::Answer::Unknown:
        break;
    }
    const std::ptrdiff_t entry = search(key, length, preferred);
    if (entry < 0)
        cache->rememberAbsent(hash, key, length, kind);
    else if (matchAt(std::size_t(entry), key, length) == preferred)
        cache->rememberFound(hash, std::uint32_t(entry));
    return entry;
}

// Null for the first lookup: a catalog asked once, as many are at start-up,
// goes without the cache's tables.
LookupCache *MessageCatalog::makeLookupCache() const
{
    if (!m_lookedUp.exchange(true, std::memory_order_relaxed))
        return nullptr;
    return publishedOnce(
        m_lookupCache, [this] { return new (std::nothrow) LookupCache(entryCount()); },
        [](LookupCache *made) { delete made; });
}

// The hash reads the key a byte at a time, each byte waiting for the last;
// a step of the binary search costs about as much as eight of those bytes.
// So long keys are found sooner in the sorted keys, unless the file has
// system-dependent strings, which only the hash table holds.
std::ptrdiff_t MessageCatalog::search(const char *key, std::size_t length, Match preferred) const
{
    const std::size_t searchSteps = std::bit_width(m_count);
    if (m_hashSize == 0 || (m_sysdep.count() == 0 && length > 8 * searchSteps))
        return findSorted(key, length, preferred);
    return findHashed(key, length, preferred);
}

// Double hashing as the MO format lays it out, in a table that loading found
// sound (see hashTableSound()).
std::ptrdiff_t MessageCatalog::findHashed(const char *key, std::size_t length,
                                          Match preferred) const
{
    const std::uint32_t size = m_hashSize;
    Q_ASSERT(size > 2);
    const std::uint64_t entries = entryCount();
    const std::uint64_t maxProbes = entries < size ? entries + 1 : size;
    const std::uint32_t hash = MoFormat::hashString(key, length);
    const std::uint32_t step = 1 + hash % (size - 2);
    std::ptrdiff_t other = -1;
    std::uint32_t slot = hash % size;
    for (std::uint64_t probes = 0; probes < maxProbes; ++probes) {
        const std::uint32_t entry = hashSlot(slot);
        if (entry == 0)
            return other;
        Q_ASSERT(entry <= entries);
        const Match match = matchAt(entry - 1, key, length);
        if (match == preferred)
            return entry - 1;
        if (match != Match::None)
            other = entry - 1;
        slot = slot >= size - step ? slot - (size - step) : slot + step;
    }
    Q_ASSERT(!"a probe of a sound table ends at a free slot");
    return other;
}

// Sorted keys put "key" first, then "key\0plural..." right after it. A key
// that is damaged sorts first.
std::ptrdiff_t MessageCatalog::findSorted(const char *key, std::size_t length,
                                          Match preferred) const
{
    std::size_t low = 0;
    std::size_t high = m_count;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        MessageString stored;
        bool before = true;
        if (keyBoundsAt(middle, &stored)) {
            const std::size_t common = stored.length < length ? stored.length : length;
            const int order = std::memcmp(stored.data, key, common);
            before = order < 0 || (order == 0 && stored.length < length);
        }
        if (before)
            low = middle + 1;
        else
            high = middle;
    }
    Q_ASSERT(low <= m_count);
    if (low == m_count)
        return -1;
    const Match match = matchAt(low, key, length);
    if (match == Match::Exact && preferred == Match::Plural && low + 1 < m_count
        && matchAt(low + 1, key, length) == Match::Plural)
        return static_cast<std::ptrdiff_t>(low + 1);
    return match == Match::None ? -1 : static_cast<std::ptrdiff_t>(low);
}

// As the C library: an index past the header's number of forms is taken as
// the first form.
std::uint32_t MessageCatalog::formIndex(unsigned long n) const
{
    const unsigned long index = m_pluralForms.index(n);
    if (index >= m_pluralForms.formCount())
        return 0;
    return index > UINT32_MAX ? UINT32_MAX : std::uint32_t(index);
}

MessageCatalog::Form MessageCatalog::find(const LookupKey &key, const char *plural,
                                          std::size_t pluralLength, unsigned long n) const
{
    if (!plural)
        return Form {entryOf(key, Match::Exact)};
    const std::ptrdiff_t entry = entryOf(key, Match::Plural);
    if (entry >= 0 && isPluralEntry(std::size_t(entry)))
        return Form {entry, formIndex(n), true};
    return Form {n == 1 ? entry : entryOf(LookupKey::of(plural, pluralLength), Match::Exact)};
}

// An entry with fewer forms than the index gives its first form.
const char *MessageCatalog::bytesAt(Form form) const
{
    MessageString forms;
    if (form.isNull() || !translationAt(std::size_t(form.entry), &forms))
        return nullptr;
    const char *text = forms.data;
    const char *const end = forms.data + forms.length;
    for (unsigned long index = form.index; index > 0; --index) {
        const void *nul = std::memchr(text, '\0', std::size_t(end - text));
        if (!nul)
            return forms.data;
        text = static_cast<const char *>(nul) + 1;
    }
    return text;
}

const char *MessageCatalog::getTranslatedStrPtr(const char *key, std::size_t length) const
{
    return bytesAt(find(key, length));
}

const char *MessageCatalog::pluralTranslatedStrPtr(const char *key, std::size_t keyLength,
                                                   const char *plural, std::size_t pluralLength,
                                                   unsigned long n) const
{
    return bytesAt(find(key, keyLength, plural, pluralLength, n));
}

QString MessageCatalog::translation(const char *key, std::size_t length) const
{
    return answerOf(find(key, length));
}

QString MessageCatalog::pluralTranslation(const char *key, std::size_t keyLength,
                                          const char *plural, std::size_t pluralLength,
                                          unsigned long n) const
{
    return answerOf(find(key, keyLength, plural, pluralLength, n));
}

QString MessageCatalog::answerOf(Form form) const
{
    QString spare;
    return threadCopyOf(formAt(form, &spare));
}

// Decoded once, then read by every lookup of any thread: the first to
// publish its decoding wins, the others drop theirs.
QStringView MessageCatalog::formAt(Form form, QString *spare) const
{
    if (form.isNull())
        return QStringView();
    const auto entry = std::size_t(form.entry);
    Q_ASSERT(entry < entryCount());
    if (DecodedChunk *chunk = decodedChunk(entry)) {
        const std::size_t index = entry % DecodedChunkSize;
        // The space of one that lost the race stays unused in its block.
        const DecodedForms *forms = publishedOnce(
            chunk->forms[index], [&] { return decode(entry, true); }, [](const DecodedForms *) {});
        return forms ? forms->form(form.index) : QStringView();
    }
    const std::unique_ptr<const DecodedForms, void (*)(const DecodedForms *)> forms(
        decode(entry, false), &DecodedForms::destroy);
    *spare = forms ? forms->form(form.index).toString() : QString();
    return *spare;
}

MessageCatalog::DecodedChunk *MessageCatalog::decodedChunk(std::size_t entry) const
{
    const std::size_t count = entryCount();
    if (count > MaxDecodedEntries)
        return nullptr;
    const std::size_t chunkCount = (count + DecodedChunkSize - 1) / DecodedChunkSize;
    const std::size_t lineCount = (chunkCount + ChunksPerLine - 1) / ChunksPerLine;
    ChunkLine *lines = publishedOnce(
        m_decoded, [lineCount] { return new (std::nothrow) ChunkLine[lineCount](); },
        [](ChunkLine *made) { delete[] made; });
    if (!lines)
        return nullptr;
    const std::size_t chunk = entry / DecodedChunkSize;
    Q_ASSERT(chunk < chunkCount);
    return publishedOnce(
        lines[chunk / ChunksPerLine].chunks[chunk % ChunksPerLine],
        [] { return new (std::nothrow) DecodedChunk(); }, [](DecodedChunk *made) { delete made; });
}

// The forms of a plural entry are separated by NUL; any other entry is read
// up to its first NUL, as a C string. A translation not valid in the
// catalog's character set has no form.
MessageCatalog::DecodedForms *MessageCatalog::decode(std::size_t entry, bool kept) const
{
    MessageString raw;
    if (!translationAt(entry, &raw))
        return nullptr;
    std::uint32_t length = raw.length;
    const bool plural = isPluralEntry(entry);
    if (!plural) {
        const void *nul = std::memchr(raw.data, '\0', raw.length);
        if (nul)
            length = std::uint32_t(static_cast<const char *>(nul) - raw.data);
    }
    const QString text = m_charset.decode(raw.data, length);
    if (kept)
        return DecodedForms::make(text, plural,
                                  [this](std::size_t size) { return keptSpace(size); });
    return DecodedForms::make(text, plural,
                              [](std::size_t size) { return ::operator new(size, std::nothrow); });
}
