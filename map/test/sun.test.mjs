// The subsolar point and the grey line, checked against the Sun worked out
// here another way; and what the layer draws, checked pixel by pixel
// against the same Sun, on both maps.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { geoContains } from 'd3-geo';
import { greyLineDrawing } from '../src/grey-line-layer.js';
import { invertOnGlobe, makeProjection, screenProjection } from '../src/projections.js';
import {
  antisolarPoint, greyLine, greyLineLabel, nightSide, subsolarPoint,
} from '../src/sun.js';

import { almanacSubsolar, apart } from './almanac.mjs';

// The Sun's height above the horizon at (lat, lon), from the other sums.
const elevation = (sun, lat, lon) => 90 - apart(sun.lat, sun.lon, lat, lon);

const DATES = [
  '2000-01-01T12:00:00Z', '2000-03-20T07:35:00Z', '2003-07-14T23:59:59Z', '2008-06-20T23:59:00Z',
  '2011-09-23T09:04:00Z', '2016-12-21T10:44:00Z', '2019-02-28T18:30:15Z', '2024-03-20T03:06:00Z',
  '2024-06-20T20:51:00Z', '2024-11-03T12:00:00Z', '2027-05-09T00:00:30Z', '2030-12-21T20:09:00Z',
].map((s) => new Date(s));

test('the subsolar point and every point of the grey line agree with the almanac Sun', (t) => {
  let worstSun = 0;
  let worstLine = 0;
  for (const date of DATES) {
    const ours = subsolarPoint(date);
    const sun = almanacSubsolar(date);
    const off = apart(ours.lat, ours.lon, sun.lat, sun.lon);
    assert.ok(off < 0.1, `${date.toISOString()}: subsolar point ${off.toFixed(3)} degrees out`);
    worstSun = Math.max(worstSun, off);
    const anti = antisolarPoint(date);
    assert.ok(Math.abs(apart(anti.lat, anti.lon, sun.lat, sun.lon) - 180) < 0.1, 'antisolar point');
    for (const [lat, lon] of greyLine(date)) {
      const h = elevation(sun, lat, lon);
      assert.ok(Math.abs(h) < 0.1, `${date.toISOString()}: Sun ${h.toFixed(3)} degrees up at ${lat}, ${lon}`);
      worstLine = Math.max(worstLine, Math.abs(h));
    }
  }
  t.diagnostic(`worst: subsolar point ${worstSun.toFixed(4)} degrees, Sun's height on the line ${worstLine.toFixed(4)} degrees`);
});

test('the line is a closed ring of points a step apart, in range', () => {
  for (const [date, step] of [[DATES[3], 1], [DATES[5], 5], [DATES[9], 7]]) {
    const line = greyLine(date, step);
    assert.equal(line.length, Math.ceil(360 / step) + 1);
    assert.deepEqual(line.at(-1), line[0]);
    for (let i = 0; i < line.length; i += 1) {
      const [lat, lon] = line[i];
      assert.ok(lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180, `${lat}, ${lon}`);
      if (i === 0) continue;
      const gap = apart(...line[i - 1], lat, lon);
      assert.ok(gap > 0 && gap <= step + 1e-9, `gap ${gap} at ${i} (step ${step})`);
    }
  }
});

test('the night side holds the points where the almanac Sun is down', () => {
  for (const date of DATES.slice(0, 6)) {
    const sun = almanacSubsolar(date);
    const night = nightSide(date);
    for (let lat = -87.5; lat < 90; lat += 7.5) {
      for (let lon = -177.5; lon < 180; lon += 7.5) {
        const h = elevation(sun, lat, lon);
        if (Math.abs(h) > 0.5) assert.equal(geoContains(night, [lon, lat]), h < 0, `${date.toISOString()} ${lat}, ${lon}`);
      }
    }
  }
});

test('the label is the UTC time to the minute', () => {
  // Far from UTC, so that local hours or minutes would show.
  const tz = process.env.TZ;
  process.env.TZ = 'Pacific/Chatham';
  for (const [iso, text] of [
    ['2024-03-20T03:06:59.999Z', 'Grey line 03:06 UTC'],
    ['2029-12-31T23:59:30Z', 'Grey line 23:59 UTC'],
    ['2030-01-01T00:00:00Z', 'Grey line 00:00 UTC'],
    ['2024-06-20T14:05:00+10:00', 'Grey line 04:05 UTC'],
  ]) assert.equal(greyLineLabel(new Date(iso)), text);
  if (tz === undefined) delete process.env.TZ;
  else process.env.TZ = tz;
  assert.throws(() => greyLine(new Date('not a date')), RangeError);
});

