// Long path, and who is near a point, from Node.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  ROUND_KM, destination, distanceKm, round1, roundBearing, shortAndLong,
} from '../src/geo.js';
import { nearFrom, nearestFirst, parseRadius } from '../src/near.js';

// A degree of a great circle on a globe of radius 6371 km.
const DEG_KM = (6371 * Math.PI) / 180;

test('short and long path, worked by hand', () => {
  const cases = [
    // from, to, short km, short bearing, long km, long bearing (rounded as shown)
    [[0, 0], [10, 0], 1111.9, 0, 38918.1, 180],
    [[0, 0], [0, 90], 10007.5, 90, 30022.5, 270],
    [[0, 10], [0, 0], 1111.9, 270, 38918.1, 90],
    [[0, 0], [90, 45], 10007.5, 0, 30022.5, 180],
    // Over the date line: 179.5 E to 179.5 W is one degree due east.
    [[0, 179.5], [0, -179.5], 111.2, 90, 39918.8, 270],
  ];
  for (const [[lat1, lon1], [lat2, lon2], sk, sb, lk, lb] of cases) {
    const p = shortAndLong(lat1, lon1, lat2, lon2);
    const label = JSON.stringify([lat1, lon1, lat2, lon2]);
    assert.equal(round1(p.short.km), sk, label);
    assert.equal(roundBearing(p.short.bearing), sb, label);
    assert.equal(round1(p.long.km), lk, label);
    assert.equal(roundBearing(p.long.bearing), lb, label);
    assert.ok(Math.abs(p.short.km + p.long.km - ROUND_KM) < 1e-9, label);
  }
  assert.equal(shortAndLong(-37.77, 145.04, -37.77, 145.04), null);
  assert.equal(roundBearing(359.96), 0);
  assert.equal(roundBearing(359.94), 359.9);
});

test('a point along a bearing, and back', () => {
  const cases = [
    // from, bearing, km, to
    [[0, 0], 90, 90 * DEG_KM, [0, 90]],
    [[0, 0], 0, 90 * DEG_KM, [90, 0]],
    [[0, 179], 90, 2 * DEG_KM, [0, -179]],
    [[-37.77, 145.04], 180, 10 * DEG_KM, [-47.77, 145.04]],
  ];
  for (const [[lat, lon], b, km, [lat2, lon2]] of cases) {
    const [gl, gn] = destination(lat, lon, b, km);
    assert.ok(Math.abs(gl - lat2) < 1e-9 && Math.abs(gn - lon2) < 1e-9, `${[lat, lon, b]} -> ${[gl, gn]}`);
  }
});

test('who is near: within the radius, nearest first, ties by callsign, across the date line', () => {
  // Positions worked from the centre (0, 0) by whole degrees of arc.
  const stations = [
    ['FAR', 0, 5], // 556.0 km, outside 300
    ['B1', 0, 1], // 111.2 km east
    ['A1', 1, 0], // 111.2 km north: the same distance, and A before B
    ['HOME', 0, 0], // on the centre
    ['W2', 0, -2], // 222.4 km west
    ['N2', 2.5, 0], // 278.0 km north: inside, though 2.5 degrees of latitude off
    ['EDGE', 0, 2.6], // the radius is its own distance, 289.1 km
    ['POLE', 89, 0], // far off, but not by longitude
  ];
  const calls = stations.map((s) => s[0]);
  const lats = Float64Array.from(stations, (s) => s[1]);
  const lons = Float64Array.from(stations, (s) => s[2]);
  const radius = distanceKm(0, 0, 0, 2.6);
  const got = nearFrom(lats, lons, calls, 0, 0, radius).map((r) => [calls[r.i], round1(r.km), roundBearing(r.bearing)]);
  assert.deepEqual(got, [
    ['HOME', 0, 0], ['A1', 111.2, 0], ['B1', 111.2, 90], ['W2', 222.4, 270], ['N2', 278, 0], ['EDGE', 289.1, 90],
  ]);

  // Across 180 and near a pole, where longitude says little.
  const lats2 = Float64Array.from([0, 0, 89, 89]);
  const lons2 = Float64Array.from([-179.5, 178, 180, 90]);
  const calls2 = ['KH', 'FJ', 'N180', 'N90'];
  const east = nearFrom(lats2, lons2, calls2, 0, 179.5, 200).map((r) => [calls2[r.i], round1(r.km), roundBearing(r.bearing)]);
  assert.deepEqual(east, [['KH', 111.2, 90], ['FJ', 166.8, 270]]);
  const polar = nearFrom(lats2, lons2, calls2, 89, 0, 250).map((r) => [calls2[r.i], round1(r.km)]);
  assert.deepEqual(polar, [['N90', 157.2], ['N180', 222.4]]);
  assert.ok(Math.abs(distanceKm(89, 0, 89, 90) - 157.2) < 0.05);
});

