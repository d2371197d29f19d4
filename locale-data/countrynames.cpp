// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "countrynames_p.h"

#include "countrynamefolding_p.h"

using CountryNameFolding::Dropped;
using CountryNameFolding::fold;

namespace {

// How a name, normalised, relates to the normalised input.
enum class Overlap {
    Empty, // it normalises to nothing
    None,
    Exact,
    Partial, // one is a prefix (or suffix) of the other
};

enum class End { Front, Back };

// The next unit of `name` that normalisation keeps, folded, walking from
// `*at` towards the other end; Dropped when there is none.
char32_t nextKept(QStringView name, End from, qsizetype *at)
{
    while (from == End::Front ? *at < name.size() : *at > 0) {
        const char32_t folded = fold(name[from == End::Front ? (*at)++ : --*at].unicode());
        if (folded != Dropped)
            return folded;
    }
    return Dropped;
}

// Whether one starts (from the front) or ends (from the back) with the
// other. From the back, never Empty for a name not Empty from the front.
Overlap overlapAt(End from, QStringView name, QStringView normalized)
{
    qsizetype at = from == End::Front ? 0 : name.size();
    qsizetype matched = 0;
    for (;;) {
        const char32_t unit = nextKept(name, from, &at);
        if (unit == Dropped) {
            if (matched == 0)
                return Overlap::Empty;
            return matched == normalized.size() ? Overlap::Exact : Overlap::Partial;
        }
        if (matched == normalized.size())
            return Overlap::Partial;
        const qsizetype wanted = from == End::Front ? matched : normalized.size() - 1 - matched;
        if (unit != normalized[wanted].unicode())
            return Overlap::None;
        ++matched;
    }
}

} // namespace

void CountryNames::append(CountryKey key, QStringView name)
{
    if (name.isEmpty())
        return;
    m_names.append({m_text.size(), name.size(), key});
    m_text.append(name);
}

QChar *CountryNames::beginName(CountryKey key, qsizetype maxLength)
{
    const qsizetype offset = m_text.size();
    m_text.resize(offset + maxLength);
    m_names.append({offset, 0, key});
    return m_text.data() + offset;
}

void CountryNames::endName(const QChar *end)
{
    Name &name = m_names.last();
    name.length = end - (m_text.constData() + name.offset);
    Q_ASSERT(name.length >= 0 && name.offset + name.length <= m_text.size());
    m_text.truncate(name.offset + name.length);
    if (name.length == 0)
        m_names.removeLast();
}

void CountryNames::reserve(qsizetype names, qsizetype units)
{
    m_names.reserve(names);
    m_text.reserve(units);
}

CountryKey CountryNames::exactMatch(QStringView normalized) const
{
    Q_ASSERT(!normalized.isEmpty());
    for (qsizetype i = 0; i < size(); ++i) {
        if (overlapAt(End::Front, name(i), normalized) == Overlap::Exact)
            return key(i);
    }
    return 0;
}

void CountryNames::collectPartial(QStringView normalized, CountryCandidates &candidates) const
{
    Q_ASSERT(!normalized.isEmpty());
    for (qsizetype i = 0; i < size() && !candidates.several; ++i) {
        const Overlap front = overlapAt(End::Front, name(i), normalized);
        Q_ASSERT(front != Overlap::Exact);
        if (front == Overlap::Partial
            || (front == Overlap::None
                && overlapAt(End::Back, name(i), normalized) == Overlap::Partial))
            candidates.add(key(i));
    }
}
