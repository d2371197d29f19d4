# SPDX-FileCopyrightText: 2026 The ZX6I18n developers
# SPDX-License-Identifier: MIT

"""The generator's report, and a polygon lookup to check the tables against."""

import struct
import time

import numpy as np
from shapely import wkb
from shapely.geometry import Point
from shapely.prepared import prep
from shapely.strtree import STRtree

import raster
import sources

AGREEMENT_POINTS = 4000
BORDER_DISTANCE = 0.25  # degrees; more than a cell's diagonal
SEED = 20261220


class PolygonLookup:
    """Point-in-polygon over the source polygons, with an R-tree of their boxes."""

    def __init__(self, layer, field):
        geometries = []
        self.values = {}
        for feature in layer:
            g = wkb.loads(bytes(feature.GetGeometryRef().ExportToWkb()))
            if g.is_empty:
                continue
            geometries.append(g)
            self.values[id(g)] = (feature.GetField(field), prep(g))
        layer.ResetReading()
        self.geometries = geometries  # keeps the ids above alive
        self.tree = STRtree(geometries)

    def find(self, longitude, latitude):
        point = Point(longitude, latitude)
        return sorted({self.values[id(g)][0] for g in self.tree.query(point)
                       if self.values[id(g)][1].contains(point)})

    def nearest(self, longitude, latitude, accept, radius):
        """The value of the polygon nearest to the point among those whose value
        accept() takes, at most radius degrees away (0 inside it); None if none."""
        point = Point(longitude, latitude)
        candidates = [(g.distance(point), self.values[id(g)][0]) for g in self.tree.query(point.buffer(radius))
                      if accept(self.values[id(g)][0])]
        candidates = [c for c in candidates if c[0] <= radius]
        return min(candidates)[1] if candidates else None


class Tables:
    """Reads the packed tables back, with the library's lookup arithmetic."""

    def __init__(self, tables):
        self.names = tables['zonenames.bin']
        self.locations = [struct.unpack_from('<HHH', tables['locations.bin'], i)
                          for i in range(0, len(tables['locations.bin']), 6)]
        self.single_zone = dict(struct.iter_unpack('<HH', tables['countryzones.bin']))
        self.subdivision_zones = list(struct.iter_unpack('<IH', tables['subdivisionzones.bin']))
        spatial = tables['spatialindex.bin']
        self.keys = np.array([struct.unpack_from('<I', spatial, i)[0] & 0x3FFFFF
                              for i in range(0, len(spatial), 5)], dtype=np.uint32)
        self.index = [((struct.unpack_from('<I', spatial, i)[0] >> 28) << 8) | spatial[i + 4]
                      for i in range(0, len(spatial), 5)]

    def country_zones(self, country):
        """The zones of a country, listed as the library lists them."""
        if country in self.single_zone:
            return [self.zone_name(self.single_zone[country])]
        zones = []
        for key, offset in self.subdivision_zones:
            name = self.zone_name(offset)
            if key >> 16 == country and name not in zones:
                zones.append(name)
        return zones

    def zone_name(self, offset):
        return self.names[offset:self.names.index(b'\0', offset)].decode('ascii')

    def lookup(self, latitude, longitude):
        x, y = raster.cell_of(latitude, longitude)
        key = int(raster.morton(x, y))
        i = int(np.searchsorted(self.keys, key, side='right'))
        return self.locations[self.index[i - 1]] if i else self.locations[0]


def alpha2_of(key):
    return chr(key >> 8) + chr(key & 0xFF) if key else ''


