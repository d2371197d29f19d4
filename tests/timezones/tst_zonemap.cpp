// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "zonemap.h"

#include <zcountry.h>
#include <zcountrysubdivision.h>
#include <ztimezone.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// zlocale map as a user runs it: the PNG it writes, read back by Qt.
class tst_ZoneMap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void knownPixels_data();
    void knownPixels();
    void bordersBetweenAnswers_data();
    void bordersBetweenAnswers();
    void answerColoursAreNotReserved();
    void committedMapIsCurrent();
    void refusals_data();
    void refusals();

private:
    struct Run
    {
        // Stays -1 when the program does not start, does not finish in time or crashes, so it
        // cannot be mistaken for an exit code that a test expects.
        int status = -1;
        QString out;
        QString err;
    };
    Run zlocale(const QStringList &arguments) const;
    QImage map(const QString &layer, int width);

    // Serves as home and cache directory for the program and takes the maps it writes; it is
    // removed with the test object.
    QTemporaryDir m_dir;
};

// The pixel of a point, and the point at its centre, as the map divides the grid.
static QPoint pixelOf(float latitude, float longitude, QSize size)
{
    // The conversion to int cuts off the fraction, which gives the pixel that contains the point.
    // In a 512 by 199 map Berlin is at 193.405 / 360 * 512 = 275.06 and 27.48 / 140 * 199 = 39.06,
    // so pixel (275, 39).
    return QPoint(int((longitude + 180) / 360 * size.width()),
                  int((80 - latitude) / 140 * size.height()));
}

static QPointF centreOf(QPoint pixel, QSize size)
{
    // The half moves from the pixel's corner to its middle. Pixel (275, 39) of a 512 by 199 map
    // has its centre near longitude 13.71, latitude 52.21, not at the point it was computed from.
    // The result holds longitude in x and latitude in y.
    return QPointF(-180 + (pixel.x() + 0.5) * 360 / size.width(),
                   80 - (pixel.y() + 0.5) * 140 / size.height());
}

static QByteArray answerAt(const QString &layer, QPointF point)
{
    // What the library itself answers at the point, as the bytes that answerColour takes. It is
    // empty where there is no answer, and any layer other than zone and country is read as
    // subdivision.
    const float latitude = float(point.y());
    const float longitude = float(point.x());
    if (layer == QLatin1String("zone"))
        return ZTimeZone::fromLocation(latitude, longitude);
    if (layer == QLatin1String("country"))
        return ZCountry::fromLocation(latitude, longitude).alpha2().toLatin1();
    return ZCountrySubdivision::fromLocation(latitude, longitude).code().toLatin1();
}

static quint32 rgbAt(const QImage &image, QPoint pixel)
{
    // Drops the alpha byte, since the colours in ZoneMap are compared as plain 24-bit values.
    return image.pixel(pixel) & 0xFFFFFF;
}

void tst_ZoneMap::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // zlocale() starts from this process's environment, so the child gets the temporary home
    // directory too.
    qputenv("HOME", QFile::encodeName(m_dir.path()));
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(QFile::exists(qEnvironmentVariable("ZX6_ZLOCALE")));
}

