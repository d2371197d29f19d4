// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "timezonetables_p.h"

#include <zcountry.h>
#include <ztimezone.h>

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include "ratioreporter.h"
#include <cstdio>
#include <random>
#include <vector>

namespace {

// A position in degrees, latitude first. GeoJSON vertices have longitude first, so addPiece swaps
// them.
struct Point
{
    float latitude;
    float longitude;
};

constexpr int PointCount = 1 << 16;

// The fixed seed gives the same points in every run, so timings can be compared. Without onLand
// the result is the first PointCount draws; with it, draws outside any country are thrown away and
// the same sequence goes on until enough have passed.
std::vector<Point> randomPoints(bool onLand)
{
    std::mt19937 random(20261220);
    std::uniform_real_distribution<float> latitude(-60.0f, 80.0f);
    std::uniform_real_distribution<float> longitude(-180.0f, 180.0f);
    std::vector<Point> points;
    while (points.size() < PointCount) {
        // Braces fix the order of evaluation, latitude before longitude, so the sequence does not
        // depend on the compiler.
        const Point p {latitude(random), longitude(random)};
        if (!onLand || ZCountry::fromLocation(p.latitude, p.longitude).isValid())
            points.push_back(p);
    }
    return points;
}

// Built on the first call and then kept. The benchmarks call it ahead of their loops, so the cost
// of building stays out of the timing.
const std::vector<Point> &anyPoints()
{
    static const std::vector<Point> points = randomPoints(false);
    return points;
}

const std::vector<Point> &landPoints()
{
    static const std::vector<Point> points = randomPoints(true);
    return points;
}

// Point-in-polygon over the source polygons. zoneAt tests every zone polygon
// whose bounding box holds the point, as a lookup on the zone boundaries
// would; piecesAt uses the package's quadtree clipping of the polygons into
// small pieces, found through a 1-degree bucket grid.
class PolygonLookup
{
public:
    // Needs two files, the polygons at path and the names at path + ".zones.json". False means
    // that one could not be opened or that no feature was read.
    bool load(const QString &path)
    {
        QFile names(path + QLatin1String(".zones.json"));
        QFile file(path);
        if (!names.open(QIODevice::ReadOnly) || !file.open(QIODevice::ReadOnly))
            return false;
        m_names = QJsonDocument::fromJson(names.readAll()).array();
        // Each line is a complete JSON feature, so the file is parsed piece by piece and never
        // held as one document.
        while (!file.atEnd()) {
            const QJsonObject feature = QJsonDocument::fromJson(file.readLine()).object();
            const int zone = feature.value("properties").toObject().value("zid").toInt();
            const QJsonObject geometry = feature.value("geometry").toObject();
            const QJsonArray coordinates = geometry.value("coordinates").toArray();
            // A Polygon's coordinates are a list of rings, while the other branch expects a list
            // of polygons. Wrapping the single one gives addPiece the same form for both.
            if (geometry.value("type").toString() == QLatin1String("Polygon")) {
                addPiece(zone, {coordinates});
            } else {
                std::vector<QJsonArray> polygons;
                for (const QJsonValue &polygon : coordinates)
                    polygons.push_back(polygon.toArray());
                addPiece(zone, polygons);
            }
        }
        return !m_pieces.empty();
    }

    // Zone ids start at 1 because the lookups use 0 for "none", so callers must pass a positive
    // id.
    QByteArray zoneName(int zone) const { return m_names.at(zone - 1).toString().toLatin1(); }

    // The zone at a point, 0 when none, -1 when several.
    int zoneAt(float latitude, float longitude) const
    {
        int found = 0;
        for (const Zone &zone : m_zones) {
            // A zone without pieces keeps its inverted box, west 180 and east -180, which turns
            // every point away here.
            if (longitude < zone.west || longitude > zone.east || latitude < zone.south
                || latitude > zone.north)
                continue;
            for (quint32 index : zone.pieces) {
                if (!contains(m_pieces[index], longitude, latitude))
                    continue;
                // An earlier zone has already claimed the point, so the answer is ambiguous.
                if (found != 0)
                    return -1;
                found = m_pieces[index].zone;
                // The remaining pieces belong to the same zone and could not change the result.
                break;
            }
        }
        return found;
    }

