// Pan/zoom sums, hit testing and placing, straight from Node.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  anyInBox, buildHitGrid, hitTest, sameSpot,
} from '../src/hit.js';
import { placeReference, placeStations, plotLatLon } from '../src/place.js';
import {
  MAX_K, MIN_K, WORLD, boundsOf, centreOn, clampView, fitAround, fitBox, indicesInView, panBy, toPlane, toScreen,
  zoomAt,
} from '../src/view.js';

const SIZE = { w: 1000, h: 600, dpr: 1 };
const near = (a, b, eps = 1e-9) => Math.abs(a - b) <= eps;

function random(seed) {
  return () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
}

test('screen and plane are inverses', () => {
  for (const view of [WORLD, { k: 3, x: -250, y: 40 }, { k: 0.5, x: 7, y: -9 }]) {
    for (const [x, y] of [[0, 0], [123.5, -40], [999, 599]]) {
      const [sx, sy] = toScreen(view, x, y);
      const [bx, by] = toPlane(view, sx, sy);
      assert.ok(near(bx, x) && near(by, y), JSON.stringify({ view, x, y }));
    }
  }
  assert.deepEqual(toScreen({ k: 2, x: 10, y: 20 }, 5, 6), [20, 32]);
});

test('zooming keeps the point under the cursor, within the zoom limits', () => {
  const cases = [
    // view, cursor, factor, expected k
    [WORLD, [500, 300], 2, 2],
    [{ k: 4, x: -1200, y: -700 }, [100, 550], 1.5, 6],
    [{ k: 4, x: -1200, y: -700 }, [900, 50], 1 / 2, 2],
    [{ k: 2, x: -300, y: -200 }, [400, 300], 1 / 10, MIN_K],
    [{ k: 500, x: -200000, y: -100000 }, [500, 300], 10, MAX_K],
  ];
  for (const [view, [cx, cy], factor, k] of cases) {
    const out = zoomAt(view, SIZE, cx, cy, factor);
    assert.equal(out.k, k);
    const before = toPlane(view, cx, cy);
    const after = toPlane(out, cx, cy);
    // Unless clamping had to pull the world back into sight.
    if (out.k !== MIN_K) assert.ok(near(before[0], after[0], 1e-6) && near(before[1], after[1], 1e-6), JSON.stringify(out));
  }
});

test('panning cannot lose the world: a strip stays in sight', () => {
  for (const [dx, dy] of [[1e6, 0], [-1e6, 0], [0, 1e6], [0, -1e6], [1e6, -1e6]]) {
    for (const k of [1, 7]) {
      const v = panBy({ k, x: 0, y: 0 }, SIZE, dx, dy);
      // The world's box on screen still overlaps the map by at least 60 px.
      const [x0, y0] = toScreen(v, 0, 0);
      const [x1, y1] = toScreen(v, SIZE.w, SIZE.h);
      assert.ok(Math.min(x1, SIZE.w) - Math.max(x0, 0) >= 60 - 1e-9, JSON.stringify({ dx, dy, k, v }));
      assert.ok(Math.min(y1, SIZE.h) - Math.max(y0, 0) >= 60 - 1e-9, JSON.stringify({ dx, dy, k, v }));
    }
  }
  // A small pan goes through untouched.
  assert.deepEqual(panBy({ k: 2, x: -100, y: -50 }, SIZE, 30, -20), { k: 2, x: -70, y: -70 });
  assert.deepEqual(clampView({ k: 0.2, x: 0, y: 0 }, SIZE).k, MIN_K);
});

test('bounds take every point and the extras', () => {
  const xs = Float32Array.from([5, -3, 8]);
  const ys = Float32Array.from([1, 4, -2]);
  assert.deepEqual(boundsOf(xs, ys), { x0: -3, y0: -2, x1: 8, y1: 4 });
  assert.deepEqual(boundsOf(xs, ys, [[20, -9]]), { x0: -3, y0: -9, x1: 20, y1: 4 });
  assert.deepEqual(boundsOf([], [], [[1, 2]]), { x0: 1, y0: 2, x1: 1, y1: 2 });
  assert.equal(boundsOf([], []), null);
});

