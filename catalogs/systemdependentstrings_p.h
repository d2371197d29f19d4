// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef SYSTEMDEPENDENTSTRINGS_P_H
#define SYSTEMDEPENDENTSTRINGS_P_H

#include "moformat_p.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// The system-dependent strings of an MO file of minor revision 1 (such as
// "%<PRIu64> files"), expanded for this platform as the C library expands
// them, and the file's hash table with their keys added. Pairs that use a
// segment unknown here are dropped, as the C library drops them. Expanding
// costs at most a fixed multiple of the file's size (see work()).
class SystemDependentStrings
{
public:
    struct Text
    {
        std::uint32_t offset; // in text()
        std::uint32_t length; // without the NUL that follows
    };

    // False for a file whose tables are damaged, or that would expand to
    // more than a multiple of its size. Throws std::bad_alloc.
    bool expand(const MoFormat::Bytes &file, std::uint32_t stringCount, std::uint32_t hashSize,
                std::uint32_t hashTable);
    // The steps that expand() took: bytes written (also of strings dropped),
    // segments and descriptor pairs read, hash slots copied and probed. Never
    // more than WorkPerByte for each byte of the file.
    std::uint64_t work() const { return m_work; }
    static constexpr std::uint64_t WorkPerByte = 32;

    std::size_t count() const { return m_keys.size(); }
    const char *text() const { return m_text.data(); }
    Text key(std::size_t i) const { return m_keys[i]; }
    Text translation(std::size_t i) const { return m_translations[i]; }
    // The augmented hash table; empty when the file has no such strings.
    const std::vector<std::uint32_t> &hashTable() const { return m_hashTable; }

    // The text that a segment name such as "PRIu64" stands for; null when
    // there is none.
    static const char *segmentValue(const char *name);

private:
    // Where the probe sequence of a hash ended last: the slot it filled, and
    // how many it had looked at up to it.
    struct ProbeEnd
    {
        std::uint32_t slot;
        std::uint32_t probes;
    };
    using ProbeEnds = std::unordered_map<std::uint32_t, ProbeEnd>;

    bool expandString(const MoFormat::Bytes &file, std::uint32_t at,
                      const std::vector<const char *> &values, Text *text, bool *usable);
    bool addToHashTable(std::uint32_t entry, Text key, ProbeEnds *ends);

    std::uint64_t m_work = 0;
    // Bytes written, kept or not, and slots probed: each within its limit.
    std::uint64_t m_expanded = 0;
    std::uint64_t m_expansionLimit = 0;
    std::uint64_t m_probes = 0;
    std::uint64_t m_probeLimit = 0;
    std::vector<char> m_text;
    std::vector<Text> m_keys;
    std::vector<Text> m_translations;
    std::vector<std::uint32_t> m_hashTable;
};

#endif
