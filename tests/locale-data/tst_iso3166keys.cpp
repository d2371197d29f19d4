// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "iso3166keys_p.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks the packing of ISO 3166 codes into integers and back, with tables of codes and expected
// keys. Two-letter codes become two ASCII bytes; alpha-3 codes and subdivision parts become three
// base-37 digits, and a full subdivision key has the country in the upper and the part in the
// lower 16 bits. Malformed input has to give 0, which no valid code uses.
class tst_Iso3166Keys : public QObject
{
    Q_OBJECT

private slots:
    void encodeAlpha2_data();
    void encodeAlpha2();
    void encodeAlpha3_data();
    void encodeAlpha3();
    void encodeSubdivisionCode_data();
    void encodeSubdivisionCode();
    void encodeParentReference_data();
    void encodeParentReference();
    void decode();
};

void tst_Iso3166Keys::encodeAlpha2_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("key");
    QTest::newRow("upper") << "DE" << 0x4445;
    QTest::newRow("lower") << "de" << 0x4445;
    QTest::newRow("mixed") << "De" << 0x4445;
    QTest::newRow("digit") << "D1" << 0;
    QTest::newRow("three letters") << "DEU" << 0;
    QTest::newRow("one letter") << "D" << 0;
    QTest::newRow("empty") << "" << 0;
    // The accented letter is a single Latin-1 byte, so a check for one byte per character would
    // not be enough to refuse it.
    QTest::newRow("accented") << u"D\u00C9"_s << 0;
    // The character directly before A in ASCII, a probe for the lower edge of the letter range.
    QTest::newRow("punctuation") << "D@" << 0;
}

void tst_Iso3166Keys::encodeAlpha2()
{
    QFETCH(QString, code);
    QFETCH(int, key);
    QCOMPARE(Iso3166::encodeAlpha2(code), key);
    // Compares the Latin-1 overload for two-character ASCII codes; the size test comes first
    // because at(1) needs a second character.
    if (code.size() == 2 && code.at(1).unicode() < 0x80)
        QCOMPARE(Iso3166::encodeAlpha2(QLatin1String(code.toLatin1())), key);
}

void tst_Iso3166Keys::encodeAlpha3_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("key");
    // Letters count from 11 (A) to 36 (Z): 11 * 1369 + 11 * 37 + 11 = 15477. ZZZ gives 50652, the
    // largest three-digit value in base 37, and still fits 16 bits.
    QTest::newRow("AAA") << "AAA" << 15477;
    QTest::newRow("DEU") << "DEU" << 19752;
    QTest::newRow("deu") << "deu" << 19752;
    QTest::newRow("ZZZ") << "ZZZ" << 50652;
    QTest::newRow("digit") << "D3U" << 0;
    QTest::newRow("two letters") << "DE" << 0;
    QTest::newRow("four letters") << "DEUT" << 0;
    QTest::newRow("empty") << "" << 0;
}

void tst_Iso3166Keys::encodeAlpha3()
{
    QFETCH(QString, code);
    QFETCH(int, key);
    QCOMPARE(Iso3166::encodeAlpha3(code), key);
    QCOMPARE(Iso3166::encodeAlpha3(QLatin1String(code.toLatin1())), key);
}

void tst_Iso3166Keys::encodeSubdivisionCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<uint>("key");
    QTest::newRow("DE-BY") << "DE-BY" << 0x4445453Bu;
    QTest::newRow("de-by") << "de-by" << 0x4445453Bu;
    // Parts are aligned to the left: B is 12 * 1369 = 16428 with zeros for the two absent symbols,
    // so "B" sorts before "BY".
    QTest::newRow("one symbol") << "DE-B" << ((0x4445u << 16) | 16428u);
    QTest::newRow("three symbols") << "AU-NSW" << ((0x4155u << 16) | 33962u);
    // Digits count from 1 (0) to 10 (9), which keeps 0 free for "no symbol".
    QTest::newRow("digits") << "FR-75" << ((0x4652u << 16) | ((7 + 1) * 1369u + (5 + 1) * 37u));
    QTest::newRow("too long") << "DE-BYXX" << 0u;
    QTest::newRow("no dash") << "DEBY" << 0u;
    QTest::newRow("dash elsewhere") << "D-EBY" << 0u;
    // The whole key is 0, not the country with an empty part.
    QTest::newRow("nothing after dash") << "DE-" << 0u;
    QTest::newRow("digit in country") << "D1-BY" << 0u;
    QTest::newRow("punctuation in part") << "DE-B!" << 0u;
    QTest::newRow("non-ASCII in part") << u"DE-B\u00DC"_s << 0u;
    QTest::newRow("empty") << "" << 0u;
}

void tst_Iso3166Keys::encodeSubdivisionCode()
{
    QFETCH(QString, code);
    QFETCH(uint, key);
    QCOMPARE(Iso3166::encodeSubdivisionCode(code), key);
    // Both encodings agree only for pure ASCII, so the row with the umlaut is left to the UTF-16
    // overload.
    if (code.toLatin1() == code.toUtf8())
        QCOMPARE(Iso3166::encodeSubdivisionCode(QLatin1String(code.toLatin1())), key);
}

void tst_Iso3166Keys::encodeParentReference_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<int>("part");
    // 20535 + 888 + 17 = 21440. The country half is checked but not part of the result.
    const int eng = 15 * 1369 + 24 * 37 + 17; // E, N, G
    QTest::newRow("full code") << "GB-ENG" << eng;
    QTest::newRow("bare part") << "ENG" << eng;
    QTest::newRow("lower case") << "gb-eng" << eng;
    QTest::newRow("single digit") << "9" << 13690;
    // The part alone would be valid; the bad country still makes the whole reference 0.
    QTest::newRow("malformed country half") << "G1-ENG" << 0;
    QTest::newRow("part too long") << "ENGL" << 0;
    QTest::newRow("full code too long") << "GB-ENGL" << 0;
    QTest::newRow("empty") << "" << 0;
}

void tst_Iso3166Keys::encodeParentReference()
{
    QFETCH(QString, reference);
    QFETCH(int, part);
    QCOMPARE(Iso3166::encodeParentReference(reference), part);
}

void tst_Iso3166Keys::decode()
{
    // Absent symbols at the end are dropped: 17723 is 12 * 1369 + 35 * 37 + 0, which gives two
    // characters.
    QCOMPARE(Iso3166::decodeSubdivisionPart(17723), u"BY"_s);
    QCOMPARE(Iso3166::decodeSubdivisionPart(13690), u"9"_s);
    QCOMPARE(Iso3166::decodeSubdivisionPart(50652), u"ZZZ"_s);
    QCOMPARE(Iso3166::decodeSubdivisionCode(0x4445453B), u"DE-BY"_s);
    QCOMPARE(Iso3166::decodeSubdivisionCode(Iso3166::encodeSubdivisionCode(u"FR-75")), u"FR-75"_s);
    QVERIFY(Iso3166::decodeSubdivisionCode(0).isNull());
    QCOMPARE(Iso3166::decodeAlpha2(0x4445), u"DE"_s);
    QVERIFY(Iso3166::decodeAlpha2(0).isNull());
    QCOMPARE(Iso3166::decodeAlpha3(19752), u"DEU"_s);
    // Unlike the other decoders, this one does not return a null string for 0 but three NUL
    // characters, one per digit.
    QCOMPARE(Iso3166::decodeAlpha3(0), QString(3, QChar(0)));
}

QTEST_GUILESS_MAIN(tst_Iso3166Keys)
#include "tst_iso3166keys.moc"
