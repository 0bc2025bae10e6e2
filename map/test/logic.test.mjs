// The line reader, the sums and the path tracer, straight from Node without a browser.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { decodeByTable, decodeCp1252 } from '../src/cp1252.js';
import { arcPathData, traceArc } from '../src/arcs.js';
import { centreOffset, distanceKm, hasPosition, initialBearing } from '../src/geo.js';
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
    }, step);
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
  assert.equal(end[0], 180);
  assert.equal(again[0], -180);
  assert.equal(end[1], again[1]);
  // The same spot: nothing to draw.
  assert.deepEqual(trace(a, a, 3), [[a]]);
  // Short hops get short even steps.
  assert.ok(trace([0, 0], [0.5, 0], 3)[0].length >= 4);
  assert.ok(arcPathData([[a, b]], (p) => p).startsWith('M144.92,-37.83L'));
});
