// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include <zcountry.h>
#include <zcountrysubdivision.h>
#include <zlocalizedstring.h>

#include "countrynamematcher_p.h"
#include "testfiles.h"

#include <zcatalog.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QSequentialIterable>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Against the installed iso-codes data and catalogs.
class tst_ZCountry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this after each test function and each data row, also when a check has failed
    // and returned early.
    void cleanup();

    void roundTripsEveryCountry();
    void numericCodes();
    void codeLookups_data();
    void codeLookups();
    void flagAndTerritory();
    void translatedNames();
    void fromName_data();
    void fromName();
    void fromNameAgainGivesTheSameCountries();
    void currency();
    void subdivisionHierarchy_data();
    void subdivisionHierarchy();
    void gadget();
    void timeZoneIdList();
    void invalidCountry();

private:
    // Stands in for the home directory during the whole run; the directory is deleted when the
    // test object is destroyed.
    QTemporaryDir m_home;
};

// Qt Test runs this once before the tests, so the redirection is in place before the first country
// is looked up. HOME has to be a valid directory first, because the paths of the test mode are
// built below it.
void tst_ZCountry::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    // In test mode QStandardPaths gives writable locations below HOME and ignores the XDG
    // variables for them, so the user's own cache and settings are left alone.
    QStandardPaths::setTestModeEnabled(true);
    ZLocalizedString::setLanguages({u"en_US"_s});
}

// Some tests leave German, French or Korean set. Without this reset, later comparisons with
// English names would depend on which test ran before.
void tst_ZCountry::cleanup()
{
    ZLocalizedString::setLanguages({u"en_US"_s});
}

// Reads the JSON independently of the library and takes it as the expected result. Equal sizes
// together with the containment check in the loop show that the library neither lacks a country
// nor adds one.
void tst_ZCountry::roundTripsEveryCountry()
{
    const QByteArray json = readFile(u"/usr/share/iso-codes/json/iso_3166-1.json"_s);
    // Without data the array would be empty and the loop below would check nothing.
    QVERIFY(!json.isEmpty());
    const QJsonArray elements = QJsonDocument::fromJson(json)["3166-1"_L1].toArray();

    const QList<ZCountry> all = ZCountry::allCountries();
    QCOMPARE(all.size(), elements.size());
    for (const QJsonValue &element : elements) {
        const QString alpha2 = element["alpha_2"_L1].toString();
        const QString alpha3 = element["alpha_3"_L1].toString();
        const ZCountry country = ZCountry::fromAlpha2(alpha2);
        QVERIFY2(country.isValid(), qPrintable(alpha2));
        QCOMPARE(country.alpha2(), alpha2);
        QCOMPARE(country.alpha3(), alpha3);
        // Lower-case input must give an equal country. The next two lines repeat the lookups with
        // plain char strings, which must agree with the QString ones.
        QCOMPARE(ZCountry::fromAlpha3(alpha3.toLower()), country);
        QCOMPARE(ZCountry::fromAlpha2(alpha2.toLower().toLatin1().constData()), country);
        QCOMPARE(ZCountry::fromAlpha3(alpha3.toLatin1().constData()), country);
        // The JSON holds English names, so this needs en_US as the current language.
        QCOMPARE(country.name(), element["name"_L1].toString());
        QVERIFY(all.contains(country));
    }
    // The list must ascend by alpha-2 code, whatever order the JSON has.
    QVERIFY(std::is_sorted(all.begin(), all.end(), [](const ZCountry &a, const ZCountry &b) {
        return a.alpha2() < b.alpha2();
    }));
}

// Every numeric code of the data finds its country; codes it lacks find none.
void tst_ZCountry::numericCodes()
{
    const QByteArray json = readFile(u"/usr/share/iso-codes/json/iso_3166-1.json"_s);
    QVERIFY(!json.isEmpty());
    const QJsonArray elements = QJsonDocument::fromJson(json)["3166-1"_L1].toArray();
    for (const QJsonValue &element : elements) {
        // The JSON stores the number as text with leading zeros. toInt() reads it as decimal, so
        // "076" becomes 76, not an octal value.
        const QString numeric = element["numeric"_L1].toString();
        QCOMPARE(ZCountry::fromNumeric(numeric.toInt()).alpha2(), element["alpha_2"_L1].toString());
    }
    QCOMPARE(ZCountry::fromNumeric(76).alpha2(), u"BR"_s);
    // 999 and 0 belong to no country. -276 and 1276 are Germany's 276 with a sign and with a digit
    // in front: a lookup that dropped the sign or kept the last three digits would wrongly find
    // Germany.
    for (int unassigned : {0, 999, -276, 1276})
        QVERIFY(!ZCountry::fromNumeric(unassigned).isValid());
}

