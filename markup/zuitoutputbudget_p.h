// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef ZUITOUTPUTBUDGET_P_H
#define ZUITOUTPUTBUDGET_P_H

#include <QtGlobal>

// What one rendering may still produce. Every character added to any text
// counts, so the budget bounds the work as well as the result.
class ZuitOutputBudget
{
public:
    // Rendering may produce this many characters per input character, plus
    // the allowance. Patterns repeat their content (a link without target
    // shows it twice), so nested ones multiply it; legitimate messages stay
    // far below.
    static constexpr qsizetype growth = 16;
    static constexpr qsizetype allowance = 4096;

    explicit ZuitOutputBudget(qsizetype inputSize)
        : m_limit(inputSize * growth + allowance)
        , m_left(m_limit)
    { }

    void spend(qsizetype size) { m_left -= size; }
    bool exhausted() const { return m_left < 0; }
    qsizetype limit() const { return m_limit; }

private:
    qsizetype m_limit;
    qsizetype m_left;
};

#endif
