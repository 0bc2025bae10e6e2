// The line reader, the sums and the path tracer, straight from Node without a browser.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { decodeByTable, decodeCp1252 } from '../src/cp1252.js';
import { arcPathData, traceArc } from '../src/arcs.js';
import { makeProjection, seamOf, unresampled } from '../src/projections.js';
import {
  centreOffset, distanceKm, hasPosition, initialBearing, shortAndLong,
} from '../src/geo.js';
import { problemText } from '../src/panel.js';
import {
  parseElementLine, parseSpotdeskBytes, parseSpotdeskText, readElementLine, readGlobalArray,
} from '../src/parse.js';

const file = (lines) => `${lines.join('\r\n')}\r\n`;

test('reads the shapes Create Js writes, dot or comma', () => {
  const res = parseSpotdeskText(file([
    'r=new Array(3);',
    '',
    'r[0]=new Array("VK3XYZ","QF22MF",-37.79,145.00);',
    'r[1]=new Array("VK3ABC","QF22LE",-37,83,144,92);',
    'r[2]=new Array("X\\"Y\\\\Z\\x09","PF95",-0.50,0.05);',
  ]));
  assert.deepEqual(res.problems, []);
  assert.equal(res.declared, 3);
  assert.deepEqual(res.reference, { call: 'VK3XYZ', grid: 'QF22MF', lat: -37.79, lon: 145, line: 3 });
  assert.deepEqual(res.stations.map((s) => [s.call, s.lat, s.lon]), [
    ['VK3ABC', -37.83, 144.92],
    ['X"Y\\Z\t', -0.5, 0.05],
  ]);
});

test('reports bad lines by number and keeps the good ones', () => {
  const res = parseSpotdeskText(file([
    'r=new Array(9);',
    'oops',
    'r[0]=new Array("","",0.00,0.00);',
    'r[1]=new Array("");alert(1);//","AA00",1.00,2.00);',
    'r[2]=new Array("A","AA00",1.0,2.00);',
    'r[3]=new Array("A","AA00",1.00,2,00);',
    'r[4]=new Array("A\\q","AA00",1.00,2.00);',
    'r[5]=new Array("A\\x7F","AA00",1.00,2.00);',
    'r[6]=new Array("A\\x0a","AA00",1.00,2.00);',
    'r[7]=new Array("A","AA00",91.00,2.00); ',
    'r[8]=new Array("A","AA00",91.00,2.00);',
    'r[1]=new Array("OK","AA00",1.00,2.00);',
    'r[1]=new Array("TWICE","AA00",1.00,2.00);',
  ]));
  const where = res.problems.map((p) => `line ${p.line} ${p.level}`);
  assert.deepEqual(where, [
    'line 1 warning', 'line 2 error', 'line 4 error', 'line 5 error', 'line 6 error', 'line 7 error',
    'line 8 error', 'line 9 error', 'line 10 error', 'line 11 error', 'line 13 error',
  ]);
  assert.match(res.problems[0].reason, /says there are 9 entries but 11 follow/);
  // The repeat names the line it repeats, not the file's entry number.
  assert.equal(problemText(res.problems[10]), 'line 13: has the same entry number as line 12');
  assert.deepEqual(res.stations.map((s) => s.call), ['OK']);
  assert.equal(res.reference.call, '');
});

test('line 1 and 2 are checked, LF-only and cut-short files are warned about', () => {
  let res = parseSpotdeskText('r=new Array(1)\n\nr[0]=new Array("A","AA00",1.00,2.00);');
  const reasons = res.problems.map(problemText);
  assert.ok(reasons.includes('line 1: expected the first line to give the number of entries'), reasons.join('\n'));
  assert.ok(reasons.some((r) => /LF without CR/.test(r)));
  assert.ok(reasons.some((r) => /line 3: the last line has no line end/.test(r)));
  assert.equal(res.reference.call, 'A');
  res = parseSpotdeskText('');
  assert.equal(res.problems[0].reason, 'the file is empty');
});

test('bytes are Windows-1252', () => {
  const bytes = Buffer.from('r=new Array(1);\r\n\r\nr[0]=new Array("\x80\xc9","AA00",1.00,2.00);\r\n', 'latin1');
  const res = parseSpotdeskBytes(bytes);
  assert.equal(res.reference.call, '\u20ac\u00c9');
});

test('element lines that must not pass', () => {
  for (const line of [
    'r[1]=new Array("A","B",1.00,2.00)',
    'r[1]=new Array("A","B",1.00,2.00);;',
    'r[1] = new Array("A","B",1.00,2.00);',
    'r[1]=new Array("A","B",1.00,2,00);',
    'r[1]=new Array("A","B",+1.00,2.00);',
    'r[1]=new Array("A","B",1e2,2.00);',
    'r[1]=new Array(\'A\',"B",1.00,2.00);',
    'r[1]=new Array("A\u0001","B",1.00,2.00);',
    'r[1]=new Array("A","B",1.00,200.00);',
    'r[-1]=new Array("A","B",1.00,2.00);',
  ]) {
    assert.ok(parseElementLine(line).error, line);
  }
});