// The alpha3 column chooses the lookup function, not the kind of code given, so a row can pass a
// code of the wrong length. An empty found column means that no country may result.
void tst_ZCountry::codeLookups_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("alpha3");
    QTest::addColumn<QString>("found");
    QTest::newRow("DE") << "DE" << false << "DE";
    QTest::newRow("de") << "de" << false << "DE";
    QTest::newRow("De") << "De" << false << "DE";
    // A longer text must not be cut to its first two letters, which would give Germany.
    QTest::newRow("alpha-2 DEU") << "DEU" << false << "";
    QTest::newRow("alpha-2 empty") << "" << false << "";
    QTest::newRow("alpha-2 not assigned") << "XX" << false << "";
    QTest::newRow("deu") << "deu" << true << "DE";
    QTest::newRow("JPN") << "JPN" << true << "JP";
    QTest::newRow("alpha-3 with digit") << "D3U" << true << "";
    QTest::newRow("alpha-3 DE") << "DE" << true << "";
    QTest::newRow("alpha-3 not assigned") << "XXX" << true << "";
}

// Looks each code up twice, as QString and as a char pointer, and expects the same country from
// both. An invalid country has an empty alpha-2 code, which is how rows without a result are
// checked.
void tst_ZCountry::codeLookups()
{
    QFETCH(QString, code);
    QFETCH(bool, alpha3);
    QFETCH(QString, found);
    // Kept in a variable so that the pointers from constData() stay valid during the lookups.
    const QByteArray bytes = code.toLatin1();
    const ZCountry fromView = alpha3 ? ZCountry::fromAlpha3(code) : ZCountry::fromAlpha2(code);
    const ZCountry fromBytes = alpha3 ? ZCountry::fromAlpha3(bytes.constData())
                                      : ZCountry::fromAlpha2(bytes.constData());
    QCOMPARE(fromView.alpha2(), found.isEmpty() ? QString() : found);
    QCOMPARE(fromBytes, fromView);
    // The cast gives the null pointer the type const char *, the same argument type as in the
    // lookups above.
    QVERIFY(!ZCountry::fromAlpha2(static_cast<const char *>(nullptr)).isValid());
    QVERIFY(!ZCountry::fromAlpha3(static_cast<const char *>(nullptr)).isValid());
}

void tst_ZCountry::flagAndTerritory()
{
    const ZCountry de = ZCountry::fromAlpha2(u"DE");
    // A flag is two regional indicator symbols, counted from U+1F1E6 for A. D is three further,
    // U+1F1E9, and E is four further, U+1F1EA. Both lie outside the basic plane and take two
    // UTF-16 units each, hence the size of 4.
    QCOMPARE(de.emojiFlag(), QString::fromUcs4(U"\U0001F1E9\U0001F1EA"));
    QCOMPARE(de.emojiFlag().size(), 4);
    QCOMPARE(de.country(), QLocale::Germany);
    QCOMPARE(ZCountry::fromQLocale(QLocale::Germany), de);
    QCOMPARE(ZCountry::fromQLocale(QLocale::Japan).alpha3(), u"JPN"_s);
    // The value for "no territory" must not turn into a country; an invalid country gives the same
    // value back.
    QVERIFY(!ZCountry::fromQLocale(QLocale::AnyTerritory).isValid());
}

// Switches the language twice within one process, so a name already given in German must not be
// kept once French is set. cleanup() restores English.
void tst_ZCountry::translatedNames()
{
    ZLocalizedString::setLanguages({u"de"_s});
    QCOMPARE(ZCountry::fromAlpha2(u"DE").name(), u"Deutschland"_s);
    QCOMPARE(ZCountry::fromAlpha2(u"AT").name(), u"Österreich"_s);
    QCOMPARE(ZCountrySubdivision::fromCode(u"GB-SCT").name(), u"Schottland"_s);
    QCOMPARE(ZCountrySubdivision::fromCode(u"DE-BY").name(), u"Bayern"_s);
    ZLocalizedString::setLanguages({u"fr"_s});
    QCOMPARE(ZCountry::fromAlpha2(u"DE").name(), u"Allemagne"_s);
}

