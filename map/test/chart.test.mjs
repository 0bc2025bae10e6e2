// The chart that prints and saves, from Node: the map re-fitted whole to
// its viewBox, the title's words and dates, the paths kept, and the file
// read back by a real XML parser (xmllint, Debian's libxml2-utils).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { geoPath } from 'd3-geo';
import { feature } from 'topojson-client';
import {
  PATH_STEP_DEG, chartFileName, chartInput, chartLayout, chartSvg, chartTitle, countsText, pathPicks, textWidth,
  utcText,
} from '../src/chart.js';
import { destination } from '../src/geo.js';
import { createState } from '../src/state.js';
import { MAP_DIR, crowdEntries, gridCorner } from './helpers.mjs';

const dir = mkdtempSync(join(tmpdir(), 'quarnel-chart-'));
after(() => rmSync(dir, { recursive: true, force: true }));

const topology = JSON.parse(readFileSync(join(MAP_DIR, 'node_modules', 'world-atlas', 'land-110m.json'), 'utf8'));
const LAND = feature(topology, topology.objects.land);
const SMALL_LAND = { type: 'Polygon', coordinates: [[[0, 0], [10, 0], [10, 10], [0, 10], [0, 0]]] };
const MELBOURNE = { lat: -37.77, lon: 145.04 };

// What xmllint reads at an XPath, or its complaint.
function xpath(text, path) {
  const file = join(dir, 'chart.svg');
  writeFileSync(file, text);
  return execFileSync('xmllint', ['--nonet', '--xpath', path, file], { encoding: 'utf8' }).replace(/\n$/, '');
}

function input(over = {}) {
  return {
    name: 'azimuthal',
    centre: MELBOURNE,
    land: SMALL_LAND,
    home: MELBOURNE,
    lats: Float64Array.of(51.5, 35.7, -33.9),
    lons: Float64Array.of(-0.1, 139.7, 151.2),
    showPaths: true,
    title: 'VK3XYZ (QF22MF)',
    ...over,
  };
}

test('the whole disc or world fills its box inside the viewBox, home on it, wherever home is', () => {
  const homes = [MELBOURNE, { lat: 89.99, lon: 0 }, { lat: -90, lon: 0 }, { lat: 0, lon: 180 },
    { lat: 0, lon: -180 }, { lat: 64.1, lon: -21.9 }, null];
  for (const name of ['azimuthal', 'world']) {
    for (const home of homes) {
      const { width, height, box, projection } = chartLayout(name, home);
      const [[x0, y0], [x1, y1]] = geoPath(projection).bounds({ type: 'Sphere' });
      const where = `${name} ${JSON.stringify(home)}`;
      // Filled edge to edge of its box, a hair either way for d3's rounding.
      for (const [got, want] of [[x0, box.x], [y0, box.y], [x1, box.x + box.w], [y1, box.y + box.h]]) {
        assert.ok(Math.abs(got - want) < 0.5, `${where}: ${[x0, y0, x1, y1]} vs ${JSON.stringify(box)}`);
      }
      assert.ok(box.x > 0 && box.y > 0 && box.x + box.w < width && box.y + box.h < height, where);
      if (home) {
        const [hx, hy] = projection([home.lon, home.lat]);
        assert.ok(hx >= x0 && hx <= x1 && hy >= y0 && hy <= y1, `${where}: home at ${hx},${hy}`);
        if (name === 'azimuthal') {
          assert.ok(Math.hypot(hx - (box.x + box.w / 2), hy - (box.y + box.h / 2)) < 0.01, `${where}: home not central`);
        }
      }
    }
  }
  // The viewBox and the layout agree.
  const svg = chartSvg(input());
  const { width, height } = chartLayout('azimuthal', MELBOURNE);
  assert.match(svg, new RegExp(`^<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${width} ${height}"`));
});

