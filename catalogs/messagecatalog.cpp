#include "messagecatalog_p.h"

#include <bit>
#include <cstring>
#include <new>

namespace {

constexpr std::uint32_t MoMagic = 0x950412de;
constexpr std::uint32_t MoMagicSwapped = 0xde120495;

std::uint32_t fromFileOrder(std::uint32_t word, bool swapped)
{
    return swapped ? __builtin_bswap32(word) : word;
}

bool hasMoMagic(std::FILE *stream)
{
    std::uint32_t magic;
    return std::fread(&magic, 1, sizeof magic, stream) == sizeof magic
        && (magic == MoMagic || magic == MoMagicSwapped);
}

// The whole MO file from the stream's current position to its end; other
// files are not read beyond their first bytes.
bool readWhole(std::FILE *stream, std::unique_ptr<char[]> *file, std::uint64_t *size)
{
    const off_t start = ftello(stream);
    if (start < 0 || !hasMoMagic(stream) || fseeko(stream, 0, SEEK_END) != 0)
        return false;
    const off_t end = ftello(stream);
    if (end < start || fseeko(stream, start, SEEK_SET) != 0)
        return false;
    *size = static_cast<std::uint64_t>(end - start);
    if (*size > SIZE_MAX)
        return false;
    file->reset(new (std::nothrow) char[*size ? std::size_t(*size) : 1]);
    return *file && std::fread(file->get(), 1, std::size_t(*size), stream) == *size;
}

// The hash of the MO format's table: hashpjw over the text up to its NUL.
std::uint32_t hashString(const char *key, std::size_t length)
{
    std::uint32_t hash = 0;
    // Unrolled: the loop's own steps cost nearly as much as the hash's.
#pragma GCC unroll 4
    for (std::size_t i = 0; i < length; ++i) {
        hash = (hash << 4) + static_cast<unsigned char>(key[i]);
        // The top four bits folded in and cleared, without a branch.
        hash = (hash ^ ((hash >> 24) & 0xf0)) & 0x0fffffffu;
    }
    return hash;
}

} // namespace

MessageCatalog::ReadStatus MessageCatalog::read(std::FILE *stream,
                                                std::unique_ptr<MessageCatalog> *catalog)
{
    std::unique_ptr<MessageCatalog> result(new (std::nothrow) MessageCatalog);
    if (!stream || !result || !readWhole(stream, &result->m_file, &result->m_size))
        return ReadStatus::Failed;
    MessageCatalog &mo = *result;
    if (mo.m_size < 12)
        return ReadStatus::Failed;
    const std::uint32_t magic = mo.wordAt(0);
    if (magic != MoMagic && magic != MoMagicSwapped)
        return ReadStatus::Failed;
    mo.m_swapped = magic == MoMagicSwapped;
    if (mo.wordAt(4) != 0)
        return ReadStatus::Failed;
    mo.m_count = mo.wordAt(8);
    if (mo.m_count == 0)
        return ReadStatus::Empty;
    if (mo.m_size < 20)
        return ReadStatus::Failed;
    mo.m_keyTable = mo.wordAt(12);
    mo.m_translationTable = mo.wordAt(16);
    if (!mo.checkStringTable(mo.m_keyTable) || !mo.checkStringTable(mo.m_translationTable))
        return ReadStatus::Failed;

    // Without a usable hash table the sorted keys are searched instead.
    if (mo.m_size >= 28) {
        mo.m_hashSize = mo.wordAt(20);
        mo.m_hashTable = mo.wordAt(24);
        if (!mo.checkHashTable())
            mo.m_hashSize = 0;
    }
    if (mo.keyAt(0).length == 0) {
        const MessageString header = mo.translationAt(0);
        mo.m_pluralForms.parseHeader(header.data, header.length);
    }
    *catalog = std::move(result);
    return ReadStatus::Loaded;
}

std::uint32_t MessageCatalog::wordAt(std::uint64_t offset) const
{
    std::uint32_t word;
    std::memcpy(&word, m_file.get() + offset, sizeof word);
    return fromFileOrder(word, m_swapped);
}

MessageString MessageCatalog::stringAt(std::uint32_t table, std::size_t entry) const
{
    const std::uint64_t descriptor = table + 8ull * entry;
    return MessageString {m_file.get() + wordAt(descriptor + 4), wordAt(descriptor)};
}

// Every string must lie inside the file and end with its NUL there, so that
// lookups can hand it out as it is.
bool MessageCatalog::checkStringTable(std::uint32_t table) const
{
    if (table > m_size || 8ull * m_count > m_size - table)
        return false;
    for (std::uint32_t i = 0; i < m_count; ++i) {
        const std::uint64_t length = wordAt(table + 8ull * i);
        const std::uint64_t offset = wordAt(table + 8ull * i + 4);
        if (offset + length >= m_size || m_file[offset + length] != '\0')
            return false;
    }
    return true;
}

