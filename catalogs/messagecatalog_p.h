#ifndef MESSAGECATALOG_P_H
#define MESSAGECATALOG_P_H

#include "pluralforms_p.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

// One string of a catalog: its exact bytes, followed in memory by a NUL.
struct MessageString
{
    const char *data;
    std::uint32_t length;
};

// One MO catalog held in memory: the whole file, read at once and checked
// when loaded, so that lookups read its tables in place.
class MessageCatalog
{
public:
    enum class ReadStatus { Failed, Empty, Loaded };

    // Reads an MO file (either byte order) from `stream`, starting at its
    // current position. An MO file without strings is Empty.
    static ReadStatus read(std::FILE *stream, std::unique_ptr<MessageCatalog> *catalog);

    // The translation of `key`, or of the plural entry keyed by `key`, NUL
    // and the plural text (its first form); null when there is neither.
    const char *getTranslatedStrPtr(const char *key, std::size_t length) const;
    // The same with its length; `data` null when there is none.
    MessageString translation(const char *key, std::size_t length) const;
    // The entry that translation() answers from, -1 when there is none, and
    // that entry's translation: entries are numbered 0 to count() - 1.
    std::ptrdiff_t translationEntry(const char *key, std::size_t length) const;
    MessageString translationOfEntry(std::size_t entry) const;
    std::size_t count() const { return m_count; }
    // The form for `n` of the plural entry of `key` that the header's formula
    // picks (none when the translation lacks that form); without such an
    // entry, the translation of `key` when n is 1, else of `plural`.
    MessageString pluralTranslation(const char *key, std::size_t keyLength, const char *plural,
                                    std::size_t pluralLength, unsigned long n) const;

private:
    enum class Match { None, Exact, Plural };
    Match matchAt(std::size_t entry, const char *key, std::size_t length) const;
    // The entry whose key, or whose singular text, is `key`; -1 if none.
    std::ptrdiff_t find(const char *key, std::size_t length, Match preferred) const;
    std::ptrdiff_t findHashed(const char *key, std::size_t length, Match preferred) const;
    std::ptrdiff_t findSorted(const char *key, std::size_t length, Match preferred) const;
    MessageString pluralForm(std::size_t entry, unsigned long n) const;

    bool checkStringTable(std::uint32_t table) const;
    bool checkHashTable() const;
    std::uint32_t wordAt(std::uint64_t offset) const;
    MessageString stringAt(std::uint32_t table, std::size_t entry) const;
    MessageString keyAt(std::size_t entry) const { return stringAt(m_keyTable, entry); }
    MessageString translationAt(std::size_t entry) const
    {
        return stringAt(m_translationTable, entry);
    }
    std::uint32_t hashSlot(std::uint32_t slot) const { return wordAt(m_hashTable + 4ull * slot); }

    std::unique_ptr<char[]> m_file;
    std::uint64_t m_size = 0;
    bool m_swapped = false;
    std::uint32_t m_count = 0;
    std::uint32_t m_keyTable = 0;
    std::uint32_t m_translationTable = 0;
    // The file's own hash table of the keys' singular texts (entry number
    // + 1, 0 for a free slot); size 0 when the file has none that fits.
    std::uint32_t m_hashSize = 0;
    std::uint32_t m_hashTable = 0;
    PluralForms m_pluralForms;
};

#endif