def agreement(builder, tables, zone_lookup, place_lookup):
    """Share of random land points away from borders where the tables agree with the polygons."""
    rng = np.random.default_rng(SEED)
    names = builder.zones.names
    places = builder.places
    offsets = [(d * dx, d * dy) for d in (BORDER_DISTANCE,) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]

    def truth(lon, lat):
        fids = place_lookup.find(lon, lat)
        zids = zone_lookup.find(lon, lat)
        return tuple(fids), tuple(zids)

    checked = zone_ok = country_ok = subdivision_ok = all_ok = 0
    misses = []
    while checked < AGREEMENT_POINTS:
        lat = float(rng.uniform(-59.5, 79.5))
        lon = float(rng.uniform(-179.5, 179.5))
        here = truth(lon, lat)
        if len(here[0]) != 1 or len(here[1]) != 1:
            continue
        if any(truth(lon + dx, lat + dy) != here for dx, dy in offsets if (dx, dy) != (0, 0)):
            continue
        checked += 1
        country, code = places.place_list[builder.feature_place[here[0][0]]]
        zone = names[here[1][0] - 1]
        offset, part, key = tables.lookup(lat, lon)
        got = (tables.zone_name(offset), alpha2_of(key), part)
        want = (zone, country, sources.subdivision_part(code) if code else 0)
        zone_ok += got[0] == want[0]
        country_ok += got[1] == want[1]
        subdivision_ok += got[2] == want[2]
        all_ok += got == want
        if got != want and len(misses) < 8:
            misses.append(f'    ({lat:.3f}, {lon:.3f}): polygons {want[0]} {want[1]} {code or "-"}, '
                          f'tables {got[0] or "(none)"} {got[1] or "-"} {got[2]}')
    return checked, zone_ok, country_ok, subdivision_ok, all_ok, misses


def country_zone_agreement(t, zone_tab, iso_countries):
    """Countries whose zones, as the library lists them, are zone.tab's: (agreeing, faults)."""
    listed = {}
    for zone, alpha2, _, _ in zone_tab:
        listed.setdefault(alpha2, []).append(zone)
    faults = []
    for alpha2 in sorted(iso_countries):
        got = t.country_zones(sources.country_key(alpha2))
        want = listed.get(alpha2, [])
        if len(set(got)) != len(got) or set(got) != set(want):
            faults.append(f'{alpha2}: tables {" ".join(got) or "-"}, zone.tab {" ".join(want) or "-"}')
    return len(iso_countries) - len(faults), faults


def named_place_agreement(t, zone_tab):
    """zone.tab places inside the grid that answer their own zone and country: (count, zone, country, faults)."""
    inside = zone_ok = country_ok = 0
    faults = []
    for zone, alpha2, latitude, longitude in zone_tab:
        if not raster.LAT_MIN <= latitude < raster.LAT_MAX:
            continue
        inside += 1
        offset, part, key = t.lookup(latitude, longitude)
        got_zone, got_country = t.zone_name(offset), alpha2_of(key)
        zone_ok += got_zone == zone
        country_ok += got_country == alpha2
        if (got_zone, got_country) != (zone, alpha2):
            faults.append(f'{zone} {alpha2}: tables {got_zone or "(none)"} {got_country or "-"}')
    return inside, zone_ok, country_ok, faults


def city_agreement(builder, t, cities):
    """Cities in the grid, but for the report's exceptions, whose coordinates
    answer their country and a zone of it (or no single zone)."""
    left_out = {city['id'] for city, _ in builder.city_exceptions}
    checked = country_ok = zone_ok = 0
    faults = []
    for city in cities:
        if city['id'] in left_out or not raster.LAT_MIN <= city['latitude'] < raster.LAT_MAX:
            continue
        checked += 1
        offset, _, key = t.lookup(city['latitude'], city['longitude'])
        zone = t.zone_name(offset)
        country_ok += alpha2_of(key) == city['country']
        zone_ok += zone == '' or t.zone_country.get(zone) == city['country']
        if alpha2_of(key) != city['country']:
            faults.append(f'{city["name"]} {city["country"]}: tables {alpha2_of(key) or "-"}')
    return checked, country_ok, zone_ok, faults


