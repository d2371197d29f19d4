#include "messagecatalog_p.h"

#include <cstring>
#include <new>

namespace {

constexpr std::uint32_t MoMagic = 0x950412de;
constexpr std::uint32_t MoMagicSwapped = 0xde120495;

std::uint32_t fromFileOrder(std::uint32_t word, bool swapped)
{
    return swapped ? __builtin_bswap32(word) : word;
}

std::uint32_t wordAt(const unsigned char *bytes, bool swapped)
{
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return fromFileOrder(word, swapped);
}

// A stream of a known size whose offsets count from where the MO file starts.
struct MoStream
{
    std::FILE *file;
    off_t start;
    std::uint64_t size;
    bool swapped;

    bool open(std::FILE *stream)
    {
        file = stream;
        start = ftello(stream);
        if (start < 0 || fseeko(stream, 0, SEEK_END) != 0)
            return false;
        const off_t end = ftello(stream);
        if (end < start || fseeko(stream, start, SEEK_SET) != 0)
            return false;
        size = static_cast<std::uint64_t>(end - start);
        swapped = false;
        return true;
    }

    bool readAt(std::uint64_t offset, void *buffer, std::size_t length)
    {
        if (offset > size || length > size - offset)
            return false;
        return fseeko(file, start + static_cast<off_t>(offset), SEEK_SET) == 0
            && std::fread(buffer, 1, length, file) == length;
    }

    bool readWord(std::uint64_t offset, std::uint32_t *word)
    {
        unsigned char bytes[4];
        if (!readAt(offset, bytes, sizeof bytes))
            return false;
        *word = wordAt(bytes, swapped);
        return true;
    }
};

// Reads the `count` strings described by the table at `tableOffset` with one
// read for all their bytes; each must be followed by its NUL in the file.
bool readStringTable(MoStream &stream, std::uint32_t tableOffset, std::uint32_t count,
                     std::unique_ptr<char[]> *block, std::vector<MessageString> *strings)
{
    const std::uint64_t tableSize = std::uint64_t(count) * 8;
    if (tableOffset > stream.size || tableSize > stream.size - tableOffset)
        return false;
    std::vector<unsigned char> table(tableSize);
    if (!stream.readAt(tableOffset, table.data(), table.size()))
        return false;

    std::uint64_t blockStart = UINT64_MAX;
    std::uint64_t blockEnd = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t length = wordAt(&table[i * 8], stream.swapped);
        const std::uint64_t offset = wordAt(&table[i * 8 + 4], stream.swapped);
        blockStart = offset < blockStart ? offset : blockStart;
        blockEnd = offset + length + 1 > blockEnd ? offset + length + 1 : blockEnd;
    }
    if (blockEnd > stream.size)
        return false;
    const std::size_t blockSize = static_cast<std::size_t>(blockEnd - blockStart);
    block->reset(new (std::nothrow) char[blockSize]);
    if (!*block || !stream.readAt(blockStart, block->get(), blockSize))
        return false;

    strings->resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t length = wordAt(&table[i * 8], stream.swapped);
        const std::uint64_t offset = wordAt(&table[i * 8 + 4], stream.swapped);
        const char *data = block->get() + (offset - blockStart);
        if (data[length] != '\0')
            return false;
        (*strings)[i] = MessageString {data, length};
    }
    return true;
}

// The hash of the MO format's table: hashpjw over the text up to its NUL.
std::uint32_t hashString(const char *key, std::size_t length)
{
    std::uint32_t hash = 0;
    for (std::size_t i = 0; i < length; ++i) {
        hash = (hash << 4) + static_cast<unsigned char>(key[i]);
        const std::uint32_t high = hash & 0xf0000000u;
        if (high != 0)
            hash ^= (high >> 24) ^ high;
    }
    return hash;
}

bool readHashTable(MoStream &stream, std::uint32_t count, std::vector<std::uint32_t> *table)
{
    std::uint32_t size, offset;
    if (!stream.readWord(20, &size) || !stream.readWord(24, &offset))
        return false;
    const std::uint64_t bytes = std::uint64_t(size) * 4;
    if (size < 3 || size <= count || offset > stream.size || bytes > stream.size - offset)
        return false;
    table->resize(size);
    if (!stream.readAt(offset, table->data(), bytes)) {
        table->clear();
        return false;
    }
    // Entries past the strings, or no free slot to end a probe, make the
    // table unusable: the sorted keys serve instead.
    bool hasFreeSlot = false;
    for (std::uint32_t &slot : *table) {
        slot = fromFileOrder(slot, stream.swapped);
        hasFreeSlot = hasFreeSlot || slot == 0;
        if (slot > count) {
            table->clear();
            return false;
        }
    }
    if (!hasFreeSlot)
        table->clear();
    return hasFreeSlot;
}

} // namespace

