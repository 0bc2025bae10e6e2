// Maidenhead locators as boxes, and what of the grid a view draws, from Node.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  cellsIn, gridLevels, gridLines, labelWidth, placeLabels, visibleRange,
} from '../src/grid.js';
import { locatorAt, parseLocator } from '../src/maidenhead.js';

const close = (a, b, eps = 1e-9) => Math.abs(a - b) <= eps;

test('a locator names a box: its edges and centre, worked by hand', () => {
  const cases = [
    // locator, [south, west, north, east]
    ['QF', [-40, 140, -30, 160]],
    ['qf56', [-34, 150, -33, 152]],
    // O is the 15th sub-square east (14 x 5'), D the 4th north (3 x 2.5').
    ['QF56od', [-34 + 3 / 24, 150 + 14 / 12, -34 + 4 / 24, 150 + 15 / 12]],
    ['JJ00AA', [0, 0, 1 / 24, 1 / 12]],
    // The extended square: a tenth of the sub-square each way, 5 and 5 in.
    ['JJ00AA55', [5 / 240, 5 / 120, 6 / 240, 6 / 120]],
    ['AA00AA00', [-90, -180, -90 + 1 / 240, -180 + 1 / 120]],
    ['RR99XX99', [90 - 1 / 240, 180 - 1 / 120, 90, 180]],
  ];
  for (const [text, [south, west, north, east]] of cases) {
    const box = parseLocator(text);
    assert.equal(box.ok, true, text);
    assert.equal(box.locator, text.toUpperCase());
    for (const [got, want] of [[box.south, south], [box.west, west], [box.north, north], [box.east, east],
      [box.lat, (south + north) / 2], [box.lon, (west + east) / 2]]) {
      assert.ok(close(got, want), `${text}: ${got} != ${want}`);
    }
    // The centre's own locator is the one given.
    assert.equal(locatorAt(box.lat, box.lon, text.length), text.toUpperCase());
  }
  assert.equal(locatorAt(-37.77, 145.04, 6), 'QF22MF');
  assert.equal(locatorAt(90, 180, 4), 'AR09');
});

test('a locator that is not one is refused with a reason', () => {
  const cases = [
    ['', /type a locator/],
    ['Q', /2, 4, 6 or 8 characters/],
    ['QF5', /2, 4, 6 or 8 characters/],
    ['QF56O', /2, 4, 6 or 8 characters/],
    ['QF56OD123', /2, 4, 6 or 8 characters/],
    ['SA', /first pair .* letters A to R/],
    ['QFAB', /second pair .* digits/],
    ['QF56YA', /third pair .* letters A to X/],
    ['QF56OD5X', /fourth pair .* digits/],
    ['Q<56', /first pair/],
  ];
  for (const [text, reason] of cases) {
    const got = parseLocator(text);
    assert.equal(got.ok, false, text);
    assert.match(got.reason, reason, text);
  }
});

test('grid levels follow the zoom: fields always, squares and sub-squares once they fit', () => {
  const cases = [
    // px per degree, cos(lat), lines, labels
    [3, 1, [2], 2], // the whole world on a laptop screen
    [50, 0.8, [2, 4], 4],
    [50, 0.1, [2, 4], 2], // near a pole a square's label no longer fits across
    [300, 0.8, [2, 4, 6], 4],
    [1000, 0.8, [2, 4, 6], 6],
  ];
  for (const [ppd, c, lines, labels] of cases) {
    assert.deepEqual(gridLevels(ppd, c), { lines, labels }, `${ppd} px/deg`);
  }
});

test('the part of the globe in view, also across the map edge and with a pole in view', () => {
  // An equirectangular map, 1 px a degree, shifted by (dx, dy) and wrapped.
  const flat = (dx, dy) => ({
    invert: (sx, sy) => {
      const lat = 90 - (sy + dy);
      if (lat < -90 || lat > 90) return null;
      return [((((sx + dx) % 360) + 360) % 360) - 180, lat];
    },
  });
  const cases = [
    // shift, size, lon range, lat range (before the small padding)
    [[320, 50], [20, 10], [140, 160], [30, 40]],
    // Across 180: 170 E to 170 W, not the whole world.
    [[350, 80], [20, 20], [170, 190], [-10, 10]],
    // The north pole in view: every longitude.
    [[100, -5], [20, 20], [-180, 180], [75, 90]],
  ];
  for (const [[dx, dy], [w, h], [lon0, lon1], [lat0, lat1]] of cases) {
    const r = visibleRange(flat(dx, dy).invert, w, h);
    const label = JSON.stringify({ dx, dy, r });
    assert.ok(r.lonMin <= lon0 && r.lonMin > lon0 - 3, label);
    assert.ok(r.lonMax >= lon1 && r.lonMax < lon1 + 3, label);
    assert.ok(r.latMin <= lat0 && r.latMin > lat0 - 3, label);
    assert.ok(r.latMax >= lat1 && r.latMax < lat1 + 3, label);
  }
  assert.equal(visibleRange(() => null, 10, 10), null);
});

test('boxes and lines in a range, across the antimeridian and up to the poles', () => {
  const labels = (chars, range) => cellsIn(chars, range).map((c) => c.label);
  assert.deepEqual(labels(2, { lonMin: 141, lonMax: 159, latMin: -39, latMax: -31 }), ['QF']);
  assert.deepEqual(labels(2, { lonMin: 171, lonMax: 189, latMin: -9, latMax: 9 }), ['RI', 'AI', 'RJ', 'AJ']);
  const squares = cellsIn(4, { lonMin: 150.5, lonMax: 151.5, latMin: -33.9, latMax: -33.1 });
  assert.deepEqual(squares, [{ label: 'QF56', lat: -33.5, lon: 151 }]);
  assert.deepEqual(labels(2, { lonMin: -1, lonMax: 1, latMin: 85, latMax: 90 }), ['IR', 'JR']);
  // Whole world: 19 meridians, and the 17 parallels between the poles.
  const world = gridLines(2, { lonMin: -180, lonMax: 180, latMin: -90, latMax: 90 });
  const meridians = world.filter((l) => l[0][0] === l[l.length - 1][0]);
  const parallels = world.filter((l) => l[0][1] === l[l.length - 1][1]);
  assert.equal(meridians.length, 19);
  assert.equal(parallels.length, 17);
  assert.ok(parallels.every((l) => l.every((p, i) => i === 0 || p[0] - l[i - 1][0] <= 1 + 1e-9)), 'parallels sampled finely');
  assert.deepEqual([meridians[0][0], meridians[0][meridians[0].length - 1]], [[-180, -90], [-180, 90]]);
  // Sub-squares over the whole world would be millions: none.
  assert.deepEqual(gridLines(6, { lonMin: -180, lonMax: 180, latMin: -90, latMax: 90 }), []);
});

test('labels never overlap: the first placed wins, and they stay on screen', () => {
  const w = labelWidth('QF56');
  const items = [
    { x: 100, y: 100, text: 'QF56' },
    { x: 100 + w / 2, y: 104, text: 'QF66' }, // over the first
    { x: 100 + w + 4, y: 100, text: 'QF76' }, // just clear of it
    { x: 3, y: 50, text: 'QF46' }, // would stick out at the left
    { x: 100, y: 100 + 14 + 4, text: 'QF55' }, // just below
    { x: 100, y: 100 + 10, text: 'QF54' }, // between the first and the one below
  ];
  assert.deepEqual(placeLabels(items, 400, 300).map((l) => l.text), ['QF56', 'QF76', 'QF55']);
});
