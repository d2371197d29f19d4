// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef PLURALFORMS_P_H
#define PLURALFORMS_P_H

#include <zx6i18n_export.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

// The plural formula of a catalog header ("Plural-Forms: nplurals=3;
// plural=EXPR;"), parsed once into a small expression tree. Without a usable
// formula the form index is that of `n != 1`. Exported for the catalog checker.
class ZX6I18N_EXPORT PluralForms
{
public:
    // Longest formula accepted, and the deepest nesting of its tree.
    static constexpr std::size_t MaxExpressionLength = 1024;
    static constexpr int MaxDepth = 64;

    // Reads the formula from the text of a catalog header; false (and the
    // fallback kept) when it is missing or malformed.
    bool parseHeader(const char *header, std::size_t length);
    // Parses a bare expression such as "n%10==1 ? 0 : 1".
    bool parseExpression(const char *expression, std::size_t length);

    unsigned long index(unsigned long n) const;
    // The header's "nplurals=": an index at or past it is none of the
    // forms. Unbounded for a bare expression.
    unsigned long formCount() const { return m_formCount; }

private:
    friend class PluralParser;

    enum class Op : std::uint8_t {
        Number,
        Variable,
        Not,
        Multiply,
        Divide,
        Modulo,
        Add,
        Subtract,
        Less,
        Greater,
        LessEqual,
        GreaterEqual,
        Equal,
        NotEqual,
        And,
        Or,
        Conditional,
    };
    struct Node
    {
        Op op;
        std::uint8_t depth;
        std::int16_t operands[3];
        unsigned long value;
    };

    bool evaluate(int node, unsigned long n, unsigned long *result) const;
    bool parseFormCount(const char *from, const char *to);

    std::vector<Node> m_nodes;
    int m_root = -1;
    unsigned long m_formCount = 2;
};

#endif
