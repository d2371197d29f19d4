// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "countrynameindex_p.h"

#include "countrynamefolding_p.h"

#include <algorithm>
#include <numeric>

namespace {

// Folds the country names of several languages into one block of text and finds the country for a
// normalised input. build() must run before the lookups: it writes each name behind the kept ones,
// lets add() keep or reject it, then sorts entry numbers twice, by name and, with this comparison,
// by name read backwards. match() tries the hash for the whole text first and falls back on
// collectPartial(), which relies on both orders.
bool reversedBefore(QStringView a, QStringView b)
{
    return std::lexicographical_compare(a.crbegin(), a.crend(), b.crbegin(), b.crend());
}

} // namespace

void CountryNameIndex::build(const QList<const CountryNames *> &languages)
{
    *this = CountryNameIndex();
    qsizetype units = 0;
    qsizetype names = 0;
    for (const CountryNames *language : languages) {
        units += language->units();
        names += language->size();
    }
    // Normalising never lengthens a name: the block is not reallocated and
    // the views that the hash holds stay valid.
    m_names.resize(units);
    m_entries.reserve(names);
    m_byName.reserve(names);
    qsizetype used = 0;
    for (const CountryNames *language : languages) {
        for (qsizetype i = 0; i < language->size(); ++i) {
            // The name is folded in place behind the kept text, and used moves on only when add()
            // keeps it. With "chad" kept in units 0 to 3, a second "chad" is written at 4,
            // rejected, and overwritten by the next name.
            QChar *const begin = m_names.data() + used;
            QChar *end = begin;
            for (const QChar c : language->name(i)) {
                const char32_t folded = CountryNameFolding::fold(c.unicode());
                if (folded != CountryNameFolding::Dropped)
                    *end++ = QChar(char16_t(folded));
            }
            if (add(used, end - begin, language->key(i)))
                used += end - begin;
        }
    }
    Q_ASSERT(used <= units);

    m_sorted.resize(m_entries.size());
    std::iota(m_sorted.begin(), m_sorted.end(), 0);
    m_reversed = m_sorted;
    std::sort(m_sorted.begin(), m_sorted.end(),
              [this](qsizetype a, qsizetype b) { return nameOf(a) < nameOf(b); });
    std::sort(m_reversed.begin(), m_reversed.end(),
              [this](qsizetype a, qsizetype b) { return reversedBefore(nameOf(a), nameOf(b)); });
}

// The name at `offset`, just written after the names kept so far, is kept
// when it is new (true); a known one is written over by the next.
bool CountryNameIndex::add(qsizetype offset, qsizetype length, CountryKey key)
{
    if (length == 0)
        return false;
    const QStringView name = QStringView(m_names).sliced(offset, length);
    const auto known = m_byName.constFind(name);
    if (known == m_byName.constEnd()) {
        m_entries.append({offset, length, key, 0});
        m_byName.insert(name, m_entries.size() - 1);
        return true;
    }
    Entry &entry = m_entries[*known];
    // Two countries are enough to make a partial match ambiguous, so a third is not recorded: keys
    // 5, 9 and 12 under one name leave first 5 and other 9.
    if (entry.first != key && entry.other == 0)
        entry.other = key;
    return false;
}

CountryKey CountryNameIndex::exactMatch(QStringView normalized) const
{
    const auto exact = m_byName.constFind(normalized);
    return exact != m_byName.constEnd() ? m_entries.at(*exact).first : 0;
}

CountryKey CountryNameIndex::match(QStringView normalized) const
{
    Q_ASSERT(!normalized.isEmpty());
    // An exact name answers with its first country even when another one shares it; other counts
    // in partial matches alone.
    if (const CountryKey exact = exactMatch(normalized))
        return exact;
    CountryCandidates candidates;
    collectPartial(normalized, candidates);
    return candidates.several ? 0 : candidates.first;
}

void CountryNameIndex::addCandidates(qsizetype entry, CountryCandidates &candidates) const
{
    candidates.add(m_entries.at(entry).first);
    candidates.add(m_entries.at(entry).other);
}

void CountryNameIndex::collectPartial(QStringView name, CountryCandidates &candidates) const
{
    // Names that the input starts or ends with.
    for (qsizetype length = 1; length < name.size() && !candidates.several; ++length) {
        // For "abc" this looks up "a", "c", "ab" and "bc"; the full text is left out because
        // match() has already looked for it.
        for (const QStringView part : {name.first(length), name.last(length)}) {
            const auto it = m_byName.constFind(part);
            if (it != m_byName.constEnd())
                addCandidates(*it, candidates);
        }
    }
    // Names that start with the input.
    const auto before
        = [this](qsizetype entry, QStringView wanted) { return nameOf(entry) < wanted; };
    // Names with this prefix stand together from the lower bound on: "nor" among niger, norge,
    // norway, oman starts at norge and stops at oman.
    for (auto it = std::lower_bound(m_sorted.cbegin(), m_sorted.cend(), name, before);
         it != m_sorted.cend() && !candidates.several && nameOf(*it).startsWith(name); ++it)
        addCandidates(*it, candidates);
    // Names that end with the input.
    const auto reversedEarlier = [this](qsizetype entry, QStringView wanted) {
        // Reversed order turns a suffix into a prefix: "land" is sought as "dnal", which "dnalnif"
        // (finland) starts with.
        return reversedBefore(nameOf(entry), wanted);
    };
    for (auto it = std::lower_bound(m_reversed.cbegin(), m_reversed.cend(), name, reversedEarlier);
         it != m_reversed.cend() && !candidates.several && nameOf(*it).endsWith(name); ++it)
        addCandidates(*it, candidates);
}
