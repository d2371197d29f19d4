// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "argumentisolation_p.h"

#include <QLocale>
#include <QVarLengthArray>

namespace {

// Wraps an argument in an isolate of its own, and tells from a language name whether its text runs
// right to left. isolatedArgument() copies an argument without directional controls as it is;
// otherwise balance() drops the unmatched pops and collects what stays open, and the missing
// closings are added before the final pop.
constexpr char16_t LeftToRightEmbedding = 0x202A;
constexpr char16_t RightToLeftOverride = 0x202E;
constexpr char16_t PopDirectionalFormatting = 0x202C;
constexpr char16_t LeftToRightIsolate = 0x2066;
constexpr char16_t FirstStrongIsolate = 0x2068;
constexpr char16_t PopDirectionalIsolate = 0x2069;

bool opensEmbedding(char16_t c)
{
    // The pop, 0x202C, lies inside the range of the openings and has to be taken out.
    return c >= LeftToRightEmbedding && c <= RightToLeftOverride && c != PopDirectionalFormatting;
}

bool opensIsolate(char16_t c)
{
    return c >= LeftToRightIsolate && c <= FirstStrongIsolate;
}

bool isDirectionalControl(char16_t c)
{
    return (c >= LeftToRightEmbedding && c <= RightToLeftOverride)
        || (c >= LeftToRightIsolate && c <= PopDirectionalIsolate);
}

// The argument without its unmatched pops of isolates, and the openings
// still open at its end (innermost last).
void balance(QStringView argument, QString &out, QVarLengthArray<char16_t, 8> &open)
{
    for (const QChar character : argument) {
        const char16_t c = character.unicode();
        if (opensEmbedding(c) || opensIsolate(c)) {
            open.append(c);
        } else if (c == PopDirectionalFormatting) {
            // A pop of an embedding does not reach past an isolate opened after it, so it is
            // dropped here.
            if (open.isEmpty() || opensIsolate(open.back()))
                continue;
            open.removeLast();
        } else if (c == PopDirectionalIsolate) {
            // It closes its isolate and every embedding opened inside it.
            const auto isolate = std::find_if(open.rbegin(), open.rend(), opensIsolate);
            if (isolate == open.rend())
                continue;
            // With an embedding, an isolate and an embedding open, the isolate is 1 from the back,
            // so 3 - 1 - 1 = 1 entry stays.
            open.resize(open.size() - (isolate - open.rbegin()) - 1);
        }
        out.append(character);
    }
}

} // namespace

QString isolatedArgument(QStringView argument)
{
    QString out;
    out.reserve(argument.size() + 2);
    out.append(QChar(FirstStrongIsolate));
    if (std::none_of(argument.begin(), argument.end(),
                     [](QChar c) { return isDirectionalControl(c.unicode()); })) {
        out.append(argument);
    } else {
        QVarLengthArray<char16_t, 8> open;
        balance(argument, out, open);
        // Innermost first, so that each closing meets its own opening.
        for (auto c = open.crbegin(); c != open.crend(); ++c)
            out.append(QChar(opensIsolate(*c) ? PopDirectionalIsolate : PopDirectionalFormatting));
    }
    out.append(QChar(PopDirectionalIsolate));
    return out;
}

bool isRightToLeftLanguage(QStringView language)
{
    const qsizetype modifier = language.indexOf(QLatin1Char('@'));
    // Without an "@" the index is -1, for which left() returns the whole name.
    return QLocale(language.left(modifier)).textDirection() == Qt::RightToLeft;
}