// An empty alpha2 column means that the name must not find a country.
void tst_ZCountry::fromName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("alpha2");
    QTest::newRow("lower case") << "germany"
                                << "DE";
    QTest::newRow("upper case, spaces") << " GERMANY "
                                        << "DE";
    QTest::newRow("punctuation") << "Germany!"
                                 << "DE";
    QTest::newRow("German") << "Deutschland"
                            << "DE";
    QTest::newRow("French") << "Allemagne"
                            << "DE";
    QTest::newRow("Japanese") << u"ドイツ"_s << "DE";
    QTest::newRow("Korean") << u"독일"_s << "DE";
    // Hangul syllables stay whole: their leading consonants alone (ㅇㅅㅌㄹ)
    // would start Australia's name as well, and ㄷㅇ would be Germany's.
    QTest::newRow("Korean prefix by syllable") << u"오스트리"_s << "AT";
    // Begins both Austria's and Australia's name, so neither may be chosen.
    QTest::newRow("Korean prefix of two names") << u"오스트"_s << "";
    // Ireland's name begins with these two syllables. Iceland's begins with 아이, which differs just
    // in the final consonant of the second syllable, so dropping final consonants would make this
    // ambiguous.
    QTest::newRow("Korean prefix, other final consonant") << u"아일"_s << "IE";
    // Differs from Germany's 독일 by the missing final consonant of the first syllable, and must not
    // match it.
    QTest::newRow("Korean consonants of a name") << u"도일"_s << "";
    QTest::newRow("accents dropped") << u"Österreich"_s << "AT";
    QTest::newRow("accents added") << u"Perú"_s << "PE";
    // Part of a name is enough as long as it fits a single country.
    QTest::newRow("unique prefix") << "Bosnia"
                                   << "BA";
    // A prefix of both Koreas: no country by name, and too long for a code.
    QTest::newRow("ambiguous partial") << "Korea"
                                       << "";
    // Partial matches of many names; the code rules decide.
    QTest::newRow("ambiguous short, alpha-2") << "de"
                                              << "DE";
    QTest::newRow("ambiguous short, alpha-3") << "AUT"
                                              << "AT";
    QTest::newRow("nothing") << "Xyzzyland"
                             << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("only punctuation") << "!?"
                                      << "";
}

void tst_ZCountry::fromName()
{
    QFETCH(QString, name);
    QFETCH(QString, alpha2);
    QCOMPARE(ZCountry::fromName(name).alpha2(), alpha2.isEmpty() ? QString() : alpha2);
}

namespace {

using NameTable = QList<std::pair<QString, ZCountry>>;

// The matching rule written out plainly over every language, with nothing
// learned or merged, to check the learned names against.
ZCountry referenceFromName(QStringView text, const QList<NameTable> &tables)
{
    const QString n = CountryNameMatcher::normalize(text);
    // An empty text would be a prefix of each name, so it has to be turned away before the
    // comparison.
    if (n.isEmpty())
        return {};
    ZCountry candidate;
    bool ambiguous = false;
    for (const NameTable &table : tables) {
        for (const auto &[m, country] : table) {
            // Tested before the skip below, so an exact name wins even after partial matches have
            // become ambiguous. If two tables give the same name to different countries, the
            // earlier table decides.
            if (m == n)
                return country;
            // Another name of the present candidate is no conflict, for example the same country
            // in a second language. An empty name would match any text, and once two countries
            // have matched, further partial matches change nothing.
            if (ambiguous || candidate == country || m.isEmpty())
                continue;
            if (n.startsWith(m) || m.startsWith(n) || n.endsWith(m) || m.endsWith(n)) {
                // The first partial match finds no valid candidate and leaves this false. A second
                // one for a different country finds the first still in place and makes it true, so
                // the assignment must come before the candidate is replaced.
                ambiguous = candidate.isValid();
                candidate = country;
            }
        }
    }
    if (candidate.isValid() && !ambiguous)
        return candidate;
    // Codes come last: "de" is read as an alpha-2 code just because its partial matches name
    // several countries. A unique partial match would have returned already.
    if (n.size() == 2)
        return ZCountry::fromAlpha2(n);
    return n.size() == 3 ? ZCountry::fromAlpha3(n) : ZCountry();
}

} // namespace