test('fitting frames the box, centred, with room to spare, and no box is the whole world', () => {
  const PAD = 40;
  for (const box of [
    { x0: 700, y0: 380, x1: 760, y1: 420 }, // wide
    { x0: 100, y0: 100, x1: 110, y1: 300 }, // tall
    { x0: 300, y0: 200, x1: 700, y1: 330 }, // zoomed in a little
  ]) {
    const v = fitBox(box, SIZE);
    const [ax, ay] = toScreen(v, box.x0, box.y0);
    const [bx, by] = toScreen(v, box.x1, box.y1);
    const e = 1e-6;
    assert.ok(ax >= PAD - e && ay >= PAD - e && bx <= SIZE.w - PAD + e && by <= SIZE.h - PAD + e, JSON.stringify({ box, v }));
    // The limiting side fills the room inside the margins.
    assert.ok(near(bx - ax, SIZE.w - 2 * PAD, e) || near(by - ay, SIZE.h - 2 * PAD, e), JSON.stringify({ box, v }));
    assert.ok(near((ax + bx) / 2, SIZE.w / 2, e) && near((ay + by) / 2, SIZE.h / 2, e));
  }
  // Already most of the world: no zooming out past it, and none of it
  // pushed off the screen for a box a little off the middle.
  assert.deepEqual(fitBox({ x0: 10, y0: 10, x1: 990, y1: 590 }, SIZE), WORLD);
  assert.deepEqual(fitBox({ x0: 0, y0: 30, x1: 1000, y1: 560 }, SIZE), WORLD);
  // One spot: zoomed in, but only so far.
  assert.equal(fitBox({ x0: 5, y0: 5, x1: 5, y1: 5 }, SIZE).k, 40);
  assert.equal(fitBox({ x0: 500, y0: 300, x1: 500, y1: 300 }, SIZE, { maxK: 12 }).k, 12);
  assert.deepEqual(fitBox(null, SIZE), WORLD);
});

test('centring on a point zooms in to at least the given level', () => {
  let v = centreOn(WORLD, SIZE, 700, 400, 6);
  assert.equal(v.k, 6);
  assert.deepEqual(toScreen(v, 700, 400), [500, 300]);
  v = centreOn({ k: 20, x: 0, y: 0 }, SIZE, 700, 400, 6);
  assert.equal(v.k, 20);
  assert.deepEqual(toScreen(v, 700, 400), [500, 300]);
});

// The nearest station by looking at every one of them.
function bruteHit(xs, ys, ref, view, sx, sy, radius) {
  const [bx, by] = toPlane(view, sx, sy);
  const rad = radius / view.k;
  let best = -1;
  let bestD = rad * rad;
  for (let i = 0; i < xs.length; i += 1) {
    const d = (xs[i] - bx) ** 2 + (ys[i] - by) ** 2;
    if (d < bestD) { bestD = d; best = i; }
  }
  if (ref) {
    const d = (ref.x - bx) ** 2 + (ref.y - by) ** 2;
    if (d <= bestD && d < (rad * rad) / 2) best = -2;
  }
  return best;
}

test('the hit grid finds what a search of every station finds', () => {
  const rand = random(7);
  const n = 3000;
  const xs = new Float32Array(n);
  const ys = new Float32Array(n);
  for (let i = 0; i < n; i += 1) {
    // Bunched, spread, and a few off the plane's edges.
    xs[i] = i % 3 ? 400 + rand() * 60 : rand() * 1100 - 50;
    ys[i] = i % 3 ? 250 + rand() * 40 : rand() * 700 - 50;
  }
  const grid = buildHitGrid(xs, ys, SIZE.w, SIZE.h);
  const ref = { x: 430, y: 270 };
  let found = 0;
  for (const view of [WORLD, { k: 5, x: -1700, y: -1000 }, { k: 60, x: -25500, y: -15900 }]) {
    for (let q = 0; q < 400; q += 1) {
      const sx = rand() * SIZE.w;
      const sy = rand() * SIZE.h;
      const want = bruteHit(xs, ys, ref, view, sx, sy, 8);
      const got = hitTest(grid, ref, view, sx, sy, 8);
      if (want === got) {
        if (got !== -1) found += 1;
        continue;
      }
      // Equal distances may pick either; the grid takes the earlier line.
      const d = (i) => {
        const [bx, by] = toPlane(view, sx, sy);
        return (xs[i] - bx) ** 2 + (ys[i] - by) ** 2;
      };
      assert.ok(want >= 0 && got >= 0 && d(want) === d(got) && got < want, JSON.stringify({ view, sx, sy, want, got }));
    }
  }
  assert.ok(found > 100, `only ${found} queries hit a station`);
});

