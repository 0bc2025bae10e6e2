// Maidenhead locators as boxes, and what of the grid a view draws, from Node.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  DOT_CLEAR, LABEL_H, LABEL_INSET, cellsIn, cornerRoom, cornerSpots, gridLevels, gridLines, labelBox, labelWidth,
  placeLabels, visibleRange,
} from '../src/grid.js';
import { planGrid } from '../src/grid-plan.js';
import { locatorAt, parseLocator } from '../src/maidenhead.js';
import { ringsFor } from '../src/rings.js';
import { lookAt, mapState, onScreen } from './map-state.mjs';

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

test('grid levels follow the zoom: fields always, squares and sub-squares once a corner has room', () => {
  const cases = [
    // px per degree, cos(lat), lines, labels
    [3, 1, [2], 2], // the whole world on a laptop screen
    [50, 0.8, [2, 4], 4], // squares 80 x 50: above or below the middle
    [50, 0.1, [2, 4], 2], // near a pole a square's label no longer fits across
    [30, 0.8, [2, 4], 2], // squares 48 x 30: the label fits, but over the middle
    [300, 0.8, [2, 4, 6], 4],
    [1000, 0.8, [2, 4, 6], 4], // sub-squares 67 x 42: a hair short of clearing
    [1100, 0.8, [2, 4, 6], 6],
  ];
  for (const [ppd, c, lines, labels] of cases) {
    assert.deepEqual(gridLevels(ppd, c), { lines, labels }, `${ppd} px/deg`);
  }
});

test('a corner has room when the label fits and leaves the middle clear, above or beside it', () => {
  const lw = labelWidth('XXXX');
  const tall = 2 * (LABEL_INSET + LABEL_H + DOT_CLEAR);
  const wide = 2 * (LABEL_INSET + lw + DOT_CLEAR);
  const cases = [
    // w, h, room
    [lw + 2 * LABEL_INSET, tall, true],
    [lw + 2 * LABEL_INSET - 1, tall, false], // too narrow for the label
    [lw + 2 * LABEL_INSET, tall - 1, false], // it would reach the middle
    [wide, LABEL_H + 2 * LABEL_INSET, true], // a wide, flat box: beside it
    [wide - 1, LABEL_H + 2 * LABEL_INSET, false],
    [wide, LABEL_H + 2 * LABEL_INSET - 1, false],
  ];
  for (const [w, h, room] of cases) assert.equal(cornerRoom(w, h, 4), room, `${w} x ${h}`);
});

