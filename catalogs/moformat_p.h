// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef MOFORMAT_P_H
#define MOFORMAT_P_H

#include <cstdint>
#include <cstring>

// The layout of an MO file, read with every offset checked against the size.
namespace MoFormat {

constexpr std::uint32_t Magic = 0x950412de;
constexpr std::uint32_t MagicSwapped = 0xde120495;

// Header fields, by offset.
constexpr std::uint32_t RevisionField = 4;
constexpr std::uint32_t CountField = 8;
constexpr std::uint32_t KeyTableField = 12;
constexpr std::uint32_t TranslationTableField = 16;
constexpr std::uint32_t HashSizeField = 20;
constexpr std::uint32_t HashTableField = 24;
constexpr std::uint32_t HeaderSize = 28;
// Minor revision 1: system-dependent strings.
constexpr std::uint32_t SegmentCountField = 28;
constexpr std::uint32_t SegmentTableField = 32;
constexpr std::uint32_t SysdepCountField = 36;
constexpr std::uint32_t SysdepKeyTableField = 40;
constexpr std::uint32_t SysdepTranslationTableField = 44;
constexpr std::uint32_t SysdepHeaderSize = 48;
constexpr std::uint32_t SegmentsEnd = 0xffffffff;

// A view of the file's bytes in its own byte order.
struct Bytes
{
    const char *data;
    std::uint64_t size;
    bool swapped;

    // Whether `count` items of `itemSize` bytes fit at `offset`.
    bool holds(std::uint64_t offset, std::uint64_t count, std::uint64_t itemSize) const
    {
        return offset <= size && count <= (size - offset) / itemSize;
    }
    // The word at `offset`; 0 past the end, which callers check beforehand.
    std::uint32_t word(std::uint64_t offset) const
    {
        if (!holds(offset, 1, 4))
            return 0;
        std::uint32_t value;
        std::memcpy(&value, data + offset, sizeof value);
        return swapped ? __builtin_bswap32(value) : value;
    }
};

// The hash of the format's table: hashpjw over the text.
inline std::uint32_t hashString(const char *text, std::size_t length)
{
    std::uint32_t hash = 0;
    // The top four bits are folded in and would be cleared at each byte; the
    // next shift drops them anyway, so they are cleared once at the end. That
    // leaves four dependent steps per byte.
#pragma GCC unroll 4
    for (std::size_t i = 0; i < length; ++i) {
        hash = (hash << 4) + static_cast<unsigned char>(text[i]);
        hash ^= (hash >> 24) & 0xf0;
    }
    return hash & 0x0fffffffu;
}

} // namespace MoFormat

#endif