test('the quick whole-line match and the step-by-step reader agree', () => {
  const lines = [
    'r[1]=new Array("VK3ABC","QF22LE",-37.83,144.92);',
    'r[12]=new Array("","",0.00,0.00);',
    'r[3]=new Array("A\\"B\\\\C\\x1F\\x00","X",-0,05,179,99);',
    'r[4]=new Array("\u00e9\u20ac\u007f","X",89.99,-180.00);',
    'r[5]=new Array("A","X",90.01,0.00);',
    'r[6]=new Array("A\\","X",1.00,2.00);',
    'r[7]=new Array("A","X",1.00,2.00',
    'r[8]=new Array("A","X",1.00.2.00);',
  ];
  for (const line of lines) assert.deepEqual(parseElementLine(line), readElementLine(line), line);
  assert.equal(parseElementLine(lines[2]).call, 'A"B\\C\x1F\x00');
});

test('the global r is checked too, and comma splits are joined back', () => {
  const r = new Array(6);
  r[0] = ['REF', 'QF22MF', -37.79, 145];
  r[1] = ['A', 'QF22LE', -37, 83, 144, 92];
  r[2] = ['B', 'JJ00', -0, 50, 0, 5];
  r[3] = ['C', 'JJ00', '1', 2];
  r[4] = { 0: 'x' };
  const res = readGlobalArray(r);
  assert.deepEqual(res.stations.map((s) => [s.call, s.lat, s.lon]), [['A', -37.83, 144.92], ['B', -0.5, 0.05]]);
  // Entry i is on line i + 3 of what Create Js writes; the gap has no line.
  assert.deepEqual(res.problems.map((p) => p.line), [6, 7, null]);
  assert.deepEqual(res.stations.map((s) => s.line), [4, 5]);
  assert.equal(problemText(res.problems[2]), '1 entry is missing from the list (the first would be on line 8)');
  const none = readGlobalArray('nope').problems[0];
  assert.equal(none.level, 'error');
  assert.equal(problemText(none), 'The file holds no station list');
  assert.deepEqual(readGlobalArray([]).problems.map(problemText), ['No reference station (your own station, the first entry)']);
});

test('centres, distance and bearing', () => {
  assert.deepEqual(centreOffset('QF22LE'), { lat: 1.25 / 60, lon: 2.5 / 60 });
  assert.deepEqual(centreOffset('QF22L'), { lat: 0.5, lon: 2.5 / 60 });
  assert.deepEqual(centreOffset('PF95'), { lat: 0.5, lon: 1 });
  assert.deepEqual(centreOffset(''), { lat: 0, lon: 0 });
  assert.equal(hasPosition('', 0, 0), false);
  assert.equal(hasPosition('PF95', -35, 138), true);
  // A quarter of the equator, and due east along it.
  assert.ok(Math.abs(distanceKm(0, 0, 0, 90) - (Math.PI / 2) * 6371) < 1e-6);
  assert.ok(Math.abs(initialBearing(0, 0, 0, 90) - 90) < 1e-9);
  assert.ok(Math.abs(initialBearing(0, 0, 10, 0)) < 1e-9);
  assert.ok(Math.abs(initialBearing(0, 10, 0, 0) - 270) < 1e-9);
});

test('Windows-1252, all 256 bytes, by decoder and by table', () => {
  const all = Uint8Array.from({ length: 256 }, (_, i) => i);
  const text = decodeCp1252(all);
  assert.equal(text.length, 256);
  assert.equal(text[0x41], 'A');
  assert.equal(text[0x80], '\u20ac');
  assert.equal(text[0x81], '\u0081');
  assert.equal(text[0x8a], '\u0160');
  assert.equal(text[0x9f], '\u0178');
  assert.equal(text[0xa0], '\u00a0');
  assert.equal(text[0xff], '\u00ff');
  assert.equal(decodeByTable(all), text);
  // Longer than one chunk.
  assert.equal(decodeByTable(new Uint8Array(70000).fill(0x80)), '\u20ac'.repeat(70000));
});

