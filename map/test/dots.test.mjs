// Dots written straight into an image, straight from Node.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { dotSide, paintDots } from '../src/dots.js';

const W = 20;
const H = 10;
const painted = (px32) => [...px32.keys()].filter((i) => px32[i]).map((i) => [i % W, Math.floor(i / W)]);

test('each dot is a square centred on its station, at the view and pixel ratio', () => {
  const cases = [
    // x, y, view, dpr, side, expected top-left pixel
    [5, 5, { k: 1, x: 0, y: 0 }, 1, 3, [4, 4]],
    [2, 1, { k: 2, x: 3, y: 1 }, 1, 2, [6, 2]],
    [2, 1, { k: 1, x: 1, y: 0 }, 2, 4, [4, 0]],
  ];
  for (const [x, y, view, dpr, side, [tx, ty]] of cases) {
    const px32 = new Uint32Array(W * H);
    paintDots(px32, W, H, [x], [y], view, dpr, side, 7);
    const want = [];
    for (let r = 0; r < side; r += 1) for (let c = 0; c < side; c += 1) want.push([tx + c, ty + r]);
    assert.deepEqual(painted(px32), want, JSON.stringify({ x, y, view, dpr }));
    assert.ok(px32.every((v) => v === 0 || v === 7));
  }
});

test('dots partly off the image are left out', () => {
  const px32 = new Uint32Array(W * H);
  paintDots(px32, W, H, [0, 19, 10, 10], [5, 5, 0, 9.6], { k: 1, x: 0, y: 0 }, 1, 3, 1);
  assert.deepEqual(painted(px32), []);
});

test('dots are smaller for big lists seen from afar, never under 2 px', () => {
  assert.equal(dotSide(100, 1, 1), 3);
  assert.equal(dotSide(50000, 1, 1), 2);
  assert.equal(dotSide(50000, 8, 1), 3);
  assert.equal(dotSide(50000, 1, 2), 4);
  assert.equal(dotSide(50000, 1, 0.5), 2);
});
