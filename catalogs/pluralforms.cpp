// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "pluralforms_p.h"

#include <climits>
#include <cstring>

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

} // namespace

// Recursive descent over the C expression grammar of plural formulas, from
// the conditional operator down to numbers, `n` and parentheses.
class PluralParser
{
public:
    using Op = PluralForms::Op;
    using Node = PluralForms::Node;

    // Borrows the text and the node vector, which have to outlive the parser. The text needs no
    // NUL at its end, as reads are checked against m_end.
    PluralParser(const char *begin, const char *end, std::vector<Node> *nodes)
        : m_pos(begin)
        , m_end(end)
        , m_nodes(nodes)
    { }

    // Text left over after a complete expression is a failure: "n 1" parses as n, stops before the
    // 1 and yields -1.
    int parseAll()
    {
        const int root = conditional();
        skipSpaces();
        return m_pos == m_end ? root : -1;
    }

private:
    int conditional()
    {
        // Bounds the parser's own recursion, so that a long run of parentheses fails instead of
        // exhausting the stack. The failing return leaves the count raised, which does not matter
        // because a failure ends the whole parse.
        if (++m_nesting > PluralForms::MaxDepth)
            return -1;
        int result = logicalOr();
        if (result >= 0 && accept("?")) {
            // Both branches are full conditionals, so the operator groups to the right: in "n==1 ?
            // 0 : n==2 ? 1 : 2" the second conditional is the false branch of the first.
            const int whenTrue = conditional();
            const int whenFalse = whenTrue >= 0 && accept(":") ? conditional() : -1;
            result = whenFalse >= 0 ? add(Op::Conditional, result, whenTrue, whenFalse) : -1;
        }
        --m_nesting;
        return result;
    }

    // Each pass makes the tree so far the left operand of a new node, so chains group to the left.
    // A failed right side turns `left` into -1 through binary(), which ends the loop. The other
    // binary levels work the same way.
    int logicalOr()
    {
        int left = logicalAnd();
        while (left >= 0 && accept("||"))
            left = binary(Op::Or, left, logicalAnd());
        return left;
    }

    int logicalAnd()
    {
        int left = equality();
        while (left >= 0 && accept("&&"))
            left = binary(Op::And, left, equality());
        return left;
    }

    int equality()
    {
        int left = relational();
        while (left >= 0) {
            if (accept("=="))
                left = binary(Op::Equal, left, relational());
            else if (accept("!="))
                left = binary(Op::NotEqual, left, relational());
            else
                break;
        }
        return left;
    }

    int relational()
    {
        int left = additive();
        while (left >= 0) {
            // The longer operators are tried first: if "<" came before "<=", it would match the
            // start of "<=" and leave a "=" where an operand has to begin.
            if (accept("<="))
                left = binary(Op::LessEqual, left, additive());
            else if (accept(">="))
                left = binary(Op::GreaterEqual, left, additive());
            else if (accept("<"))
                left = binary(Op::Less, left, additive());
            else if (accept(">"))
                left = binary(Op::Greater, left, additive());
            else
                break;
        }
        return left;
    }

    // Grouping to the left matters for subtraction: n-2-1 is (n-2)-1, not n-(2-1).
    int additive()
    {
        int left = multiplicative();
        while (left >= 0) {
            if (accept("+"))
                left = binary(Op::Add, left, multiplicative());
            else if (accept("-"))
                left = binary(Op::Subtract, left, multiplicative());
            else
                break;
        }
        return left;
    }

    int multiplicative()
    {
        int left = unary();
        while (left >= 0) {
            if (accept("*"))
                left = binary(Op::Multiply, left, unary());
            else if (accept("/"))
                left = binary(Op::Divide, left, unary());
            else if (accept("%"))
                left = binary(Op::Modulo, left, unary());
            else
                break;
        }
        return left;
    }

