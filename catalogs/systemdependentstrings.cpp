// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "systemdependentstrings_p.h"

#include <QtGlobal>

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
// are the file's own bytes, and each segment adds a few characters. Strings
// that share their descriptors expand to more, hence the room.
constexpr std::uint64_t ExpansionPerByte = 8;
// A table sized as msgfmt sizes one takes a few probes per key: one that
// needs more than this for each of its slots was made to be slow.
constexpr std::uint64_t ProbesPerSlot = 32;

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
    m_expansionLimit = ExpansionPerByte * file.size;
    m_probeLimit = ProbesPerSlot * hashSize;

    std::vector<const char *> values(segmentCount);
    for (std::uint32_t i = 0; i < segmentCount; ++i) {
        ++m_work;
        const std::uint32_t length = file.word(segmentTable + 8ull * i);
        const std::uint32_t offset = file.word(segmentTable + 8ull * i + 4);
        if (length == 0 || !file.holds(offset, length, 1) || file.data[offset + length - 1] != '\0')
            return false;
        values[i] = segmentValue(file.data + offset);
    }

    m_work += hashSize;
    m_hashTable.resize(hashSize);
    for (std::uint32_t slot = 0; slot < hashSize; ++slot)
        m_hashTable[slot] = file.word(hashTable + 4ull * slot);
    ProbeEnds ends;
    for (std::uint32_t i = 0; i < sysdepCount; ++i) {
        const std::size_t mark = m_text.size();
        Text key;
        Text translation;
        bool usable = true;
        if (!expandString(file, file.word(keyTable + 4ull * i), values, &key, &usable)
            || (usable
                && !expandString(file, file.word(translationTable + 4ull * i), values, &translation,
                                 &usable))) {
            return false;
        }
        if (!usable) {
            m_text.resize(mark);
            continue;
        }
        if (!addToHashTable(stringCount + std::uint32_t(m_keys.size()), key, &ends))
            return false;
        m_keys.push_back(key);
        m_translations.push_back(translation);
    }
    if (m_keys.empty())
        m_hashTable.clear();
    return true;
}

// The string's static segments lie back to back from its offset; after each
// one comes the value of the segment it names, up to the end marker. Every
// pair read writes a byte or ends the string, so the bytes written bound the
// pairs read.
bool SystemDependentStrings::expandString(const MoFormat::Bytes &file, std::uint32_t at,
                                          const std::vector<const char *> &values, Text *text,
                                          bool *usable)
{
    using namespace MoFormat;
    if (!file.holds(at, 1, 4))
        return false;
    const std::size_t start = m_text.size();
    const auto write = [&](const char *from, std::size_t length) {
        m_work += length;
        m_expanded += length;
        if (m_expanded > m_expansionLimit)
            return false;
        m_text.insert(m_text.end(), from, from + length);
        return true;
    };
    std::uint64_t staticAt = file.word(at);
    for (std::uint64_t pair = at + 4;; pair += 8) {
        ++m_work;
        if (!file.holds(pair, 1, 8))
            return false;
        const std::uint32_t segmentSize = file.word(pair);
        const std::uint32_t reference = file.word(pair + 4);
        if (!file.holds(staticAt, segmentSize, 1) || !write(file.data + staticAt, segmentSize))
            return false;
        staticAt += segmentSize;
        if (reference == SegmentsEnd)
            break;
        if (reference >= values.size())
            return false;
        if (!values[reference]) {
            *usable = false;
            return true;
        }
        if (!write(values[reference], std::strlen(values[reference])))
            return false;
    }
    if ((m_text.size() == start || m_text.back() != '\0') && !write("", 1))
        return false;
    *text = Text {std::uint32_t(start), std::uint32_t(m_text.size() - 1 - start)};
    return true;
}

// As the C library does: each key in the first free slot of its probe
// sequence. A table without one is damaged. Slots are only ever filled, so a
// key goes on from where the last key of its hash stopped: the slots before
// are still taken, and keys that all expand alike cost a probe each.
bool SystemDependentStrings::addToHashTable(std::uint32_t entry, Text key, ProbeEnds *ends)
{
    const std::uint32_t size = std::uint32_t(m_hashTable.size());
    Q_ASSERT(size > 2);
    // Hashed up to its first NUL: a plural key's singular text.
    const char *text = m_text.data() + key.offset;
    const std::uint32_t hash = MoFormat::hashString(text, std::strlen(text));
    const std::uint32_t step = 1 + hash % (size - 2);
    const auto next = [&](std::uint32_t slot) {
        return slot >= size - step ? slot - (size - step) : slot + step;
    };
    const auto [end, first] = ends->try_emplace(hash, ProbeEnd {hash % size, 0});
    std::uint32_t slot = first ? end->second.slot : next(end->second.slot);
    for (std::uint32_t probes = first ? 0 : end->second.probes + 1; probes < size; ++probes) {
        ++m_work;
        if (++m_probes > m_probeLimit)
            return false;
        if (m_hashTable[slot] == 0) {
            m_hashTable[slot] = entry + 1;
            end->second = ProbeEnd {slot, probes};
            return true;
        }
        slot = next(slot);
    }
    return false;
}
