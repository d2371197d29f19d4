# SPDX-FileCopyrightText: 2026 The ZX6I18n developers
# SPDX-License-Identifier: MIT

"""Reading the source data: zone polygons, admin-1 polygons, tzdata and iso-codes."""

import json

from osgeo import gdal, ogr, osr

ogr.UseExceptions()
WGS84 = osr.SpatialReference()
WGS84.ImportFromEPSG(4326)
WGS84.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)

ZONE_TAB = '/usr/share/zoneinfo/zone.tab'
ISO_3166_1 = '/usr/share/iso-codes/json/iso_3166-1.json'
ISO_3166_2 = '/usr/share/iso-codes/json/iso_3166-2.json'

# Natural Earth files these ISO 3166-1 territories under another country; its
# geounit code (gu_a3) tells them apart.
TERRITORY_BY_GEOUNIT = {
    'GUF': 'GF', 'GLP': 'GP', 'MTQ': 'MQ', 'REU': 'RE', 'MYT': 'YT',
    'NSV': 'SJ', 'BVT': 'BV', 'CXR': 'CX', 'CCK': 'CC',
}
# Caribbean Netherlands: Natural Earth uses NL-BQ1..3, ISO has its own country.
BQ_SUBDIVISIONS = {'NL-BQ1': 'BQ-BO', 'NL-BQ2': 'BQ-SA', 'NL-BQ3': 'BQ-SE'}
# Crimea and Sevastopol carry their UA codes but are filed under RU.
UA_CODES_UNDER_RU = {'UA-43', 'UA-40'}
# Western Sahara lies inside Morocco's southern regions, south of 27°40'N.
WESTERN_SAHARA_REGIONS = {'MA-14', 'MA-15', 'MA-16'}
WESTERN_SAHARA_NORTH = 27.0 + 40.0 / 60.0


def country_key(alpha2):
    return (ord(alpha2[0].upper()) << 8) | ord(alpha2[1].upper())


def symbol_value(ch):
    if '0' <= ch <= '9':
        return ord(ch) - ord('0') + 1
    return ord(ch.upper()) - ord('A') + 11


def subdivision_part(code):
    """The 16-bit part of an ISO 3166-2 code (the symbols after the dash)."""
    digits = [symbol_value(c) for c in code[3:]] + [0, 0]
    return digits[0] * 1369 + digits[1] * 37 + digits[2]


def read_zone_tab():
    """zone.tab's lines in file order: (zone name, alpha-2 code, latitude, longitude)
    of each zone and the place it is named after."""
    zones = []
    with open(ZONE_TAB, encoding='utf-8') as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            fields = line.rstrip('\n').split('\t')
            latitude, longitude = iso6709(fields[1])
            zones.append((fields[2], fields[0], latitude, longitude))
    return zones


def read_cities(path):
    """The capitals and large cities that decode_cities.js wrote."""
    with open(path, encoding='utf-8') as f:
        return json.load(f)


def iso6709(text):
    """+DDMM+DDDMM or +DDMMSS+DDDMMSS -> (latitude, longitude) in degrees."""
    split = max(text.rfind('+'), text.rfind('-'))

    def degrees(part, width):
        sign = -1.0 if part[0] == '-' else 1.0
        digits = part[1:]
        whole, minutes, seconds = digits[:width], digits[width:width + 2], digits[width + 2:] or '0'
        return sign * (int(whole) + int(minutes) / 60.0 + int(seconds) / 3600.0)

    return degrees(text[:split], 2), degrees(text[split:], 3)


def read_iso_codes():
    """The alpha-2 codes, and each ISO 3166-2 code with its parent's code (or None)."""
    with open(ISO_3166_1, encoding='utf-8') as f:
        countries = {e['alpha_2'] for e in json.load(f)['3166-1']}
    with open(ISO_3166_2, encoding='utf-8') as f:
        subdivisions = {}
        for e in json.load(f)['3166-2']:
            parent = e.get('parent')
            if parent and '-' not in parent:
                parent = e['code'][:3] + parent
            subdivisions[e['code']] = parent
    return countries, subdivisions


def top_level(code, subdivisions):
    seen = set()
    while subdivisions.get(code) and code not in seen:
        seen.add(code)
        code = subdivisions[code]
    return code


def polygonal(geometry):
    """Repairs an invalid geometry and keeps only its polygons."""
    with QuietGeos():
        valid = geometry.IsValid()
    if valid:
        return geometry, False
    return polygons_of(geometry.MakeValid()), True


class QuietGeos:
    """Validity checks report each fault; the generator counts them instead."""

    def __enter__(self):
        gdal.PushErrorHandler('CPLQuietErrorHandler')

    def __exit__(self, *args):
        gdal.PopErrorHandler()