tst_ZoneMap::Run tst_ZoneMap::zlocale(const QStringList &arguments) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Whatever language the caller's session has is taken out first, because refusals() compares
    // whole English messages, down to the comma in "8,192".
    for (const char *variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en_US"));
    // The messages contain curly quotes and are decoded as UTF-8 below.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("ZX6_ZLOCALE"), arguments);
    Run run;
    // Also false when the program could not be started. The untouched Run then reports status -1
    // with empty output.
    if (!process.waitForFinished(60000))
        return run;
    // After a crash the exit code has no meaning, so it is replaced by -1.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QImage tst_ZoneMap::map(const QString &layer, int width)
{
    // Layer and width are both in the name, so maps of different kinds do not overwrite each
    // other.
    const QString file = m_dir.filePath(layer + QString::number(width) + QStringLiteral(".png"));
    QStringList arguments {"map", "--by", layer, "--png", file};
    // The default width is left to the program, so the size checks also cover what it does without
    // the option.
    if (width != ZoneMap::DefaultWidth)
        arguments << QStringLiteral("--width") << QString::number(width);
    const Run run = zlocale(arguments);
    // A function that returns a value cannot use QVERIFY, so a failed run is only logged here. An
    // image that cannot be read comes back null, and the caller's checks fail on it.
    if (run.status != 0)
        qWarning() << run.status << run.err;
    return QImage(file, "PNG");
}

void tst_ZoneMap::knownPixels_data()
{
    QTest::addColumn<QString>("layer");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QByteArray>("berlin");
    QTest::newRow("zones") << "zone" << int(ZoneMap::DefaultWidth) << 796
                           << QByteArray("Europe/Berlin");
    // The height follows from the 140 degrees of latitude shown over 360 of longitude: 512 * 140 /
    // 360 = 199.1, so 199.
    QTest::newRow("countries, narrow") << "country" << 512 << 199 << QByteArray("DE");
    QTest::newRow("subdivisions") << "subdivision" << int(ZoneMap::DefaultWidth) << 796
                                  << QByteArray("DE-BE");
}

// Berlin's pixel in its answer's colour, open sea in the sea colour, and in
// the zone map Xinjiang, where two zones overlap, in the colour of no answer.
void tst_ZoneMap::knownPixels()
{
    QFETCH(QString, layer);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QByteArray, berlin);
    const QImage image = map(layer, width);
    QCOMPARE(image.size(), QSize(width, height));

    const QPoint berlinPixel = pixelOf(52.52f, 13.405f, image.size());
    // A pixel is coloured by the answer at its centre, so the library is asked there first. If
    // this passes and the next check fails, the drawing is at fault and not the lookup.
    QCOMPARE(answerAt(layer, centreOf(berlinPixel, image.size())), berlin);
    QCOMPARE(rgbAt(image, berlinPixel), ZoneMap::answerColour(berlin));

    QCOMPARE(rgbAt(image, pixelOf(0, -30, image.size())), ZoneMap::SeaColour);
    // The bottom left corner: the last row's centre lies just north of latitude -60, the lower
    // edge of the grid.
    QCOMPARE(rgbAt(image, QPoint(0, height - 1)), ZoneMap::SeaColour);

    // Only zones overlap here. In the other two layers the place has an answer, and its colour is
    // derived from the library instead of being written down.
    const QPoint xinjiang = pixelOf(41, 85, image.size());
    if (layer == QLatin1String("zone"))
        QCOMPARE(rgbAt(image, xinjiang), ZoneMap::NoAnswerColour);
    else
        QCOMPARE(rgbAt(image, xinjiang),
                 ZoneMap::answerColour(answerAt(layer, centreOf(xinjiang, image.size()))));
}

void tst_ZoneMap::bordersBetweenAnswers_data()
{
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<QByteArray>("neighbour");
    QTest::newRow("east") << QPoint(1, 0) << QByteArray("Europe/Warsaw");
    QTest::newRow("south") << QPoint(0, 1) << QByteArray("Europe/Prague");
}

// Walking from Berlin, the first pixel in the neighbouring zone is border,
// the next one the neighbour's colour.
void tst_ZoneMap::bordersBetweenAnswers()
{
    QFETCH(QPoint, step);
    QFETCH(QByteArray, neighbour);
    const QImage image = map(QStringLiteral("zone"), ZoneMap::DefaultWidth);
    QPoint pixel = pixelOf(52.52f, 13.405f, image.size());
    // The walk is steered by the library's answers, not by the image's colours, so the border
    // found this way is independent of the drawing under test.
    while (answerAt(QStringLiteral("zone"), centreOf(pixel, image.size())) == "Europe/Berlin")
        pixel += step;
    // Makes sure that the walk ended in the expected zone, and not in a gap without an answer.
    QCOMPARE(answerAt(QStringLiteral("zone"), centreOf(pixel, image.size())), neighbour);
    QCOMPARE(rgbAt(image, pixel), ZoneMap::BorderColour);
    // The border is drawn on the far side only: the last Berlin pixel keeps its colour, and one
    // pixel further on the neighbour's colour begins.
    QCOMPARE(rgbAt(image, pixel - step), ZoneMap::answerColour("Europe/Berlin"));
    QCOMPARE(rgbAt(image, pixel + step), ZoneMap::answerColour(neighbour));
}

