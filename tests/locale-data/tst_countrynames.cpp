// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "countrynamecatalog_p.h"
#include "countrynamematcher_p.h"
#include "iso3166cache_p.h"

#include <zcatalog.h>

#include <QFile>
#include <QTest>

#include <cstring>

using namespace Qt::StringLiterals;

// The lazy name lookup against the installed iso-codes data and catalogs:
// the names read straight from the files must be ZCatalog's, and a matcher's
// first lookup (catalogs read on the way, no index) must answer as the
// indexed later ones do.
class tst_CountryNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileNamesAreZCatalogNames();
    void readSortedRejects_data();
    void readSortedRejects();
    void firstAndLaterLookups_data();
    void firstAndLaterLookups();

private:
    // Filled once by initTestCase and then only read; the catalogs under test are built from it.
    QList<CountryNameCatalog::EnglishName> m_english;
};

namespace {

// Flattens the names into key and text pairs in their own order, so a comparison of two such lists
// checks the order as well as the names.
QList<std::pair<CountryKey, QString>> entries(const CountryNames &names)
{
    QList<std::pair<CountryKey, QString>> list;
    for (qsizetype i = 0; i < names.size(); ++i)
        list.append({names.key(i), names.name(i).toString()});
    return list;
}

// A little-endian MO file of `pairs`, written in the given order.
QByteArray moFile(const QList<std::pair<QByteArray, QByteArray>> &pairs, quint32 revision = 0)
{
    const quint32 count = quint32(pairs.size());
    // The header is seven 32-bit words, 28 bytes, and a table row takes 8, a length and an offset.
    // Two pairs therefore put the tables at 28 and 44 and the strings at 60.
    const quint32 keyTable = 28;
    const quint32 translationTable = keyTable + 8 * count;
    quint32 offset = translationTable + 8 * count;
    QByteArray tables;
    QByteArray strings;
    const auto word = [](QByteArray &out, quint32 value) {
        out.append(reinterpret_cast<const char *>(&value), 4);
    };
    QByteArray keys;
    QByteArray translations;
    // Column 0 writes the keys and column 1 the translations, with one offset running through
    // both. For the pairs {"", header} and {"Germany", "Deutschland"}, with a 40-byte header, the
    // keys start at 60 and 61 and the translations at 69 and 110.
    for (int column = 0; column < 2; ++column) {
        for (const auto &[key, translation] : pairs) {
            const QByteArray &text = column == 0 ? key : translation;
            // The MO format leaves the terminating NUL out of the stored length, but the offset
            // below must still step over it.
            word(column == 0 ? keys : translations, quint32(text.size()));
            word(column == 0 ? keys : translations, offset);
            strings += text + '\0';
            offset += quint32(text.size()) + 1;
        }
    }
    QByteArray file;
    // The last two words are the size and offset of the hash table, zero because the file has
    // none.
    for (const quint32 value : {0x950412deu, revision, count, keyTable, translationTable, 0u, 0u})
        word(file, value);
    // The parts must follow in this order, since keyTable, translationTable and the string offsets
    // were computed for it.
    return file + keys + translations + strings;
}

} // namespace

void tst_CountryNames::initTestCase()
{
    Iso3166Cache *cache = Iso3166Cache::instance();
    cache->loadCountries();
    const Iso3166::CountryTable table = cache->countries();
    for (quint32 i = 0; i < table.count; ++i) {
        const char *name = cache->countryName(table.nameOffset(i));
        // Entries with key 0 or an empty name are left out: 0 is what the lookup test takes for
        // "no match".
        if (table.key(i) != 0 && name && *name)
            m_english.append({table.key(i), QByteArrayView(name)});
    }
    // Needs the installed iso-codes data. A failure here ends the run, since Qt Test skips the
    // test functions when initTestCase fails.
    QVERIFY(m_english.size() > 200);
}