test('the chart is of the whole map, whatever the screen shows', () => {
  const state = createState();
  const reference = { call: 'VK3XYZ', grid: 'QF22MF', ...gridCorner('QF22MF') };
  state.loaded = {
    reference, stations: [], problems: [], source: 'x', fileModified: null, loadedAt: Date.UTC(2026, 11, 16, 7, 30),
  };
  state.ref = { entry: reference, usable: true, lat: -37.77, lon: 145.04 };
  state.lats = Float64Array.of(51.5);
  state.lons = Float64Array.of(-0.1);
  state.projectionName = 'azimuthal';
  const whole = chartSvg(chartInput(state, SMALL_LAND));
  state.view = { k: 12, x: -4000, y: 900 };
  state.size = { w: 640, h: 300, dpr: 2 };
  assert.equal(chartSvg(chartInput(state, SMALL_LAND)), whole);
  state.showPaths = false;
  assert.notEqual(chartSvg(chartInput(state, SMALL_LAND)), whole);
});

test('the title: home, its locator, and the date of the data as far as it is known', () => {
  const ref = { call: 'VK3XYZ', grid: 'QF22MF' };
  const at = Date.UTC(2026, 11, 16, 7, 30, 59);
  const file = Date.UTC(2026, 2, 14, 9, 26);
  const long = 'X'.repeat(60);
  const cases = [
    [{ reference: ref, fileModified: file, loadedAt: at }, 'VK3XYZ (QF22MF) · data file of 2026-03-14 09:26 UTC'],
    [{ reference: ref, fileModified: null, loadedAt: at },
      'VK3XYZ (QF22MF) · loaded 2026-12-16 07:30 UTC; the data file\'s own date is not known'],
    [{ reference: ref, fileModified: NaN, loadedAt: at },
      'VK3XYZ (QF22MF) · loaded 2026-12-16 07:30 UTC; the data file\'s own date is not known'],
    [{ reference: ref }, 'VK3XYZ (QF22MF) · the data file\'s date is not known'],
    [{ reference: { call: 'VK3XYZ', grid: '' }, fileModified: file }, 'VK3XYZ (no locator) · data file of 2026-03-14 09:26 UTC'],
    [{ reference: { call: '', grid: 'JJ00AA' }, fileModified: file }, '(no callsign) (JJ00AA) · data file of 2026-03-14 09:26 UTC'],
    [{ reference: null, loadedAt: at }, '(no callsign) (no locator) · loaded 2026-12-16 07:30 UTC; the data file\'s own date is not known'],
    [{ reference: { call: long, grid: 'QF22' }, fileModified: file }, `${'X'.repeat(39)}… (QF22) · data file of 2026-03-14 09:26 UTC`],
    [null, 'Quarnel map: no station list loaded'],
  ];
  for (const [loaded, want] of cases) assert.equal(chartTitle(loaded), want, JSON.stringify(loaded));
  // A title too long for the paper is squeezed onto it, a short one left be.
  const room = chartLayout('azimuthal', MELBOURNE).width - 20;
  for (const [title, squeezed] of [['W'.repeat(60), true], ['VK3XYZ (QF22MF) · data file of 2026-03-14 09:26 UTC', false]]) {
    const tag = chartSvg(input({ title })).match(/<text [^>]*id="chart-title"[^>]*>/)[0];
    assert.equal(tag.includes(`textLength="${room}"`), squeezed, tag);
  }
  assert.deepEqual([textWidth('0', 1000), textWidth('W', 10, true), textWidth('i·°', 1000)], [556, 9.44, 900]);
  for (const [ms, want] of [[0, '1970-01-01 00:00 UTC'], [null, null], [undefined, null], [Infinity, null], [8.64e15 + 1, null]]) {
    assert.equal(utcText(ms), want, String(ms));
  }
});

test('callsigns of any characters: the file parses, and its title reads back as written, with U+FFFD', () => {
  const cases = [
    ['<IMG SRC=X ONERROR=WINDOW.__PWNED=1>', '<IMG SRC=X ONERROR=WINDOW.__PWNED=1>'],
    ['A&B]]><!--"\'', 'A&B]]><!--"\''],
    ['VK\u0001CT\u001fL\u007fX', 'VK\ufffdCT\ufffdL\u007fX'],
    ['DL\ud800X\ufffe', 'DL\ufffdX\ufffd'],
    ['OZ1\u00d8AB \u{1f4fb}', 'OZ1\u00d8AB \u{1f4fb}'],
  ];
  for (const [call, want] of cases) {
    const title = chartTitle({ reference: { call, grid: 'QF22' }, fileModified: 0 });
    const svg = `<?xml version="1.0" encoding="UTF-8"?>\n${chartSvg(input({ title }))}`;
    const shown = `${want} (QF22) · data file of 1970-01-01 00:00 UTC`;
    assert.equal(xpath(svg, 'string(//*[local-name()="title"])'), shown, call);
    assert.equal(xpath(svg, 'string(//*[@id="chart-title"])'), shown, call);
    assert.equal(xpath(svg, 'string(/*/@viewBox)').split(' ').length, 4);
  }
  const name = chartFileName({ projectionName: 'world', loaded: { reference: { call: '../VK3/XYZ <p>' } } });
  assert.equal(name, 'chart-VK3-XYZ-p-world.svg');
  assert.equal(chartFileName({ projectionName: 'azimuthal', loaded: null }), 'chart-azimuthal.svg');
});