MessageCatalog::ReadStatus MessageCatalog::read(std::FILE *file,
                                                std::unique_ptr<MessageCatalog> *catalog)
{
    MoStream stream;
    std::uint32_t magic, revision, count, keyTable, translationTable;
    if (!file || !stream.open(file) || !stream.readWord(0, &magic))
        return ReadStatus::Failed;
    if (magic != MoMagic && magic != MoMagicSwapped)
        return ReadStatus::Failed;
    stream.swapped = magic == MoMagicSwapped;
    if (!stream.readWord(4, &revision) || revision != 0 || !stream.readWord(8, &count))
        return ReadStatus::Failed;
    if (count == 0)
        return ReadStatus::Empty;
    if (!stream.readWord(12, &keyTable) || !stream.readWord(16, &translationTable))
        return ReadStatus::Failed;

    std::unique_ptr<MessageCatalog> result(new (std::nothrow) MessageCatalog);
    if (!result || !readStringTable(stream, keyTable, count, &result->m_keyBlock, &result->m_keys)
        || !readStringTable(stream, translationTable, count, &result->m_translationBlock,
                            &result->m_translations))
        return ReadStatus::Failed;

    // Without a usable hash table the sorted keys are searched instead.
    readHashTable(stream, count, &result->m_hashTable);
    if (result->m_keys[0].length == 0) {
        const MessageString &header = result->m_translations[0];
        result->m_pluralForms.parseHeader(header.data, header.length);
    }
    *catalog = std::move(result);
    return ReadStatus::Loaded;
}

MessageCatalog::Match MessageCatalog::matchAt(std::size_t entry, const char *key,
                                              std::size_t length) const
{
    const MessageString &stored = m_keys[entry];
    if (stored.length < length || std::memcmp(stored.data, key, length) != 0)
        return Match::None;
    if (stored.length == length)
        return Match::Exact;
    return stored.data[length] == '\0' ? Match::Plural : Match::None;
}

std::ptrdiff_t MessageCatalog::find(const char *key, std::size_t length, Match preferred) const
{
    return m_hashTable.empty() ? findSorted(key, length, preferred)
                               : findHashed(key, length, preferred);
}

// Double hashing as the MO format lays it out. The table holds a free slot,
// and the probes are bounded all the same.
std::ptrdiff_t MessageCatalog::findHashed(const char *key, std::size_t length,
                                          Match preferred) const
{
    const std::uint32_t size = static_cast<std::uint32_t>(m_hashTable.size());
    const std::uint32_t hash = hashString(key, length);
    const std::uint32_t step = 1 + hash % (size - 2);
    std::ptrdiff_t other = -1;
    for (std::uint32_t slot = hash % size, probes = 0; probes < size; ++probes) {
        const std::uint32_t entry = m_hashTable[slot];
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
    std::size_t high = m_keys.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const MessageString &stored = m_keys[middle];
        const std::size_t common = stored.length < length ? stored.length : length;
        const int order = std::memcmp(stored.data, key, common);
        if (order < 0 || (order == 0 && stored.length < length))
            low = middle + 1;
        else
            high = middle;
    }
    if (low == m_keys.size())
        return -1;
    const Match match = matchAt(low, key, length);
    if (match == Match::Exact && preferred == Match::Plural && low + 1 < m_keys.size()
        && matchAt(low + 1, key, length) == Match::Plural)
        return static_cast<std::ptrdiff_t>(low + 1);
    return match == Match::None ? -1 : static_cast<std::ptrdiff_t>(low);
}

const char *MessageCatalog::getTranslatedStrPtr(const char *key, std::size_t length) const
{
    const std::ptrdiff_t entry = find(key, length, Match::Exact);
    return entry >= 0 ? m_translations[static_cast<std::size_t>(entry)].data : nullptr;
}

std::ptrdiff_t MessageCatalog::findPluralEntry(const char *key, std::size_t length) const
{
    const std::ptrdiff_t entry = find(key, length, Match::Plural);
    if (entry < 0 || m_keys[static_cast<std::size_t>(entry)].length == length)
        return -1;
    return entry;
}

const char *MessageCatalog::pluralForm(std::ptrdiff_t entry, unsigned long n) const
{
    const MessageString &translation = m_translations[static_cast<std::size_t>(entry)];
    const char *form = translation.data;
    const char *const end = translation.data + translation.length;
    for (unsigned long index = m_pluralForms.index(n); index > 0; --index) {
        const char *separator = static_cast<const char *>(std::memchr(form, '\0', end - form));
        if (!separator)
            return nullptr;
        form = separator + 1;
    }
    return form;
}
