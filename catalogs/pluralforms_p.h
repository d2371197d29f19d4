// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef PLURALFORMS_P_H
#define PLURALFORMS_P_H

#include <zx6i18n_export.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// The plural formula of a catalog header ("Plural-Forms: nplurals=3;
// plural=EXPR;"), parsed once into a program for a small stack machine.
// Without a usable formula the form index is that of `n != 1`. Exported for
// the catalog checker.
class ZX6I18N_EXPORT PluralForms
{
public:
    // Reads the formula from the text of a catalog header; false (and the
    // fallback kept) when it is missing or malformed.
    bool parseHeader(const char *header, std::size_t length);
    // Parses a bare expression such as "n%10==1 ? 0 : 1".
    bool parseExpression(const char *expression, std::size_t length);

    // The formula's value for `n`; 0 when it divides by zero for `n`.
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
        // 1 for a value that is not 0.
        ToBool,
        // Jumps take the step at `value` next. JumpIfZero takes the value
        // off; AndJump and OrJump jump with it (the result of "&&" or "||"
        // decided by the left operand) or else take it off.
        Jump,
        JumpIfZero,
        AndJump,
        OrJump,
    };
    struct Step
    {
        Op op;
        // The number, or where a jump goes.
        unsigned long value;
    };

    bool evaluate(unsigned long n, unsigned long *result) const;
    bool parseFormCount(const char *from, const char *to);
    void clear();

    // Empty for the fallback.
    std::vector<Step> m_program;
    // The most values that the program holds at once.
    std::size_t m_stackSize = 0;
    unsigned long m_formCount = 2;
};

#endif