// Entries past the strings, or no free slot to end a probe, make the table
// unusable.
bool MessageCatalog::checkHashTable() const
{
    if (m_hashSize < 3 || m_hashSize <= m_count || m_hashTable > m_size
        || 4ull * m_hashSize > m_size - m_hashTable)
        return false;
    bool hasFreeSlot = false;
    for (std::uint32_t slot = 0; slot < m_hashSize; ++slot) {
        const std::uint32_t entry = hashSlot(slot);
        if (entry > m_count)
            return false;
        hasFreeSlot = hasFreeSlot || entry == 0;
    }
    return hasFreeSlot;
}

MessageCatalog::Match MessageCatalog::matchAt(std::size_t entry, const char *key,
                                              std::size_t length) const
{
    const MessageString stored = keyAt(entry);
    if (stored.length < length || std::memcmp(stored.data, key, length) != 0)
        return Match::None;
    if (stored.length == length)
        return Match::Exact;
    return stored.data[length] == '\0' ? Match::Plural : Match::None;
}

// The hash reads the key a byte at a time, each byte waiting for the last;
// a step of the binary search costs about as much as four of those bytes.
// So long keys are found sooner in the sorted keys.
std::ptrdiff_t MessageCatalog::find(const char *key, std::size_t length, Match preferred) const
{
    const std::size_t searchSteps = std::bit_width(m_count);
    if (m_hashSize == 0 || length > 4 * searchSteps)
        return findSorted(key, length, preferred);
    return findHashed(key, length, preferred);
}

// Double hashing as the MO format lays it out. The table holds a free slot,
// and the probes are bounded all the same.
std::ptrdiff_t MessageCatalog::findHashed(const char *key, std::size_t length,
                                          Match preferred) const
{
    const std::uint32_t size = m_hashSize;
    const std::uint32_t hash = hashString(key, length);
    const std::uint32_t step = 1 + hash % (size - 2);
    std::ptrdiff_t other = -1;
    for (std::uint32_t slot = hash % size, probes = 0; probes < size; ++probes) {
        const std::uint32_t entry = hashSlot(slot);
        if (entry == 0)
            break;
        const Match match = matchAt(entry - 1, key, length);
        if (match == preferred)
            return entry - 1;
        if (match != Match::None)
            other = entry - 1;
        slot = slot >= size - step ? slot - (size - step) : slot + step;
    }
    return other;
}

// Sorted keys put "key" first, then "key\0plural..." right after it.
std::ptrdiff_t MessageCatalog::findSorted(const char *key, std::size_t length,
                                          Match preferred) const
{
    std::size_t low = 0;
    std::size_t high = m_count;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const MessageString stored = keyAt(middle);
        const std::size_t common = stored.length < length ? stored.length : length;
        const int order = std::memcmp(stored.data, key, common);
        if (order < 0 || (order == 0 && stored.length < length))
            low = middle + 1;
        else
            high = middle;
    }
    if (low == m_count)
        return -1;
    const Match match = matchAt(low, key, length);
    if (match == Match::Exact && preferred == Match::Plural && low + 1 < m_count
        && matchAt(low + 1, key, length) == Match::Plural)
        return static_cast<std::ptrdiff_t>(low + 1);
    return match == Match::None ? -1 : static_cast<std::ptrdiff_t>(low);
}

const char *MessageCatalog::getTranslatedStrPtr(const char *key, std::size_t length) const
{
    return translation(key, length).data;
}

MessageString MessageCatalog::translation(const char *key, std::size_t length) const
{
    const std::ptrdiff_t entry = translationEntry(key, length);
    return entry < 0 ? MessageString {nullptr, 0}
                     : translationOfEntry(static_cast<std::size_t>(entry));
}

std::ptrdiff_t MessageCatalog::translationEntry(const char *key, std::size_t length) const
{
    return find(key, length, Match::Exact);
}

// A key with a NUL inside is a plural entry's: its translation holds the
// forms one after the other.
MessageString MessageCatalog::translationOfEntry(std::size_t entry) const
{
    const MessageString key = keyAt(entry);
    const MessageString found = translationAt(entry);
    if (std::strlen(key.data) == key.length)
        return found;
    return MessageString {found.data, static_cast<std::uint32_t>(std::strlen(found.data))};
}

MessageString MessageCatalog::pluralTranslation(const char *key, std::size_t keyLength,
                                                const char *plural, std::size_t pluralLength,
                                                unsigned long n) const
{
    const std::ptrdiff_t entry = find(key, keyLength, Match::Plural);
    if (entry >= 0 && keyAt(static_cast<std::size_t>(entry)).length != keyLength)
        return pluralForm(static_cast<std::size_t>(entry), n);
    return n == 1 ? translation(key, keyLength) : translation(plural, pluralLength);
}

MessageString MessageCatalog::pluralForm(std::size_t entry, unsigned long n) const
{
    const MessageString forms = translationAt(entry);
    const char *form = forms.data;
    const char *const end = forms.data + forms.length;
    for (unsigned long index = m_pluralForms.index(n); index > 0; --index) {
        const char *separator = static_cast<const char *>(std::memchr(form, '\0', end - form));
        if (!separator)
            return MessageString {nullptr, 0};
        form = separator + 1;
    }
    const char *formEnd = static_cast<const char *>(std::memchr(form, '\0', end - form));
    return MessageString {form, static_cast<std::uint32_t>((formEnd ? formEnd : end) - form)};
}