test('who is near, many at once: the same order as a plain sort, ties and all', () => {
  // Stations bunched on a few spots (one locator each), callsigns repeated,
  // so that most of the order is decided by the ties.
  let seed = 99;
  const rand = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
  const spots = Array.from({ length: 60 }, () => [rand() * 170 - 85, rand() * 360 - 180]);
  const n = 5000;
  const lats = new Float64Array(n);
  const lons = new Float64Array(n);
  const calls = [];
  for (let i = 0; i < n; i += 1) {
    const [lat, lon] = spots[Math.floor(rand() * spots.length)];
    lats[i] = lat;
    lons[i] = lon;
    calls.push(`C${Math.floor(rand() * 400)}`);
  }
  for (const [lat, lon, km] of [[-33.8, 151.2, 20015], [51, 0, 6000], [lats[0], lons[0], 0.001]]) {
    const want = [];
    for (let i = 0; i < n; i += 1) {
      const d = distanceKm(lat, lon, lats[i], lons[i]);
      if (d <= km) want.push({ i, km: d });
    }
    want.sort((a, b) => a.km - b.km || (calls[a.i] < calls[b.i] ? -1 : calls[a.i] > calls[b.i] ? 1 : a.i - b.i));
    const got = nearFrom(lats, lons, calls, lat, lon, km);
    assert.ok(want.length > 0);
    assert.deepEqual(got.map((r) => r.i), want.map((r) => r.i), `${lat},${lon} ${km} km`);
    assert.deepEqual(got.map((r) => r.km), want.map((r) => r.km));
  }
});

test('nearest first: distances a hair apart keep their order', () => {
  const byPosition = (a, b) => a - b;
  const cases = [
    // distances, order
    [[1000 + 1e-9, 1000, 1000 + 2e-9], [1, 0, 2]],
    [[20015, 0, 0.5, 20015 - 1e-10], [1, 2, 3, 0]],
    [[3, 3, 3, 1], [3, 0, 1, 2]],
    [[], []],
  ];
  for (const [dist, order] of cases) {
    assert.deepEqual([...nearestFirst(Float64Array.from(dist), dist.length, byPosition)], order, dist.join());
  }
  // Ties go to the tie-breaker, here backwards.
  assert.deepEqual([...nearestFirst(Float64Array.from([2, 1, 2, 2]), 4, (a, b) => b - a)], [1, 3, 2, 0]);
});

test('a radius must be a number of km, more than 0 and at most half way round', () => {
  const cases = [
    ['500', 500], [' 12.5 ', 12.5], ['20015', 20015],
    ['', /type a radius/], ['abc', /type a radius/], ['0', /more than 0/], ['-5', /more than 0/],
    ['20016', /at most 20015/], ['Infinity', /type a radius/],
  ];
  for (const [text, want] of cases) {
    const got = parseRadius(text);
    if (typeof want === 'number') assert.deepEqual(got, { ok: true, km: want }, text);
    else assert.match(got.reason, want, text);
  }
});