test('a label goes just inside a corner, north-west first, and comes into view with its box', () => {
  // A box 100 x 60 px with its north-west corner at (200, 100), north up;
  // turned upside down (south up, as far round the map centred on home);
  // and one reaching off the view's top left.
  const upright = [[200, 100], [300, 100], [200, 160], [300, 160]];
  const hw = labelWidth('QF56') / 2 + LABEL_INSET;
  const hh = LABEL_H / 2 + LABEL_INSET;
  const cases = [
    [upright, [250, 130], null,
      [[200 + hw, 100 + hh], [300 - hw, 100 + hh], [200 + hw, 160 - hh], [300 - hw, 160 - hh]]],
    [[[300, 160], [200, 160], [300, 100], [200, 100]], [250, 130], null,
      [[300 - hw, 160 - hh], [200 + hw, 160 - hh], [300 - hw, 100 + hh], [200 + hw, 100 + hh]]],
    // Off the top left of a 400 x 300 view: brought in to its edge.
    [[[-50, -40], [300, -40], [-50, 160], [300, 160]], [125, 60], { x0: 0, y0: 0, x1: 400, y1: 300 },
      [[hw, hh], [300 - hw, hh], [hw, 160 - hh], [300 - hw, 160 - hh]]],
    // A corner off the map is skipped.
    [[null, [300, 100], [200, 160], null], [250, 130], null, [[300 - hw, 100 + hh], [200 + hw, 160 - hh]]],
  ];
  for (const [corners, middle, view, want] of cases) {
    const got = cornerSpots(corners, middle, 'QF56', view).map((s) => [s.x, s.y]);
    assert.deepEqual(got, want, JSON.stringify(corners));
    for (const [x, y] of got) {
      const b = labelBox({ x, y, text: 'QF56' });
      assert.ok(!(b.x0 <= middle[0] && middle[0] <= b.x1 && b.y0 <= middle[1] && middle[1] <= b.y1), 'off the middle');
    }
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
  assert.deepEqual(squares, [{
    label: 'QF56', lat: -33.5, lon: 151, halfLat: 0.5, halfLon: 1,
  }]);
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

test('labels try their spots in turn to get round marks and taken boxes, but not round each other', () => {
  const box = (x, y, text) => labelBox({ x, y, text });
  const cases = [
    // name, items, options, kept as [text, x, y]
    ['first spot free', [{ text: 'QF56', at: [{ x: 50, y: 50 }, { x: 150, y: 50 }] }], {}, [['QF56', 50, 50]]],
    ['a mark under the first', [{ text: 'QF56', at: [{ x: 50, y: 50 }, { x: 150, y: 50 }] }],
      { avoid: [{ x: 60, y: 52, r: 11 }] }, [['QF56', 150, 50]]],
    // A circle that only comes near the box is no hindrance.
    ['a mark beside the first', [{ text: 'QF56', at: [{ x: 50, y: 50 }, { x: 150, y: 50 }] }],
      { avoid: [{ x: 50, y: 50 + LABEL_H / 2 + 4, r: 3.9 }] }, [['QF56', 50, 50]]],
    ['a taken box over the first', [{ text: 'QF56', at: [{ x: 50, y: 50 }, { x: 150, y: 50 }] }],
      { taken: [box(55, 55, '0°')] }, [['QF56', 150, 50]]],
    ['off the view, then in', [{ text: 'QF56', at: [{ x: 5, y: 50 }, { x: 150, y: 50 }] }], {}, [['QF56', 150, 50]]],
    // Two boxes' labels that would touch: the second is left out, not moved.
    ['another label', [{ text: 'QF56', x: 50, y: 50 }, { text: 'QF66', at: [{ x: 60, y: 52 }, { x: 150, y: 50 }] }],
      {}, [['QF56', 50, 50]]],
    ['every spot blocked', [{ text: 'QF56', at: [{ x: 50, y: 50 }, { x: 150, y: 50 }] }],
      { avoid: [{ x: 50, y: 50, r: 4 }, { x: 150, y: 50, r: 4 }] }, []],
  ];
  for (const [name, items, options, want] of cases) {
    const got = placeLabels(items, 400, 300, options).map((l) => [l.text, l.x, l.y]);
    assert.deepEqual(got, want, name);
  }
});

// Home in Sydney; Hawaii in the middle of a sub-square, a square and a
// sub-square beside it; Melbourne; a station in home's own sub-square.
const PAIRS = [
  ['VK2SYD', 'QF56OD'], ['KH6BBB', 'BL11BH'], ['KH6CCC', 'BL11'], ['KH6DDD', 'BL11BG'], ['KH6EEE', 'BL11AH'],
  ['VK3ABC', 'QF22LE'], ['VK2NEAR', 'QF56OD'], ['VK2SQ', 'QF56'],
];

test('grid labels leave the stations, the home star and the rings\' labels in sight', () => {
  const cases = [
    // name, projection, map size, looking at (lat, lon, k) or the whole map, label length,
    // whether boxes are whole enough on screen to see their labels in a corner
    ['world, whole', 'world', [980, 657], null, 2, true],
    ['world, Sydney', 'world', [980, 657], [-33.8, 151.2, 20], 4, true],
    ['world, Hawaii, sub-squares', 'world', [980, 657], [21.3, -157.85, 450], 6, true],
    // Squares far bigger than the view: their labels come in to its edge.
    ['world, Hawaii, squares at the most zoom of a small window', 'world', [500, 465], [21.3, -157.85, 600], 4, false],
    ['centred on home, whole, 800 x 600', 'azimuthal', [500, 465], null, 2, true],
    ['centred on home, whole, 1024 x 700', 'azimuthal', [724, 598], null, 2, true],
    ['centred on home, 8x', 'azimuthal', [500, 465], [-33.86, 151.2, 8], 2, true],
    ['centred on home, Sydney, squares', 'azimuthal', [980, 657], [-33.86, 151.2, 60], 4, true],
    ['centred on home, Hawaii, sub-squares', 'azimuthal', [980, 657], [21.3, -157.85, 500], 6, true],
  ];
  for (const [name, projection, [w, h], look, chars, whole] of cases) {
    let state = mapState(PAIRS, { w, h, projection });
    if (look) state = lookAt(state, ...look);
    const plan = planGrid(state);
    assert.ok(plan.labels.length > 0 && plan.labels.every((l) => l.text.length === chars),
      `${name}: ${plan.labels.map((l) => l.text)}`);
    const boxes = plan.labels.map(labelBox);
    const reach = (b, [x, y]) => Math.hypot(Math.max(b.x0 - x, 0, x - b.x1), Math.max(b.y0 - y, 0, y - b.y1));
    const home = onScreen(state, state.ref.lat, state.ref.lon);
    const stations = state.plotted.map((_, i) => [state.xs[i] * state.view.k + state.view.x,
      state.ys[i] * state.view.k + state.view.y]);
    const rings = ringsFor(state);
    const ringBoxes = rings ? rings.labels.map(labelBox) : [];
    let roomy = 0;
    boxes.forEach((b, i) => {
      const text = plan.labels[i].text;
      assert.ok(reach(b, home) >= 11, `${name}: ${text} under the star`);
      stations.forEach((s, j) => assert.ok(reach(b, s) >= 3.5, `${name}: ${text} over ${state.plotted[j].call}`));
      for (const r of ringBoxes) {
        assert.ok(r.x1 <= b.x0 || b.x1 <= r.x0 || r.y1 <= b.y0 || b.y1 <= r.y0, `${name}: ${text} over a ring label`);
      }
      // Off the middle of its own box, towards one of its corners, where
      // the box has room for that (and is not cut by the world map's edge).
      const box = parseLocator(text);
      const mid = onScreen(state, box.lat, box.lon);
      const corners = [[box.north, box.west], [box.north, box.east], [box.south, box.west], [box.south, box.east]]
        .map(([lat, lon]) => onScreen(state, lat, lon));
      const gap = (a, c) => Math.hypot(a[0] - c[0], a[1] - c[1]);
      const [nw, ne, sw, se] = corners;
      const across = (gap(nw, ne) + gap(sw, se)) / 2;
      if (cornerRoom(across, (gap(nw, sw) + gap(ne, se)) / 2, chars) && across < w / 2) {
        const { x, y } = plan.labels[i];
        assert.ok(corners.some((c) => gap([x, y], c) < gap(mid, c) - 3), `${name}: ${text} at ${x},${y}`);
        assert.ok(reach(b, mid) >= DOT_CLEAR, `${name}: ${text} over its middle`);
        roomy += 1;
      }
    });
    assert.ok(roomy > 0 || !whole, `${name}: no label with room to check`);
    // The rings' labels are all there: every bearing with home in view.
    if (rings) {
      const marks = rings.labels.filter((l) => l.kind === 'bearing').length;
      const homeInView = home[0] >= 0 && home[1] >= 0 && home[0] <= w && home[1] <= h;
      assert.ok((marks === 12 || !homeInView) && rings.labels.length - marks >= 2,
        `${name}: ${rings.labels.map((l) => l.text)}`);
    }
  }
});