test('hits: ties to the earlier line, the reference only close in, same spots counted', () => {
  const xs = Float32Array.from([100, 104, 100, 300, 300]);
  const ys = Float32Array.from([100, 100, 100, 300, 300]);
  const grid = buildHitGrid(xs, ys, SIZE.w, SIZE.h);
  const cases = [
    // screen point, reference, expected
    [[102, 100], null, 0], // 0 and 2 are on one spot; 0 comes first
    [[103.5, 100], null, 1],
    [[300, 300], null, 3],
    [[300, 309], null, -1],
    [[200, 200], { x: 201, y: 200 }, -2],
    [[200, 200], { x: 206, y: 200 }, -1], // inside the radius, not well inside
    [[301, 300], { x: 301, y: 300 }, -2], // on the star: the star
    [[302, 300], { x: 305, y: 300 }, 3], // a station nearer than the star
  ];
  for (const [[sx, sy], ref, want] of cases) assert.equal(hitTest(grid, ref, WORLD, sx, sy), want, `${sx},${sy}`);
  // Zoomed in, the radius shrinks in the plane.
  assert.equal(hitTest(grid, null, { k: 10, x: 0, y: 0 }, 1035, 1000), 1);
  assert.equal(hitTest(grid, null, { k: 10, x: 0, y: 0 }, 1020, 1000), -1);
  assert.deepEqual([0, 1, 2, 3, 4].map((i) => sameSpot(grid, i)), [1, 0, 1, 1, 1]);
  assert.equal(sameSpot(grid, -1), 0);
  assert.equal(hitTest(null, null, WORLD, 0, 0), -1);
});

test('stations go to the corner or the middle of their squares', () => {
  const e = (grid, lat, lon) => ({ call: 'X', grid, lat, lon, where: 'line 3' });
  const cases = [
    // The locator's own middle, not the file's rounded corner moved by half a square.
    [e('QF22LE', -37.83, 144.92), [-37.83, 144.92], [-37.8125, 144.9583333]],
    [e('qf22le12', -37.83, 144.92), [-37.83, 144.92], [-37.8229167, 144.9291667]],
    // No locator to go by: a corner the locator does not hold, or five characters.
    [e('QF22LE', -35, 138), [-35, 138], [-35 + 1.25 / 60, 138 + 2.5 / 60]],
    [e('QF22L', -38, 144.92), [-38, 144.92], [-37.5, 144.92 + 2.5 / 60]],
    [e('PF95', -35, 138), [-35, 138], [-34.5, 139]],
    [e('RR99X', 89, 179.97), [89, 179.97], [89.5, 180]], // kept on the map
  ];
  const project = ([lon, lat]) => [lon * 2, -lat * 3];
  for (const [entry, corner, centre] of cases) {
    assert.deepEqual(plotLatLon(entry, false), corner);
    const got = plotLatLon(entry, true);
    assert.ok(near(got[0], centre[0], 1e-6) && near(got[1], centre[1], 1e-6), `${entry.grid}: ${got}`);
  }
  const { xs, ys } = placeStations(cases.map((c) => c[0]), project, true);
  assert.equal(xs.length, cases.length);
  assert.ok(near(xs[4], 278, 1e-4) && near(ys[4], 103.5, 1e-4), `${xs[4]},${ys[4]}`);
  const ref = placeReference(e('PF95', -35, 138), project, false);
  assert.deepEqual([ref.usable, ref.x, ref.y], [true, 276, 105]);
  assert.equal(placeReference(e('', 0, 0), project, true).usable, false);
  assert.equal(placeReference(null, project, true), null);
});

