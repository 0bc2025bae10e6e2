// Detailed coastlines kept to the polygons near the view, from Node.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { geoPath } from 'd3-geo';
import {
  areaFor, boxInside, boxesMeeting, pathRecorder, stillServes,
} from '../src/outline-cull.js';
import { makeProjection, unresampled } from '../src/projections.js';

const SIZE = { w: 1000, h: 600 };

test('the recorder writes what d3 draws, to a thousandth, with its box and points', () => {
  const pen = pathRecorder();
  pen.moveTo(1.23456, -2);
  pen.lineTo(10, 20.0004);
  pen.lineTo(-3.5, 7);
  pen.closePath();
  assert.deepEqual(pen.take(), { d: 'M1.235,-2L10,20L-3.5,7Z', box: [-3.5, -2, 10, 20.0004], points: 3 });
  assert.deepEqual(pen.take(), { d: '', box: [Infinity, Infinity, -Infinity, -Infinity], points: 0 });
  // Through d3: a square degree of Tasmania on the world map centred on Sydney.
  const p = unresampled(makeProjection('world', SIZE, { lat: -33.85, lon: 151.21 }));
  geoPath(p, pen)({
    type: 'Polygon', coordinates: [[[146, -42], [146, -41], [147, -41], [147, -42], [146, -42]]],
  });
  const { d, box, points } = pen.take();
  assert.match(d, /^M[\d.]+,[\d.]+(L[\d.]+,[\d.]+){3}Z$/);
  assert.equal(points, 4);
  const [x, y] = p([146.5, -41.5]);
  assert.ok(box[0] < x && x < box[2] && box[1] < y && y < box[3], JSON.stringify(box));
});

test('a path serves the view while it stays inside its area, and not zoomed in far past it', () => {
  const view = { k: 4, x: -1000, y: -600 };
  const area = areaFor(view, SIZE);
  // The view is the plane (250, 150)..(500, 300); the area half as much again each side.
  assert.deepEqual(area, {
    x0: 125, y0: 75, x1: 625, y1: 375, k: 4,
  });
  const cases = [
    // view, still served
    [view, true],
    [{ ...view, x: view.x + 490 }, true], // half a screen (and a little less) to the right
    [{ ...view, x: view.x + 510 }, false],
    [{ ...view, y: view.y - 290 }, true],
    [{ ...view, y: view.y - 310 }, false],
    [{ k: 2, x: -250, y: -150 }, true], // out to the area's very edges
    [{ k: 2, x: -100, y: -60 }, false], // and past them
    [{ k: 8, x: -2000 - 500, y: -1200 - 300 }, true], // in, twice as far, still in the middle
    [{ k: 8.1, x: -2025 - 500, y: -1215 - 300 }, false],
  ];
  for (const [v, want] of cases) assert.equal(stillServes(area, v, SIZE), want, JSON.stringify(v));
  assert.equal(stillServes(null, view, SIZE), false);
});

test('the polygons that meet the area, and those wholly inside it', () => {
  const area = {
    x0: 0, y0: 0, x1: 100, y1: 50, k: 1,
  };
  const boxes = [
    [10, 10, 20, 20], // inside
    [-50, -50, -1, 10], // off to the left
    [90, 40, 300, 300], // over the corner
    [-10, -10, 200, 100], // round the whole area
    [100, 50, 110, 60], // touching the corner
    [40, 51, 60, 70], // just below
  ];
  assert.deepEqual(boxesMeeting(boxes, area), [0, 2, 3, 4]);
  assert.deepEqual(boxes.map((b) => boxInside(b, area)), [true, false, false, false, false, false]);
});
