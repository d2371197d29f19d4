// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef SYSTEMDEPENDENTSTRINGS_P_H
#define SYSTEMDEPENDENTSTRINGS_P_H

#include "moformat_p.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The system-dependent strings of an MO file of minor revision 1 (such as
// "%<PRIu64> files"), expanded for this platform as the C library expands
// them, and the file's hash table with their keys added. Pairs that use a
// segment unknown here are dropped, as the C library drops them.
class SystemDependentStrings
{
public:
    struct Text
    {
        std::uint32_t offset; // in text()
        std::uint32_t length; // without the NUL that follows
    };

    // False for a file whose tables are damaged. Throws std::bad_alloc.
    bool expand(const MoFormat::Bytes &file, std::uint32_t stringCount, std::uint32_t hashSize,
                std::uint32_t hashTable);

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
    bool expandString(const MoFormat::Bytes &file, std::uint32_t at,
                      const std::vector<const char *> &values, Text *text, bool *usable);
    bool addToHashTable(std::uint32_t entry, Text key);

    std::vector<char> m_text;
    std::vector<Text> m_keys;
    std::vector<Text> m_translations;
    std::vector<std::uint32_t> m_hashTable;
};

#endif
