#include <zcountry.h>
#include <zcountrysubdivision.h>
#include <ztimezone.h>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

// Zones and places at coordinates, and the zones of countries and
// subdivisions, against the embedded tables and the installed iso-codes.
class tst_ZTimeZone : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void locations_data();
    void locations();
    void zonesOfSubdivisions_data();
    void zonesOfSubdivisions();
    void zonesOfCountries_data();
    void zonesOfCountries();
    void countryZonesFollowZoneTab();
    void zonesArePointersIntoOneTable();
    void countryOfZone_data();
    void countryOfZone();

private:
    QTemporaryDir m_home;
};

static QStringList toStrings(const QList<const char *> &zones)
{
    QStringList names;
    for (const char *zone : zones)
        names.append(QString::fromUtf8(zone));
    return names;
}

void tst_ZTimeZone::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    QStandardPaths::setTestModeEnabled(true);
}

void tst_ZTimeZone::locations_data()
{
    QTest::addColumn<float>("latitude");
    QTest::addColumn<float>("longitude");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("subdivision");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("Berlin") << 52.52f << 13.405f << "Europe/Berlin"
                            << "DE"
                            << "DE-BE";
    QTest::newRow("Munich") << 48.14f << 11.58f << "Europe/Berlin"
                            << "DE"
                            << "DE-BY";
    QTest::newRow("Sydney") << -33.87f << 151.21f << "Australia/Sydney"
                            << "AU"
                            << "AU-NSW";
    QTest::newRow("Broken Hill") << -31.95f << 141.45f << "Australia/Broken_Hill"
                                 << "AU"
                                 << "AU-NSW";
    QTest::newRow("Lord Howe Island") << -31.55f << 159.08f << "Australia/Lord_Howe"
                                      << "AU"
                                      << "AU-NSW";
    QTest::newRow("New York") << 40.71f << -74.0f << "America/New_York"
                              << "US"
                              << "US-NY";
    QTest::newRow("open sea") << 0.0f << 0.0f << ""
                              << ""
                              << "";
    QTest::newRow("West Bank: zones overlap") << 31.95f << 35.2f << ""
                                              << "PS"
                                              << "";
    // Places that the admin-1 data files under another country.
    QTest::newRow("French Guiana") << 4.0f << -53.0f << "America/Cayenne"
                                   << "GF"
                                   << "";
    QTest::newRow("Crimea") << 45.0f << 34.1f << "Europe/Simferopol"
                            << "UA"
                            << "UA-43";
    QTest::newRow("Western Sahara") << 24.0f << -13.0f << "Africa/El_Aaiun"
                                    << "EH"
                                    << "";
    QTest::newRow("Bonaire") << 12.2f << -68.26f << "America/Kralendijk"
                             << "BQ"
                             << "BQ-BO";
    // Smaller than a grid cell.
    QTest::newRow("Vatican") << 41.9029f << 12.4534f << "Europe/Vatican"
                             << "VA"
                             << "";
    QTest::newRow("Monaco") << 43.73f << 7.42f << "Europe/Monaco"
                            << "MC"
                            << "";
    // Grid edges: -180 and just below 80 are inside, 80 and 180 outside.
    QTest::newRow("longitude -180") << 67.0f << -180.0f << "Asia/Anadyr"
                                    << "RU"
                                    << "RU-CHU";
    QTest::newRow("below latitude 80")
        << std::nextafter(80.0f, 0.0f) << 22.0f << "Arctic/Longyearbyen"
        << "SJ"
        << "";
    QTest::newRow("latitude 80") << 80.0f << 22.0f << ""
                                 << ""
                                 << "";
    QTest::newRow("longitude 180") << 67.0f << 180.0f << ""
                                   << ""
                                   << "";
    QTest::newRow("NaN latitude") << nan << 13.405f << ""
                                  << ""
                                  << "";
    QTest::newRow("NaN longitude") << 52.52f << nan << ""
                                   << ""
                                   << "";
}

void tst_ZTimeZone::locations()
{
    QFETCH(float, latitude);
    QFETCH(float, longitude);
    QFETCH(QString, zone);
    QFETCH(QString, country);
    QFETCH(QString, subdivision);
    const char *found = ZTimeZone::fromLocation(latitude, longitude);
    QVERIFY(found != nullptr);
    QCOMPARE(QString::fromUtf8(found), zone);
    const ZCountry place = ZCountry::fromLocation(latitude, longitude);
    QCOMPARE(place.isValid(), !country.isEmpty());
    QCOMPARE(place.alpha2(), country.isEmpty() ? QString() : country);
    const ZCountrySubdivision part = ZCountrySubdivision::fromLocation(latitude, longitude);
    QCOMPARE(part.isValid(), !subdivision.isEmpty());
    QCOMPARE(part.code(), subdivision.isEmpty() ? QString() : subdivision);
}

