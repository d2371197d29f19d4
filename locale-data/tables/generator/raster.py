# SPDX-FileCopyrightText: 2026 The ZX6I18n developers
# SPDX-License-Identifier: MIT

"""Rasterising polygon layers onto the lookup grid and finer sample grids."""

import numpy as np
from osgeo import gdal

gdal.UseExceptions()

GRID = 2048
LAT_MIN, LAT_MAX = -60.0, 80.0
LON_MIN, LON_MAX = -180.0, 180.0
CELL_LAT = (LAT_MAX - LAT_MIN) / GRID
CELL_LON = (LON_MAX - LON_MIN) / GRID
OVERLAP = 0xFFFF  # sample covered by more than one zone


def burn(layer, field, rows, cols, row0, col0, factor, count_overlaps):
    """Burns `field` of every polygon whose area holds a sample point.

    The window starts at cell row row0 (counted from the north edge) and cell
    column col0 and has rows x cols cells of factor x factor samples each.
    Samples are the centres of the sub-cells. With count_overlaps, samples
    covered by more than one polygon get OVERLAP, and the result is a pair:
    the values, and for samples covered by exactly two polygons both values
    as (first << 16) | second (0 elsewhere).
    """
    height, width = rows * factor, cols * factor
    transform = (LON_MIN + col0 * CELL_LON, CELL_LON / factor, 0.0,
                 LAT_MAX - row0 * CELL_LAT, 0.0, -CELL_LAT / factor)
    driver = gdal.GetDriverByName('MEM')
    target = driver.Create('', width, height, 1, gdal.GDT_UInt16)
    target.SetGeoTransform(transform)
    target.SetSpatialRef(layer.GetSpatialRef())
    gdal.RasterizeLayer(target, [1], layer, options=[f'ATTRIBUTE={field}'])
    values = target.GetRasterBand(1).ReadAsArray()
    if not count_overlaps:
        return values
    counter = driver.Create('', width, height, 2, gdal.GDT_UInt32)
    counter.SetGeoTransform(transform)
    counter.SetSpatialRef(layer.GetSpatialRef())
    gdal.RasterizeLayer(counter, [1], layer, burn_values=[1], options=['MERGE_ALG=ADD'])
    gdal.RasterizeLayer(counter, [2], layer, options=[f'ATTRIBUTE={field}', 'MERGE_ALG=ADD'])
    count = counter.GetRasterBand(1).ReadAsArray()
    total = counter.GetRasterBand(2).ReadAsArray()
    pairs = np.where(count == 2, (values.astype(np.uint32) << 16) | (total - values), 0).astype(np.uint32)
    values[count > 1] = OVERLAP
    return values, pairs


def per_cell(samples, factor):
    """(rows*f, cols*f) samples -> (rows, cols, f*f), one row of samples per cell."""
    rows, cols = samples.shape[0] // factor, samples.shape[1] // factor
    return samples.reshape(rows, factor, cols, factor).transpose(0, 2, 1, 3).reshape(rows, cols, factor * factor)


def modes(values, weights_mask):
    """Most frequent value per row among the entries where weights_mask holds.

    Returns (value, count); count 0 (value 0) where no entry qualifies. Ties go
    to the value seen first in the row.
    """
    n, k = values.shape
    counts = np.zeros((n, k), dtype=np.int32)
    for j in range(k):
        counts += (values == values[:, j:j + 1]) & weights_mask[:, j:j + 1]
    counts[~weights_mask] = 0
    best = counts.argmax(axis=1)
    rows = np.arange(n)
    return np.where(counts[rows, best] > 0, values[rows, best], 0), counts[rows, best]


def distinct_count(values, mask):
    """Number of distinct values per row among the entries where mask holds."""
    v = np.where(mask, values.astype(np.int64), -1)
    v.sort(axis=1)
    changes = (v[:, 1:] != v[:, :-1]) & (v[:, 1:] >= 0)
    return changes.sum(axis=1) + (v[:, 0] >= 0)


def cell_of(latitude, longitude):
    """Row (x) and column (y) of a point, computed as the library does (float32)."""
    lat = np.float32(latitude)
    lon = np.float32(longitude)
    x = ((lat + np.float32(60)) / np.float32(140)) * np.float32(2048)
    y = ((lon + np.float32(180)) / np.float32(360)) * np.float32(2048)
    return np.uint32(x), np.uint32(y)


def morton(x, y):
    """22-bit cell key: bit 2k+1 is bit k of x (latitude), bit 2k is bit k of y."""
    x = np.asarray(x, dtype=np.int64)
    y = np.asarray(y, dtype=np.int64)
    key = np.zeros(np.broadcast(x, y).shape, dtype=np.int64)
    for bit in range(11):
        key |= ((x >> bit) & 1) << (2 * bit + 1)
        key |= ((y >> bit) & 1) << (2 * bit)
    return key.astype(np.uint32)
