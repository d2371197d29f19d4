#ifndef MESSAGECATALOG_P_H
#define MESSAGECATALOG_P_H

#include "pluralforms_p.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

// One string of a catalog: its exact bytes, followed in memory by a NUL.
struct MessageString
{
    const char *data;
    std::uint32_t length;
};

// One MO catalog held in memory: the sorted keys and their translations.
class MessageCatalog
{
public:
    enum class ReadStatus { Failed, Empty, Loaded };

    // Reads an MO file (either byte order) from `stream`, starting at its
    // current position. An MO file without strings is Empty.
    static ReadStatus read(std::FILE *stream, std::unique_ptr<MessageCatalog> *catalog);

    std::uint32_t entryCount() const { return static_cast<std::uint32_t>(m_keys.size()); }

    // The translation of `key`, or of the plural entry keyed by `key`, NUL
    // and the plural text (its first form); null when there is neither.
    const char *getTranslatedStrPtr(const char *key, std::size_t length) const;

    // The index of the plural entry whose singular text is `key`, or -1.
    std::ptrdiff_t findPluralEntry(const char *key, std::size_t length) const;
    // The form of plural entry `entry` that the header's formula picks for
    // `n`; null when the translation has no such form.
    const char *pluralForm(std::ptrdiff_t entry, unsigned long n) const;

private:
    enum class Match { None, Exact, Plural };
    Match matchAt(std::size_t entry, const char *key, std::size_t length) const;
    // The entry whose key, or whose singular text, is `key`; -1 if none.
    std::ptrdiff_t find(const char *key, std::size_t length, Match preferred) const;
    std::ptrdiff_t findHashed(const char *key, std::size_t length, Match preferred) const;
    std::ptrdiff_t findSorted(const char *key, std::size_t length, Match preferred) const;

    std::unique_ptr<char[]> m_keyBlock;
    std::unique_ptr<char[]> m_translationBlock;
    std::vector<MessageString> m_keys;
    // The file's own hash table of the keys' singular texts (entry number
    // + 1, 0 for a free slot); empty when the file has none that fits it.
    std::vector<std::uint32_t> m_hashTable;
    std::vector<MessageString> m_translations;
    PluralForms m_pluralForms;
};

#endif
