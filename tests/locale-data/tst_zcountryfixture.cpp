// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include <zcountry.h>
#include <zcountrysubdivision.h>

#include <zcatalog.h>

#include <QDir>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Against small iso-codes fixtures with no translations installed, so every
// matching rule is exercised on known names.
class tst_ZCountryFixture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void alpha3WithoutCode();
    void allCountriesAreValid();
    void fromName_data();
    void fromName();
    void nestedSubdivisions();
    void subdivisionWithoutName();
    // Qt Test calls the slots in this order, so the catalogs this one installs cannot disturb the
    // tests above, which count on untranslated names.
    void namesFollowInstalledCatalogs();

private:
    QTemporaryDir m_home;
};

// The environment has to be complete before the first lookup, since the data is searched for along
// these paths.
void tst_ZCountryFixture::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    // Replaces the whole list, so the fixtures are found instead of the usual data directories.
    // ZX6_TEST_DATA must be set by whoever starts the test.
    qputenv("XDG_DATA_DIRS", qgetenv("ZX6_TEST_DATA") + "/fixtures");
    QStandardPaths::setTestModeEnabled(true);
}

void tst_ZCountryFixture::alpha3WithoutCode()
{
    // A record without a usable alpha_3 has no code, not three U+0000.
    const ZCountry noCode = ZCountry::fromAlpha2(u"XA");
    // The missing alpha-3 code does not make the country unusable; XA is also in the list of
    // allCountriesAreValid().
    QVERIFY(noCode.isValid());
    QVERIFY(noCode.alpha3().isNull());
    // The alpha-3 record of a malformed alpha_2 leads to no country.
    QVERIFY(!ZCountry::fromAlpha3(u"XXA").isValid());
}

// The exact list shows two things: the order is ascending by alpha-2, and a record with a
// malformed alpha_2 does not turn up as an invalid entry.
void tst_ZCountryFixture::allCountriesAreValid()
{
    QStringList codes;
    for (const ZCountry &country : ZCountry::allCountries())
        codes.append(country.alpha2());
    QCOMPARE(codes, (QStringList {u"DE"_s, u"KP"_s, u"KR"_s, u"OM"_s, u"RO"_s, u"XA"_s}));
}

void tst_ZCountryFixture::fromName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("alpha2");
    QTest::newRow("exact") << "korea (republic of)"
                           << "KR";
    // Both KP and KR match in part, and five letters fit neither code rule, so nothing is found.
    QTest::newRow("ambiguous prefix") << "Korea"
                                      << "";
    // As ambiguous as "Korea", but with three letters left the text is tried as the code KOR,
    // which gives KR.
    QTest::newRow("ambiguous prefix, alpha-3 rule") << "kor"
                                                    << "KR";
    // Two letters that could be a code, yet they end exactly one name, Germany, and that match is
    // tried first.
    QTest::newRow("unique suffix beats the code rule") << "ny"
                                                       << "DE";
    QTest::newRow("unique prefix") << "Rom"
                                   << "RO";
    // The reverse direction: here the name "Oman" is a prefix of the input.
    QTest::newRow("input longer than a name") << "Omanland"
                                              << "OM";
    QTest::newRow("no name, alpha-2 rule") << "xa"
                                           << "XA";
    // Normalizing removes the dashes, so three letters remain and the alpha-3 rule applies.
    QTest::newRow("no name, alpha-3 rule") << "D-E-U"
                                           << "DE";
    QTest::newRow("no name, no code") << "Atlantis"
                                      << "";
    QTest::newRow("punctuation only") << "..."
                                      << "";
}

void tst_ZCountryFixture::fromName()
{
    QFETCH(QString, name);
    QFETCH(QString, alpha2);
    QCOMPARE(ZCountry::fromName(name).alpha2(), alpha2.isEmpty() ? QString() : alpha2);
}

