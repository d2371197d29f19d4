// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "systemdependentstrings_p.h"

#include <cinttypes>
#include <cstring>

namespace {

// The conversions and sizes of <inttypes.h>'s format macros, in the order of
// the columns of the table below.
const char Conversions[] = "diouxX";
// These are the columns of FormatMacros, so their order has to match ZX6_PRI_ROW. An entry is what
// follows the conversion letter, as LEAST8 does in PRIdLEAST8.
const char *const Sizes[] = {"8",       "16",    "32",     "64",     "LEAST8", "LEAST16", "LEAST32",
                             "LEAST64", "FAST8", "FAST16", "FAST32", "FAST64", "MAX",     "PTR"};
constexpr std::size_t SizeCount = sizeof Sizes / sizeof *Sizes;

// Pastes the letter between PRI and each size, so the row for u starts with PRIu8 and PRIu16. The
// platform's <cinttypes> supplies the strings, since the length modifier for a size differs
// between platforms.
#define ZX6_PRI_ROW(c)                                                                             \
    {                                                                                              \
        PRI##c##8, PRI##c##16, PRI##c##32, PRI##c##64, PRI##c##LEAST8, PRI##c##LEAST16,            \
            PRI##c##LEAST32, PRI##c##LEAST64, PRI##c##FAST8, PRI##c##FAST16, PRI##c##FAST32,       \
            PRI##c##FAST64, PRI##c##MAX, PRI##c##PTR                                               \
    }
// One row for each letter of Conversions, in the same order.
const char *const FormatMacros[][SizeCount] = {ZX6_PRI_ROW(d), ZX6_PRI_ROW(i), ZX6_PRI_ROW(o),
                                               ZX6_PRI_ROW(u), ZX6_PRI_ROW(x), ZX6_PRI_ROW(X)};
#undef ZX6_PRI_ROW

// Expansion beyond this is no catalog that msgfmt writes: its static parts
// are the file's own bytes, and each segment adds a few characters.
std::uint64_t expansionLimit(std::uint64_t fileSize)
{
    // A file of 100,000 bytes may expand to 1,248,576 bytes, counted over all its strings
    // together. Strings may share static bytes, so the file's size alone would not bound the
    // result.
    return 2 * fileSize + (1u << 20);
}

} // namespace

const char *SystemDependentStrings::segmentValue(const char *name)
{
    // strchr() also finds the terminating NUL, so a name that ends after "PRI" must not reach it.
    if (std::strncmp(name, "PRI", 3) == 0 && name[3] != '\0') {
        const char *conversion = std::strchr(Conversions, name[3]);
        if (!conversion)
            return nullptr;
        for (std::size_t size = 0; size < SizeCount; ++size) {
            // For "PRIu64" the letter is at index 3 of Conversions and "64" at index 3 of Sizes,
            // which selects FormatMacros[3][3].
            if (std::strcmp(name + 4, Sizes[size]) == 0)
                return FormatMacros[conversion - Conversions][size];
        }
        return nullptr;
    }
    // The C library's flag for the locale's own digits.
    if (std::strcmp(name, "I") == 0)
        return "I";
    return nullptr;
}