test('paths: the farthest station on each step of bearing, which the nearer ones lie on', () => {
  const at = (bearing, km) => destination(MELBOURNE.lat, MELBOURNE.lon, bearing, km);
  const cases = [
    // [stations as [bearing, km] (null: home's own spot), indices kept, how many away from home]
    [[[10.1, 1000], [10.2, 9000], [10.3, 4000]], [1], 3],
    [[[10.1, 1000], [10.1 + PATH_STEP_DEG, 1000]], [0, 1], 2],
    [[[359.9, 500], [0.1, 500]], [0, 1], 2],
    [[null, [90.2, 300], [90.4, 16000]], [2], 2],
    [[null], [], 0],
  ];
  for (const [stations, kept, away] of cases) {
    const pts = stations.map((s) => (s ? at(s[0], s[1]) : [MELBOURNE.lat, MELBOURNE.lon]));
    const got = pathPicks(MELBOURNE, Float64Array.from(pts, (p) => p[0]), Float64Array.from(pts, (p) => p[1]));
    assert.deepEqual(got, { picks: kept, away }, JSON.stringify(stations));
  }
  const words = [
    [{ stations: 3, lines: 3, away: 3, home: true, showPaths: true }, '3 stations, each with its great-circle path from home.'],
    [{ stations: 3, lines: 2, away: 2, home: true, showPaths: true }, '3 stations; great-circle paths to the 2 not on home\'s own spot.'],
    [{ stations: 100000, lines: 720, away: 100000, home: true, showPaths: true },
      '100,000 stations. Great-circle paths: 720 lines, one per 0.5° of bearing, each to the farthest station that way (the nearer ones lie on it).'],
    [{ stations: 1, lines: 0, away: 0, home: true, showPaths: false }, '1 station. Great-circle paths hidden.'],
    [{ stations: 4, lines: 0, away: 0, home: false, showPaths: true }, '4 stations. Home has no locator, so no paths are drawn.'],
    [{ stations: 0, lines: 0, away: 0, home: true, showPaths: true }, 'No stations with a position.'],
  ];
  for (const [c, want] of words) assert.equal(countsText(c), want);
});

test('100,000 stations: a few hundred thin solid lines, a dot per spot, nothing see-through', (t) => {
  const entries = crowdEntries(100_000).slice(1).map(([, g]) => gridCorner(g));
  const lats = Float64Array.from(entries, (p) => p.lat + 1.25 / 60);
  const lons = Float64Array.from(entries, (p) => p.lon + 2.5 / 60);
  for (const name of ['azimuthal', 'world']) {
    const t0 = performance.now();
    const svg = chartSvg(input({ name, land: LAND, lats, lons }));
    const ms = performance.now() - t0;
    assert.doesNotMatch(svg, /opacity/);
    const paths = [...svg.matchAll(/<path d="([^"]*)" fill="none" stroke="#2b6cb0" stroke-width="([\d.]+)"/g)];
    assert.equal(paths.length, 1);
    assert.ok(Number(paths[0][2]) <= 0.6);
    const lines = paths[0][1].split('M').length - 1;
    assert.ok(lines >= 360 && lines <= 360 / PATH_STEP_DEG * 2, `${lines} pieces of path`);
    assert.match(svg, /Great-circle paths: 720 lines, one per 0\.5° of bearing/);
    const dots = svg.match(/h0/g).length;
    assert.ok(dots > 1000 && dots < 100_000, `${dots} dots`);
    t.diagnostic(`${name}, 100,000 stations: chart built in ${ms.toFixed(0)} ms, ${(svg.length / 1024).toFixed(0)} KiB, `
      + `${dots} dots`);
  }
});