// Builds one table of normalized names per language, then compares fromName() with the plain rule
// above for many queries in one process. What earlier queries leave behind must not change a later
// answer.
void tst_ZCountry::fromNameAgainGivesTheSameCountries()
{
    const QList<ZCountry> all = ZCountry::allCountries();
    QList<NameTable> tables;
    NameTable english;
    for (const ZCountry &country : all)
        english.append({CountryNameMatcher::normalize(country.name()), country});
    tables.append(english);
    // Matched in the order of the languages' names, after English.
    QStringList languages = ZCatalog::availableCatalogLanguages("iso_3166-1").values();
    // With few catalogs installed the comparison would pass without testing much.
    QVERIFY(languages.size() > 100);
    // The languages come from an unordered set. Sorting fixes the order of the tables, on which
    // the result depends when a name occurs in more than one.
    languages.sort();
    for (const QString &language : std::as_const(languages)) {
        const ZCatalog catalog("iso_3166-1", language);
        NameTable table;
        for (const ZCountry &country : all) {
            // The catalog is searched by the English name, so name() has to return English here.
            ZLocalizedString::setLanguages({u"en_US"_s});
            const QString translated = catalog.translate(country.name().toUtf8());
            table.append({CountryNameMatcher::normalize(translated), country});
        }
        tables.append(table);
    }

    QStringList queries = {u"Korea"_s, u"Guinea"_s, u"island"_s, u"de"_s, u"Republic"_s};
    // Takes each third country to limit the work. The full name tests exact matches, the first
    // three characters prefixes and possibly alpha-3 codes, the last five suffixes: "Germany"
    // would give "Ger" and "rmany".
    for (qsizetype i = 0; i < all.size(); i += 3) {
        for (const QString &language : {u"en_US"_s, u"de"_s, u"ko"_s}) {
            ZLocalizedString::setLanguages({language});
            const QString name = all.at(i).name();
            queries << name << name.left(3) << name.right(5);
        }
    }
    // Korean is still set from the loop above. The reference does not look at the current
    // language, so fromName() must not depend on it either.
    for (const QString &query : std::as_const(queries))
        QCOMPARE(ZCountry::fromName(query), referenceFromName(query, tables));
}

// Callers can tell two cases apart: the code is null when there is no country, and empty but not
// null when a country has no currency.
void tst_ZCountry::currency()
{
    QCOMPARE(ZCountry::fromAlpha2(u"DE").currencyCode(), u"EUR"_s);
    QCOMPARE(ZCountry::fromAlpha2(u"JP").currencyCode(), u"JPY"_s);
    QVERIFY(ZCountry().currencyCode().isNull());
    // Qt has no locale for Antarctica: no currency, which is not a conflict.
    const QString antarctica = ZCountry::fromAlpha2(u"AQ").currencyCode();
    QVERIFY(!antarctica.isNull());
    QVERIFY(antarctica.isEmpty());
}

// An empty topLevel column leaves the comparison with a fixed list out; the one with the JSON
// still applies.
void tst_ZCountry::subdivisionHierarchy_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QStringList>("topLevel");
    QTest::newRow("GB") << "GB" << QStringList {u"GB-ENG"_s, u"GB-NIR"_s, u"GB-SCT"_s, u"GB-WLS"_s};
    QTest::newRow("FR") << "FR" << QStringList();
}

// Takes the expected codes from the JSON, then checks the library's top level and finally its
// whole tree against them.
void tst_ZCountry::subdivisionHierarchy()
{
    QFETCH(QString, country);
    QFETCH(QStringList, topLevel);
    // What the JSON says, read independently.
    const QByteArray json = readFile(u"/usr/share/iso-codes/json/iso_3166-2.json"_s);
    QVERIFY(!json.isEmpty());
    QStringList all;
    QStringList expectedTop;
    for (const QJsonValue &element : QJsonDocument::fromJson(json)["3166-2"_L1].toArray()) {
        const QString code = element["code"_L1].toString();
        // The hyphen belongs to the prefix, so that the whole country part of the code is
        // compared.
        if (!code.startsWith(country + u'-'))
            continue;
        all.append(code);
        if (!element.toObject().contains("parent"_L1))
            expectedTop.append(code);
    }
    std::sort(all.begin(), all.end());
    std::sort(expectedTop.begin(), expectedTop.end());
    // A fixed list guards against a mistake in reading the JSON that would otherwise shift the
    // expectation itself.
    if (!topLevel.isEmpty())
        QCOMPARE(expectedTop, topLevel);

    const ZCountry c = ZCountry::fromAlpha2(country);
    QStringList top;
    for (const ZCountrySubdivision &s : c.subdivisions()) {
        top.append(s.code());
        QVERIFY(!s.parent().isValid());
    }
    QCOMPARE(top, expectedTop); // ascending by key is ascending by code here

    QStringList reached;
    // Walks the tree level by level: the front entry is taken and its children go to the end. Each
    // child must name the entry it was found under as its parent.
    QList<ZCountrySubdivision> pending = c.subdivisions();
    while (!pending.isEmpty()) {
        const ZCountrySubdivision s = pending.takeFirst();
        reached.append(s.code());
        QCOMPARE(s.country(), c);
        for (const ZCountrySubdivision &child : s.subdivisions()) {
            QCOMPARE(child.parent(), s);
            pending.append(child);
        }
    }
    std::sort(reached.begin(), reached.end());
    // Both are sorted lists, not sets, so a subdivision reached twice fails here just as one that
    // was never reached.
    QCOMPARE(reached, all);
}