void tst_ZoneMap::answerColoursAreNotReserved()
{
    // An answer with one of these colours could not be told from sea, overlapping zones or a
    // border line.
    const QList<quint32> reserved {ZoneMap::SeaColour, ZoneMap::NoAnswerColour,
                                   ZoneMap::BorderColour};
    for (const ZCountry &country : ZCountry::allCountries()) {
        QVERIFY(!reserved.contains(ZoneMap::answerColour(country.alpha2().toLatin1())));
        for (const char *zone : country.timeZoneIds())
            QVERIFY2(!reserved.contains(ZoneMap::answerColour(zone)), zone);
    }
}

// docs/zone-map.png, which the README and the QML demo show, is the zone map
// of the tables the library carries.
void tst_ZoneMap::committedMapIsCurrent()
{
    const QImage committed(qEnvironmentVariable("ZX6_COMMITTED_MAP"), "PNG");
    QVERIFY(!committed.isNull());
    // Drawn at the committed picture's own width, so the two can be compared pixel by pixel.
    const QImage fresh = map(QStringLiteral("zone"), committed.width());
    QCOMPARE(fresh.size(), committed.size());
    // Both are brought to one format, so that the pixels decide and not the way each PNG happens
    // to store them.
    QVERIFY2(fresh.convertToFormat(QImage::Format_RGB32)
                 == committed.convertToFormat(QImage::Format_RGB32),
             "regenerate it: zlocale map --by zone --png docs/zone-map.png");
}

void tst_ZoneMap::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::newRow("no layer") << QStringList {"--png", "map.png"}
                              << "zlocale: Which map? Give --by zone, --by country or --by "
                                 "subdivision.\n";
    QTest::newRow("unknown layer")
        << QStringList {"--by", "ocean", "--png", "map.png"}
        << "zlocale: Maps are drawn by zone, country or subdivision, not by “ocean”.\n";
    QTest::newRow("no file") << QStringList {"--by", "zone"}
                             << "zlocale: Give the file to write with --png <file>.\n";
    QTest::newRow("option without its value")
        << QStringList {"--by", "zone", "--png"}
        << "zlocale: --png needs a value. See zlocale --help.\n";
    QTest::newRow("width too small")
        << QStringList {"--by", "zone", "--png", "map.png", "--width", "8"}
        << "zlocale: The width must be a whole number of pixels from 16 to 8,192, not “8”.\n";
    QTest::newRow("width not a number")
        << QStringList {"--by", "zone", "--png", "map.png", "--width", "wide"}
        << "zlocale: The width must be a whole number of pixels from 16 to 8,192, not “wide”.\n";
    QTest::newRow("argument") << QStringList {"--by", "zone", "--png", "map.png", "world"}
                              << "zlocale: map takes only options, not “world”. See zlocale "
                                 "--help.\n";
    // The width is valid, the lowest one allowed, so that the run gets as far as writing. The
    // directory "missing" is never created, and %1 becomes the temporary directory.
    QTest::newRow("unwritable")
        << QStringList {"--by", "zone", "--png", "missing/map.png", "--width", "16"}
        << "zlocale: Cannot write ‘%1/missing/map.png’: No such file or directory\n";
}

// Bad input exits with 2, says why and writes nothing.
void tst_ZoneMap::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // File names are moved into a fresh directory, which keeps a wrongly written map out of the
    // working directory and lets the last check find it. Other arguments pass unchanged.
    for (QString &argument : arguments) {
        if (argument.endsWith(QLatin1String(".png")))
            argument = dir.filePath(argument);
    }
    const Run run = zlocale(QStringList {"map"} + arguments);
    // Only the "unwritable" text has a %1 to fill in; arg() leaves the other messages as they are.
    QCOMPARE(run.err, error.arg(dir.path()));
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QString());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("map.png"))));
}

QTEST_GUILESS_MAIN(tst_ZoneMap)
#include "tst_zonemap.moc"