def polygons_of(geometry):
    """The polygons of a geometry that may hold lines or points as well."""
    result = ogr.Geometry(ogr.wkbMultiPolygon)
    stack = [geometry]
    while stack:
        g = stack.pop()
        kind = ogr.GT_Flatten(g.GetGeometryType())
        if kind == ogr.wkbPolygon:
            result.AddGeometry(g)
        elif kind in (ogr.wkbMultiPolygon, ogr.wkbGeometryCollection):
            stack.extend(g.GetGeometryRef(i) for i in range(g.GetGeometryCount()))
    return result


def memory_layer(name, field):
    source = ogr.GetDriverByName('Memory').CreateDataSource(name)
    layer = source.CreateLayer(name, srs=WGS84, geom_type=ogr.wkbMultiPolygon)
    layer.CreateField(ogr.FieldDefn(field, ogr.OFTInteger))
    return source, layer


def add_feature(layer, field, value, geometry):
    feature = ogr.Feature(layer.GetLayerDefn())
    feature.SetField(field, value)
    feature.SetGeometry(geometry)
    layer.CreateFeature(feature)


class Zones:
    """Zone polygons decoded from geo-tz, as an in-memory layer with field zid."""

    def __init__(self, geojsonl, names_json):
        with open(names_json, encoding='utf-8') as f:
            self.names = json.load(f)  # zid - 1 -> name
        self.source, self.layer = memory_layer('zones', 'zid')
        self.pieces = 0
        self.repaired = 0
        with open(geojsonl, encoding='utf-8') as f:
            for line in f:
                record = json.loads(line)
                geometry, repaired = polygonal(ogr.CreateGeometryFromJson(json.dumps(record['geometry'])))
                self.repaired += repaired
                add_feature(self.layer, 'zid', record['properties']['zid'], geometry)
                self.pieces += 1


class Places:
    """Admin-1 polygons with the (country, subdivision) that each one stands for.

    A place is a pair (alpha-2, ISO 3166-2 code or ''); features are numbered
    from 1 in file order and map to places.
    """

    def __init__(self, admin1_json, iso_countries, iso_subdivisions):
        with open(admin1_json, encoding='utf-8') as f:
            features = json.load(f)['features']
        self.source, self.layer = memory_layer('places', 'fid')
        self.place_list = [('', '')]  # place 0: nothing
        self.place_index = {('', ''): 0}
        self.feature_place = [0]  # feature 0: nothing
        self.feature_names = ['']
        self.repaired = []
        self.unknown_codes = 0
        self.split_features = 0
        for properties, geometry in ((f['properties'], f['geometry']) for f in features):
            shape, repaired = polygonal(ogr.CreateGeometryFromJson(json.dumps(geometry)))
            if repaired:
                self.repaired.append(properties.get('name') or properties['iso_3166_2'])
            for place, part in self.resolve(properties, shape, iso_countries, iso_subdivisions):
                fid = len(self.feature_place)
                self.feature_place.append(self.place_id(place))
                self.feature_names.append(properties.get('name') or properties['iso_3166_2'])
                add_feature(self.layer, 'fid', fid, part)

    def place_id(self, place):
        if place not in self.place_index:
            self.place_index[place] = len(self.place_list)
            self.place_list.append(place)
        return self.place_index[place]

    def resolve(self, p, shape, iso_countries, iso_subdivisions):
        """Yields (place, geometry) for one admin-1 feature."""
        source_code = code = p['iso_3166_2']
        country = p['iso_a2']
        if p.get('gu_a3') in TERRITORY_BY_GEOUNIT:
            country = TERRITORY_BY_GEOUNIT[p['gu_a3']]
        if code in BQ_SUBDIVISIONS:
            country, code = 'BQ', BQ_SUBDIVISIONS[code]
        if code in UA_CODES_UNDER_RU:
            country = 'UA'
        if country not in iso_countries:
            country = ''
        if not country or code not in iso_subdivisions or not code.startswith(country + '-'):
            if code not in iso_subdivisions:
                self.unknown_codes += 1
            code = ''
        if country == 'MA' and source_code in WESTERN_SAHARA_REGIONS:
            self.split_features += 1
            north = box(-180, WESTERN_SAHARA_NORTH, 180, 90)
            south = box(-180, -90, 180, WESTERN_SAHARA_NORTH)
            yield (country, code), polygons_of(shape.Intersection(north))
            yield ('EH', ''), polygons_of(shape.Intersection(south))
            return
        yield (country, code), shape


def box(west, south, east, north):
    ring = ogr.Geometry(ogr.wkbLinearRing)
    for x, y in ((west, south), (east, south), (east, north), (west, north), (west, south)):
        ring.AddPoint_2D(x, y)
    polygon = ogr.Geometry(ogr.wkbPolygon)
    polygon.AddGeometry(ring)
    return polygon
