// Decodes the "all zones" product of geo-tz (a quadtree index plus geobuf
// blobs) into newline-delimited GeoJSON, one feature per polygon piece, with
// the properties "tzid" and "zid" (1 + its index in the package's zone list).
// Leaves that the index stores as plain zone lists cover
// their whole quad and are written as rectangles.
//   node decode_zones.js <geo-tz package dir> <output.geojsonl>
'use strict';
const fs = require('fs');
const path = require('path');
const Pbf = require('pbf');
const geobuf = require('geobuf');

const [pkgDir, outPath] = process.argv.slice(2);
if (!pkgDir || !outPath) {
    console.error('usage: node decode_zones.js <geo-tz dir> <output.geojsonl>');
    process.exit(2);
}
const index = JSON.parse(fs.readFileSync(path.join(pkgDir, 'data/timezones.geojson.index.json')));
const datFd = fs.openSync(path.join(pkgDir, 'data/timezones.geojson.geo.dat'), 'r');
const out = fs.createWriteStream(outPath);
let pieces = 0;
let rectangles = 0;

const zoneIds = new Map(index.timezones.map((name, i) => [name, i + 1]));

function writeFeature(tzid, geometry) {
    const zid = zoneIds.get(tzid);
    if (zid === undefined)
        throw new Error(`piece of unlisted zone ${tzid}`);
    out.write(JSON.stringify({type: 'Feature', properties: {tzid, zid}, geometry}) + '\n');
}

function decodeLeaf(pos, len) {
    const buf = Buffer.alloc(len);
    if (fs.readSync(datFd, buf, 0, len, pos) !== len)
        throw new Error(`short read at ${pos}`);
    return geobuf.decode(new Pbf(buf));
}

// The quad arithmetic follows the package's own lookup, so the rectangles of
// list leaves line up with the clipped pieces of their neighbours.
function walk(node, box) {
    if (node === undefined || node === null)
        return;
    if (Array.isArray(node)) {
        const ring = [[box.left, box.bottom], [box.right, box.bottom], [box.right, box.top],
                      [box.left, box.top], [box.left, box.bottom]];
        for (const zone of node) {
            writeFeature(index.timezones[zone], {type: 'Polygon', coordinates: [ring]});
            ++rectangles;
        }
        return;
    }
    if (typeof node === 'object' && node.pos >= 0 && node.len) {
        for (const feature of decodeLeaf(node.pos, node.len).features) {
            writeFeature(feature.properties.tzid, feature.geometry);
            ++pieces;
        }
        return;
    }
    const midLat = box.midLat, midLon = box.midLon;
    const quads = {
        a: {top: box.top, bottom: midLat, left: midLon, right: box.right},
        b: {top: box.top, bottom: midLat, left: box.left, right: midLon},
        c: {top: midLat, bottom: box.bottom, left: box.left, right: midLon},
        d: {top: midLat, bottom: box.bottom, left: midLon, right: box.right},
    };
    for (const key of ['a', 'b', 'c', 'd']) {
        const q = quads[key];
        q.midLat = (q.top + q.bottom) / 2;
        q.midLon = (q.left + q.right) / 2;
        walk(node[key], q);
    }
}

walk(index.lookup, {top: 89.9999, bottom: -89.9999, left: -179.9999, right: 179.9999, midLat: 0, midLon: 0});
out.end(() => {
    fs.writeFileSync(outPath + '.zones.json', JSON.stringify(index.timezones));
    console.log(`decoded ${pieces} polygon pieces and ${rectangles} whole-quad rectangles of ${index.timezones.length} zones`);
});