    int piecesAt(float latitude, float longitude) const
    {
        // Longitude 13.4 and latitude 52.5 give column 193 and row 142, thus bucket 142 * 360 +
        // 193 = 51313. The bounds keep longitude 180 in column 359 instead of running into the
        // next row.
        const int column = qBound(0, int(longitude + 180.0f), 359);
        const int row = qBound(0, int(latitude + 90.0f), 179);
        int found = 0;
        // A bucket lists the pieces whose box touches the cell, not those that hold the point, so
        // the exact box and the crossing test are still needed.
        for (quint32 index : m_buckets[row * 360 + column]) {
            const Piece &piece = m_pieces[index];
            if (longitude < piece.west || longitude > piece.east || latitude < piece.south
                || latitude > piece.north || !contains(piece, longitude, latitude))
                continue;
            // Neighbouring pieces of one zone may both claim a point on their common edge; only a
            // different zone makes the answer ambiguous.
            if (found != 0 && found != piece.zone)
                return -1;
            found = piece.zone;
        }
        return found;
    }

private:
    // One feature of the file. Its rings are the ringCount entries of m_rings from firstRing on,
    // and the box covers all their vertices.
    struct Piece
    {
        int zone;
        quint32 firstRing;
        quint32 ringCount;
        float west, east, south, north;
    };

    // The box starts inverted, so the first piece added sets all four sides through qMin and qMax.
    struct Zone
    {
        std::vector<quint32> pieces;
        float west = 180, east = -180, south = 90, north = -90;
    };

    // A half-open range in m_points: end is one past the last vertex.
    struct Ring
    {
        quint32 begin;
        quint32 end;
    };

    // Flattens outer rings and holes of all the polygons into one run of m_rings, then enters the
    // piece in its zone and in the grid. The run must stay unbroken, since a piece stores just its
    // start and length.
    void addPiece(int zone, const std::vector<QJsonArray> &polygons)
    {
        Piece piece {zone, quint32(m_rings.size()), 0, 180, -180, 90, -90};
        for (const QJsonArray &polygon : polygons) {
            for (const QJsonValue &ring : polygon) {
                Ring bounds {quint32(m_points.size()), 0};
                for (const QJsonValue &vertex : ring.toArray()) {
                    const float x = float(vertex[0].toDouble());
                    const float y = float(vertex[1].toDouble());
                    m_points.push_back({y, x});
                    piece.west = qMin(piece.west, x);
                    piece.east = qMax(piece.east, x);
                    piece.south = qMin(piece.south, y);
                    piece.north = qMax(piece.north, y);
                }
                bounds.end = quint32(m_points.size());
                m_rings.push_back(bounds);
                ++piece.ringCount;
            }
        }
        const quint32 index = quint32(m_pieces.size());
        m_pieces.push_back(piece);
        // Ids may arrive in any order: zone 5 as the first one grows the vector to 6 entries. The
        // reference below is taken after this, because resizing can move the elements.
        if (m_zones.size() <= size_t(zone))
            m_zones.resize(zone + 1);
        Zone &whole = m_zones[zone];
        whole.pieces.push_back(index);
        whole.west = qMin(whole.west, piece.west);
        whole.east = qMax(whole.east, piece.east);
        whole.south = qMin(whole.south, piece.south);
        whole.north = qMax(whole.north, piece.north);
        // Uses the same offset and truncation as piecesAt, so a point inside the box finds the
        // piece in its cell. A box from 13.2 to 15.1 degrees east fills columns 193 to 195.
        for (int row = qMax(0, int(piece.south + 90)); row <= qMin(179, int(piece.north + 90));
             ++row)
            for (int column = qMax(0, int(piece.west + 180));
                 column <= qMin(359, int(piece.east + 180)); ++column)
                m_buckets[row * 360 + column].push_back(index);
    }

