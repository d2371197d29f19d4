// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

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
    void countryZonesAreZoneTabs_data();
    void countryZonesAreZoneTabs();
    void usZonesBeginWithAlaska();
    void namedPlacesAnswerTheirZone_data();
    void namedPlacesAnswerTheirZone();
    void citiesAnswerTheirCountry_data();
    void citiesAnswerTheirCountry();
    void zonesArePointersIntoOneTable();
    void countryOfZone_data();
    void countryOfZone();

private:
    // Stands in for the user's home directory, so that the tests neither read nor change anything
    // kept there.
    QTemporaryDir m_home;
};

static QStringList toStrings(const QList<const char *> &zones)
{
    // The library hands out plain C strings; as a QStringList they are compared by content and
    // print readably in a failure.
    QStringList names;
    for (const char *zone : zones)
        names.append(QString::fromUtf8(zone));
    return names;
}

// One line of tzdata's zone.tab: a zone, its country and the place it is named after.
struct ZoneTabLine
{
    QString country;
    float latitude = 0;
    float longitude = 0;
    QString zone;
};

// ±DDMM[SS] or ±DDDMM[SS], degrees of width digits.
static float iso6709Degrees(QByteArrayView text, int width)
{
    // The sign is cut off and the rest is read by position: width digits of degrees, two of
    // minutes, then perhaps two of seconds. "+5230" with width 2 is 52 + 30 / 60 = 52.5, and
    // "+01322" with width 3 is 13 + 22 / 60 = 13.367.
    const QByteArrayView digits = text.sliced(1);
    // Seconds are there only when digits remain after the minutes. "+404251" has six, more than 2
    // + 2, and gives 40 + 42 / 60 + 51 / 3600 = 40.714.
    const double seconds = digits.size() > width + 2 ? digits.sliced(width + 2).toInt() : 0;
    const double degrees
        = digits.first(width).toInt() + digits.sliced(width, 2).toInt() / 60.0 + seconds / 3600.0;
    // The sign is applied to the finished sum. Taken from the degrees alone it would be lost for
    // "-0013", which is -0.217.
    return float(text.front() == '-' ? -degrees : degrees);
}

static QList<ZoneTabLine> readZoneTab(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty list, the same as one without usable lines;
    // zoneTabOfRow and its callers decide what that means.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<ZoneTabLine> lines;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        // Fields are separated by tabs: country, coordinates, zone and an optional remark, which
        // is not used.
        const QList<QByteArray> fields = line.split('\t');
        if (line.startsWith('#') || fields.size() < 3)
            continue;
        const QByteArray &coordinates = fields[1];
        // Latitude and longitude are written without a separator, so the last sign in the field
        // marks where the longitude starts. In "+404251-0740023" the plus is at 0 and the minus at
        // 7, so the split is at 7. When one of the signs does not occur its index is -1 and the
        // other wins.
        const qsizetype split = qMax(coordinates.lastIndexOf('+'), coordinates.lastIndexOf('-'));
        lines.append({QString::fromLatin1(fields[0]), iso6709Degrees(coordinates.first(split), 2),
                      iso6709Degrees(coordinates.sliced(split), 3),
                      QString::fromLatin1(fields[2])});
    }
    return lines;
}

// Also used by zoneTabOfRow to recognise the row whose file may be absent.
static const QString installedZoneTab = QStringLiteral("/usr/share/zoneinfo/zone.tab");

// Rows for the tests against zone.tab: an excerpt that always runs, and the
// installed file when tzdata is there.
static void addZoneTabRows()
{
    QTest::addColumn<QString>("path");
    // True when the file covers every country, which lets a test expect more of it and skip when
    // it is absent.
    QTest::addColumn<bool>("whole");
    QTest::newRow("excerpt") << qEnvironmentVariable("ZX6_TEST_DATA")
            + QStringLiteral("/data/zone.tab.excerpt")
                             << false;
    QTest::newRow("installed") << installedZoneTab << true;
}

static QList<ZoneTabLine> zoneTabOfRow()
{
    // QFETCH reads the current row of the running test, so this may only be called from a test
    // whose data comes from addZoneTabRows.
    QFETCH(QString, path);
    // An absent installed file is no fault and gives an empty list without a warning; the caller
    // then skips. An unreadable excerpt is warned about below, and the caller fails.
    if (path == installedZoneTab && !QFile::exists(path))
        return {};
    const QList<ZoneTabLine> lines = readZoneTab(path);
    if (lines.isEmpty())
        qWarning("cannot read %s", qPrintable(path));
    return lines;
}