def print_report(builder, tables, zone_tab, iso_countries, cities, place_lookup, zone_lookup, started):
    t = Tables(tables)
    names = builder.zones.names
    countries = builder.places.place_list
    used_zones = {o for o, _, _ in t.locations if o != len(t.names) - 1}
    print()
    print('== time-zone and spatial tables ==')
    unreachable = sorted(set(names) - {t.zone_name(o) for o in used_zones})
    print(f'zones: {len(names)} names ({len(used_zones)} reachable by location; not: {" ".join(unreachable)})')
    print(f'zone pieces: {builder.zones.pieces} ({builder.zones.repaired} repaired); admin-1 features: '
          f'{len(builder.feature_place) - 1} ({len(builder.places.repaired)} repaired: '
          f'{", ".join(builder.places.repaired)}; {builder.places.unknown_codes} codes unknown to iso-codes)')
    print(f'country zone records: {len(tables["countryzones.bin"]) // 4}')
    subdivision_keys = [struct.unpack_from('<I', tables['subdivisionzones.bin'], i)[0]
                        for i in range(0, len(tables['subdivisionzones.bin']), 6)]
    multi = {k >> 16 for k in subdivision_keys}
    print(f'subdivision zone records: {len(subdivision_keys)} for {len(set(subdivision_keys))} subdivisions '
          f'of {len(multi)} countries with several zones')
    print(f'location records: {len(t.locations)}; spatial entries: {len(t.keys)}')
    print(f'countries recorded with top-level subdivisions only: {" ".join(builder.collapsed) or "none"}')
    print(f'border cells (several zones of the country): {builder.border_cells}')
    print(f'territorial-water cells given a coastal place: {builder.coastal_cells}; '
          f'sliver cells given their subdivision\'s zone: {builder.sliver_cells}')
    print(f'small places placed: {len(builder.small_places)}; small zones placed: {len(builder.small_zones)}')
    rest = [names[z - 1] for z in builder.remainder_zones]
    print(f'zones of multi-zone countries in no subdivision (listed after the subdivisions): {len(rest)} '
          f'{" ".join(rest)}')
    located = {alpha2_of(k) for _, _, k in t.locations}
    with_land = {c for c, _ in countries[1:] if c}
    print(f'countries with land but no location: {" ".join(sorted(with_land - located)) or "none"}')
    print('table sizes: ' + ', '.join(f'{n} {len(b)}' for n, b in tables.items())
          + f'; total {sum(len(b) for b in tables.values())} bytes')

    agreeing, faults = country_zone_agreement(t, zone_tab, iso_countries)
    print(f'countries whose zones are zone.tab\'s: {agreeing} of {len(iso_countries)}')
    for line in faults:
        print('    ' + line)
    inside, zone_ok, country_ok, faults = named_place_agreement(t, zone_tab)
    print(f'zone.tab places in the grid answering their own zone: {zone_ok} of {inside}, '
          f'their own country: {country_ok} of {inside}')
    for line in faults:
        print('    ' + line)
    t.zone_country = {zone: alpha2 for zone, alpha2, _, _ in zone_tab}
    checked, country_ok, zone_ok, faults = city_agreement(builder, t, cities)
    print(f'capitals and cities of 100,000 or more: {len(cities)}, {len(builder.city_cells)} cells named after '
          f'them; of the {checked} in the grid but for the exceptions below, answering their country: '
          f'{country_ok}, a zone of it or no single zone: {zone_ok} '
          f'(no single zone: {sum(1 for c in builder.city_cells if builder.named_cells[c] == 0)})')
    for line in faults:
        print('    ' + line)
    print(f'cities that do not answer their country: {len(builder.city_exceptions)}')
    for city, reason in builder.city_exceptions:
        print(f'    {city["name"]} {city["country"]} ({city["latitude"]}, {city["longitude"]}): {reason}')
    print(f'checking against the source polygons on {AGREEMENT_POINTS} random land points ...', flush=True)
    checked, zone_ok, country_ok, subdivision_ok, all_ok, misses = agreement(builder, t, zone_lookup, place_lookup)
    pct = lambda n: f'{100.0 * n / checked:.2f}%'
    print(f'agreement: zone {pct(zone_ok)}, country {pct(country_ok)}, subdivision {pct(subdivision_ok)}, '
          f'all three {pct(all_ok)}')
    for line in misses:
        print(line)
    print(f'done in {time.time() - started:.0f} s')
