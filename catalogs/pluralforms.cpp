// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Plural formulas: the C expressions of gettext headers, from the
// conditional operator down to numbers, `n` and parentheses.
//
//   expression = or [ "?" expression ":" expression ]    (right to left)
//   or         = and { "||" and }
//   and        = equality { "&&" equality }
//   equality   = relation { ( "==" | "!=" ) relation }
//   relation   = sum { ( "<" | ">" | "<=" | ">=" ) sum }
//   sum        = product { ( "+" | "-" ) product }
//   product    = unary { ( "*" | "/" | "%" ) unary }
//   unary      = "!" unary | primary
//   primary    = "n" | digits | "(" expression ")"
//
// The parser keeps the operators that wait for their right operand on a
// stack of its own rather than on the call stack, so that no nesting of any
// depth can exhaust it, and writes a program for a stack machine: operands
// and operators in postfix order, with jumps over the operands that "&&",
// "||" and "?:" leave unevaluated, as C leaves them. Parsing and each
// evaluation take time and memory in proportion to the expression's length.
// All arithmetic is that of unsigned long, numbers included: a number too
// large wraps around, as the C library reads it.

#include "pluralforms_p.h"

#include <QtGlobal>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Turns the plural formula of a catalog header into a flat vector of nodes and evaluates it for a
// number. PluralForms::parseHeader finds the form count and the formula on one line and passes the
// formula to parseExpression, which runs PluralParser and takes over its nodes only when the whole
// text parsed. Nodes name their operands by index, and operands are added before the node that
// uses them. Inside the parser a negative index means failure and is handed up to parseAll.
// index() walks the tree from its root and falls back to n != 1 when that gives no answer.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Compares character codes, so neither the locale nor a negative char matters, as it would for the
// C library's isdigit().
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// How tightly each operator binds; the conditional operator least.
enum Precedence : std::uint8_t {
    Conditional = 1,
    LogicalOr,
    LogicalAnd,
    Equality,
    Relational,
    Additive,
    Multiplicative,
    Unary,
};

} // namespace

class PluralParser
{
public:
    using Op = PluralForms::Op;
    using Step = PluralForms::Step;

    PluralParser(const char *begin, const char *end)
        : m_pos(begin)
        , m_end(end)
    { }

    // False when the text is not one whole expression.
    bool parse(std::vector<Step> *program, std::size_t *stackSize)
    {
        for (bool operandDue = true;;) {
            skipSpaces();
            if (operandDue) {
                if (!readOperand(&operandDue))
                    return false;
            } else if (m_pos == m_end) {
                break;
            } else if (!readOperator(&operandDue)) {
                return false;
            }
        }
        if (!closeUntil(Pending::None))
            return false;
        Q_ASSERT(m_depth == 1);
        *program = std::move(m_program);
        *stackSize = m_deepest;
        return true;
    }

private:
    // What waits on the stack: an operator for its right operand, an open
    // parenthesis, a condition for its ":", the operand after ":".
    enum class Pending : std::uint8_t { None, Operator, Parenthesis, Condition, Alternative };
    struct Waiting
    {
        Pending kind;
        Op op;
        std::uint8_t precedence;
        // The step of the jump to set once its target is known.
        std::size_t jump;
    };
    struct BinaryOperator
    {
        char token[3];
        Op op;
        std::uint8_t precedence;
    };
    // Two-character tokens before the one-character ones they start with.
    static constexpr BinaryOperator binaryOperators[] = {
        {"||", Op::OrJump, LogicalOr},
        {"&&", Op::AndJump, LogicalAnd},
        {"==", Op::Equal, Equality},
        {"!=", Op::NotEqual, Equality},
        {"<=", Op::LessEqual, Relational},
        {">=", Op::GreaterEqual, Relational},
        {"<", Op::Less, Relational},
        {">", Op::Greater, Relational},
        {"+", Op::Add, Additive},
        {"-", Op::Subtract, Additive},
        {"*", Op::Multiply, Multiplicative},
        {"/", Op::Divide, Multiplicative},
        {"%", Op::Modulo, Multiplicative},
    };

    // "(" and "!" leave the operand due; "n" and a number complete it.
    bool readOperand(bool *operandDue)
    {
        if (m_pos == m_end)
            return false;
        const char c = *m_pos;
        if (c == '(' || c == '!') {
            ++m_pos;
            m_waiting.push_back(c == '(' ? Waiting {Pending::Parenthesis, Op::Number, 0, 0}
                                         : Waiting {Pending::Operator, Op::Not, Unary, 0});
            return true;
        }
        if (c == 'n') {
            ++m_pos;
            emitValue(Op::Variable, 0);
        } else if (isDigit(c)) {
            emitValue(Op::Number, readNumber());
        } else {
            return false;
        }
        *operandDue = false;
        return true;
    }