test('great-circle paths: on the circle, and cut at the antimeridian', () => {
  const plain = (p) => p; // plane = [lon, lat], to read the samples back
  const trace = (a, b, step) => {
    const runs = [];
    traceArc(a[0], a[1], b[0], b[1], plain, {
      moveTo(x, y) { runs.push([[x, y]]); },
      lineTo(x, y) { runs[runs.length - 1].push([x, y]); },
    }, { maxStep: step });
    return runs;
  };
  // Melbourne to London: one run, ends on both stations, every sample on
  // the circle (distances add up), doubling steps near the start.
  const a = [144.92, -37.83];
  const b = [-2, 51];
  const runs = trace(a, b, 3);
  assert.equal(runs.length, 1);
  const pts = runs[0];
  assert.deepEqual(pts[0], a);
  assert.deepEqual(pts[pts.length - 1], b);
  const total = distanceKm(a[1], a[0], b[1], b[0]);
  for (const [lon, lat] of pts) {
    const sum = distanceKm(a[1], a[0], lat, lon) + distanceKm(lat, lon, b[1], b[0]);
    assert.ok(Math.abs(sum - total) < 1e-6 * total, `${lon},${lat}`);
  }
  const first = distanceKm(a[1], a[0], pts[1][1], pts[1][0]);
  assert.ok(Math.abs(first - (0.02 * Math.PI / 180) * 6371) < 1e-6);
  // Melbourne to California crosses 180: two runs meeting at either edge.
  const cross = trace([145, -37.79], [-124, 37], 3);
  assert.equal(cross.length, 2);
  const end = cross[0][cross[0].length - 1];
  const again = cross[1][0];
  assert.ok(Math.abs(end[0] - 180) < 1e-6 && Math.abs(again[0] + 180) < 1e-6, `${end} ${again}`);
  assert.equal(end[1], again[1]);
  // The same spot: nothing to draw.
  assert.deepEqual(trace(a, a, 3), [[a]]);
  // Short hops get short even steps.
  assert.ok(trace([0, 0], [0.5, 0], 3)[0].length >= 4);
  assert.ok(arcPathData([[a, b]], (p) => p).startsWith('M144.92,-37.83L'));
});

test('paths cross the date line as one line, and are cut only at the map\'s own edge', () => {
  const home = { lat: -37.77, lon: 145.04 };
  const size = { w: 1000, h: 600 };
  // Each run of a path drawn on a map, in screen px.
  const runsOn = (name, centre, to, long) => {
    const project = makeProjection(name, size, centre);
    const runs = [];
    traceArc(home.lon, home.lat, to[1], to[0], project, {
      moveTo(x, y) { runs.push([[x, y]]); },
      lineTo(x, y) { runs[runs.length - 1].push([x, y]); },
    }, { maxStep: 1, long, seam: seamOf(name, centre) });
    return runs;
  };
  const ZL = [-41.29, 174.78];
  const KH6 = [21.31, -157.86];
  const W6 = [37.77, -122.42];
  const G = [51.5, -0.12];
  const cases = [
    // map, centred on, to, long way, runs
    ['world', home, ZL, false, 1],
    ['world', home, KH6, false, 1],
    ['world', home, W6, false, 1],
    ['world', home, G, false, 1],
    ['azimuthal', home, W6, false, 1],
    ['azimuthal', home, KH6, false, 1],
    // Unturned, the world map's edge is the date line itself.
    ['world', null, W6, false, 2],
    // The long way is more than half way round, so it meets the world
    // map's back edge once, and the azimuthal map's rim (the antipode) once.
    ['world', home, W6, true, 2],
    ['world', home, ZL, true, 2],
    ['azimuthal', home, W6, true, 2],
    ['azimuthal', home, G, true, 2],
  ];
  for (const [name, centre, to, long, count] of cases) {
    const runs = runsOn(name, centre, to, long);
    const label = `${name} ${centre ? 'home' : '0'} ${to} ${long ? 'long' : 'short'}`;
    assert.equal(runs.length, count, label);
    // No step jumps across the map: the longest is a small part of it.
    for (const run of runs) {
      for (let i = 1; i < run.length; i += 1) {
        const jump = Math.hypot(run[i][0] - run[i - 1][0], run[i][1] - run[i - 1][1]);
        assert.ok(jump < 40, `${label}: a ${jump.toFixed(0)} px step`);
      }
    }
  }
  // On the azimuthal map a path from home is straight, along its bearing,
  // and the long one leaves on the opposite bearing and ends at the rim.
  const disc = makeProjection('azimuthal', size, home);
  const [cx, cy] = disc([home.lon, home.lat]);
  const screenBearing = ([x, y]) => ((Math.atan2(x - cx, cy - y) * 180) / Math.PI + 360) % 360;
  const w6 = shortAndLong(home.lat, home.lon, W6[0], W6[1]);
  const short = runsOn('azimuthal', home, W6, false)[0];
  for (const p of short.slice(1)) assert.ok(Math.abs(screenBearing(p) - w6.short.bearing) < 0.01, `${p}`);
  const [out, back] = runsOn('azimuthal', home, W6, true);
  assert.ok(Math.abs(screenBearing(out[3]) - w6.long.bearing) < 0.01);
  const radius = Math.hypot(disc([home.lon + 180, -home.lat])[0] - cx, disc([home.lon + 180, -home.lat])[1] - cy);
  const rimOut = out[out.length - 1];
  assert.ok(Math.abs(Math.hypot(rimOut[0] - cx, rimOut[1] - cy) - radius) < 0.5, 'out to the rim');
  assert.ok(Math.abs(Math.hypot(back[0][0] - cx, back[0][1] - cy) - radius) < 0.5, 'in from the rim');
  // ... and back along the short path's bearing, to the station.
  assert.ok(Math.abs(screenBearing(back[0]) - w6.short.bearing) < 0.01);
  const end = back[back.length - 1];
  const want = disc([W6[1], W6[0]]);
  assert.ok(Math.hypot(end[0] - want[0], end[1] - want[1]) < 1e-6);
});