    // Even-odd crossing test over all rings, so that holes count.
    bool contains(const Piece &piece, float x, float y) const
    {
        // Counts the edges crossed on the way east from the point; an odd number means inside. In
        // a square from 0 to 2, the point (1, 1) has only the edge at x = 2 to its east, so it is
        // inside. A hole around the point adds another crossing and turns the result back.
        bool inside = false;
        for (quint32 r = piece.firstRing; r < piece.firstRing + piece.ringCount; ++r) {
            const quint32 begin = m_rings[r].begin;
            const quint32 end = m_rings[r].end;
            if (begin == end)
                continue;
            // j trails i by one and starts at the last vertex, which includes the closing edge.
            // Where a ring repeats its first vertex, that edge has no length and is not counted.
            for (quint32 i = begin, j = end - 1; i < end; j = i++) {
                const Point &a = m_points[i];
                const Point &b = m_points[j];
                // Comparing both ends with the same strict sign counts a vertex lying exactly at y
                // once, not twice. It also ensures that the latitudes differ, so the division
                // below is never by zero.
                if ((a.latitude > y) != (b.latitude > y)
                    && x
                        < (b.longitude - a.longitude) * (y - a.latitude) / (b.latitude - a.latitude)
                            + a.longitude)
                    inside = !inside;
            }
        }
        return inside;
    }

    QJsonArray m_names; // zone id - 1 -> name
    std::vector<Zone> m_zones; // by zone id
    std::vector<Piece> m_pieces;
    std::vector<Point> m_points;
    std::vector<Ring> m_rings;
    std::vector<std::vector<quint32>> m_buckets = std::vector<std::vector<quint32>>(360 * 180);
};

// Loads on the first call and keeps the result, a failure included, so the message appears once.
// Callers must check for null. ZX6_ZONE_POLYGONS overrides the default path.
const PolygonLookup *polygons()
{
    static const PolygonLookup *lookup = [] {
        const QByteArray path = qEnvironmentVariableIsSet("ZX6_ZONE_POLYGONS")
            ? qgetenv("ZX6_ZONE_POLYGONS")
            : QByteArray("/tmp/zx6-tables/zones.geojsonl");
        auto *loaded = new PolygonLookup;
        if (loaded->load(QString::fromLocal8Bit(path)))
            return loaded;
        std::printf("no zone polygons at %s (run locale-data/tables/generate.sh)\n",
                    path.constData());
        delete loaded;
        // The cast gives both returns of the lambda one type, which its deduced return type
        // requires.
        return static_cast<PolygonLookup *>(nullptr);
    }();
    return lookup;
}

// The parameter is a function and not the vector itself, because the points exist only once they
// are first asked for.
template<const std::vector<Point> &(*points)()> void fromLocation(benchmark::State &state)
{
    const std::vector<Point> &p = points();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZTimeZone::fromLocation(p[i].latitude, p[i].longitude));
        i = (i + 1) % p.size();
    }
}
BENCHMARK(fromLocation<anyPoints>)->Name("fromLocation/any");
BENCHMARK(fromLocation<landPoints>)->Name("fromLocation/land");

// With clipped as a template argument, the choice between the two lookups is settled at compile
// time and adds no branch to the loop.
template<const std::vector<Point> &(*points)(), bool clipped>
void polygonLookup(benchmark::State &state)
{
    const PolygonLookup *lookup = polygons();
    if (!lookup) {
        // Marks the run as failed. RatioReporter stores no time for such runs, so the ratios that
        // need it are left out.
        state.SkipWithError("no zone polygons");
        return;
    }
    const std::vector<Point> &p = points();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(clipped ? lookup->piecesAt(p[i].latitude, p[i].longitude)
                                         : lookup->zoneAt(p[i].latitude, p[i].longitude));
        i = (i + 1) % p.size();
    }
}
// The unit affects the printed table alone: the reporter converts to seconds before it divides, so
// ratios with cases in nanoseconds hold.
BENCHMARK(polygonLookup<anyPoints, false>)
    ->Name("polygonLookup/any")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(polygonLookup<landPoints, false>)
    ->Name("polygonLookup/land")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(polygonLookup<anyPoints, true>)->Name("clippedPolygonLookup/any");
