// The page's rules through its controller, with a stub for the screen: no
// browser. Each case loads a small list as "Create Js" writes it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { createController } from '../src/controller.js';
import { parseSpotdeskText } from '../src/parse.js';

// Every screen call is accepted and noted; only the size is answered.
function stubScreen(size = { w: 1000, h: 600, dpr: 1 }) {
  const calls = [];
  const known = { measure: () => size, mapSize: () => size, calls };
  return new Proxy(known, {
    get(target, key) {
      if (key in target) return target[key];
      return (...args) => calls.push([key, ...args]);
    },
  });
}

// [call, locator] pairs, reference first, written with the corners rounded
// to two decimals as the program writes them.
function listOf(entries) {
  const corner = (grid) => {
    let lon = -180 + (grid.charCodeAt(0) - 65) * 20 + Number(grid[2]) * 2;
    let lat = -90 + (grid.charCodeAt(1) - 65) * 10 + Number(grid[3]);
    if (grid.length >= 6) {
      lon += ((grid.charCodeAt(4) - 65) * 2) / 24;
      lat += (grid.charCodeAt(5) - 65) / 24;
    }
    return [lat.toFixed(2), lon.toFixed(2)];
  };
  const lines = [`r=new Array(${entries.length});`, ''];
  entries.forEach(([call, grid], i) => {
    const [lat, lon] = corner(grid);
    lines.push(`r[${i}]=new Array("${call}","${grid}",${lat},${lon});`);
  });
  return `${lines.join('\r\n')}\r\n`;
}

function loaded(entries, options = {}) {
  const ctl = createController(stubScreen(), { centres: true, ...options });
  ctl.resize();
  ctl.setData(parseSpotdeskText(listOf(entries)), 'test');
  return ctl;
}

// Worked by hand from the locators' own boxes, apart from the code: the
// middle of each sub-square, then a spherical law of cosines.
function independent(fromGrid, toGrid) {
  const mid = (g) => [
    -90 + (g.charCodeAt(1) - 65) * 10 + Number(g[3]) + ((g.charCodeAt(5) - 65) + 0.5) / 24,
    -180 + (g.charCodeAt(0) - 65) * 20 + Number(g[2]) * 2 + (((g.charCodeAt(4) - 65) + 0.5) * 2) / 24,
  ].map((d) => (d * Math.PI) / 180);
  const [p1, l1] = mid(fromGrid);
  const [p2, l2] = mid(toGrid);
  const c = Math.sin(p1) * Math.sin(p2) + Math.cos(p1) * Math.cos(p2) * Math.cos(l2 - l1);
  const km = 6371 * Math.acos(Math.min(1, c));
  const y = Math.sin(l2 - l1) * Math.cos(p2);
  const x = Math.cos(p1) * Math.sin(p2) - Math.sin(p1) * Math.cos(p2) * Math.cos(l2 - l1);
  return { km, bearing: ((Math.atan2(y, x) * 180) / Math.PI + 360) % 360 };
}

const angleApart = (a, b) => Math.abs(((a - b + 540) % 360) - 180);

test('neighbouring sub-squares measure from their locators, in the near list and the paths alike', () => {
  const home = ['VK2HOM', 'QF56OD'];
  const others = [['VK2N', 'QF56OE'], ['VK2E', 'QF56PD'], ['VK2SW', 'QF56NC'], ['VK2FAR', 'QF56RH']];
  const ctl = loaded([home, home, ...others]);
  const q = ctl.nearQuery('qf56od', '50');
  for (const [call, grid] of others) {
    const want = independent('QF56OD', grid);
    const row = q.rows.find((r) => ctl.state.plotted[r.i].call === call);
    assert.ok(row, `${call} listed`);
    assert.ok(Math.abs(row.km - want.km) < 0.1, `${call}: ${row.km} km, want ${want.km}`);
    assert.ok(angleApart(row.bearing, want.bearing) < 1, `${call}: ${row.bearing}°, want ${want.bearing}`);
    const paths = ctl.roundedPaths(row.i);
    assert.ok(Math.abs(paths.short.km - want.km) < 0.1, `${call} path: ${paths.short.km} km`);
    assert.ok(angleApart(paths.short.bearing, want.bearing) < 1, `${call} path: ${paths.short.bearing}°`);
  }
  // The one operators quoted: due north, a sub-square's height.
  const north = q.rows.find((r) => ctl.state.plotted[r.i].call === 'VK2N');
  assert.deepEqual([Math.round(north.km * 10) / 10, Math.round(north.bearing)], [4.6, 0]);
});