    // Negation binds tighter than the binary operators, so "!n%2" is (!n)%2. There is no unary
    // minus or plus; "-1" fails in primary().
    int unary()
    {
        skipSpaces();
        // "!=" never starts an operand, so a single '!' here is negation.
        if (accept("!")) {
            // A run of '!' recurses here without passing through conditional(), so it has to be
            // counted as well.
            if (++m_nesting > PluralForms::MaxDepth)
                return -1;
            const int operand = unary();
            --m_nesting;
            return operand >= 0 ? add(Op::Not, operand, -1, -1) : -1;
        }
        return primary();
    }

    int primary()
    {
        skipSpaces();
        if (accept("(")) {
            // Parentheses get no node of their own; the inner root stands for the group. They
            // count towards m_nesting but not towards the depth of the tree.
            const int inner = conditional();
            return inner >= 0 && accept(")") ? inner : -1;
        }
        if (m_pos < m_end && *m_pos == 'n') {
            ++m_pos;
            return add(Op::Variable, -1, -1, -1);
        }
        if (m_pos < m_end && isDigit(*m_pos))
            return number();
        return -1;
    }

    int number()
    {
        unsigned long value = 0;
        while (m_pos < m_end && isDigit(*m_pos)) {
            const unsigned long digit = static_cast<unsigned long>(*m_pos - '0');
            // Tests before multiplying whether value * 10 + digit still fits. With a limit of 255,
            // 25 followed by 5 passes, as 25 <= (255 - 5) / 10, while 25 followed by 6 fails, as
            // (255 - 6) / 10 is 24.
            if (value > (static_cast<unsigned long>(-1) - digit) / 10)
                return -1;
            value = value * 10 + digit;
            ++m_pos;
        }
        const int node = add(Op::Number, -1, -1, -1);
        if (node >= 0)
            (*m_nodes)[static_cast<std::size_t>(node)].value = value;
        return node;
    }

    // The calling loops have checked `left` already, so only `right` can be a failure here.
    int binary(Op op, int left, int right) { return right >= 0 ? add(op, left, right, -1) : -1; }

    // Appends a node one level deeper than its deepest operand and returns its index; -1 marks an
    // unused operand. "n%10==1" gives n, 10, %, 1 and == at indexes 0 to 4, with depths 1, 1, 2, 1
    // and 3, and index 4 is the root.
    int add(Op op, int a, int b, int c)
    {
        int depth = 0;
        for (int operand : {a, b, c}) {
            if (operand >= 0 && (*m_nodes)[static_cast<std::size_t>(operand)].depth > depth)
                depth = (*m_nodes)[static_cast<std::size_t>(operand)].depth;
        }
        // Bounds the recursion of the evaluation, left-leaning chains included.
        if (depth + 1 > PluralForms::MaxDepth || m_nodes->size() >= 32767)
            return -1;
        // The limits above make the narrowing casts lossless: the largest index is 32766, which
        // fits int16_t, and the depth is at most MaxDepth.
        m_nodes->push_back(Node {op,
                                 static_cast<std::uint8_t>(depth + 1),
                                 {static_cast<std::int16_t>(a), static_cast<std::int16_t>(b),
                                  static_cast<std::int16_t>(c)},
                                 0});
        return static_cast<int>(m_nodes->size() - 1);
    }

    // Moves past the token only on a match, so callers can try one operator after another at the
    // same place. Spaces are skipped either way.
    bool accept(const char *token)
    {
        skipSpaces();
        const std::size_t length = std::strlen(token);
        if (static_cast<std::size_t>(m_end - m_pos) < length
            || std::memcmp(m_pos, token, length) != 0)
            return false;
        m_pos += length;
        return true;
    }

    void skipSpaces()
    {
        while (m_pos < m_end && isSpace(*m_pos))
            ++m_pos;
    }

    const char *m_pos;
    const char *const m_end;
    std::vector<Node> *const m_nodes;
    int m_nesting = 0;
};