BENCHMARK(polygonLookup<landPoints, true>)->Name("clippedPolygonLookup/land");

// How often the clipped pieces and the tables agree on the zone at land points.
void agreement()
{
    const PolygonLookup *lookup = polygons();
    if (!lookup)
        return;
    int same = 0;
    int counted = 0;
    for (const Point &p : landPoints()) {
        const int zone = lookup->piecesAt(p.latitude, p.longitude);
        const char *name = ZTimeZone::fromLocation(p.latitude, p.longitude);
        // Leaves out points where the polygons give no zone or several, or where fromLocation
        // returns an empty name. The percentage is thus a share of the points that both sides
        // answer, not of all land points.
        if (zone <= 0 || !*name)
            continue;
        ++counted;
        same += lookup->zoneName(zone) == QByteArrayView(name);
    }
    // qMax keeps the division valid when no point was counted; the line then shows 0.0%.
    std::printf("zone agreement with the polygons at %d land points: %.1f%%\n", counted,
                100.0 * same / qMax(counted, 1));
}

// One bisection over the spatial index for a random key: the floor of any
// lookup through it.
void bisection(benchmark::State &state)
{
    const QByteArrayView entries = TimeZoneTables::spatialIndex();
    const qsizetype count = entries.size() / TimeZoneTables::SpatialEntrySize;
    std::vector<quint32> keys(PointCount);
    std::mt19937 random(20261220);
    // The same 22-bit mask is applied to the index entries below, so keys and entries share one
    // range.
    for (quint32 &key : keys)
        key = random() & 0x3FFFFF;
    size_t k = 0;
    for (auto _ : state) {
        qsizetype first = 0;
        qsizetype length = count;
        // Entries before first are not greater than the key, and those from first + length on are
        // greater, provided the masked values ascend. For 10, 20, 30 and key 20, first goes to 2,
        // then length drops to 0: two entries are not greater than the key.
        while (length > 0) {
            const qsizetype half = length / 2;
            // Entries lie 5 bytes apart and so are mostly unaligned; qFromLittleEndian reads from
            // any address and in the right byte order on every platform.
            const quint32 word
                = qFromLittleEndian<quint32>(entries.data() + (first + half) * 5) & 0x3FFFFF;
            if (word <= keys[k]) {
                first += half + 1;
                length -= half + 1;
            } else {
                length = half;
            }
        }
        benchmark::DoNotOptimize(first);
        k = (k + 1) % keys.size();
    }
}
BENCHMARK(bisection);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratio is polygon time over fromLocation time, so 100 asks that the polygons take at
    // least a hundred times as long.
    reporter.printRatioAtLeast("polygon lookup vs fromLocation, random points", "polygonLookup/any",
                               "fromLocation/any", 100);
    reporter.printRatioAtLeast("polygon lookup vs fromLocation, land points", "polygonLookup/land",
                               "fromLocation/land", 100);
    reporter.printRatio("clipped polygon lookup vs fromLocation, random points",
                        "clippedPolygonLookup/any", "fromLocation/any");
    reporter.printRatio("clipped polygon lookup vs fromLocation, land points",
                        "clippedPolygonLookup/land", "fromLocation/land");
    // The bisection is the yardstick: a full lookup may cost at most three of them.
    reporter.printRatioAtMost("fromLocation vs one bisection, random points", "fromLocation/any",
                              "bisection", 3.0);
    reporter.printRatioAtMost("fromLocation vs one bisection, land points", "fromLocation/land",
                              "bisection", 3.0);
    // Runs after the timing and whatever benchmarks were selected, building the land points and
    // loading the polygons itself if no case has done so.
    agreement();
    benchmark::Shutdown();
    return 0;
}