test('select picks the station by callsign and locator, else the first with the callsign', () => {
  // One callsign at two locators, and a callsign that is someone else's
  // at the second's locator.
  const ctl = loaded([
    ['VK2HOM', 'QF56OD'], ['VK2DG', 'QG11BI'], ['VK2DG', 'QF95ED'], ['VK2XX', 'QF95ED'], ['VK3MEL', 'QF22LE'],
  ]);
  const cases = [
    // call, at, the station selected as [call, locator], or null
    ['VK2DG', 'QF95ED', ['VK2DG', 'QF95ED']],
    [' vk2dg ', ' qf95ed ', ['VK2DG', 'QF95ED']],
    ['VK2DG', 'QG11BI', ['VK2DG', 'QG11BI']],
    ['VK2DG', undefined, ['VK2DG', 'QG11BI']],
    ['VK2DG', null, ['VK2DG', 'QG11BI']],
    ['VK2DG', '', ['VK2DG', 'QG11BI']],
    ['VK2DG', 'QF22LE', ['VK2DG', 'QG11BI']], // a locator none of them has
    ['VK2XX', 'QG11BI', ['VK2XX', 'QF95ED']],
    ['VK9NO', 'QF95ED', null],
  ];
  for (const [call, at, wanted] of cases) {
    ctl.select('VK3MEL');
    const before = ctl.state.selected;
    const got = ctl.select(call, at);
    const station = ctl.state.plotted[ctl.state.selected];
    if (wanted) {
      assert.equal(got, true, `${call} ${at}`);
      assert.deepEqual([station.call, station.grid], wanted, `${call} ${at}`);
    } else {
      assert.equal(got, false, `${call} ${at}`);
      assert.equal(ctl.state.selected, before, `${call} ${at}: left as it was`);
    }
  }
});

test('the grey line moves on at each whole minute until it is turned off; a given time stays', () => {
  let t = Date.parse('2026-12-16T07:30:30Z');
  const timers = new Map();
  let next = 1;
  const clock = {
    date: () => new Date(t),
    setTimeout(f, ms) { timers.set(next, { f, at: t + ms }); return next++; },
    clearTimeout(id) { timers.delete(id); },
  };
  const runDue = (until) => {
    t = until;
    for (const [id, { f, at }] of [...timers]) if (at <= t) { timers.delete(id); f(); }
  };
  const ctl = createController(stubScreen(), { clock });
  ctl.setGreyLine(true);
  assert.equal(ctl.state.greyLine.date.toISOString(), '2026-12-16T07:30:30.000Z');
  runDue(Date.parse('2026-12-16T07:30:59Z'));
  assert.equal(ctl.state.greyLine.date.toISOString(), '2026-12-16T07:30:30.000Z');
  runDue(Date.parse('2026-12-16T07:31:00.100Z'));
  assert.equal(ctl.state.greyLine.date.toISOString(), '2026-12-16T07:31:00.100Z');
  runDue(Date.parse('2026-12-16T07:32:00.100Z'));
  assert.equal(ctl.state.greyLine.date.toISOString(), '2026-12-16T07:32:00.100Z');
  assert.equal(timers.size, 1);
  ctl.setGreyLine(false);
  assert.deepEqual([timers.size, ctl.state.greyLine.on], [0, false]);
  ctl.setGreyLine(true, new Date('2020-06-20T12:00:00Z'));
  assert.equal(timers.size, 0);
  assert.equal(ctl.state.greyLine.date.toISOString(), '2020-06-20T12:00:00.000Z');
});
