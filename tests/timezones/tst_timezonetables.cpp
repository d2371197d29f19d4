// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "timezonetables_p.h"

#include <QSet>
#include <QStringList>
#include <QTest>
#include <QTimeZone>
#include <QtEndian>

#include <cstring>

using namespace TimeZoneTables;

// The invariants of the embedded tables, which the lookups rely on.
class tst_TimeZoneTables : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void zoneNames();
    void countryZones();
    void subdivisionZones();
    void locations();
    void locationZonesAreListed();
    void spatialIndexRuns();
    void cellKeys_data();
    void cellKeys();

private:
    bool isNameStart(quint32 offset) const;

    // The whole name table: zone names one after another, each ended by a zero byte, with one
    // offset at the end that stands for the empty name.
    QByteArrayView m_names;
};

static quint16 read16(QByteArrayView data, qsizetype at)
{
    // The tables are little-endian on every platform and their records need not be aligned, which
    // qFromLittleEndian allows for. There is no bounds check: callers step by whole records.
    return qFromLittleEndian<quint16>(data.data() + at);
}

static quint32 read32(QByteArrayView data, qsizetype at)
{
    return qFromLittleEndian<quint32>(data.data() + at);
}

void tst_TimeZoneTables::initTestCase()
{
    m_names = zoneNameTable();
    QVERIFY(m_names.size() > 1000);
    QCOMPARE(m_names.back(), '\0');
    // The last zero byte does double duty: it ends the last name, and read as a string of its own
    // it is the empty name that means no zone.
    QCOMPARE(emptyZoneOffset(), m_names.size() - 1);
    QCOMPARE(zoneName(emptyZoneOffset())[0], '\0');
}

bool tst_TimeZoneTables::isNameStart(quint32 offset) const
{
    // A name starts at offset 0 or right after a zero byte. "Africa/Abidjan" takes bytes 0 to 13
    // and its zero byte is 14, so 15 is a start and 16 is not. The empty name is not accepted
    // here; callers that allow it test for it separately.
    return offset < quint32(emptyZoneOffset()) && (offset == 0 || m_names[offset - 1] == '\0');
}

void tst_TimeZoneTables::zoneNames()
{
    QByteArray previous;
    qsizetype at = 0;
    // Each step skips a name and its zero byte. The final zero byte belongs to the last name, so
    // the walk must land exactly on the table's size and never meets an empty string.
    while (at < m_names.size()) {
        const QByteArray name(m_names.data() + at);
        QVERIFY2(!name.isEmpty(), "empty name inside the table");
        for (char c : name)
            QVERIFY(uchar(c) > 0x20 && uchar(c) < 0x7F);
        // Strictly ascending byte order, which rules out duplicates too. The first name is
        // compared with an empty string, which sorts before it.
        QVERIFY2(previous < name, name.constData());
        QVERIFY2(QTimeZone(name).isValid(), name.constData());
        previous = name;
        at += name.size() + 1;
    }
    QCOMPARE(at, m_names.size());
    QCOMPARE(QByteArray(zoneName(0)), QByteArray("Africa/Abidjan"));
    // The largest 16-bit offset must give the empty name as well.
    QCOMPARE(QByteArray(zoneName(0xFFFF)), QByteArray());
}

void tst_TimeZoneTables::countryZones()
{
    const QByteArrayView table = countryZoneTable();
    QCOMPARE(table.size() % CountryZoneSize, 0);
    QVERIFY(table.size() > 100 * CountryZoneSize);
    for (qsizetype at = 0; at < table.size(); at += CountryZoneSize) {
        // A record is the country key followed by the offset of its zone name, two bytes each.
        // Keys are nonzero and strictly ascending, so a country has at most one record here.
        QVERIFY(read16(table, at) != 0);
        if (at > 0)
            QVERIFY(read16(table, at - CountryZoneSize) < read16(table, at));
        QVERIFY(isNameStart(read16(table, at + 2)));
    }
}

void tst_TimeZoneTables::subdivisionZones()
{
    const QByteArrayView table = subdivisionZoneTable();
    QCOMPARE(table.size() % SubdivisionZoneSize, 0);
    // Countries that have a record in the country table. Their zone is found there, so none of
    // them may also have subdivision records.
    QSet<CountryKey> singleZone;
    const QByteArrayView countries = countryZoneTable();
    for (qsizetype at = 0; at < countries.size(); at += CountryZoneSize)
        singleZone.insert(read16(countries, at));
    for (qsizetype at = 0; at < table.size(); at += SubdivisionZoneSize) {
        const SubdivisionKey key = read32(table, at);
        QVERIFY(Iso3166::countryOf(key) != 0 && Iso3166::partOf(key) != 0);
        QVERIFY2(!singleZone.contains(Iso3166::countryOf(key)), "country in both zone tables");
        if (at > 0) {
            const SubdivisionKey previous = read32(table, at - SubdivisionZoneSize);
            // Equal keys are allowed, because a subdivision with several zones has several records
            // in a row. A record is a four-byte key and a two-byte name offset, so at - 2 below is
            // the offset of the record before.
            QVERIFY(previous <= key);
            if (previous == key) // a zone is listed once per subdivision
                QVERIFY(read16(table, at - 2) != read16(table, at + 4));
        }
        QVERIFY(isNameStart(read16(table, at + 4)));
    }
}