test('a station 180 degrees of longitude from home draws no line across the world map', () => {
  // It lies on the map's edge, and so does the stretch of its path along its
  // meridian: once rounding threw some of those samples to the other edge.
  // Its path crosses a pole, which this map draws as a line along the top or
  // bottom; that stretch is the widest step left.
  const size = { w: 1000, h: 600 };
  const homes = [{ lat: -37.77, lon: 145.04 }, { lat: -33.8542, lon: 151.2083 }];
  for (const home of homes) {
    const project = makeProjection('world', size, home);
    for (const [lat, long] of [[38.5, false], [38.5, true], [-10, false], [60, false], [-60, true]]) {
      const runs = [];
      traceArc(home.lon, home.lat, home.lon - 180, lat, project, {
        moveTo(x, y) { runs.push([[x, y]]); },
        lineTo(x, y) { runs[runs.length - 1].push([x, y]); },
      }, { maxStep: 1, long, seam: seamOf('world', home) });
      const label = `from ${home.lon} to ${lat} ${long ? 'long' : 'short'}`;
      assert.equal(runs.length, 1, label);
      for (let i = 1; i < runs[0].length; i += 1) {
        const width = Math.abs(runs[0][i][0] - runs[0][i - 1][0]);
        assert.ok(width < size.w / 2, `${label}: a step ${width.toFixed(0)} px wide`);
      }
    }
  }
});

test('the long path runs on the same great circle, the other way round', () => {
  const a = [144.92, -37.83];
  const b = [-2, 51];
  const pts = [];
  traceArc(a[0], a[1], b[0], b[1], (p) => p, { moveTo(x, y) { pts.push([x, y]); }, lineTo(x, y) { pts.push([x, y]); } },
    // Edge at 0 E, which this long path (east over the Pacific) never meets.
    { maxStep: 3, long: true, seam: { kind: 'meridian', lon: 180 } });
  const d2r = Math.PI / 180;
  const unit = ([lon, lat]) => [Math.cos(lat * d2r) * Math.cos(lon * d2r), Math.cos(lat * d2r) * Math.sin(lon * d2r), Math.sin(lat * d2r)];
  const [u, v] = [unit(a), unit(b)];
  const normal = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]];
  const len = Math.hypot(...normal);
  for (const p of pts) {
    const q = unit(p);
    assert.ok(Math.abs(q[0] * normal[0] + q[1] * normal[1] + q[2] * normal[2]) / len < 1e-9, `${p}`);
  }
  // Its samples add up to the long way round, not the short.
  let km = 0;
  for (let i = 1; i < pts.length; i += 1) km += distanceKm(pts[i - 1][1], pts[i - 1][0], pts[i][1], pts[i][0]);
  const short = distanceKm(a[1], a[0], b[1], b[0]);
  assert.ok(Math.abs(km - (2 * Math.PI * 6371 - short)) < 5, `${km}`);
  assert.deepEqual(pts[pts.length - 1], b);
});

test('a projection without resampling puts every point where the projection does', () => {
  const size = { w: 980, h: 660 };
  for (const [name, centre] of [['world', { lat: -33.85, lon: 151.21 }], ['azimuthal', { lat: 21.3, lon: -157.9 }]]) {
    const p = makeProjection(name, size, centre);
    const flat = unresampled(p);
    assert.equal(flat.precision(), 0);
    assert.ok(p.precision() > 0, 'the one it copies still resamples');
    for (const ll of [[151.21, -33.85], [-157.9, 21.3], [0, 51.5], [-70, -55], [179.9, 0]]) {
      const [a, b] = [p(ll), flat(ll)];
      assert.ok(Math.hypot(a[0] - b[0], a[1] - b[1]) < 1e-9, `${name} ${ll}`);
    }
  }
});