// Checks the access that goes through the meta-object instead of C++ calls. The names are compared
// in order of declaration, so adding, renaming or moving a property has to be followed here.
void tst_ZCountry::gadget()
{
    const QMetaObject &mo = ZCountry::staticMetaObject;
    QStringList names;
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) {
        names.append(QString::fromLatin1(mo.property(i).name()));
        QVERIFY(!mo.property(i).isWritable());
    }
    QCOMPARE(names,
             (QStringList {u"alpha2"_s, u"alpha3"_s, u"name"_s, u"emojiFlag"_s, u"currencyCode"_s,
                           u"subdivisions"_s, u"timeZoneIds"_s}));

    const ZCountry gb = ZCountry::fromAlpha2(u"GB");
    QCOMPARE(mo.property(mo.indexOfProperty("alpha3")).readOnGadget(&gb).toString(), u"GBR"_s);
    const QVariant subdivisions = mo.property(mo.indexOfProperty("subdivisions")).readOnGadget(&gb);
    // This converter is what lets a QVariant holding the list be read as a QSequentialIterable, as
    // the loop below does.
    QVERIFY(QMetaType::hasRegisteredConverterFunction(
        subdivisions.metaType(), QMetaType::fromType<QIterable<QMetaSequence>>()));
    QStringList codes;
    for (const QVariant &v : subdivisions.value<QSequentialIterable>())
        codes.append(v.value<ZCountrySubdivision>().code());
    // The four top-level entries that the hierarchy test lists for GB.
    QCOMPARE(codes.size(), 4);
    QVERIFY(QMetaType::hasRegisteredConverterFunction(
        QMetaType::fromType<QList<ZCountry>>(), QMetaType::fromType<QIterable<QMetaSequence>>()));
    // Lookup by name succeeds only for a type that has been registered with the meta-type system.
    QVERIFY(QMetaType::fromName("ZCountrySubdivision").isValid());
}

namespace {

QStringList strings(const QList<const char *> &zones)
{
    QStringList list;
    for (const char *zone : zones)
        list.append(QString::fromUtf8(zone));
    return list;
}

} // namespace

// The string form holds the same zones in the same order, for countries and
// subdivisions alike.
void tst_ZCountry::timeZoneIdList()
{
    const ZCountry us = ZCountry::fromAlpha2(u"US");
    // Makes sure that the comparisons below do not merely match empty lists with each other.
    QVERIFY(us.timeZoneIdList().size() > 10);
    QVERIFY(us.timeZoneIdList().contains(u"America/New_York"_s));
    for (const ZCountry &country : ZCountry::allCountries())
        QCOMPARE(country.timeZoneIdList(), strings(country.timeZoneIds()));
    // GB-KEN is not among the top-level entries of GB, so a nested subdivision is covered too.
    for (const char *code : {"US-CA", "DE-BY", "AU-NSW", "FR-75", "GB-KEN"}) {
        const ZCountrySubdivision subdivision = ZCountrySubdivision::fromCode(code);
        QVERIFY2(subdivision.isValid(), code);
        QCOMPARE(subdivision.timeZoneIdList(), strings(subdivision.timeZoneIds()));
    }
    QVERIFY(!ZCountrySubdivision::fromCode(u"US-CA").timeZoneIdList().isEmpty());
    QVERIFY(ZCountry().timeZoneIdList().isEmpty());
    QVERIFY(ZCountrySubdivision().timeZoneIdList().isEmpty());
}

// A default-constructed country must answer each of these calls without data. The strings have to
// be null, not just empty.
void tst_ZCountry::invalidCountry()
{
    const ZCountry none;
    QVERIFY(!none.isValid());
    QVERIFY(none.alpha2().isNull());
    QVERIFY(none.alpha3().isNull());
    QVERIFY(none.name().isNull());
    QVERIFY(none.emojiFlag().isNull());
    QCOMPARE(none.country(), QLocale::AnyCountry);
    QVERIFY(none.subdivisions().isEmpty());
    QVERIFY(none.timeZoneIds().isEmpty());
}

// Creates a QCoreApplication without GUI, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_ZCountry)
#include "tst_zcountry.moc"