bool PluralForms::parseExpression(const char *expression, std::size_t length)
{
    // The old formula goes first, so any failure below leaves the object on the n != 1 fallback,
    // with an unbounded form count.
    m_nodes.clear();
    m_root = -1;
    m_formCount = ULONG_MAX;
    if (!expression || length > MaxExpressionLength)
        return false;
    std::vector<Node> nodes;
    const int root = PluralParser(expression, expression + length, &nodes).parseAll();
    if (root < 0)
        return false;
    m_nodes = std::move(nodes);
    m_root = root;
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

// Settles on the first line that starts with the field name, matched case-sensitively, and looks
// at no later one even if that line is unusable. The form count and the formula both have to be on
// it, in either order.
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
                    // parseExpression() resets m_formCount to unbounded, so the count just read is
                    // kept across the call.
                    const unsigned long formCount = m_formCount;
                    // The formula ends at the first ';' or, without one, at the end of the line.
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
    m_nodes.clear();
    m_root = -1;
    // Replaces a count that parseFormCount() may have stored before the formula failed.
    m_formCount = 2;
    return false;
}

// The formula may yield any number, so callers have to compare the result with formCount(). The
// fallback gives 0 for 1 and 1 for everything else, 0 included.
unsigned long PluralForms::index(unsigned long n) const
{
    unsigned long result;
    if (m_root >= 0 && evaluate(m_root, n, &result))
        return result;
    return n != 1 ? 1 : 0;
}

// Recurses at most MaxDepth levels, as add() allows no deeper tree. False means that the formula
// has no answer for this n, and *result is then left unset. Arithmetic wraps as unsigned long
// does: 0 - 1 is ULONG_MAX.
bool PluralForms::evaluate(int node, unsigned long n, unsigned long *result) const
{
    const Node &e = m_nodes[static_cast<std::size_t>(node)];
    unsigned long a = 0;
    unsigned long b = 0;
    switch (e.op) {
    case Op::Number:
        *result = e.value;
        return true;
    case Op::Variable:
        *result = n;
        return true;
    case Op::Conditional:
        if (!evaluate(e.operands[0], n, &a))
            return false;
        // Only the chosen branch is evaluated, so "n ? 10/n : 0" has an answer for 0.
        return evaluate(e.operands[a ? 1 : 2], n, result);
    case Op::And:
    case Op::Or:
        if (!evaluate(e.operands[0], n, &a))
            return false;
        // True when the left side settles the result: zero for And, nonzero for Or. The right side
        // is then skipped, so "n && 10/n>2" gives 0 for n = 0 rather than failing in the division.
        if ((e.op == Op::And) != (a != 0)) {
            *result = a != 0;
            return true;
        }
        if (!evaluate(e.operands[1], n, &b))
            return false;
        *result = b != 0;
        return true;
    case Op::Not:
        if (!evaluate(e.operands[0], n, &a))
            return false;
        *result = !a;
        return true;
    default:
        break;
    }
    // The operators left over are binary and need both sides, whatever the left one gives.
    if (!evaluate(e.operands[0], n, &a) || !evaluate(e.operands[1], n, &b))
        return false;
    switch (e.op) {
    case Op::Multiply:
        *result = a * b;
        return true;
    case Op::Divide:
    case Op::Modulo:
        // A formula that divides by zero for this n has no answer.
        if (b == 0)
            return false;
        *result = e.op == Op::Divide ? a / b : a % b;
        return true;
    case Op::Add:
        *result = a + b;
        return true;
    case Op::Subtract:
        *result = a - b;
        return true;
    case Op::Less:
        *result = a < b;
        return true;
    case Op::Greater:
        *result = a > b;
        return true;
    case Op::LessEqual:
        *result = a <= b;
        return true;
    case Op::GreaterEqual:
        *result = a >= b;
        return true;
    case Op::Equal:
        *result = a == b;
        return true;
    case Op::NotEqual:
        *result = a != b;
        return true;
    default:
        return false;
    }
}