    // After an operand: a binary operator, "?", ":" or ")".
    bool readOperator(bool *operandDue)
    {
        const char c = *m_pos;
        if (c == ')') {
            ++m_pos;
            if (!closeUntil(Pending::Parenthesis))
                return false;
            m_waiting.pop_back();
            return true;
        }
        if (c == '?') {
            ++m_pos;
            reduce(LogicalOr);
            m_waiting.push_back(
                {Pending::Condition, Op::Number, Conditional, emitJump(Op::JumpIfZero)});
            *operandDue = true;
            return true;
        }
        if (c == ':') {
            ++m_pos;
            if (!closeUntil(Pending::Condition))
                return false;
            // The other operand starts without the value of this one.
            Waiting &condition = m_waiting.back();
            const std::size_t skip = emitJump(Op::Jump);
            --m_depth;
            m_program[condition.jump].value = m_program.size();
            condition = Waiting {Pending::Alternative, Op::Number, Conditional, skip};
            *operandDue = true;
            return true;
        }
        for (const BinaryOperator &binary : binaryOperators) {
            const std::size_t length = std::strlen(binary.token);
            if (std::size_t(m_end - m_pos) < length
                || std::memcmp(m_pos, binary.token, length) != 0)
                continue;
            m_pos += length;
            reduce(binary.precedence);
            const bool jumps = binary.op == Op::AndJump || binary.op == Op::OrJump;
            m_waiting.push_back(
                {Pending::Operator, binary.op, binary.precedence, jumps ? emitJump(binary.op) : 0});
            *operandDue = true;
            return true;
        }
        return false;
    }

    // Digits, wrapping around past the largest value.
    unsigned long readNumber()
    {
        unsigned long value = 0;
        for (; m_pos < m_end && isDigit(*m_pos); ++m_pos)
            value = value * 10 + static_cast<unsigned long>(*m_pos - '0');
        return value;
    }

    // Writes the operators that bind at least as tightly as `precedence`:
    // their operands are complete.
    void reduce(std::uint8_t precedence)
    {
        while (!m_waiting.empty() && m_waiting.back().kind == Pending::Operator
               && m_waiting.back().precedence >= precedence) {
            emitOperator(m_waiting.back());
            m_waiting.pop_back();
        }
    }

    // Completes every operator and conditional down to the innermost
    // `until`, which stays; false when another opening comes first, or no
    // `until` (None: none of either may remain).
    bool closeUntil(Pending until)
    {
        while (!m_waiting.empty()) {
            const Waiting &top = m_waiting.back();
            if (top.kind == until)
                return true;
            if (top.kind == Pending::Operator)
                emitOperator(top);
            else if (top.kind == Pending::Alternative)
                m_program[top.jump].value = m_program.size();
            else
                return false;
            m_waiting.pop_back();
        }
        return until == Pending::None;
    }

    void emitOperator(const Waiting &waiting)
    {
        Q_ASSERT(waiting.kind == Pending::Operator);
        if (waiting.op == Op::AndJump || waiting.op == Op::OrJump) {
            m_program.push_back({Op::ToBool, 0});
            m_program[waiting.jump].value = m_program.size();
            return;
        }
        m_program.push_back({waiting.op, 0});
        if (waiting.op != Op::Not)
            --m_depth;
    }

    void emitValue(Op op, unsigned long value)
    {
        m_program.push_back({op, value});
        m_deepest = std::max(m_deepest, ++m_depth);
    }

    // The step of the jump, whose target comes later. Only a plain jump
    // keeps the value where the operand after it is evaluated.
    std::size_t emitJump(Op op)
    {
        m_program.push_back({op, 0});
        if (op != Op::Jump)
            --m_depth;
        return m_program.size() - 1;
    }

    void skipSpaces()
    {
        while (m_pos < m_end && isSpace(*m_pos))
            ++m_pos;
    }

    const char *m_pos;
    const char *const m_end;
    std::vector<Waiting> m_waiting;
    std::vector<Step> m_program;
    // The values on the machine's stack after the steps written, and the most.
    std::size_t m_depth = 0;
    std::size_t m_deepest = 0;
};

void PluralForms::clear()
{
    m_program.clear();
    m_stackSize = 0;
}

bool PluralForms::parseExpression(const char *expression, std::size_t length)
{
    clear();
    m_formCount = ULONG_MAX;
    if (!expression)
        return false;
    std::vector<Step> program;
    std::size_t stackSize = 0;
    if (!PluralParser(expression, expression + length).parse(&program, &stackSize))
        return false;
    m_program = std::move(program);
    m_stackSize = stackSize;
    return true;
}