// Every installed language, read in one pass, as ZCatalog translates it.
void tst_CountryNames::fileNamesAreZCatalogNames()
{
    const CountryNameCatalog catalog(m_english);
    QStringList languages = ZCatalog::availableCatalogLanguages("iso_3166-1").values();
    QVERIFY(languages.size() > 100);
    // Sorted so that the languages are visited in a fixed order.
    languages.sort();
    qsizetype readInOnePass = 0;
    for (const QString &language : std::as_const(languages)) {
        const QString path = ZCatalog::catalogLocaleDir("iso_3166-1", language);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        CountryNames names;
        // A refused file gets its names one by one instead, so the loop can go on; the count
        // compared after the loop then fails.
        if (catalog.readSorted(file.readAll(), &names))
            ++readInOnePass;
        else
            names = catalog.translateEach(language);
        CountryNames translated = catalog.translateEach(language);
        // ZCatalog gives the English name for a missing translation; the
        // English names are matched first, so the pass leaves those out.
        QList<std::pair<CountryKey, QString>> expected;
        const CountryNames english = catalog.englishNames();
        for (qsizetype i = 0, e = 0; i < translated.size(); ++i) {
            // Moves the English cursor on to the translated entry's key. It stops only at a match,
            // so the translated keys must come in the English order and each must have an English
            // entry.
            while (english.key(e) != translated.key(i))
                ++e;
            if (translated.name(i) != english.name(e))
                expected.append({translated.key(i), translated.name(i).toString()});
        }
        QList<std::pair<CountryKey, QString>> got;
        for (const auto &[key, name] : entries(names)) {
            // Names equal to the English one are dropped on this side too, because translateEach,
            // used for a refused file, includes them. The key is expected to be found, as the
            // catalog was built from m_english.
            const auto at = std::find_if(m_english.cbegin(), m_english.cend(),
                                         [key = key](const auto &e) { return e.key == key; });
            if (name != QString::fromUtf8(at->text))
                got.append({key, name});
        }
        QCOMPARE(got, expected);
    }
    // The files as msgfmt writes them take the quick way.
    QCOMPARE(readInOnePass, languages.size());
}

// "read" is the result expected of readSorted. "germany" is the name expected for DE, empty when
// an accepted file has none for it; for refused files it is not compared.
void tst_CountryNames::readSortedRejects_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("germany");

    const QByteArray header = "Content-Type: text/plain; charset=UTF-8\n";
    QTest::newRow("plain") << moFile({{"", header}, {"Germany", "Deutschland"}}) << true
                           << u"Deutschland"_s;
    QTest::newRow("no header") << moFile({{"Germany", "Deutschland"}}) << true << u"Deutschland"_s;
    // The _ba literal keeps the embedded NUL, which separates singular and plural forms in an MO
    // entry.
    QTest::newRow("plural entry: first form")
        << moFile({{"", header}, {"Germany\0Germanies"_ba, "Deutschland\0Deutschlande"_ba}}) << true
        << u"Deutschland"_s;
    QTest::newRow("longer key is not the name")
        << moFile({{"", header}, {"Germany East", "Ostdeutschland"}}) << true << QString();
    QTest::newRow("other character set") << moFile(
        {{"", "Content-Type: text/plain; charset=ISO-8859-1\n"}, {"Germany", "Deutschland"}})
                                         << false << QString();
    QTest::newRow("keys out of order")
        << moFile({{"", header}, {"Germany", "Deutschland"}, {"France", "Frankreich"}}) << false
        << QString();
    QTest::newRow("later revision")
        << moFile({{"", header}, {"Germany", "Deutschland"}}, 1) << false << QString();
    QByteArray cut = moFile({{"", header}, {"Germany", "Deutschland"}});
    // Cuts the 122-byte file to 119 bytes. The last translation starts at 110 and is 11 bytes
    // long, so it would end at 121.
    cut.chop(3);
    QTest::newRow("string past the end") << cut << false << QString();
    QByteArray unterminated = moFile({{"", header}, {"Germany", "Deutschland"}});
    // The last byte is the NUL after "Deutschland"; its length and offset still fit the file.
    unterminated[unterminated.size() - 1] = 'x';
    QTest::newRow("string not terminated") << unterminated << false << QString();
    // The explicit size gives exactly four bytes: the magic number as moFile writes it, with no
    // header behind it.
    QTest::newRow("too short") << QByteArray("\xde\x12\x04\x95", 4) << false << QString();
    // Longer than the 28-byte header, so being too short cannot be the reason for refusing it.
    QTest::newRow("not a catalog") << QByteArray(64, 'x') << false << QString();
}