void tst_TimeZoneTables::locations()
{
    const QByteArrayView table = locationTable();
    QCOMPARE(table.size() % LocationSize, 0);
    const qsizetype count = table.size() / LocationSize;
    // The spatial index has 12 bits for a record number, hence at most 4096 records.
    QVERIFY(count > 1 && count <= 4096);
    const LocationRecord first = locationRecord(0);
    // Record 0 is the answer "nothing here": no zone, no subdivision, no country. The other tests
    // start at record 1 for that reason.
    QCOMPARE(first.zoneOffset, emptyZoneOffset());
    QCOMPARE(first.subdivisionPart, 0);
    QCOMPARE(first.country, 0);
    // Ordered by zone name (the empty name first), country, subdivision part; unique.
    const auto order = [](const LocationRecord &r) {
        // The names are compared, not their offsets: the empty name lies at the end of the name
        // table but has to sort first.
        return std::make_tuple(QByteArrayView(zoneName(r.zoneOffset)), r.country,
                               r.subdivisionPart);
    };
    for (qsizetype i = 1; i < count; ++i) {
        const LocationRecord record = locationRecord(quint32(i));
        QVERIFY(record.zoneOffset == emptyZoneOffset() || isNameStart(record.zoneOffset));
        QVERIFY2(record.subdivisionPart == 0 || record.country != 0, "subdivision without country");
        // Strictly less for each pair of neighbours proves both the order and that no record
        // occurs twice.
        QVERIFY2(order(locationRecord(quint32(i - 1))) < order(record), QByteArray::number(i));
    }
}

// A zone found at a place is one of the zones its country and its
// subdivision report, so a list and a map never disagree.
void tst_TimeZoneTables::locationZonesAreListed()
{
    // Disagreements are collected and reported together, so that one run shows them all.
    QStringList faults;
    const qsizetype count = locationTable().size() / LocationSize;
    for (qsizetype i = 1; i < count; ++i) {
        const LocationRecord record = locationRecord(quint32(i));
        // A record may have a country without a zone, as where zones overlap, or a zone without a
        // country. Neither leaves anything to compare.
        if (record.zoneOffset == emptyZoneOffset() || record.country == 0)
            continue;
        const char *zone = zoneName(record.zoneOffset);
        // The country fills the upper 16 bits and the part the lower 16. A part of 0 means that no
        // subdivision is known, and then only the country's list is asked.
        const SubdivisionKey key = (SubdivisionKey(record.country) << 16) | record.subdivisionPart;
        if (!countryTimeZones(record.country).contains(zone)
            || (record.subdivisionPart != 0 && !subdivisionTimeZones(key).contains(zone)))
            faults.append(QString::fromLatin1(zone) + u' ' + QString::number(key, 16));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u' ')));
}

void tst_TimeZoneTables::spatialIndexRuns()
{
    const QByteArrayView entries = spatialIndex();
    QCOMPARE(entries.size() % SpatialEntrySize, 0);
    const qsizetype records = locationTable().size() / LocationSize;
    quint32 previousKey = 0;
    quint32 previousIndex = 0;
    for (qsizetype at = 0; at < entries.size(); at += SpatialEntrySize) {
        // An entry is a four-byte word and one more byte. The word's low 22 bits are the cell key,
        // the next 6 must be zero, and its top 4 are the high bits of the record number, whose low
        // 8 bits are the extra byte. A top value of 2 with a byte of 5 gives record 2 * 256 + 5 =
        // 517.
        const quint32 word = read32(entries, at);
        const quint32 key = word & 0x3FFFFF;
        const quint32 index = ((word >> 28) << 8) | quint8(entries[at + 4]);
        QCOMPARE(word & 0x0FC00000, 0u);
        QVERIFY(qsizetype(index) < records);
        if (at > 0) {
            // An entry holds from its key up to the next entry's key, so keys must ascend. Two
            // neighbours with the same record would be one run split in two.
            QVERIFY2(previousKey < key, QByteArray::number(at / SpatialEntrySize));
            QVERIFY2(previousIndex != index, "runs are not maximal");
        }
        previousKey = key;
        previousIndex = index;
    }
    // Cells below the first key are empty; a leading entry for them would be redundant.
    QVERIFY(read32(entries, 0) & 0x3FFFFF);
}

void tst_TimeZoneTables::cellKeys_data()
{
    QTest::addColumn<quint32>("x");
    QTest::addColumn<quint32>("y");
    QTest::addColumn<quint32>("key");
    QTest::newRow("origin") << 0u << 0u << 0u;
    QTest::newRow("latitude bit above longitude bit") << 1u << 0u << 2u;
    QTest::newRow("longitude bit") << 0u << 1u << 1u;
    // Bit 10 of x lands on bit 21 of the key and bit 10 of y on bit 20: 0x200000 + 0x100000.
    QTest::newRow("top bits") << 1024u << 1024u << 0x300000u;
    // Two coordinates of 11 bits fill the 22 bits that an index entry has for its key.
    QTest::newRow("last cell") << 2047u << 2047u << 0x3FFFFFu;
    // Bits are interleaved from the top, x before y: 1 and 0, 0 and 1, 1 and 1 give 10 01 11.
    QTest::newRow("mixed") << 0b101u << 0b011u << 0b100111u;
}

void tst_TimeZoneTables::cellKeys()
{
    QFETCH(quint32, x);
    QFETCH(quint32, y);
    QFETCH(quint32, key);
    QCOMPARE(cellKey(x, y), key);
}

QTEST_GUILESS_MAIN(tst_TimeZoneTables)
#include "tst_timezonetables.moc"