test('framing around a point keeps that point in the middle of the screen', () => {
  const cases = [
    // box, centre, expected k
    [{ x0: 400, y0: 250, x1: 600, y1: 350 }, [500, 300], (500 - 40) / 100], // the box's own middle
    [{ x0: 480, y0: 290, x1: 700, y1: 310 }, [500, 300], (500 - 40) / 200], // lopsided: the far side counts
    [{ x0: 450, y0: 100, x1: 520, y1: 310 }, [500, 300], (300 - 40) / 200], // and so does height
    [{ x0: 499, y0: 299, x1: 501, y1: 301 }, [500, 300], 40], // a tiny box: no closer than maxK
    [{ x0: 0, y0: 0, x1: 1000, y1: 600 }, [500, 300], MIN_K], // all of it
  ];
  for (const [box, [cx, cy], k] of cases) {
    const v = fitAround(box, SIZE, cx, cy);
    assert.ok(near(v.k, k), `${JSON.stringify(box)}: k ${v.k}`);
    const [sx, sy] = toScreen(v, cx, cy);
    assert.ok(near(sx, SIZE.w / 2) && near(sy, SIZE.h / 2), `${sx},${sy}`);
    // Every corner of the box is on screen.
    for (const [x, y] of [[box.x0, box.y0], [box.x1, box.y1]]) {
      const [px, py] = toScreen(v, x, y);
      assert.ok(px >= -1e-6 && px <= SIZE.w + 1e-6 && py >= -1e-6 && py <= SIZE.h + 1e-6, `${px},${py}`);
    }
  }
  assert.deepEqual(fitAround(null, SIZE, 500, 300), { k: 1, x: 0, y: 0 });
});

test('the stations in view are those on screen, edges included', () => {
  const xs = Float32Array.from([0, 100, 250, 251, 150, -1]);
  const ys = Float32Array.from([0, 50, 150, 150, 151, 10]);
  // Zoomed 2x on the plane's corner: (0, 0) to (250, 150) fills 500 x 300.
  assert.deepEqual(indicesInView(xs, ys, { k: 2, x: 0, y: 0 }, { w: 500, h: 300 }), [0, 1, 2]);
  assert.deepEqual(indicesInView(xs, ys, { k: 1, x: 0, y: 0 }, { w: 500, h: 300 }), [0, 1, 2, 3, 4]);
});

test('whether any station is under a box on screen, at the view and within a dot of it', () => {
  // Stations on a 1000 x 600 plane, one off it (kept in an edge cell).
  const xs = Float32Array.from([100, 500, 990, 1200]);
  const ys = Float32Array.from([100, 300, 590, 300]);
  const grid = buildHitGrid(xs, ys, SIZE.w, SIZE.h);
  const box = (x0, y0, x1, y1) => ({
    x0, y0, x1, y1,
  });
  const cases = [
    // view, screen box, reach, any
    [WORLD, box(90, 90, 110, 110), 0, true],
    [WORLD, box(101, 101, 120, 120), 0, false],
    [WORLD, box(101, 101, 120, 120), 2, true], // within a dot's reach
    [{ k: 4, x: -1600, y: -900 }, box(390, 290, 410, 310), 0, true], // (500, 300) zoomed in
    [{ k: 4, x: -1600, y: -900 }, box(420, 290, 440, 310), 0, false],
    [WORLD, box(1190, 290, 1210, 310), 0, true], // off the plane
    [WORLD, box(600, 50, 900, 250), 0, false],
  ];
  for (const [view, b, pad, want] of cases) {
    assert.equal(anyInBox(grid, view, b, pad), want, JSON.stringify({ view, b, pad }));
  }
  assert.equal(anyInBox(null, WORLD, box(0, 0, 1000, 600)), false);
});