void tst_CountryNames::readSortedRejects()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, read);
    QFETCH(QString, germany);

    const CountryNameCatalog catalog(m_english);
    CountryNames names;
    QCOMPARE(catalog.readSorted(file, &names), read);
    if (!read)
        return;
    const CountryKey de = Iso3166::encodeAlpha2(u"DE");
    QString found;
    for (const auto &[key, name] : entries(names)) {
        // An entry under another key fails at once: neither the header under the empty key nor
        // "Germany East" may turn into a country's name.
        if (key == de)
            found = name;
        else
            QVERIFY2(false, qPrintable(u"a name for another country: "_s + name));
    }
    QCOMPARE(found, germany);
}

void tst_CountryNames::firstAndLaterLookups_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("alpha2");

    QTest::newRow("English") << u"Germany"_s << u"DE"_s;
    QTest::newRow("English, folded") << u"  GER-MANY. "_s << u"DE"_s;
    QTest::newRow("English, accents dropped") << u"Reunion"_s << u"RE"_s;
    QTest::newRow("English, accents added") << u"Côte d’Ivoire"_s << u"CI"_s;
    QTest::newRow("native") << u"Deutschland"_s << u"DE"_s;
    QTest::newRow("native, folded") << u"OSTERREICH"_s << u"AT"_s;
    QTest::newRow("native, diacritics") << u"Österreich"_s << u"AT"_s;
    QTest::newRow("French") << u"Allemagne"_s << u"DE"_s;
    QTest::newRow("Japanese") << u"ドイツ"_s << u"DE"_s;
    QTest::newRow("Chinese") << u"日本"_s << u"JP"_s;
    QTest::newRow("Korean, syllables whole") << u"독일"_s << u"DE"_s;
    QTest::newRow("Russian, case folded") << u"ГЕРМАНИЯ"_s << u"DE"_s;
    QTest::newRow("Greek") << u"Γερμανία"_s << u"DE"_s;
    QTest::newRow("unique prefix") << u"Bosnia"_s << u"BA"_s;
    QTest::newRow("unique suffix") << u"Herzegovina"_s << u"BA"_s;
    QTest::newRow("input starts with a name") << u"Liechtensteinxyz"_s << u"LI"_s;
    QTest::newRow("ambiguous prefix") << u"Korea"_s << QString();
    // "Guinea" also ends longer names, such as Papua New Guinea; the exact name has to win over
    // those.
    QTest::newRow("ambiguous suffix") << u"Guinea"_s << u"GN"_s; // exact first
    QTest::newRow("ambiguous, native") << u"Guin"_s << QString();
    QTest::newRow("no match") << u"Xyzzyland"_s << QString();
    QTest::newRow("no match, CJK") << u"漢字漢字漢字"_s << QString();
}

void tst_CountryNames::firstAndLaterLookups()
{
    QFETCH(QString, name);
    QFETCH(QString, alpha2);

    // match() answers 0 both when nothing fits and when several countries do, so an empty alpha2
    // covers the two cases.
    const CountryKey expected = alpha2.isEmpty() ? 0 : Iso3166::encodeAlpha2(alpha2);
    const QString normalized = CountryNameMatcher::normalize(name);
    CountryNameMatcher fresh;
    // Asked twice on purpose: the second call has the index that the first did without.
    QCOMPARE(fresh.match(normalized), expected);
    QCOMPARE(fresh.match(normalized), expected);
    // A fresh matcher that answered something else first is indexed now.
    CountryNameMatcher indexed;
    // No country has this name, so the lookup cannot end early on a match.
    indexed.match(CountryNameMatcher::normalize(u"Xyzzyland"));
    QCOMPARE(indexed.match(normalized), expected);
}

QTEST_GUILESS_MAIN(tst_CountryNames)
#include "tst_countrynames.moc"
