// Range rings and bearing marks on the map centred on home, from Node:
// where they go on screen for a view, at any zoom, and their labels.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { labelBox } from '../src/grid.js';
import {
  RIM_KM, STAR_CLEAR, arcsInBox, planRings, rayInBox, ringsFor,
} from '../src/rings.js';
import { KM_PER_MILE } from '../src/scale.js';
import { lookAt, mapState } from './map-state.mjs';

const BEARINGS = ['0°', '30°', '60°', '90°', '120°', '150°', '180°', '210°', '240°', '270°', '300°', '330°'];
const apart = (a, b) => a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
const inView = (b, w, h) => b.x0 >= 0 && b.y0 >= 0 && b.x1 <= w && b.y1 <= h;

test('a ray and a circle against a box', () => {
  const box = {
    x0: 0, y0: 0, x1: 100, y1: 50,
  };
  assert.deepEqual(rayInBox(50, 25, 1, 0, box), [0, 50]);
  assert.deepEqual(rayInBox(-10, 25, 1, 0, box), [10, 110]);
  assert.equal(rayInBox(-10, 25, -1, 0, box), null);
  assert.equal(rayInBox(-10, 60, 1, 0, box), null);
  const cases = [
    // cx, cy, r: arcs worked out, checked point by point round the circle
    [50, 25, 10], // all in view: one arc all round
    [50, 25, 500], // round the view: none
    [50, 25, 40], // through the left and right edges
    [50, -30, 40], // home above the view: the bottom of the circle
    [-20, -20, 60], // a corner
    [50, 25, 30], // through the top and bottom
  ];
  for (const [cx, cy, r] of cases) {
    const arcs = arcsInBox(cx, cy, r, box);
    for (let b = 0.25; b < 360; b += 0.5) {
      const x = cx + r * Math.sin((b * Math.PI) / 180);
      const y = cy - r * Math.cos((b * Math.PI) / 180);
      const inside = x >= box.x0 && x <= box.x1 && y >= box.y0 && y <= box.y1;
      const onArc = arcs.some(([from, to]) => (b >= from && b <= to) || (b + 360 >= from && b + 360 <= to));
      assert.equal(onArc, inside, `${cx},${cy} r ${r} at ${b}: ${JSON.stringify(arcs)}`);
    }
  }
  assert.deepEqual(arcsInBox(50, 25, 10, box), [[0, 360]]);
});

// Home in the middle of a 500 x 465 view (the map of an 800 x 600 window).
const W = 500;
const H = 465;
const WHOLE = 226 / RIM_KM; // the whole globe: the rim 226 px from home

test('rings at the step for the zoom, labelled evenly from one step out, bearings readable at any zoom', () => {
  const cases = [
    // name, home, px per km, units, step, ring labels (first ones), bearing labels, ticks
    ['whole globe', [250, 232], WHOLE, 'km', 5000, ['5000 km', '10000 km', '15000 km'], 12, 36],
    ['8x near home', [250, 232], 8 * WHOLE, 'km', 1000, ['1000 km', '2000 km'], 12, 36],
    ['8x, home off the middle', [120, 300], 8 * WHOLE, 'km', 1000, ['1000 km', '2000 km', '3000 km', '4000 km'], 12, 36],
    ['8x in miles', [250, 232], 8 * WHOLE, 'mi', 500, ['500 mi', '1000 mi'], 12, 36],
    ['100x', [250, 232], 100 * WHOLE, 'km', 100, ['100 km', '200 km'], 12, 36],
    ['600x', [250, 232], 600 * WHOLE, 'km', 10, ['10 km', '20 km'], 12, 36],
  ];
  for (const [name, [cx, cy], pxPerKm, units, step, first, bearings, ticks] of cases) {
    const plan = planRings({
      cx, cy, pxPerKm, w: W, h: H, units,
    });
    assert.equal(plan.step, step, name);
    const rings = plan.labels.filter((l) => l.kind === 'ring').map((l) => l.text);
    assert.deepEqual(rings.slice(0, first.length), first, name);
    // Every ring on the labelled ray is labelled: one step more each.
    const values = rings.map((t) => Number(t.split(' ')[0]));
    values.forEach((v, i) => assert.equal(v, step * (i + 1), `${name}: ${rings}`));
    // No ring at the rim itself, none past it.
    assert.ok(plan.rings.every((r) => r.r < RIM_KM * pxPerKm - 5), name);
    const marks = plan.labels.filter((l) => l.kind === 'bearing').map((l) => l.text);
    assert.equal(marks.length, bearings, `${name}: ${marks}`);
    assert.deepEqual(marks, BEARINGS.filter((b) => marks.includes(b)), name);
    assert.equal(plan.ticksPath.split('M').length - 1, ticks, name);
    // All on screen, none over another or over the home star.
    const boxes = plan.labels.map(labelBox);
    boxes.forEach((b, i) => {
      assert.ok(inView(b, W, H), `${name}: ${plan.labels[i].text}`);
      for (let j = i + 1; j < boxes.length; j += 1) assert.ok(apart(b, boxes[j]), `${name}: ${plan.labels[i].text}`);
      const dx = Math.max(b.x0 - cx, 0, cx - b.x1);
      const dy = Math.max(b.y0 - cy, 0, cy - b.y1);
      assert.ok(Math.hypot(dx, dy) >= STAR_CLEAR, `${name}: ${plan.labels[i].text} over home`);
    });
  }
});