void tst_ZTimeZone::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Set before any lookup, so that nothing in the real home directory can influence the answers.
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
    // NaN is neither below nor above any limit, so a range check that only asks whether a value is
    // too small or too large would let it through. The two NaN rows cover this.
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
    // Together with Sydney and Lord Howe Island this shows one subdivision with three zones: the
    // zone has to come from the place and cannot be derived from the subdivision.
    QTest::newRow("Broken Hill") << -31.95f << 141.45f << "Australia/Broken_Hill"
                                 << "AU"
                                 << "AU-NSW";
    QTest::newRow("Lord Howe Island") << -31.55f << 159.08f << "Australia/Lord_Howe"
                                      << "AU"
                                      << "AU-NSW";
    QTest::newRow("New York") << 40.71f << -74.0f << "America/New_York"
                              << "US"
                              << "US-NY";
    // No answer is an empty zone name, an invalid country and an invalid subdivision.
    QTest::newRow("open sea") << 0.0f << 0.0f << ""
                              << ""
                              << "";
    // Where zones overlap only the places they are named after decide.
    QTest::newRow("West Bank: zones overlap") << 31.95f << 35.2f << ""
                                              << "PS"
                                              << "";
    // Only the zone is left open by an overlap; country and subdivision are still answered.
    QTest::newRow("Xinjiang: zones overlap") << 39.47f << 75.99f << ""
                                             << "CN"
                                             << "CN-XJ";
    // In the same region as the row above, but this is the place that the zone is named after, so
    // it does get an answer.
    QTest::newRow("Urumqi") << 43.8f << 87.5833f << "Asia/Urumqi"
                            << "CN"
                            << "CN-XJ";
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
    // Like the Vatican it must win over the much larger country around it.
    QTest::newRow("Monaco") << 43.73f << 7.42f << "Europe/Monaco"
                            << "MC"
                            << "";
    // Grid edges: -180 and just below 80 are inside, 80 and 180 outside.
    QTest::newRow("longitude -180") << 67.0f << -180.0f << "Asia/Anadyr"
                                    << "RU"
                                    << "RU-CHU";
    // nextafter gives the largest float below 80, so this and the next row together pin the edge
    // down to a single step.
    QTest::newRow("below latitude 80")
        << std::nextafter(80.0f, 0.0f) << 22.0f << "Arctic/Longyearbyen"
        << "SJ"
        << "";
    QTest::newRow("latitude 80") << 80.0f << 22.0f << ""
                                 << ""
                                 << "";
    // The same meridian as -180, yet outside: the range is half open, and the library does not
    // wrap longitudes round.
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
    // Callers may use the result as a string without a null check; a place without a zone gives an
    // empty string.
    QVERIFY(found != nullptr);
    QCOMPARE(QString::fromUtf8(found), zone);
    const ZCountry place = ZCountry::fromLocation(latitude, longitude);
    QCOMPARE(place.isValid(), !country.isEmpty());
    QCOMPARE(place.alpha2(), country.isEmpty() ? QString() : country);
    const ZCountrySubdivision part = ZCountrySubdivision::fromLocation(latitude, longitude);
    // A valid country may come with an invalid subdivision, as in the rows for French Guiana and
    // Monaco, so the two are checked separately.
    QCOMPARE(part.isValid(), !subdivision.isEmpty());
    QCOMPARE(part.code(), subdivision.isEmpty() ? QString() : subdivision);
}

void tst_ZTimeZone::zonesOfSubdivisions_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("zones");
    // The lists are compared in order, and this one is not alphabetical: sorting the result would
    // break it.
    QTest::newRow("several zones, in table order")
        << "AU-NSW"
        << QStringList {"Australia/Sydney", "Australia/Broken_Hill", "Australia/Lord_Howe"};
    QTest::newRow("one zone of a multi-zone country")
        << "US-NY" << QStringList {"America/New_York"};
    // The subdivision has no zone of its own to report here and answers with the country's only
    // one.
    QTest::newRow("country with a single zone") << "JP-13" << QStringList {"Asia/Tokyo"};
    QTest::newRow("DE-BY") << "DE-BY" << QStringList {"Europe/Berlin"};
    // An empty code gives an invalid subdivision, and asking that for its zones gives an empty
    // list.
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
    QTest::newRow("JP") << "JP" << QStringList {"Asia/Tokyo"};
    // Zones that no subdivision holds follow the subdivisions' zones.
    QTest::newRow("DE, with an enclave")
        << "DE" << QStringList {"Europe/Berlin", "Europe/Busingen"};
    // Not alphabetical either, so the row fixes the order in which the zones are gathered.
    QTest::newRow("GL") << "GL"
                        << QStringList {"America/Nuuk", "America/Scoresbysund",
                                        "America/Danmarkshavn", "America/Thule"};
    // Without usable subdivisions: in zone.tab's order.
    QTest::newRow("KI") << "KI"
                        << QStringList {"Pacific/Tarawa", "Pacific/Kanton", "Pacific/Kiritimati"};
    // An invalid country may be asked as well and has no zones.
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

