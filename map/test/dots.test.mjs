// Dots written straight into an image, and the SVG marks' sizes, from Node.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  RAMP_TOP, addDots, dotMask, dotRadius, shadeRamp, shadeTouched, svgMarkStyle, toPixels,
} from '../src/dots.js';

const W = 20;
const H = 10;
const at = (counts, x, y) => counts[y * W + x];
const channels = (c) => ({ r: c & 255, g: (c >>> 8) & 255, b: (c >>> 16) & 255, a: c >>> 24 });

test('a dot covers the pixels inside its disc', () => {
  const cases = [
    // radius, pixels covered
    [1, 5], // a plus
    [1.5, 9], // 3 x 3
    [2, 13],
    [2.5, 21],
  ];
  for (const [r, n] of cases) {
    const m = dotMask(r);
    assert.equal(m.dx.length, n, `radius ${r}`);
    for (let j = 0; j < n; j += 1) assert.ok(m.dx[j] ** 2 + m.dy[j] ** 2 <= r * r);
  }
});

// Counts for stations at plane xs, ys: the touched list must name exactly
// the pixels that are not zero.
function paint(xs, ys, view, dpr, mask) {
  const counts = new Uint8Array(W * H);
  const sx = new Int32Array(xs.length);
  const sy = new Int32Array(xs.length);
  const visible = toPixels(xs, ys, view, dpr, W, H, sx, sy);
  const touched = new Int32Array(W * H);
  const t = addDots(counts, W, H, sx, sy, xs.length, mask, touched);
  const listed = [...touched.slice(0, t)].sort((a, b) => a - b);
  assert.deepEqual(listed, [...counts.keys()].filter((p) => counts[p] > 0));
  return { counts, visible };
}

test('dots add up where they overlap, at the view and pixel ratio', () => {
  const plus = dotMask(1);
  // Two stations one px apart, and one on its own; view k 2 moved by (1, 0).
  const { counts } = paint([2, 2.5, 7], [2, 2, 2], { k: 2, x: 1, y: 0 }, 1, plus);
  // Centres at x 5 and 6 on row 4: their arms overlap on both centres.
  assert.deepEqual([4, 5, 6, 7].map((x) => at(counts, x, 4)), [1, 2, 2, 1]);
  assert.deepEqual([at(counts, 5, 3), at(counts, 6, 5)], [1, 1]);
  assert.equal(at(counts, 15, 4), 1); // the lone one
  assert.equal(counts.reduce((a, b) => a + b, 0), 15);
  // The same at pixel ratio 2 lands twice as far in.
  const hi = paint([2], [2], { k: 1, x: 0, y: 0 }, 2, plus).counts;
  assert.equal(at(hi, 4, 4), 1);
  assert.equal(hi.reduce((a, b) => a + b, 0), 5);
});

test('dots at the edges are clipped, not wrapped onto the next row', () => {
  const { counts, visible } = paint([0, 19, 30, -1], [5, 0, 5, 5], { k: 1, x: 0, y: 0 }, 1, dotMask(1));
  // Left edge: centre, right, up, down; top-right corner: centre, left,
  // down; the one off to the left pokes its right arm in.
  assert.equal(counts.reduce((a, b) => a + b, 0), 4 + 3 + 1);
  assert.equal(at(counts, 0, 5), 2);
  assert.equal(at(counts, 19, 4), 0, 'nothing wrapped from the left edge to the row above');
  assert.equal(visible, 2);
});

test('counts stop at 255 rather than wrap to nothing', () => {
  const n = 300;
  const { counts } = paint(new Array(n).fill(5), new Array(n).fill(5), { k: 1, x: 0, y: 0 }, 1, dotMask(1));
  assert.equal(at(counts, 5, 5), 255);
});

test('more dots on a pixel: darker and more opaque, then level', () => {
  for (const faded of [false, true]) {
    const ramp = shadeRamp(faded);
    for (let c = 2; c <= RAMP_TOP; c += 1) {
      const a = channels(ramp[c - 1]);
      const b = channels(ramp[c]);
      assert.ok(b.r + b.g + b.b <= a.r + a.g + a.b && b.a >= a.a, `count ${c}`);
    }
    const one = channels(ramp[1]);
    const top = channels(ramp[RAMP_TOP]);
    assert.ok(top.r < one.r - 60 && top.a > one.a, JSON.stringify({ one, top }));
  }
  assert.ok(channels(shadeRamp(true)[1]).a < channels(shadeRamp(false)[1]).a / 2);
  const px32 = new Uint32Array(5);
  const ramp = shadeRamp(false);
  // Only the listed pixels are shaded.
  shadeTouched(px32, Uint32Array.from([0, 1, 5, 1000, 3]), Int32Array.from([2, 1, 3]), 3, ramp);
  assert.deepEqual([...px32], [0, ramp[1], ramp[5], ramp[RAMP_TOP], 0]);
});

test('marks shrink as stations crowd in, within limits', () => {
  const counts = [1, 100, 1000, 2000, 5000, 20000, 100000, 1e7];
  const radii = counts.map(dotRadius);
  for (let i = 1; i < radii.length; i += 1) assert.ok(radii[i] <= radii[i - 1]);
  assert.equal(radii[0], 2.5);
  assert.ok(radii[5] < 2);
  assert.equal(radii[7], 1.2);
  const svg = counts.slice(0, 4).map(svgMarkStyle);
  assert.equal(svg[0].r, 3.5);
  assert.equal(svg[1].r, 3.5);
  assert.ok(svg[3].r < svg[2].r);
  // No jump in size where the SVG circles give way to canvas dots.
  assert.ok(Math.abs(svg[3].r - dotRadius(2000)) < 0.25, 'sizes meet at the switch to canvas');
  assert.ok(svg[3].pathOpacity < svg[1].pathOpacity);
  assert.deepEqual(svg.map((s) => s.crowded), [false, false, true, true]);
});