// The number of forms that "nplurals=" gives in [from, to); false without.
bool PluralForms::parseFormCount(const char *from, const char *to)
{
    static const char key[] = "nplurals=";
    // The line is not NUL-terminated, so the search is bounded by length.
    const void *found = memmem(from, std::size_t(to - from), key, sizeof key - 1);
    if (!found)
        return false;
    const char *p = static_cast<const char *>(found) + sizeof key - 1;
    while (p < to && isSpace(*p))
        ++p;
    if (p == to || !isDigit(*p))
        return false;
    unsigned long count = 0;
    for (; p < to && isDigit(*p); ++p)
        count = count > ULONG_MAX / 10 ? ULONG_MAX
                                       : count * 10 + static_cast<unsigned long>(*p - '0');
    m_formCount = count;
    return true;
}

bool PluralForms::parseHeader(const char *header, std::size_t length)
{
    static const char field[] = "Plural-Forms:";
    const std::size_t fieldLength = sizeof(field) - 1;
    const char *const end = header + length;
    for (const char *line = header; line < end;) {
        const char *lineEnd = static_cast<const char *>(std::memchr(line, '\n', end - line));
        if (!lineEnd)
            lineEnd = end;
        if (static_cast<std::size_t>(lineEnd - line) >= fieldLength
            && std::memcmp(line, field, fieldLength) == 0) {
            if (!parseFormCount(line + fieldLength, lineEnd))
                break;
            // "plural=" that is not the tail of "nplurals=".
            for (const char *p = line + fieldLength; lineEnd - p >= 7; ++p) {
                if (std::memcmp(p, "plural=", 7) == 0 && p[-1] != 'n') {
                    const char *expression = p + 7;
                    const char *stop = static_cast<const char *>(
                        std::memchr(expression, ';', lineEnd - expression));
                    const unsigned long formCount = m_formCount;
                    if (!parseExpression(
                            expression,
                            static_cast<std::size_t>((stop ? stop : lineEnd) - expression)))
                        break;
                    m_formCount = formCount;
                    return true;
                }
            }
            break;
        }
        line = lineEnd + 1;
    }
    // Without a usable formula, the fallback's two forms.
    clear();
    m_formCount = 2;
    return false;
}

// As GNU gettext's own runtime: a division by zero gives the first form.
unsigned long PluralForms::index(unsigned long n) const
{
    if (m_program.empty())
        return n != 1 ? 1 : 0;
    unsigned long result;
    return evaluate(n, &result) ? result : 0;
}

// False when the program divides by zero. Real formulas hold a few values
// at once; only one that holds more than the inline stack takes memory, and
// without it has no answer either.
bool PluralForms::evaluate(unsigned long n, unsigned long *result) const
{
    constexpr std::size_t InlineStackSize = 32;
    unsigned long inlineStack[InlineStackSize];
    std::unique_ptr<unsigned long[]> heapStack;
    unsigned long *stack = inlineStack;
    if (m_stackSize > InlineStackSize) {
        heapStack.reset(new (std::nothrow) unsigned long[m_stackSize]);
        if (!heapStack)
            return false;
        stack = heapStack.get();
    }
    std::size_t size = 0;
    const std::size_t steps = m_program.size();
    for (std::size_t at = 0; at < steps;) {
        const Step &step = m_program[at++];
        switch (step.op) {
        case Op::Number:
        case Op::Variable:
            Q_ASSERT(size < m_stackSize);
            stack[size++] = step.op == Op::Number ? step.value : n;
            continue;
        case Op::Not:
            stack[size - 1] = !stack[size - 1];
            continue;
        case Op::ToBool:
            stack[size - 1] = stack[size - 1] != 0;
            continue;
        case Op::Jump:
            at = step.value;
            continue;
        case Op::JumpIfZero:
            if (stack[--size] == 0)
                at = step.value;
            continue;
        case Op::AndJump:
        case Op::OrJump:
            if ((stack[size - 1] != 0) == (step.op == Op::OrJump)) {
                stack[size - 1] = stack[size - 1] != 0;
                at = step.value;
            } else {
                --size;
            }
            continue;
        default:
            break;
        }
        Q_ASSERT(size >= 2);
        const unsigned long b = stack[--size];
        unsigned long &a = stack[size - 1];
        switch (step.op) {
        case Op::Multiply:
            a *= b;
            break;
        case Op::Divide:
        case Op::Modulo:
            if (b == 0)
                return false;
            a = step.op == Op::Divide ? a / b : a % b;
            break;
        case Op::Add:
            a += b;
            break;
        case Op::Subtract:
            a -= b;
            break;
        case Op::Less:
            a = a < b;
            break;
        case Op::Greater:
            a = a > b;
            break;
        case Op::LessEqual:
            a = a <= b;
            break;
        case Op::GreaterEqual:
            a = a >= b;
            break;
        case Op::Equal:
            a = a == b;
            break;
        case Op::NotEqual:
            a = a != b;
            break;
        default:
            Q_UNREACHABLE();
        }
    }
    Q_ASSERT(size == 1);
    *result = stack[0];
    return true;
}