test('the bearing labels sit by their ticks: round the rim when it is in view, else at the edge', () => {
  const around = (plan, cx, cy) => plan.labels.filter((l) => l.kind === 'bearing')
    .map((l) => ({ text: l.text, d: Math.hypot(l.x - cx, l.y - cy), b: (Math.atan2(l.x - cx, cy - l.y) * 180) / Math.PI }));
  const whole = around(planRings({
    cx: 250, cy: 232, pxPerKm: WHOLE, w: W, h: H,
  }), 250, 232);
  // Just inside the rim, each on its own bearing.
  for (const l of whole) {
    assert.ok(l.d > 226 - 40 && l.d < 226, `${l.text} ${l.d}`);
    assert.ok(Math.abs(((l.b - parseFloat(l.text) + 540) % 360) - 180) < 0.01, l.text);
  }
  const zoomed = planRings({
    cx: 250, cy: 232, pxPerKm: 8 * WHOLE, w: W, h: H,
  });
  for (const l of zoomed.labels.filter((x) => x.kind === 'bearing')) {
    const b = labelBox(l);
    const edge = Math.min(b.x0, b.y0, W - b.x1, H - b.y1);
    assert.ok(edge < 20, `${l.text} near the edge: ${edge}`);
  }
});

test('home off the view: only the rings that cross it, labelled evenly where they do', (t) => {
  const pxPerKm = 600 * WHOLE; // 6.8 px a km
  const cases = [
    // home far to the left, far above and left, just off the right
    [-2000 * pxPerKm, 232],
    [-300 * pxPerKm, -400 * pxPerKm],
    [W + 30, 100],
  ];
  for (const [cx, cy] of cases) {
    const t0 = performance.now();
    const plan = planRings({
      cx, cy, pxPerKm, w: W, h: H,
    });
    const ms = performance.now() - t0;
    const diag = Math.hypot(W, H);
    assert.ok(plan.rings.length >= 2 && plan.rings.length <= diag / 60 + 2, `${cx},${cy}: ${plan.rings.length} rings`);
    const values = plan.labels.filter((l) => l.kind === 'ring').map((l) => Number(l.text.split(' ')[0]));
    assert.ok(values.length >= 2, `${cx},${cy}: ${values}`);
    values.forEach((v, i) => i && assert.equal(v - values[i - 1], plan.step, `${values}`));
    for (const l of plan.labels) assert.ok(inView(labelBox(l), W, H), l.text);
    t.diagnostic(`home at ${cx.toFixed(0)},${cy.toFixed(0)}: ${plan.rings.length} rings, ${plan.labels.length} labels, ${ms.toFixed(2)} ms`);
  }
});

test('labels already on the map keep theirs; the state gives the plan on the map centred on home only', () => {
  const free = planRings({
    cx: 250, cy: 232, pxPerKm: 8 * WHOLE, w: W, h: H,
  });
  const zero = free.labels.find((l) => l.text === '0°');
  const ring = free.labels.find((l) => l.kind === 'ring');
  const taken = planRings({
    cx: 250, cy: 232, pxPerKm: 8 * WHOLE, w: W, h: H, taken: [labelBox({ ...zero, text: 'HO' }), labelBox(ring)],
  });
  assert.ok(!taken.labels.some((l) => l.text === '0°'));
  for (const l of taken.labels) assert.ok(apart(labelBox(l), labelBox(ring)), l.text);

  const pairs = [['VK2SYD', 'QF56OD'], ['KH6BBB', 'BL11BH']];
  assert.equal(ringsFor(mapState(pairs, { projection: 'world' })), null);
  const az = lookAt(mapState(pairs, { projection: 'azimuthal', units: 'mi' }), -33.86, 151.2, 8);
  const plan = ringsFor(az);
  assert.equal(plan.units, 'mi');
  // The state's scale: the rim is the point opposite home.
  const p = az.projection.scale() * az.view.k;
  assert.ok(Math.abs(plan.step * KM_PER_MILE * (p / 6371) - plan.rings[0].r) < 1e-6);
});
