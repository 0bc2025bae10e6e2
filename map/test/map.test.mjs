// The built page in headless Chromium, opened from disk as a user would.
import assert from 'node:assert/strict';
import { statSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { decodeCp1252 } from '../src/cp1252.js';
import { hasPosition } from '../src/geo.js';
import {
  FIXTURES, chromiumForSuite, clickStation, crowdEntries, cspViolations, degrees, elementLine,
  ensureArtifacts, exportBytes, exportFile, fixture, gridCorner, infoFields, openPage, pageFolder,
  vectorDistanceBearing, waitReady,
} from './helpers.mjs';

const T = { timeout: 90_000 };

// Hang guards, not timings: far past any real run, even on a busy shared
// machine, they only stop a page that hangs or stalls from passing. How
// fast it is goes in perf.test.mjs, which prints and asserts nothing on time.
const LOAD_HANG_GUARD_MS = 30_000; // picking 100,000 stations' file
const ZOOM_HANG_GUARD_MS = 10_000; // five keyboard zoom steps at 100,000
const NEAR_HANG_GUARD_MS = 500; // one near query at 100,000, which takes a few ms

// As Quarnel wrote it: the reference in Melbourne, listed as a station too;
// Adelaide, Tokyo, London, Copenhagen and San Francisco, so paths run short,
// long, and across the antimeridian.
const STATIONS = fixture('stations');
const STATION_COUNT = FIXTURES.stations.entries.length - 1;

async function pick(page, name, bytes) {
  await page.evaluate(() => { window.quarnelMap.ready = false; });
  await page.setInputFiles('#file', { name, mimeType: 'text/javascript', buffer: bytes });
  await waitReady(page);
}

// Pixels of the dots canvas that differ from what it showed when
// `keep` was last true: the near list's marks, in the same view.
async function dotsChanged(page, keep = false) {
  return page.evaluate((k) => {
    const c = document.getElementById('dots-canvas');
    const now = new Uint32Array(c.getContext('2d').getImageData(0, 0, c.width, c.height).data.buffer);
    if (k) window.__dotsKept = now;
    let n = 0;
    for (let p = 0; p < now.length; p += 1) if (now[p] !== window.__dotsKept[p]) n += 1;
    return n;
  }, keep);
}

async function problemTexts(page) {
  return page.$$eval('#problem-list li', (lis) => lis.map((li) => li.textContent));
}

describe('map page', () => {
  const chrome = chromiumForSuite();

  test('beside spotdeskdata.js: a mark per station, one reference, and a screenshot', T, async () => {
    const dir = pageFolder({ 'spotdeskdata.js': STATIONS });
    const { page, errors } = await openPage(chrome.browser, dir);
    assert.equal(await page.locator('circle.station').count(), STATION_COUNT);
    assert.equal(await page.locator('.reference').count(), 1);
    const hook = await page.evaluate(() => ({ ...window.quarnelMap }));
    assert.equal(hook.stations, STATION_COUNT);
    assert.equal(hook.reference, true);
    assert.equal(hook.mode, 'svg');
    assert.match(hook.source, /beside this page/);
    assert.ok(await page.locator('.land').getAttribute('d'), 'coastlines drawn');
    assert.ok((await page.locator('.paths').getAttribute('d')).length > 100, 'paths drawn');
    assert.equal(await page.locator('#drop-zone').isVisible(), false);
    assert.match(await page.textContent('#corner-note'), /plotted at the centres of their locator squares/);
    assert.deepEqual(await problemTexts(page), []);
    await page.uncheck('#show-paths');
    assert.equal(await page.locator('.paths').isVisible(), false);
    await page.check('#show-paths');
    assert.equal(await page.locator('.paths').isVisible(), true);
    await clickStation(page, 'G4BBB');
    assert.equal((await infoFields(page)).call, 'G4BBB');
    const out = join(ensureArtifacts(), 'map.png');
    await page.screenshot({ path: out });
    assert.ok(statSync(out).size > 10_000);
    await page.click('#fit');
    await page.keyboard.press('Escape');
    await page.screenshot({ path: join(ensureArtifacts(), 'map-fit.png') });
    assert.deepEqual(errors, []);
    assert.deepEqual(await cspViolations(page), []);
    await page.close();
  });

  test('distance and bearing from the reference match an independent sum', T, async () => {
    // Between square centres, as plotted by default: the file's two-decimal
    // corners moved by half a square.
    const { page } = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': STATIONS }));
    const ref = [-37.79 + 1.25 / 60, 145.0 + 2.5 / 60];
    for (const [call, lat, lon] of [['VK5DEF', -34.5, 139], ['G4BBB', 51.5, -1]]) {
      const want = vectorDistanceBearing(...ref, lat, lon);
      // Hover first, then a click pins it.
      const at = await page.evaluate((c) => window.quarnelMap.locate(c), call);
      await page.mouse.move(at.x, at.y);
      assert.equal((await infoFields(page)).call, call);
      await page.mouse.click(at.x, at.y);
      const got = await infoFields(page);
      assert.equal(got.call, call);
      assert.equal(degrees(got.lat), lat);
      assert.equal(degrees(got.lon), lon);
      const km = parseFloat(got.distance);
      const deg = parseFloat(got.bearing);
      assert.match(got.distance, /km$/);
      assert.ok(Math.abs(km - want.km) <= 1, `${call}: ${km} km, expected ${want.km}`);
      const dd = Math.abs(((deg - want.bearing + 540) % 360) - 180);
      assert.ok(dd <= 1, `${call}: bearing ${deg}, expected ${want.bearing}`);
    }
    // The known pair, written out: about 699 km towards the west-north-west.
    const pf95 = vectorDistanceBearing(-37.83, 144.92, -35, 138);
    assert.ok(pf95.km > 690 && pf95.km < 710 && pf95.bearing > 285 && pf95.bearing < 300);
    await page.close();
  });

  const HOSTILE = exportBytes([
    'r=new Array(7);',
    '',
    elementLine(0, 'VK3XYZ', 'QF22MF', -37.79, 145.0),
    elementLine(1, '<img src=x onerror=window.__pwned=1>', 'QF22LE', -37.83, 144.92),
    'r[2]=new Array("");window.__pwned=1;//","PF95",-35.00,138.00);',
    'r[3]=new Array("VK5BAD","PF95",-35.00);',
    elementLine(4, 'VK5DEF', 'PF95', -35.0, 138.0),
    elementLine(5, 'A"B\\C\tD', 'PM95', 35.0, 138.0),
    // A raw Windows-1252 byte (0xC9, E acute) stays one character.
    elementLine(6, 'F/ON4\u00c9', 'JO20', 50.0, 4.0),
  ]);

  async function checkHostileResult(page) {
    assert.equal(await page.evaluate(() => typeof window.__pwned), 'undefined');
    assert.equal(await page.locator('img').count(), 0);
    assert.equal(await page.locator('circle.station').count(), 4);
    const texts = await problemTexts(page);
    assert.ok(texts.some((t) => t.startsWith('line 5:')), texts.join('\n'));
    assert.ok(texts.some((t) => t.startsWith('line 6:')), texts.join('\n'));
    assert.ok(!texts.some((t) => /^line (3|4|7|8|9):/.test(t)), texts.join('\n'));
    assert.match(await page.textContent('#status'), /2 lines skipped/);
    // The markup-looking callsign is shown as the text it is.
    await page.fill('#search', '<IMG');
    assert.equal(await page.locator('circle.station.match').count(), 1);
    await page.press('#search', 'Enter');
    assert.equal((await infoFields(page)).call, '<img src=x onerror=window.__pwned=1>');
    assert.ok(await page.evaluate(() => window.quarnelMap.locate('A"B\\C\tD')));
    assert.ok(await page.evaluate(() => window.quarnelMap.locate('F/ON4\u00c9')));
    assert.equal(await page.evaluate(() => typeof window.__pwned), 'undefined');
    assert.deepEqual(await cspViolations(page), []);
    // And the page's policy would stop an inline handler even if markup got in.
    await page.evaluate(() => {
      const d = document.createElement('div');
      d.innerHTML = '<img src="data:," onerror="window.__pwned=2" onload="window.__pwned=3">';
      document.body.appendChild(d);
    });
    await page.waitForFunction(() => window.__cspViolations.length > 0);
    assert.equal(await page.evaluate(() => typeof window.__pwned), 'undefined');
    await page.evaluate(() => { document.querySelector('img').parentNode.remove(); window.__cspViolations = []; });
  }

  test('a picked file is read as data: bad lines reported, nothing runs', T, async () => {
    const { page, errors } = await openPage(chrome.browser, pageFolder());
    assert.equal(await page.locator('#drop-zone').isVisible(), true);
    assert.equal(await page.evaluate(() => window.quarnelMap.stations), 0);
    await pick(page, 'spotdeskdata.js', HOSTILE);
    assert.match(await page.evaluate(() => window.quarnelMap.source), /spotdeskdata\.js/);
    await checkHostileResult(page);
    assert.equal(await page.locator('#drop-zone').isVisible(), false);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('a dropped file is read the same way', T, async () => {
    const { page, errors } = await openPage(chrome.browser, pageFolder());
    await page.evaluate((bytes) => {
      window.quarnelMap.ready = false;
      const file = new File([new Uint8Array(bytes)], 'spotdeskdata.js', { type: 'text/javascript' });
      const dt = new DataTransfer();
      dt.items.add(file);
      const target = document.getElementById('drop-zone');
      target.dispatchEvent(new DragEvent('dragover', { dataTransfer: dt, bubbles: true, cancelable: true }));
      target.dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
    }, [...HOSTILE]);
    await waitReady(page);
    await checkHostileResult(page);
    assert.deepEqual(errors, []);
    await page.close();
  });

  // With a comma separator each number splits in two at the comma; -0,50
  // and 0,05 are the awkward ones when the file runs as a script.
  const COMMA = exportBytes([
    'r=new Array(5);',
    '',
    elementLine(0, 'VK3XYZ', 'QF22MF', -37.79, 145.0, ','),
    elementLine(1, 'VK3ABC', 'QF22LE', -37.83, 144.92, ','),
    elementLine(2, 'VK5DEF', 'PF95', -35.0, 138.0, ','),
    'r[3]=new Array("5N0AA","JJ00AA",-0,50,0,05);',
    'r[4]=new Array("9G0AA","IJ99XX",0,08,-0,09);',
  ]);
  const COMMA_WANT = {
    VK3ABC: [-37.83, 144.92], VK5DEF: [-35, 138], '5N0AA': [-0.5, 0.05], '9G0AA': [0.08, -0.09],
  };

  async function checkComma(page) {
    assert.deepEqual(await problemTexts(page), []);
    // The numbers as the file gives them.
    await page.check('#corners');
    assert.equal(await page.locator('circle.station').count(), 4);
    assert.equal(await page.locator('.reference').count(), 1);
    for (const [call, [lat, lon]] of Object.entries(COMMA_WANT)) {
      await clickStation(page, call);
      const got = await infoFields(page);
      assert.equal(got.call, call);
      assert.equal(degrees(got.lat), lat, `${call} latitude ${got.lat}`);
      assert.equal(degrees(got.lon), lon, `${call} longitude ${got.lon}`);
    }
  }

  test('comma decimals: a picked file and a file beside the page', T, async () => {
    const picked = await openPage(chrome.browser, pageFolder());
    await pick(picked.page, 'spotdeskdata.js', COMMA);
    await checkComma(picked.page);
    await picked.page.close();

    const beside = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': COMMA }));
    assert.match(await beside.page.evaluate(() => window.quarnelMap.source), /beside this page/);
    await checkComma(beside.page);
    assert.deepEqual(beside.errors, []);
    await beside.page.close();
  });

  test('a reference with no locator: stations without paths or distances', T, async () => {
    const { page } = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': fixture('reference-unlisted') }));
    assert.equal(await page.locator('circle.station').count(), 2);
    assert.equal(await page.locator('.reference').count(), 0);
    assert.equal(await page.evaluate(() => window.quarnelMap.reference), false);
    assert.equal(await page.locator('.paths').getAttribute('d'), null);
    assert.match(await page.textContent('#ref-note'), /no usable position/);
    assert.equal(await page.locator('#ref-note').isVisible(), true);
    await clickStation(page, 'VK5DEF');
    const got = await infoFields(page);
    assert.equal(got.call, 'VK5DEF');
    assert.equal(got.distance, '—');
    await page.close();
  });

  test('what Quarnel wrote reads the same run beside the page and picked', T, async () => {
    for (const [name, { entries, problems }] of Object.entries(FIXTURES)) {
      const bytes = fixture(name);
      // Each line's callsign and locator as text, its numbers as the file gives them.
      const want = decodeCp1252(bytes).split('\r\n').slice(2, -1).map((line, i) => {
        const [, lat, lon] = /,(-?\d+\.\d\d),(-?\d+\.\d\d)\);$/.exec(line);
        return [...entries[i].map((b) => decodeCp1252(Buffer.from(b, 'latin1'))), Number(lat), Number(lon)];
      });
      const plotted = want.slice(1).filter(([, grid, lat, lon]) => hasPosition(grid, lat, lon)).map(([call]) => call);
      const beside = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': bytes }));
      // What the script itself left behind, decoded and unescaped by Chromium.
      assert.deepEqual(await beside.page.evaluate(() => window.r), want, name);
      const picked = await openPage(chrome.browser, pageFolder());
      await pick(picked.page, 'spotdeskdata.js', bytes);
      for (const { page, errors } of [beside, picked]) {
        const hook = await page.evaluate(() => ({ ...window.quarnelMap }));
        assert.equal(hook.stations, plotted.length, name);
        assert.equal(hook.reference, hasPosition(...want[0].slice(1)), name);
        assert.deepEqual(hook.problems, problems, name);
        for (const call of plotted) assert.ok(await page.evaluate((c) => window.quarnelMap.locate(c), call), call);
        assert.equal(await page.evaluate(() => typeof window.__pwned), 'undefined');
        assert.equal(await page.locator('img').count(), 0);
        assert.deepEqual(errors, [], name);
        assert.deepEqual(await cspViolations(page), [], name);
        await page.close();
      }
    }
  });

  test('pan and zoom by keys, wheel and drag; reset view', T, async () => {
    const { page } = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': STATIONS }));
    const view = () => page.evaluate(() => window.quarnelMap.view());
    await page.focus('#map');
    await page.keyboard.press('+');
    await page.keyboard.press('+');
    assert.ok((await view()).k > 2);
    const before = await view();
    await page.keyboard.press('ArrowLeft');
    assert.ok((await view()).x > before.x);
    await page.keyboard.press('-');
    assert.ok((await view()).k < before.k);
    await page.mouse.move(500, 400);
    await page.mouse.wheel(0, -500);
    await page.waitForFunction((k) => window.quarnelMap.view().k > k, before.k / 1.5);
    const v1 = await view();
    await page.mouse.move(300, 300);
    await page.mouse.down();
    await page.mouse.move(360, 330, { steps: 5 });
    await page.mouse.up();
    const v2 = await view();
    assert.ok(Math.abs(v2.x - v1.x - 60) < 1 && Math.abs(v2.y - v1.y - 30) < 1, JSON.stringify([v1, v2]));
    await page.click('#reset');
    assert.deepEqual(await view(), { k: 1, x: 0, y: 0 });
    await page.close();
  });

  test('search highlights callsigns by prefix, any case', T, async () => {
    const { page } = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': STATIONS }));
    await page.fill('#search', 'vk');
    assert.equal(await page.locator('circle.station.match').count(), 3);
    assert.equal(await page.textContent('#search-count'), '3 found');
    await page.fill('#search', 'vk5');
    assert.deepEqual(await page.$$eval('circle.station.match', (c) => c.map((n) => n.dataset.call)), ['VK5DEF']);
    await page.fill('#search', 'QQ');
    assert.equal(await page.locator('circle.station.match').count(), 0);
    assert.equal(await page.textContent('#search-count'), 'no match');
    await page.fill('#search', '');
    assert.equal(await page.locator('circle.station.match').count(), 0);
    await page.close();
  });

  test('square centres by default; south-west corners on request', T, async () => {
    const { page } = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': STATIONS }));
    const locate = (call) => page.evaluate((c) => window.quarnelMap.locate(c), call);
    assert.equal(await page.isChecked('#corners'), false);
    const c = gridCorner('QF22LE');
    const cases = [
      // call, the file's (rounded) corner, the middle of its locator's box
      ['VK5DEF', [-35, 138], [-34.5, 139]],
      ['VK3ABC', [Number(c.lat.toFixed(2)), Number(c.lon.toFixed(2))], [c.lat + 1.25 / 60, c.lon + 2.5 / 60]],
    ];
    const centreMarks = {};
    for (const [call, , [lat, lon]] of cases) {
      centreMarks[call] = await locate(call);
      await clickStation(page, call);
      const got = await infoFields(page);
      assert.ok(Math.abs(degrees(got.lat) - lat) < 0.001, `${call} ${got.lat}`);
      assert.ok(Math.abs(degrees(got.lon) - lon) < 0.001, `${call} ${got.lon}`);
    }
    await page.check('#corners');
    const moved = {};
    for (const [call, [lat, lon]] of cases) {
      const m = await locate(call);
      // South-west on the map: left and down.
      moved[call] = [centreMarks[call].x - m.x, m.y - centreMarks[call].y];
      assert.ok(moved[call][0] > 0 && moved[call][1] > 0, `${call} ${moved[call]}`);
      await clickStation(page, call);
      const got = await infoFields(page);
      assert.equal(degrees(got.lat), lat);
      assert.equal(degrees(got.lon), lon);
    }
    // Each mark moves by what its corner is from its centre (for a 4-character
    // square 24 times a 6-character one, less the file's rounding); both sit
    // near 36 S, where the map's scale barely differs.
    const shift = Object.fromEntries(cases.map(([call, corner, centre]) => [call, [centre[1] - corner[1], centre[0] - corner[0]]]));
    for (const axis of [0, 1]) {
      const ratio = moved.VK5DEF[axis] / moved.VK3ABC[axis];
      const want = shift.VK5DEF[axis] / shift.VK3ABC[axis];
      assert.ok(Math.abs(ratio / want - 1) < 0.1, `axis ${axis}: ${ratio}, want ${want}`);
    }
    await page.close();
  });

  test('coastlines: 110 m for the world, 50 m zoomed in, decoded only once wanted', T, async (t) => {
    const { page, errors } = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': STATIONS }));
    const coast = () => page.evaluate(() => {
      const [coarse, fine] = ['.land', '.land-fine'].map((s) => document.querySelector(s));
      const points = (el) => (el.getAttribute('d') || '').split(/[ML]/).length - 1;
      return {
        shown: getComputedStyle(fine).display !== 'none' ? 'fine' : getComputedStyle(coarse).display !== 'none' ? 'coarse' : 'none',
        coarse: points(coarse),
        fine: points(fine),
        decoded: performance.getEntriesByName('quarnel:coast-50m').map((e) => e.detail),
      };
    });
    await page.click('#reset');
    await page.focus('#map');
    const world = await coast();
    assert.deepEqual([world.shown, world.fine, world.decoded], ['coarse', 0, []]);
    assert.ok(world.coarse > 1000);
    await page.keyboard.press('+');
    await page.keyboard.press('+');
    await page.waitForFunction(() => getComputedStyle(document.querySelector('.land-fine')).display !== 'none');
    const zoomed = await coast();
    assert.equal(zoomed.shown, 'fine');
    assert.ok(zoomed.fine > 8 * zoomed.coarse, JSON.stringify(zoomed));
    assert.equal(zoomed.decoded.length, 1);
    const d = zoomed.decoded[0];
    t.diagnostic(`50 m coastlines: first decoded in ${d.slices} slices, ${d.mainThreadMs.toFixed(0)} ms of main thread `
      + `(JSON.parse ${d.parseMs.toFixed(0)}, topojson ${d.featureMs.toFixed(0)}, geoPath ${d.pathMs.toFixed(0)}; `
      + `longest slice ${d.longestSliceMs.toFixed(0)} ms), ${zoomed.fine} points against ${zoomed.coarse}`);
    // Further in, only the land near the view is in the path.
    for (let i = 0; i < 6; i += 1) await page.keyboard.press('+');
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const close = await coast();
    assert.ok(close.shown === 'fine' && close.fine < zoomed.fine / 4, JSON.stringify(close));
    for (let i = 0; i < 8; i += 1) await page.keyboard.press('-');
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    assert.equal((await coast()).shown, 'coarse');
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('1,500 stations: SVG circles, their paths on the canvas beneath them', T, async () => {
    const { page, errors } = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': exportFile(crowdEntries(1500)) }));
    assert.equal(await page.evaluate(() => window.quarnelMap.mode), 'svg');
    assert.equal(await page.locator('circle.station').count(), 1500);
    assert.equal(await page.locator('.paths').getAttribute('d'), null);
    await page.waitForFunction(() => window.quarnelMap.pathsDrawn > 0);
    assert.equal(await page.locator('#paths-canvas').isVisible(), true);
    const inked = await page.evaluate(() => {
      const c = document.getElementById('paths-canvas');
      const px = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let n = 0;
      for (let p = 3; p < px.length; p += 4) if (px[p] > 0) n += 1;
      // The circles come after the canvas, so they are drawn over it.
      const after = c.compareDocumentPosition(document.querySelector('circle.station')) & Node.DOCUMENT_POSITION_FOLLOWING;
      return { n, after: Boolean(after) };
    });
    assert.ok(inked.n > 10_000 && inked.after, JSON.stringify(inked));
    // The paths layer shows or hides its canvas as it draws, by the next frame.
    const frame = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    await page.uncheck('#show-paths');
    await frame();
    assert.equal(await page.locator('#paths-canvas').isVisible(), false);
    await page.check('#show-paths');
    await frame();
    assert.equal(await page.locator('#paths-canvas').isVisible(), true);
    // A search still fades the rest.
    await page.fill('#search', 'T77');
    const faded = await page.$$eval('circle.station', (cs) => cs.map((c) => [c.classList.contains('match'), getComputedStyle(c).fillOpacity]));
    assert.ok(faded.some(([m]) => m));
    for (const [match, opacity] of faded) assert.equal(opacity, match ? '1' : '0.3');
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('100,000 stations go to canvas and stay usable', { timeout: 180_000 }, async (t) => {
    const entries = crowdEntries(100_000);
    const { page, errors } = await openPage(chrome.browser, pageFolder());
    const t0 = Date.now();
    await pick(page, 'spotdeskdata.js', exportFile(entries));
    const loadMs = Date.now() - t0;
    const hook = await page.evaluate(() => ({ ...window.quarnelMap }));
    assert.equal(hook.stations, 100_000);
    assert.equal(hook.mode, 'canvas');
    assert.equal(hook.reference, true);
    assert.equal(await page.locator('circle.station').count(), 0);
    assert.equal(await page.locator('.reference').count(), 1);
    assert.ok(loadMs < LOAD_HANG_GUARD_MS, `load took ${loadMs} ms`);
    await page.waitForFunction(() => window.quarnelMap.pathsDrawn > 0, null, { timeout: 60_000 });
    // Hover hit-testing through the grid.
    const at = await page.evaluate(() => window.quarnelMap.locate('T77777'));
    await page.mouse.click(at.x, at.y);
    const got = await infoFields(page);
    assert.ok(got.call.startsWith('T'), got.call);
    assert.match(got.distance, /km$/);
    await page.screenshot({ path: join(ensureArtifacts(), 'map-100k.png') });
    await page.uncheck('#show-paths');
    assert.equal(await page.locator('#paths-canvas').isVisible(), false);
    await page.check('#show-paths');
    assert.equal(await page.locator('#paths-canvas').isVisible(), true);
    // Keyboard zoom still answers: five steps and a frame, within the guard.
    const t1 = Date.now();
    for (let i = 0; i < 5; i += 1) await page.keyboard.press('+');
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
    const zoomMs = Date.now() - t1;
    assert.ok(zoomMs < ZOOM_HANG_GUARD_MS, `zoom took ${zoomMs} ms`);
    assert.deepEqual(errors, []);
    const tm = await page.evaluate(() => window.quarnelMap.timings);
    t.diagnostic(`100k stations: parse ${tm.parseMs.toFixed(0)} ms, show ${tm.showMs.toFixed(0)} ms, `
      + `paths ${tm.pathsMs.toFixed(0)} ms in the background, last frame ${tm.frameMs.toFixed(1)} ms`);

    // Who is near, among all 100,000: the query alone (best of a few, after
    // one to warm up), then typed into the panel and listed on the page.
    const near = await page.evaluate(() => {
      const times = [];
      let rows = null;
      for (let i = 0; i < 6; i += 1) {
        const t0 = performance.now();
        rows = window.quarnelMap.near('QF22', 500);
        times.push(performance.now() - t0);
      }
      return { times, n: rows.length, sorted: rows.every((r, i) => i === 0 || rows[i - 1].km <= r.km) };
    });
    assert.ok(near.n > 1000 && near.sorted, JSON.stringify(near));
    await page.click('#reset');
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    await dotsChanged(page, true);
    await page.fill('#near-locator', 'JO40');
    await page.fill('#near-km', '300');
    // Timed in the page, from the submit to the frame that shows the list,
    // so the driver's own round trips do not count.
    const listedMs = await page.evaluate(() => new Promise((resolve) => {
      const t0 = performance.now();
      document.getElementById('near-form').requestSubmit();
      requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now() - t0)));
    }));
    await page.waitForSelector('#near-list li');
    const listed = await page.evaluate(() => window.quarnelMap.timings.nearMs);
    // The listed stations are marked on the dots canvas, and the marks go
    // with the list, leaving the dots as they were.
    assert.ok(await dotsChanged(page) > 500);
    await page.click('#near-clear');
    // The list framed its circle; back to the view the dots were taken in.
    await page.click('#reset');
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    assert.equal(await dotsChanged(page), 0);
    await page.fill('#near-locator', 'JO40');
    await page.press('#near-locator', 'Enter');
    await page.waitForSelector('#near-list li');
    const best = Math.min(...near.times.slice(1));
    t.diagnostic(`near query at 100k stations: ${best.toFixed(1)} ms (first ${near.times[0].toFixed(1)} ms) `
      + `for ${near.n} within 500 km of QF22; typed in the panel: query ${listed.toFixed(1)} ms, `
      + `listed and drawn ${listedMs.toFixed(0)} ms`);
    // Not a timing test: only far past anything a user would call a pause.
    assert.ok(best < NEAR_HANG_GUARD_MS, `near query took ${best} ms`);
    await page.screenshot({ path: join(ensureArtifacts(), 'map-100k-near.png') });
    assert.deepEqual(errors, []);
    await page.close();
  });
});
