// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "cformat.h"

namespace {

// A read position that moves over a format string for CFormat::parse(). The text is a view, so the
// string behind it must outlive the reader.
class Reader
{
public:
    explicit Reader(QStringView text)
        : m_text(text)
    { }

    bool atEnd() const { return m_at >= m_text.size(); }
    // Gives a null character at the end, so callers can test the next character without asking
    // atEnd() first.
    QChar peek() const { return atEnd() ? QChar() : m_text[m_at]; }
    void skip(qsizetype count = 1) { m_at += count; }
    // Moves past the prefix when it is next, else leaves the position alone. The position must not
    // be past the end, as sliced() requires.
    bool accept(QLatin1StringView prefix)
    {
        if (!m_text.sliced(m_at).startsWith(prefix))
            return false;
        m_at += prefix.size();
        return true;
    }
    // A decimal number at the read position, 0 when there is none.
    int number()
    {
        int value = 0;
        // The limit stops the loop after a value of 10000 or more, so the result is at most 99999
        // and the int cannot overflow. Further digits stay unread.
        while (peek().isDigit() && value < 10000) {
            value = value * 10 + peek().digitValue();
            skip();
        }
        return value;
    }
    qsizetype position() const { return m_at; }
    void seek(qsizetype at) { m_at = at; }

private:
    QStringView m_text;
    qsizetype m_at = 0;
};

// "n$" at the read position: the argument's number, else 0 with the
// position kept.
int argumentNumber(Reader &reader)
{
    const qsizetype start = reader.position();
    const int number = reader.number();
    if (number > 0 && reader.accept(QLatin1StringView("$")))
        return number;
    // Digits without "$" are a flag or width: in "%05d" the 5 is read, then the position goes back
    // so that parse() sees "0" as a flag and 5 as the width.
    reader.seek(start);
    return 0;
}

// The first match wins, so "hh" and "ll" must stand before "h" and "l"; otherwise "%lld" would be
// read as "l" with the conversion "l".
const char *const lengthModifiers[] = {"hh", "h", "ll", "l", "L", "q", "j", "z", "t"};

// The argument type of a conversion with its length modifier; null for one
// that printf does not know.
QString argumentType(QLatin1StringView length, QChar conversion)
{
    // Characters outside Latin-1 become 0, which matches no case and ends in the null result.
    const char c = conversion.toLatin1();
    // The integer type for the length modifier, or `plain` when there is none. "%lu" gives
    // "unsigned long", "%hhd" gives "char".
    const auto sized = [&](const char *plain) {
        if (length == QLatin1StringView("hh"))
            return QStringLiteral("char");
        if (length == QLatin1StringView("h"))
            return QStringLiteral("short");
        if (length == QLatin1StringView("l"))
            return QStringLiteral("long");
        if (length == QLatin1StringView("ll") || length == QLatin1StringView("q"))
            return QStringLiteral("long long");
        if (length == QLatin1StringView("j"))
            return QStringLiteral("intmax_t");
        if (length == QLatin1StringView("z"))
            return QStringLiteral("size_t");
        if (length == QLatin1StringView("t"))
            return QStringLiteral("ptrdiff_t");
        return QLatin1StringView(plain).toString();
    };
    switch (c) {
    case 'd':
    case 'i':
        return sized("int");
    case 'o':
    case 'u':
    case 'x':
    case 'X':
        return QStringLiteral("unsigned ") + sized("int");
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        return length == QLatin1StringView("L") ? QStringLiteral("long double")
                                                : QStringLiteral("double");
    case 'c':
        return length == QLatin1StringView("l") ? QStringLiteral("wint_t") : QStringLiteral("char");
    case 'C':
        return QStringLiteral("wint_t");
    case 's':
        return length == QLatin1StringView("l") ? QStringLiteral("const wchar_t *")
                                                : QStringLiteral("const char *");
    case 'S':
        return QStringLiteral("const wchar_t *");
    case 'p':
        return QStringLiteral("void *");
    case 'n':
        return sized("int") + QStringLiteral(" *");
    default:
        return QString();
    }
}

} // namespace

// Numbers and order may not mix; an argument taken twice must keep its type.
bool CFormat::take(int number, const QString &type)
{
    // The new slots are null, which marks them as not taken yet; parse() looks for such gaps at
    // the end. `number` starts at 1.
    if (m_arguments.size() < number)
        m_arguments.resize(number);
    QString &slot = m_arguments[number - 1];
    if (!slot.isNull() && slot != type) {
        m_error
            = QStringLiteral("argument %1 is taken as %2 and as %3").arg(number).arg(slot, type);
        return false;
    }
    slot = type;
    return true;
}

// Walks from one "%" to the next and records the type of each argument taken. It stops at the
// first error, with the arguments found so far still in the result, so callers must look at
// error() before arguments().
CFormat CFormat::parse(QStringView text)
{
    CFormat format;
    Reader reader(text);
    int next = 0; // the last argument taken in order
    bool numbered = false;
    bool ordered = false;
    // An argument by number, or the next one in order.
    const auto argument = [&](int number, const QString &type) {
        (number > 0 ? numbered : ordered) = true;
        if (numbered && ordered) {
            format.m_error = QStringLiteral("numbered and unnumbered arguments mixed");
            return false;
        }
        return format.take(number > 0 ? number : ++next, type);
    };
    // A "*" width or precision, which takes an int.
    const auto star = [&] {
        if (!reader.accept(QLatin1StringView("*")))
            return true;
        return argument(argumentNumber(reader), QStringLiteral("int"));
    };
    while (!reader.atEnd()) {
        if (reader.peek() != QLatin1Char('%')) {
            reader.skip();
            continue;
        }
        reader.skip();
        if (reader.accept(QLatin1StringView("%")))
            continue;
        // Read ahead of the flags, where "n$" stands, but used only after the "*" width and
        // precision, because in order those take their arguments first: "%*d" gives "int", "int"
        // and "%.*f" gives "int", "double".
        const int number = argumentNumber(reader);
        while (QStringView(u"-+ #0'I").contains(reader.peek()) && !reader.atEnd())
            reader.skip();
        if (!star())
            return format;
        // A width in digits takes no argument, so its value is dropped; the same goes for the
        // precision below.
        reader.number();
        if (reader.accept(QLatin1StringView("."))) {
            if (!star())
                return format;
            reader.number();
        }
        QLatin1StringView length;
        for (const char *modifier : lengthModifiers) {
            if (reader.accept(QLatin1StringView(modifier))) {
                length = QLatin1StringView(modifier);
                break;
            }
        }
        const QString type = argumentType(length, reader.peek());
        // At the end of the text peek() gives a null character, which has no type either, so
        // atEnd() tells the two errors apart.
        if (type.isNull()) {
            format.m_error = reader.atEnd()
                ? QStringLiteral("directive without a conversion at the end")
                : QStringLiteral("unknown conversion '%1'").arg(reader.peek());
            return format;
        }
        reader.skip();
        if (!argument(number, type))
            return format;
    }
    // printf needs the type of each argument before it can reach the later ones, so "%2$s" without
    // a "%1$" directive is an error: slot 1 is still null.
    for (qsizetype i = 0; i < format.m_arguments.size(); ++i) {
        if (format.m_arguments[i].isNull()) {
            format.m_error = QStringLiteral("argument %1 is skipped").arg(i + 1);
            return format;
        }
    }
    return format;
}
