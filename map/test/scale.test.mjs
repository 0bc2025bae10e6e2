// The range rings' step, their labels, the bearing marks and the scale bar,
// from Node.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  KM_PER_MILE, RING_PX, RING_STEPS, bearingTicks, kmPerUnit, ringLabel, ringStep, scaleBar,
} from '../src/scale.js';

test('the ring step follows the zoom: the finest at least 60 px apart, in km or miles', () => {
  const cases = [
    // px per km, units, step
    [0.0113, 'km', 5000], // the whole globe in a small window: 56 px, the widest there is
    [0.016, 'km', 5000], // the whole globe in a big one: 80 px
    [0.0905, 'km', 1000], // 8x: 500 km would be 45 px
    [0.12, 'km', 500],
    [0.3, 'km', 200],
    [0.3, 'mi', 200], // 97 px a step; 100 mi would be 48
    [1.6, 'km', 50],
    [9, 'km', 10], // 600x in a big window
    [9, 'mi', 5],
    [60, 'km', 1], // further in than the app goes: the finest
    [0, 'km', 5000],
    [0.12, 'furlongs', 500], // anything but miles counts in km
  ];
  for (const [pxPerKm, units, step] of cases) {
    assert.equal(ringStep(pxPerKm, units), step, `${pxPerKm} px/km in ${units}`);
  }
  // Between the ends of the ladder, rings land 60 to 200 px apart at every zoom.
  for (const units of ['km', 'mi']) {
    for (let pxPerKm = 0.015; pxPerKm < 50; pxPerKm *= 1.07) {
      const step = ringStep(pxPerKm, units);
      const px = step * kmPerUnit(units) * pxPerKm;
      if (step === RING_STEPS[0] || step === RING_STEPS[RING_STEPS.length - 1]) continue;
      assert.ok(px >= RING_PX.min && px <= RING_PX.max, `${pxPerKm} px/km in ${units}: ${px} px`);
    }
  }
  assert.equal(KM_PER_MILE, 1.609344);
});

test('ring labels go up by one step from the first ring', () => {
  const cases = [
    [500, 'km', ['500 km', '1000 km', '1500 km', '2000 km', '2500 km']],
    [2000, 'km', ['2000 km', '4000 km', '6000 km', '8000 km', '10000 km']],
    [5, 'mi', ['5 mi', '10 mi', '15 mi', '20 mi', '25 mi']],
    [1, 'km', ['1 km', '2 km', '3 km', '4 km', '5 km']],
  ];
  for (const [step, units, want] of cases) {
    assert.deepEqual([1, 2, 3, 4, 5].map((n) => ringLabel(n, step, units)), want);
  }
});

test('bearing ticks every 10 degrees, labels every 30', () => {
  const ticks = bearingTicks();
  assert.deepEqual(ticks.map((t) => t.bearing), Array.from({ length: 36 }, (_, i) => i * 10));
  assert.deepEqual(ticks.filter((t) => t.major).map((t) => t.label),
    ['0°', '30°', '60°', '90°', '120°', '150°', '180°', '210°', '240°', '270°', '300°', '330°']);
  assert.ok(ticks.filter((t) => !t.major).every((t) => t.label === null));
});

test('a scale bar is the longest round length that fits', () => {
  const cases = [
    // px per km, units, most px, length text, px
    [0.05, 'km', 120, '2000 km', 100],
    [0.05, 'km', 100, '2000 km', 100], // exactly fits
    [0.05, 'km', 99, '1000 km', 50],
    [0.5, 'km', 120, '200 km', 100],
    [0.1, 'mi', 150, '500 mi', 500 * KM_PER_MILE * 0.1],
    [17, 'km', 120, '5 km', 85],
    [300, 'km', 120, '0.2 km', 60],
    [1, 'km', 0, null, null],
    [0, 'km', 120, null, null],
  ];
  for (const [pxPerKm, units, maxPx, text, px] of cases) {
    const bar = scaleBar(pxPerKm, units, maxPx);
    const label = `${pxPerKm} px/km, ${maxPx} px`;
    if (text === null) {
      assert.equal(bar, null, label);
      continue;
    }
    assert.equal(bar.text, text, label);
    assert.ok(Math.abs(bar.px - px) < 1e-9 && bar.px <= maxPx, label);
  }
});