// Whether SVG path data made of M, L and Z fills (x, y), by the non-zero
// rule SVG fills by.
function fills(d, x, y) {
  let wind = 0;
  for (const ring of d.split('M').filter(Boolean)) {
    const pts = ring.replace(/Z/g, '').split('L').map((s) => s.split(',').map(Number));
    for (let i = 0; i < pts.length; i += 1) {
      const [x0, y0] = pts[i];
      const [x1, y1] = pts[(i + 1) % pts.length];
      const cross = (x1 - x0) * (y - y0) - (x - x0) * (y1 - y0);
      if (y0 <= y && y1 > y && cross > 0) wind += 1;
      else if (y0 > y && y1 <= y && cross < 0) wind -= 1;
    }
  }
  return wind !== 0;
}

test('the shade covers the night on both maps, wherever home is and however zoomed', (t) => {
  const size = { w: 640, h: 400, dpr: 1 };
  const homes = [{ lat: -37.8, lon: 145 }, { lat: 51.5, lon: -0.1 }, { lat: 40, lon: -105 }];
  const views = [{ k: 1, x: 0, y: 0 }, { k: 3, x: -500, y: -250 }];
  let checked = 0;
  for (const name of ['world', 'azimuthal']) {
    for (const home of homes) {
      for (const date of [DATES[2], DATES[7], DATES[8], DATES[11]]) {
        for (const view of views) {
          const projection = makeProjection(name, size, home);
          const state = {
            projection, view, size, greyLine: { on: true, date },
          };
          const drawn = greyLineDrawing(state);
          assert.ok(drawn.line.length > 0 || view.k > 1, `${name}: no line`);
          const p = screenProjection(projection, view, size);
          const sun = almanacSubsolar(date);
          let wrong = 0;
          for (let x = 5; x < size.w; x += 20) {
            for (let y = 5; y < size.h; y += 20) {
              // (Below the world map, Natural Earth's inverse gives latitudes
              // past the pole that project back to the same px.)
              const got = invertOnGlobe(p, x, y);
              const ll = got && Math.abs(got[1]) <= 90 ? got : null;
              const h = ll ? elevation(sun, ll[1], ll[0]) : 90;
              // Right by the line or the globe's rim, a px either way is fair.
              if (Math.abs(h) < 1 || (ll && name === 'azimuthal' && apart(home.lat, home.lon, ll[1], ll[0]) > 178)) continue;
              if (fills(drawn.shade, x, y) !== h < 0) wrong += 1;
              checked += 1;
            }
          }
          assert.equal(wrong, 0, `${name} home ${home.lat},${home.lon} ${date.toISOString()} k ${view.k}`);
        }
      }
    }
  }
  t.diagnostic(`${checked} px checked`);
});

test('the label sits beside the line inside the view, or in a corner when the line is out of it', () => {
  const size = { w: 640, h: 400, dpr: 1 };
  const date = DATES[7];
  const inView = (l) => l.x > 0 && l.x < size.w && l.y > 0 && l.y < size.h;
  for (const name of ['world', 'azimuthal']) {
    const projection = makeProjection(name, size, { lat: -37.8, lon: 145 });
    const state = {
      projection, view: { k: 1, x: 0, y: 0 }, size, greyLine: { on: true, date },
    };
    const { label } = greyLineDrawing(state);
    assert.equal(label.text, 'Grey line 03:06 UTC');
    assert.equal(label.corner, false, name);
    assert.ok(inView(label), `${name}: ${label.x}, ${label.y}`);
    // Beside the line: its middle is no further from the line than half
    // the label's width and a few px.
    const p = screenProjection(projection, state.view, size);
    const near = Math.min(...greyLine(date, 0.1).map(([lat, lon]) => p([lon, lat]))
      .map(([sx, sy]) => Math.hypot(sx - label.x, sy - label.y)));
    assert.ok(near < 80, `${name}: ${near.toFixed(0)} px from the line`);
    // Kept clear of a label already there.
    const again = greyLineDrawing(state, [{ x: label.x, y: label.y, text: 'QF22' }]).label;
    assert.ok(Math.hypot(again.x - label.x, again.y - label.y) > 10, `${name}: label not moved`);
  }
  // Zoomed in on Melbourne at about 03:06 UTC, mid-afternoon: day all over the view.
  const projection = makeProjection('world', size, { lat: -37.8, lon: 145 });
  const [x, y] = projection([145, -37.8]);
  const k = 40;
  const state = {
    projection, view: { k, x: size.w / 2 - x * k, y: size.h / 2 - y * k }, size, greyLine: { on: true, date },
  };
  const drawn = greyLineDrawing(state);
  assert.equal(drawn.line, '');
  assert.equal(drawn.label.corner, true);
  assert.ok(inView(drawn.label));
  assert.equal(greyLineDrawing({ ...state, greyLine: { on: false, date } }), null);
});