void tst_ZTimeZone::countryZonesAreZoneTabs_data()
{
    addZoneTabRows();
}

// Each country lists every zone that zone.tab gives it, once, whether or not
// its subdivisions can carry them; with the whole file, every country.
void tst_ZTimeZone::countryZonesAreZoneTabs()
{
    QFETCH(bool, whole);
    const QList<ZoneTabLine> lines = zoneTabOfRow();
    // Only the installed file may be absent. The excerpt belongs to the tests, so an empty list
    // from it fails at the next check.
    if (lines.isEmpty() && whole)
        QSKIP("tzdata is not installed");
    QVERIFY(!lines.isEmpty());
    // The zones that zone.tab gives each country, in the order of its lines.
    QMap<QString, QStringList> listed;
    for (const ZoneTabLine &line : lines)
        listed[line.country].append(line.zone);
    // With the excerpt only the countries in it are checked. They are expected to have exactly the
    // zones listed there, so the excerpt must hold all lines of each country it mentions.
    QStringList countries = listed.keys();
    if (whole) {
        const QList<ZCountry> all = ZCountry::allCountries();
        // If the country list could not be loaded, the loop below would have nothing to check and
        // the test would pass; this stops that.
        QVERIFY(all.size() > 240);
        // The library's own list replaces the file's, so a country that zone.tab does not mention
        // is checked too and expected to have no zones.
        countries.clear();
        for (const ZCountry &country : all)
            countries.append(country.alpha2());
    }
    QStringList faults;
    for (const QString &code : std::as_const(countries)) {
        const QStringList zones = toStrings(ZCountry::fromAlpha2(code).timeZoneIds());
        // Order is left to the other tests. Sorted lists are compared rather than sets, so a zone
        // reported twice still counts as a fault, while the unsorted list is kept for the message.
        QStringList sorted = zones;
        sorted.sort();
        QStringList wanted = listed.value(code);
        wanted.sort();
        if (sorted != wanted)
            faults.append(code + QStringLiteral(": ") + zones.join(u' ')
                          + QStringLiteral(" instead of ") + wanted.join(u' '));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

// US-AK is the smallest US subdivision key, so its zones come first.
void tst_ZTimeZone::usZonesBeginWithAlaska()
{
    const QStringList zones = toStrings(ZCountry::fromAlpha2(u"US").timeZoneIds());
    const QStringList alaska = toStrings(ZCountrySubdivision::fromCode(u"US-AK").timeZoneIds());
    // An empty list would make the comparison below pass without proving anything, so Alaska is
    // first shown to have its main zone.
    QVERIFY(alaska.contains(QStringLiteral("America/Anchorage")));
    QCOMPARE(zones.mid(0, alaska.size()), alaska);
}

void tst_ZTimeZone::namedPlacesAnswerTheirZone_data()
{
    addZoneTabRows();
}

// The place a zone is named after answers that zone and its country, and the
// subdivision found there reports the zone among its own.
void tst_ZTimeZone::namedPlacesAnswerTheirZone()
{
    QFETCH(bool, whole);
    const QList<ZoneTabLine> lines = zoneTabOfRow();
    if (lines.isEmpty() && whole)
        QSKIP("tzdata is not installed");
    QVERIFY(!lines.isEmpty());
    QStringList faults;
    int inside = 0;
    for (const ZoneTabLine &line : lines) {
        // Places outside the grid's latitudes, -60 up to but not including 80, have no answer by
        // design. This passes over the Antarctic stations, such as McMurdo near -77.8.
        if (line.latitude < -60 || line.latitude >= 80)
            continue;
        // Counts the places really compared, for the check after the loop.
        ++inside;
        const QString zone
            = QString::fromUtf8(ZTimeZone::fromLocation(line.latitude, line.longitude));
        const QString country = ZCountry::fromLocation(line.latitude, line.longitude).alpha2();
        const ZCountrySubdivision part
            = ZCountrySubdivision::fromLocation(line.latitude, line.longitude);
        // Zone and country must match the line exactly. A place without a subdivision is accepted,
        // but one that is found has to list the zone, which ties the lookup by place to the lists.
        if (zone != line.zone || country != line.country
            || (part.isValid() && !toStrings(part.timeZoneIds()).contains(line.zone)))
            faults.append(line.zone + QStringLiteral(": ") + zone + u' ' + country + u' '
                          + part.code());
    }
    // A lower limit on the places compared, so that a file that was read only in part, or lines
    // dropped by the latitude check, cannot pass unnoticed.
    QVERIFY(inside > (whole ? 400 : 40));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void tst_ZTimeZone::citiesAnswerTheirCountry_data()
{
    QTest::addColumn<float>("latitude");
    QTest::addColumn<float>("longitude");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("country");
    // Published coordinates (GeoNames) of cities on borders and rivers, most
    // of which the neighbour's polygons covered.
    QTest::newRow("Asunción") << -25.28646f << -57.647f << "America/Asuncion"
                              << "PY";
    QTest::newRow("Ciudad del Este") << -25.50972f << -54.61111f << "America/Asuncion"
                                     << "PY";
    // Paired with the row above: the two cities lie about 0.02 degrees of longitude and 0.04 of
    // latitude apart, in different countries and zones.
    QTest::newRow("Foz do Iguaçu") << -25.54778f << -54.58806f << "America/Sao_Paulo"
                                   << "BR";
    QTest::newRow("Posadas") << -27.36708f << -55.89608f << "America/Argentina/Cordoba"
                             << "AR";
    QTest::newRow("Ciudad Juárez") << 31.72024f << -106.46084f << "America/Ciudad_Juarez"
                                   << "MX";
    // Likewise paired with Ciudad Juárez, less than 0.04 degrees to the south.
    QTest::newRow("El Paso") << 31.75872f << -106.48693f << "America/Denver"
                             << "US";
    QTest::newRow("Laredo") << 27.50641f << -99.50754f << "America/Chicago"
                            << "US";
    QTest::newRow("Goma") << -1.67409f << 29.22845f << "Africa/Lubumbashi"
                          << "CD";
    QTest::newRow("Ruse") << 43.85639f << 25.97083f << "Europe/Sofia"
                          << "BG";
    QTest::newRow("Basel") << 47.55839f << 7.57327f << "Europe/Zurich"
                           << "CH";
    QTest::newRow("Vaduz") << 47.14151f << 9.52154f << "Europe/Vaduz"
                           << "LI";
    QTest::newRow("Gaza") << 31.50161f << 34.46672f << "Asia/Gaza"
                          << "PS";
    // Overlapping zones of different countries: the city's country decides.
    QTest::newRow("Nablus") << 32.22111f << 35.25444f << "Asia/Hebron"
                            << "PS";
    // Both zones are China's: no rule decides.
    QTest::newRow("Kashgar") << 39.47066f << 75.98951f << ""
                             << "CN";
}

void tst_ZTimeZone::citiesAnswerTheirCountry()
{
    QFETCH(float, latitude);
    QFETCH(float, longitude);
    QFETCH(QString, zone);
    QFETCH(QString, country);
    // Zone and country are looked up separately, and both have to fall on the city's side of the
    // border.
    QCOMPARE(QString::fromUtf8(ZTimeZone::fromLocation(latitude, longitude)), zone);
    QCOMPARE(ZCountry::fromLocation(latitude, longitude).alpha2(), country);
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
    // A flag of its own is needed because constData() of a null QByteArray is not a null pointer
    // but points to an empty string.
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<QString>("country");
    QTest::newRow("Europe/Berlin") << QByteArray("Europe/Berlin") << false << "DE";
    QTest::newRow("Australia/Broken_Hill") << QByteArray("Australia/Broken_Hill") << false << "AU";
    QTest::newRow("Asia/Bangkok") << QByteArray("Asia/Bangkok") << false << "";
    // A name that is not in the table gives an invalid country, the same answer as for an empty or
    // null one.
    QTest::newRow("unknown") << QByteArray("Mars/Olympus_Mons") << false << "";
    QTest::newRow("empty") << QByteArray("") << false << "";
    QTest::newRow("null") << QByteArray() << true << "";
}

void tst_ZTimeZone::countryOfZone()
{
    QFETCH(QByteArray, zone);
    QFETCH(bool, isNull);
    QFETCH(QString, country);
    // The name comes from the row's own buffer and not from the library's table, so the lookup has
    // to go by content and not by address.
    const ZCountry found = ZTimeZone::country(isNull ? nullptr : zone.constData());
    QCOMPARE(found.isValid(), !country.isEmpty());
    QCOMPARE(found.alpha2(), country.isEmpty() ? QString() : country);
}

QTEST_GUILESS_MAIN(tst_ZTimeZone)
#include "tst_ztimezone.moc"