// The fixture has the chain DE-BY, DE-XA, DE-XB. Only direct children may be listed at each level,
// so DE-XA and DE-XB are absent from the country's own list.
void tst_ZCountryFixture::nestedSubdivisions()
{
    const ZCountry de = ZCountry::fromAlpha2(u"DE");
    QList<QString> top;
    for (const ZCountrySubdivision &s : de.subdivisions())
        top.append(s.code());
    QCOMPARE(top, (QList<QString> {u"DE-BE"_s, u"DE-BY"_s, u"DE-XC"_s}));
    const ZCountrySubdivision upper = ZCountrySubdivision::fromCode(u"DE-XA");
    // Comparing whole lists also shows that there is no second child.
    QCOMPARE(ZCountrySubdivision::fromCode(u"DE-BY").subdivisions(), QList {upper});
    QCOMPARE(upper.subdivisions(), QList {ZCountrySubdivision::fromCode(u"DE-XB")});
    QCOMPARE(ZCountrySubdivision::fromCode(u"DE-XB").parent().parent().code(), u"DE-BY"_s);
}

void tst_ZCountryFixture::subdivisionWithoutName()
{
    // Turns any message logged as a warning during this function into a failure: a missing name
    // has to be handled silently.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    const ZCountrySubdivision unnamed = ZCountrySubdivision::fromCode(u"DE-XC");
    QVERIFY(unnamed.isValid());
    QVERIFY(unnamed.name().isNull());
}

namespace {

// Renamed into place, as a package manager installs a file.
void installCatalog(const char *compiledAs, const QString &localeDir)
{
    // The target is "xx" whichever catalog is copied, so a second call replaces the first catalog
    // instead of adding a language.
    const QString target = localeDir + u"/xx/LC_MESSAGES/iso_3166-1.mo"_s;
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    // In the same directory as the target, so that the rename stays within one file system and a
    // reader never meets a half-copied file.
    const QString next = target + u".new"_s;
    QVERIFY(QFile::copy(qEnvironmentVariable("ZX6_NAME_CATALOGS") + u'/' + QLatin1String(compiledAs)
                            + u"/LC_MESSAGES/iso_3166-1.mo"_s,
                        next));
    // QFile::rename() does not overwrite, so an old catalog must go first. remove() also fails
    // when there is none, as on the first call, hence the second condition.
    QVERIFY(QFile::remove(target) || !QFile::exists(target));
    QVERIFY(QFile::rename(next, target));
}

} // namespace

// The learned names follow catalogs that come, change and go while the
// process runs (looked at again within a second or so).
void tst_ZCountryFixture::namesFollowInstalledCatalogs()
{
    QTemporaryDir locale;
    QVERIFY(locale.isValid());
    ZCatalog::addDomainLocaleDir("iso_3166-1", locale.path());
    // This lookup comes before any catalog exists; its miss must not be remembered once one is
    // installed.
    QVERIFY(!ZCountry::fromName(u"Xyzzyland").isValid());

    installCatalog("xx", locale.path());
    // Repeats the lookup for up to five seconds, because a changed catalog is noticed with a
    // delay.
    QTRY_COMPARE_WITH_TIMEOUT(ZCountry::fromName(u"Xyzzyland").alpha2(), u"DE"_s, 5000);

    installCatalog("xy", locale.path());
    QTRY_COMPARE_WITH_TIMEOUT(ZCountry::fromName(u"Plughland").alpha2(), u"DE"_s, 5000);
    // Needs no waiting: the match just above shows that the new catalog is in use, so the name
    // from the old one must be gone already.
    QVERIFY(!ZCountry::fromName(u"Xyzzyland").isValid());

    // Takes away the whole language directory, so not just the file but also the path to it
    // disappears.
    QVERIFY(QDir(locale.filePath(u"xx"_s)).removeRecursively());
    QTRY_VERIFY_WITH_TIMEOUT(!ZCountry::fromName(u"Plughland").isValid(), 5000);
    ZCatalog::addDomainLocaleDir("iso_3166-1", QString());
}

QTEST_GUILESS_MAIN(tst_ZCountryFixture)
#include "tst_zcountryfixture.moc"
