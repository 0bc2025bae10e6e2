// Who is near, marked on the dots' canvas: rings in its pixels, the shade's
// cells, and what they leave behind, from Node.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  SHADE_LEVEL, coverRings, nearSpots, paintCover, parseRgb, ringMask, ringsAreDense, shadeCells,
} from '../src/near-marks.js';

const W = 40;
const H = 30;
const PURPLE = parseRgb('#6a1b9a');
const channels = (c) => [c & 255, (c >>> 8) & 255, (c >>> 16) & 255, c >>> 24];

function random(seed) {
  return () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
}

test('a ring mask: strongest nearest its radius, nothing inside or far out', () => {
  for (const [r, w] of [[4.5, 1.5], [9, 3]]) {
    const m = ringMask(r, w);
    const off = Array.from(m.dx, (x, j) => Math.abs(Math.hypot(x, m.dy[j]) - r));
    for (let a = 0; a < off.length; a += 1) {
      assert.ok(off[a] < w / 2 + 0.5 && Math.abs(m.dx[a]) <= m.span && Math.abs(m.dy[a]) <= m.span);
      for (let b = 0; b < off.length; b += 1) {
        if (off[a] < off[b]) assert.ok(m.cover[a] >= m.cover[b], `r ${r}: ${off[a]} vs ${off[b]}`);
      }
    }
    assert.ok(Math.max(...m.cover) > 200);
    // Nothing at the middle, where the dot is, nor anywhere well inside.
    assert.ok(!m.dx.some((x, j) => Math.hypot(x, m.dy[j]) < r - w));
    // Round: as much on each axis as on the other.
    const axis = (dx, dy) => m.cover.filter((_, j) => m.dx[j] === dx && m.dy[j] === dy).reduce((a, b) => a + b, 0);
    assert.equal(axis(Math.round(r), 0), axis(0, Math.round(r)));
    assert.equal(axis(-Math.round(r), 0), axis(0, -Math.round(r)));
  }
});

test('spots: each pixel in view once, with the box they span', () => {
  const sx = Int32Array.from([5, 5, 10, -1, 39, 20, 40]);
  const sy = Int32Array.from([6, 6, 2, 3, 29, 20, 1]);
  const seen = new Uint8Array(W * H);
  const out = new Int32Array(7);
  // Station 1 shares station 0's pixel; 3 and 6 are off the image; 5 is not listed.
  const got = nearSpots(Int32Array.from([0, 1, 2, 3, 4, 6]), sx, sy, W, H, seen, out);
  assert.deepEqual({ ...got }, {
    n: 3, x0: 5, y0: 2, x1: 39, y1: 29,
  });
  assert.deepEqual([...out.slice(0, 3)], [6 * W + 5, 2 * W + 10, 29 * W + 39]);
  assert.equal(seen.reduce((a, b) => a + b, 0), 3);
});

test('rings: coloured round each spot, blended over dots, every pixel listed once and cleared', () => {
  const mask = ringMask(4.5, 1.5);
  const px32 = new Uint32Array(W * H);
  const counts = new Uint8Array(W * H);
  // A dot under the first ring's right side, in the page's red.
  const dot = 10 * W + 14;
  counts[dot] = 1;
  px32[dot] = 0xff232dcd;
  const cover = new Uint8Array(W * H);
  const list = new Int32Array(W * H);
  // Two overlapping rings and one clipped at the corner.
  const spots = Int32Array.from([10 * W + 10, 10 * W + 12, 0]);
  const t = coverRings(cover, W, H, spots, 3, mask, list, 0);
  const listed = [...list.slice(0, t)];
  assert.equal(new Set(listed).size, t, 'no pixel listed twice');
  assert.deepEqual(listed.sort((a, b) => a - b), [...cover.keys()].filter((p) => cover[p] > 0));
  paintCover(px32, cover, list, t, PURPLE);
  assert.equal(cover.reduce((a, b) => a + b, 0), 0, 'coverage reset');
  // On the first ring, clear of dots and of the second: the near colour itself.
  const [r, g, b, a] = channels(px32[7 * W + 7]);
  assert.deepEqual([r, g, b], [0x6a, 0x1b, 0x9a]);
  assert.ok(a > 200);
  // Inside the first ring (and out of the second's reach): nothing.
  assert.equal(px32[8 * W + 10], 0);
  // The dot under a ring: between red and purple, still opaque.
  const [dr, , db, da] = channels(px32[dot]);
  assert.ok(dr < 0xcd && dr > 0x6a && db > 0x23 && da === 255, channels(px32[dot]).join());
  // Nothing wrapped from the corner ring onto the far edge.
  for (let y = 0; y < 8; y += 1) assert.equal(px32[y * W + W - 1], 0, `row ${y}`);
});

test('the shade: every cell with a spot in or next to it, whatever their number', () => {
  const rand = random(7);
  const cell = 6;
  const cols = Math.ceil(W / cell);
  const rows = Math.ceil(H / cell);
  for (const count of [1, 25, 300]) {
    const spots = Int32Array.from({ length: count }, () => Math.floor(rand() * W * H));
    const hit = new Uint8Array(cols * rows).fill(1); // left over from before
    const out = new Uint8Array(cols * rows).fill(7);
    shadeCells(spots, count, W, cell, cols, rows, SHADE_LEVEL, hit, out);
    for (let r = 0; r < rows; r += 1) {
      for (let c = 0; c < cols; c += 1) {
        const want = [...spots].some((p) => {
          const [x, y] = [p % W, Math.floor(p / W)];
          return Math.abs(Math.floor(x / cell) - c) <= 1 && Math.abs(Math.floor(y / cell) - r) <= 1;
        });
        assert.equal(out[r * cols + c], want ? SHADE_LEVEL : 0, `${count} spots, cell ${c},${r}`);
      }
    }
  }
});

test('rings give way to the shade where they would cover a quarter of their box', () => {
  const mask = ringMask(4.5, 1.5);
  // The box of 40 x 40 spots grown by a ring's reach each side, and how
  // many rings would cover a quarter of it.
  const box = (40 + 2 * mask.span) ** 2;
  const quarter = Math.floor(box / 4 / mask.dx.length);
  const cases = [
    // spots in view, box they span, dense?
    [{ n: 0, x0: 0, y0: 0, x1: -1, y1: -1 }, false],
    [{ n: 40, x0: 0, y0: 0, x1: 999, y1: 599 }, false],
    [{ n: quarter, x0: 100, y0: 100, x1: 139, y1: 139 }, false],
    [{ n: quarter + 1, x0: 100, y0: 100, x1: 139, y1: 139 }, true],
    [{ n: 50000, x0: 0, y0: 0, x1: 1279, y1: 759 }, true],
  ];
  for (const [spots, dense] of cases) assert.equal(ringsAreDense(spots, mask), dense, JSON.stringify(spots));
});

test('colours as the style gives them', () => {
  const cases = [
    ['#6a1b9a', 0x9a1b6a], [' #E2A6FF ', 0xffa6e2], ['#abc', 0xccbbaa], ['rgb(106, 27, 154)', 0x9a1b6a],
    ['rgba(1,2,3,0.5)', 0x030201], ['purple', null], ['', null], ['#12345', null],
  ];
  for (const [text, want] of cases) assert.equal(parseRgb(text), want, text);
});