// Resolves the segment names first, then copies the file's hash table and expands each key with
// its translation, entering the key in the copy. Results are appended to the members, so this
// expects a fresh object, and they are incomplete after a false return. When there are strings to
// add, hashSize has to be at least 3 for the probe step in addToHashTable().
bool SystemDependentStrings::expand(const MoFormat::Bytes &file, std::uint32_t stringCount,
                                    std::uint32_t hashSize, std::uint32_t hashTable)
{
    using namespace MoFormat;
    if (!file.holds(0, 1, SysdepHeaderSize))
        return false;
    const std::uint32_t sysdepCount = file.word(SysdepCountField);
    if (sysdepCount == 0)
        return true;
    const std::uint32_t segmentCount = file.word(SegmentCountField);
    const std::uint32_t segmentTable = file.word(SegmentTableField);
    const std::uint32_t keyTable = file.word(SysdepKeyTableField);
    const std::uint32_t translationTable = file.word(SysdepTranslationTableField);
    if (!file.holds(segmentTable, segmentCount, 8) || !file.holds(keyTable, sysdepCount, 4)
        || !file.holds(translationTable, sysdepCount, 4)) {
        return false;
    }

    std::vector<const char *> values(segmentCount);
    for (std::uint32_t i = 0; i < segmentCount; ++i) {
        const std::uint32_t length = file.word(segmentTable + 8ull * i);
        const std::uint32_t offset = file.word(segmentTable + 8ull * i + 4);
        // The name has to end in a NUL inside its own range, because segmentValue() reads it as a
        // C string.
        if (length == 0 || !file.holds(offset, length, 1) || file.data[offset + length - 1] != '\0')
            return false;
        // An unknown name is stored as null and is no error yet; it only drops the pairs that
        // refer to it.
        values[i] = segmentValue(file.data + offset);
    }

    m_hashTable.resize(hashSize);
    // word() has converted the byte order, so the copy is in the machine's own.
    for (std::uint32_t slot = 0; slot < hashSize; ++slot)
        m_hashTable[slot] = file.word(hashTable + 4ull * slot);
    for (std::uint32_t i = 0; i < sysdepCount; ++i) {
        const std::size_t mark = m_text.size();
        Text key;
        Text translation;
        bool usable = true;
        // The two tables run in parallel: entry i of each makes one pair. A key that cannot be
        // used spares expanding its translation.
        if (!expandString(file, file.word(keyTable + 4ull * i), values, &key, &usable)
            || (usable
                && !expandString(file, file.word(translationTable + 4ull * i), values, &translation,
                                 &usable))) {
            return false;
        }
        if (!usable) {
            // Removes what either string of the pair had already appended, a complete key
            // included.
            m_text.resize(mark);
            continue;
        }
        // Numbers continue after the file's ordinary strings and count only the pairs kept, so
        // that number - stringCount is the index for key() and translation().
        if (!addToHashTable(stringCount + std::uint32_t(m_keys.size()), key))
            return false;
        m_keys.push_back(key);
        m_translations.push_back(translation);
    }
    if (m_keys.empty())
        m_hashTable.clear();
    return true;
}

// The string's static segments lie back to back from its offset; after each
// one comes the value of the segment it names, up to the end marker.
bool SystemDependentStrings::expandString(const MoFormat::Bytes &file, std::uint32_t at,
                                          const std::vector<const char *> &values, Text *text,
                                          bool *usable)
{
    using namespace MoFormat;
    if (!file.holds(at, 1, 4))
        return false;
    const std::size_t start = m_text.size();
    std::uint64_t staticAt = file.word(at);
    for (std::uint64_t pair = at + 4;; pair += 8) {
        if (!file.holds(pair, 1, 8))
            return false;
        const std::uint32_t segmentSize = file.word(pair);
        const std::uint32_t reference = file.word(pair + 4);
        if (!file.holds(staticAt, segmentSize, 1))
            return false;
        // Text is kept as offsets into m_text, since this may move the buffer. With PRIu64 as
        // "lu", "%<PRIu64> files" is built from "%", "lu" and " files" with its NUL: 10 bytes, so
        // a length of 9.
        m_text.insert(m_text.end(), file.data + staticAt, file.data + staticAt + segmentSize);
        staticAt += segmentSize;
        if (reference == SegmentsEnd)
            break;
        if (reference >= values.size())
            return false;
        if (!values[reference]) {
            *usable = false;
            // Not damage, so the call succeeds; expand() sees `usable` and removes the partial
            // text.
            return true;
        }
        m_text.insert(m_text.end(), values[reference],
                      values[reference] + std::strlen(values[reference]));
        if (m_text.size() > expansionLimit(file.size))
            return false;
    }
    // The size is compared first because back() would otherwise see the NUL of the string before,
    // and an empty string would get none of its own.
    if (m_text.size() == start || m_text.back() != '\0')
        m_text.push_back('\0');
    if (m_text.size() > expansionLimit(file.size))
        return false;
    *text = Text {std::uint32_t(start), std::uint32_t(m_text.size() - 1 - start)};
    return true;
}

// As the C library does: each key in the first free slot of its probe
// sequence. A table without one is damaged.
bool SystemDependentStrings::addToHashTable(std::uint32_t entry, Text key)
{
    const std::uint32_t size = std::uint32_t(m_hashTable.size());
    // Hashed up to its first NUL: a plural key's singular text.
    const char *text = m_text.data() + key.offset;
    const std::uint32_t hash = MoFormat::hashString(text, std::strlen(text));
    // Double hashing with a step from 1 to size - 2, so a probe always moves to another slot.
    const std::uint32_t step = 1 + hash % (size - 2);
    std::uint32_t slot = hash % size;
    for (std::uint32_t probes = 0; probes < size; ++probes) {
        if (m_hashTable[slot] == 0) {
            // Zero marks a free slot, so numbers are stored one higher: entry 10 is written as 11.
            m_hashTable[slot] = entry + 1;
            return true;
        }
        // Adds the step modulo the size without overflowing 32 bits. With size 7 and hash 12, slot
        // 5 and step 3 lead to 5 - (7 - 3) = 1.
        slot = slot >= size - step ? slot - (size - step) : slot + step;
    }
    return false;
}