void tst_ZTimeZone::zonesOfSubdivisions_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("zones");
    QTest::newRow("several zones, in table order")
        << "AU-NSW"
        << QStringList {"Australia/Sydney", "Australia/Broken_Hill", "Australia/Lord_Howe"};
    QTest::newRow("one zone of a multi-zone country")
        << "US-NY" << QStringList {"America/New_York"};
    QTest::newRow("country with a single zone") << "JP-13" << QStringList {"Asia/Tokyo"};
    QTest::newRow("DE-BY") << "DE-BY" << QStringList {"Europe/Berlin"};
    QTest::newRow("invalid") << "" << QStringList();
}

void tst_ZTimeZone::zonesOfSubdivisions()
{
    QFETCH(QString, code);
    QFETCH(QStringList, zones);
    const ZCountrySubdivision subdivision = ZCountrySubdivision::fromCode(code);
    QCOMPARE(subdivision.isValid(), !code.isEmpty());
    QCOMPARE(toStrings(subdivision.timeZoneIds()), zones);
}

void tst_ZTimeZone::zonesOfCountries_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("zones");
    QTest::newRow("DE") << "DE" << QStringList {"Europe/Berlin"};
    QTest::newRow("JP") << "JP" << QStringList {"Asia/Tokyo"};
    // Several zones but no subdivision data (and no land in the grid).
    QTest::newRow("in neither table") << "AQ" << QStringList();
    QTest::newRow("invalid") << "" << QStringList();
}

void tst_ZTimeZone::zonesOfCountries()
{
    QFETCH(QString, code);
    QFETCH(QStringList, zones);
    QCOMPARE(toStrings(ZCountry::fromAlpha2(code).timeZoneIds()), zones);
    // A subdivision of the country gets its zone when it has no records of its own.
    if (zones.size() == 1)
        QCOMPARE(toStrings(ZCountry::fromAlpha2(code).subdivisions().value(0).timeZoneIds()),
                 zones);
}

// The US lists each zone that zone.tab gives it exactly once, beginning with
// those of US-AK, its smallest subdivision key.
void tst_ZTimeZone::countryZonesFollowZoneTab()
{
    QFile zoneTab(QStringLiteral("/usr/share/zoneinfo/zone.tab"));
    QVERIFY2(zoneTab.open(QIODevice::ReadOnly | QIODevice::Text), "tzdata is not installed");
    QStringList listed;
    while (!zoneTab.atEnd()) {
        const QList<QByteArray> fields = zoneTab.readLine().trimmed().split('\t');
        if (fields.size() >= 3 && fields[0] == "US")
            listed.append(QString::fromLatin1(fields[2]));
    }
    QVERIFY(listed.size() > 20);

    const QStringList zones = toStrings(ZCountry::fromAlpha2(u"US").timeZoneIds());
    QCOMPARE(QSet<QString>(zones.begin(), zones.end()).size(), zones.size());
    QStringList sortedZones = zones;
    sortedZones.sort();
    listed.sort();
    QCOMPARE(sortedZones, listed);

    const QStringList alaska = toStrings(ZCountrySubdivision::fromCode(u"US-AK").timeZoneIds());
    QVERIFY(alaska.contains(QStringLiteral("America/Anchorage")));
    QCOMPARE(zones.mid(0, alaska.size()), alaska);
}

void tst_ZTimeZone::zonesArePointersIntoOneTable()
{
    const char *berlin = ZTimeZone::fromLocation(52.52f, 13.405f);
    QCOMPARE(ZCountry::fromAlpha2(u"DE").timeZoneIds().value(0), berlin);
    QCOMPARE(ZCountrySubdivision::fromCode(u"DE-BE").timeZoneIds().value(0), berlin);
    // "No zone" is one and the same empty string.
    QCOMPARE(ZTimeZone::fromLocation(0, 0), ZTimeZone::fromLocation(31.95f, 35.2f));
}

void tst_ZTimeZone::countryOfZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<QString>("country");
    QTest::newRow("Europe/Berlin") << QByteArray("Europe/Berlin") << false << "DE";
    QTest::newRow("Australia/Broken_Hill") << QByteArray("Australia/Broken_Hill") << false << "AU";
    QTest::newRow("Asia/Bangkok") << QByteArray("Asia/Bangkok") << false << "";
    QTest::newRow("unknown") << QByteArray("Mars/Olympus_Mons") << false << "";
    QTest::newRow("empty") << QByteArray("") << false << "";
    QTest::newRow("null") << QByteArray() << true << "";
}

void tst_ZTimeZone::countryOfZone()
{
    QFETCH(QByteArray, zone);
    QFETCH(bool, isNull);
    QFETCH(QString, country);
    const ZCountry found = ZTimeZone::country(isNull ? nullptr : zone.constData());
    QCOMPARE(found.isValid(), !country.isEmpty());
    QCOMPARE(found.alpha2(), country.isEmpty() ? QString() : country);
}

QTEST_GUILESS_MAIN(tst_ZTimeZone)
#include "tst_ztimezone.moc"
