// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "iso3166keys_p.h"

namespace {

// Base-37 digit of an ASCII letter or digit, 0 for anything else.
int symbolValue(char16_t c)
{
    // Digits map to 1 to 10 and letters to 11 to 36, so 0 stays free to mean "no symbol": '0'
    // gives 1, '9' gives 10, 'a' and 'A' both give 11, 'Z' gives 36.
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 1;
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 11;
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 11;
    return 0;
}

bool isLetter(char16_t c)
{
    return symbolValue(c) > 10;
}

char16_t upperLetter(char16_t c)
{
    // Correct for ASCII letters only, as anything from 'a' upwards is shifted; encodeCountryHalf
    // checks isLetter first.
    return c >= u'a' ? char16_t(c - u'a' + u'A') : c;
}

QChar symbolChar(int value)
{
    if (value == 0)
        return QChar(0);
    if (value <= 10)
        return QChar(u'0' + value - 1);
    return QChar(u'A' + value - 11);
}

char16_t at(QStringView s, qsizetype i)
{
    return s[i].unicode();
}

char16_t at(QLatin1String s, qsizetype i)
{
    // Going through uchar keeps characters above 0x7F in the range 0x80 to 0xFF where plain char
    // is signed.
    return char16_t(uchar(s[i].toLatin1()));
}

template<typename View> CountryKey encodeCountryHalf(View code)
{
    // Reads two characters without a length check, so callers must have made sure that they exist.
    if (!isLetter(at(code, 0)) || !isLetter(at(code, 1)))
        return 0;
    // Upper-case ASCII, first letter in the high byte: "de" gives 0x4445, and keys sort as the
    // codes do.
    return CountryKey((upperLetter(at(code, 0)) << 8) | upperLetter(at(code, 1)));
}

// 1 to 3 symbols, left-aligned; 0 when a character is not a symbol.
template<typename View> quint16 encodePart(View part)
{
    if (part.size() < 1 || part.size() > 3)
        return 0;
    int value = 0;
    // Always three rounds: missing symbols count as 0 on the right, so "1" gives 2 * 1369 = 2738
    // while "01" gives 1369 + 2 * 37 = 1443.
    for (qsizetype i = 0; i < 3; ++i) {
        int digit = 0;
        if (i < part.size()) {
            digit = symbolValue(at(part, i));
            if (digit == 0)
                return 0;
        }
        value = value * 37 + digit;
    }
    // The largest value, for "ZZZ", is 50652, which fits in 16 bits.
    return quint16(value);
}

template<typename View> CountryKey encodeAlpha2Impl(View code)
{
    return code.size() == 2 ? encodeCountryHalf(code) : 0;
}

template<typename View> Alpha3Key encodeAlpha3Impl(View code)
{
    if (code.size() != 3)
        return 0;
    int value = 0;
    for (qsizetype i = 0; i < 3; ++i) {
        if (!isLetter(at(code, i)))
            return 0;
        // "DEU" has the digits 14, 15 and 31: 14 * 1369 + 15 * 37 + 31 = 19752.
        value = value * 37 + symbolValue(at(code, i));
    }
    return Alpha3Key(value);
}

template<typename View> SubdivisionKey encodeSubdivisionCodeImpl(View code)
{
    // The size is tested first, so that reading position 2 stays in range.
    if (code.size() < 4 || code.size() > 6 || at(code, 2) != u'-')
        return 0;
    const CountryKey country = encodeCountryHalf(code);
    const quint16 part = encodePart(code.sliced(3));
    // Without this test, one bad half would still give a nonzero key.
    if (country == 0 || part == 0)
        return 0;
    return Iso3166::subdivisionKey(country, part);
}

} // namespace

namespace Iso3166 {

CountryKey encodeAlpha2(QStringView code)
{
    return encodeAlpha2Impl(code);
}

CountryKey encodeAlpha2(QLatin1String code)
{
    return encodeAlpha2Impl(code);
}

Alpha3Key encodeAlpha3(QStringView code)
{
    return encodeAlpha3Impl(code);
}

Alpha3Key encodeAlpha3(QLatin1String code)
{
    return encodeAlpha3Impl(code);
}

SubdivisionKey encodeSubdivisionCode(QStringView code)
{
    return encodeSubdivisionCodeImpl(code);
}

SubdivisionKey encodeSubdivisionCode(QLatin1String code)
{
    return encodeSubdivisionCodeImpl(code);
}

quint16 encodeParentReference(QStringView reference)
{
    // A bare part has at most three symbols, so the two forms cannot be confused. The country must
    // be well formed but is then dropped: "GB-ENG" and "ENG" give the same part.
    if (reference.size() >= 4 && reference.size() <= 6 && at(reference, 2) == u'-')
        return encodeCountryHalf(reference) ? encodePart(reference.sliced(3)) : 0;
    return encodePart(reference);
}

QString decodeAlpha2(CountryKey key)
{
    if (key == 0)
        return {};
    const QChar chars[2] = {QChar(key >> 8), QChar(key & 0xFF)};
    return QString(chars, 2);
}

QString decodeAlpha3(Alpha3Key key)
{
    // 1369 is 37 squared; 19752 splits back into 14, 15 and 31, "DEU".
    const QChar chars[3]
        = {symbolChar(key / 1369 % 37), symbolChar(key / 37 % 37), symbolChar(key % 37)};
    return QString(chars, 3);
}

QString decodeSubdivisionPart(quint16 part)
{
    QString result;
    for (int value : {part / 1369 % 37, part / 37 % 37, part % 37}) {
        // Skipping the padding restores the original length: 2738 has the digits 2, 0, 0 and gives
        // "1".
        if (value != 0)
            result += symbolChar(value);
    }
    return result;
}

QString decodeSubdivisionCode(SubdivisionKey key)
{
    if (key == 0)
        return {};
    QString code;
    code.reserve(6);
    code += decodeAlpha2(countryOf(key));
    code += u'-';
    code += decodeSubdivisionPart(partOf(key));
    return code;
}

} // namespace Iso3166
