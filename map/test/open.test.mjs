// How the built page opens: a list named in its address (Quarnel's "Show
// Map"), the first view, and what the side panel says. Headless Chromium.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import {
  FIXTURES, chromiumForSuite, clickStation, cspViolations, dataFolder, dataSuffix, degrees,
  elementLine, ensureArtifacts, exportBytes, exportFile, fixture, infoFields, locatorOf, openPage,
  pageFolder, waitReady,
} from './helpers.mjs';

const T = { timeout: 90_000 };

// As Quarnel wrote it, with a callsign holding a Windows-1252 letter (0xD8,
// a slashed zero), which only reads right if the file is decoded as such.
const LISTED = fixture('stations');
const LISTED_COUNT = FIXTURES.stations.entries.length - 1;
const DECOY = exportFile([['DECOY', 'IO91'], ['DECOY2', 'JO20']]);

async function status(page) {
  return page.textContent('#status');
}

describe('opening the page', () => {
  const chrome = chromiumForSuite();

  test('a list named by ?data= or #data= loads from its own folder', T, async () => {
    for (const mark of ['?', '#']) {
      // Elsewhere on disk, in a folder whose name needs escaping; a
      // different spotdeskdata.js beside the page must not be the one shown.
      const data = join(dataFolder({ 'spotdeskdata.js': LISTED }, 'Quarnel data +1 #2'), 'spotdeskdata.js');
      const dir = pageFolder({ 'spotdeskdata.js': DECOY });
      const { page, errors } = await openPage(chrome.browser, dir, { suffix: dataSuffix(data, mark) });
      const hook = await page.evaluate(() => ({ ...window.quarnelMap }));
      assert.equal(hook.source, data, mark);
      assert.equal(hook.stations, LISTED_COUNT);
      assert.equal(hook.reference, true);
      assert.match(await status(page), new RegExp(`${LISTED_COUNT} stations from ${data.replace(/[.+#]/g, '\\$&')}\\.`));
      assert.ok(await page.evaluate(() => window.quarnelMap.locate('OZ1\u00d8AB')), 'Windows-1252 callsign');
      assert.equal(await page.evaluate(() => window.quarnelMap.locate('DECOY')), null);
      assert.equal(await page.locator('#drop-zone').isVisible(), false);
      if (mark === '#') {
        // Asked again with another list (two stations), only the fragment
        // changes, which by itself reloads nothing.
        const again = join(dataFolder({ 'second.js': fixture('reference-unlisted') }), 'second.js');
        await page.evaluate((h) => { window.location.hash = h; }, dataSuffix(again, '#').slice(1));
        await page.waitForFunction((want) => window.quarnelMap && window.quarnelMap.ready
          && window.quarnelMap.source === want, again);
        assert.equal(await page.evaluate(() => window.quarnelMap.stations), 2);
      }
      assert.deepEqual(errors, []);
      assert.deepEqual(await cspViolations(page), []);
      await page.close();
    }
  });

  test('a data address that is not a .js file on this computer is refused', T, async () => {
    // Would give itself away if it ran.
    const folder = dataFolder({ 'spotdeskdata.txt': 'window.__ran = 1; r = [["X","QF22",-38.00,145.00]];\r\n' });
    const cases = [
      [`?data=${encodeURIComponent('http://127.0.0.1:9/spotdeskdata.js')}`, /not a file on this computer/],
      [dataSuffix(join(folder, 'spotdeskdata.txt'), '#'), /does not name a \.js file/],
      ['?data=spotdeskdata.js', /not a file:\/\/ address/],
    ];
    for (const [suffix, reason] of cases) {
      const { page, errors } = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': DECOY }), { suffix });
      const text = await status(page);
      assert.match(text, /which it does not load/, suffix);
      assert.match(text, reason, suffix);
      assert.equal(await page.locator('#status.warn').count(), 1);
      // Nothing loaded: not the named file, not the one beside the page.
      assert.equal(await page.evaluate(() => window.quarnelMap.stations), 0);
      assert.equal(await page.evaluate(() => document.querySelectorAll('script[src]').length), 0);
      assert.equal(await page.evaluate(() => typeof window.__ran), 'undefined');
      assert.equal(await page.locator('#drop-zone').isVisible(), true);
      assert.deepEqual(errors, []);
      await page.close();
    }
  });

  test('a named file that cannot be loaded: the path is given, and a file can be picked', T, async () => {
    const missing = join(dataFolder({}), 'spotdeskdata.js');
    const { page, errors } = await openPage(chrome.browser, pageFolder(), { suffix: dataSuffix(missing) });
    assert.equal(await status(page), `Could not load ${missing}: it is missing or cannot be read. `
      + 'Drop spotdeskdata.js on the map, or use "Open file…".');
    assert.equal(await page.locator('#drop-zone').isVisible(), true);
    await page.evaluate(() => { window.quarnelMap.ready = false; });
    await page.setInputFiles('#drop-file', { name: 'spotdeskdata.js', mimeType: 'text/javascript', buffer: LISTED });
    await waitReady(page);
    assert.equal(await page.evaluate(() => window.quarnelMap.stations), LISTED_COUNT);
    assert.equal(await page.locator('#status.warn').count(), 0);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('starts framed on the stations, dense spots shaded; Reset view shows the world', T, async () => {
    // 5000 stations bunched around Australian cities and a few further out;
    // drawn on canvas.
    let seed = 4242;
    const rand = () => {
      seed = (seed * 16807) % 2147483647;
      return seed / 2147483647;
    };
    const cities = [[-37.8, 145], [-33.9, 151.2], [-27.5, 153], [-34.9, 138.6], [-31.95, 115.9], [-36.8, 174.8]];
    const entries = [['VK3XYZ', 'QF22MF']];
    for (let i = 1; i <= 5000; i += 1) {
      const [lat, lon] = cities[i % cities.length];
      const s = i % 10 ? 0.8 : 5;
      entries.push([`S${i}`, locatorOf(lat + (rand() + rand() - 1) * s, lon + (rand() + rand() - 1) * s * 1.3)]);
    }
    const data = join(dataFolder({ 'spotdeskdata.js': exportFile(entries) }), 'spotdeskdata.js');
    const { page } = await openPage(chrome.browser, pageFolder(), { suffix: dataSuffix(data) });
    assert.equal(await page.evaluate(() => window.quarnelMap.mode), 'canvas');
    const spread = () => page.evaluate((n) => {
      const map = document.getElementById('map').getBoundingClientRect();
      const star = document.querySelector('.reference').getBoundingClientRect();
      const xs = [star.left + star.width / 2];
      const ys = [star.top + star.height / 2];
      for (let i = 1; i <= n; i += 1) {
        const p = window.quarnelMap.locate(`S${i}`);
        xs.push(p.x);
        ys.push(p.y);
      }
      const box = { x0: Math.min(...xs), x1: Math.max(...xs), y0: Math.min(...ys), y1: Math.max(...ys) };
      return { map: { x0: map.left, x1: map.right, y0: map.top, y1: map.bottom }, box };
    }, entries.length - 1);
    const { map, box } = await spread();
    assert.ok(box.x0 >= map.x0 && box.x1 <= map.x1 && box.y0 >= map.y0 && box.y1 <= map.y1,
      JSON.stringify({ map, box }));
    const share = Math.max((box.x1 - box.x0) / (map.x1 - map.x0), (box.y1 - box.y0) / (map.y1 - map.y0));
    assert.ok(share > 0.8, `the stations span only ${share} of the map`);
    const first = await page.evaluate(() => window.quarnelMap.view());
    assert.ok(first.k > 2, `k ${first.k}: not zoomed in on the stations`);

    // Where dots pile up the shade deepens: many shades, not one flat colour.
    const shades = await page.evaluate(() => {
      const c = document.getElementById('dots-canvas');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      const seen = new Set();
      for (let i = 0; i < d.length; i += 4) if (d[i + 3]) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
      return seen.size;
    });
    assert.ok(shades >= 10, `${shades} shades`);
    await page.waitForFunction(() => window.quarnelMap.pathsDrawn > 0, null, { timeout: 60_000 });
    await page.screenshot({ path: join(ensureArtifacts(), 'map-5k-australia.png') });

    await page.click('#reset');
    assert.deepEqual(await page.evaluate(() => window.quarnelMap.view()), { k: 1, x: 0, y: 0 });
    await page.click('#fit');
    assert.deepEqual(await page.evaluate(() => window.quarnelMap.view()), first);
    await page.close();
  });

  test('the side panel speaks of lines and places, not array entries', T, async () => {
    const bytes = exportBytes([
      'r=new Array(5);',
      '',
      elementLine(0, 'VK3ABC', 'QF22LE', -37.83, 144.92),
      elementLine(1, 'VK5DEF', 'PF95', -35.0, 138.0),
      elementLine(2, 'G4BBB', 'IO91', 51.0, -2.0),
      // Runs, but no locator puts a station there.
      elementLine(3, 'BAD', 'QF22', 95.0, 0.0),
      elementLine(4, 'W6CCC', 'CM87', 37.0, -124.0),
    ]);
    const data = join(dataFolder({ 'spotdeskdata.js': bytes }), 'spotdeskdata.js');
    const { page } = await openPage(chrome.browser, pageFolder(), { suffix: dataSuffix(data, '#') });
    assert.deepEqual(await page.$$eval('#problem-list li', (li) => li.map((n) => n.textContent)),
      ['line 6: position off the globe (the locator is not a real one)']);
    await clickStation(page, 'G4BBB');
    const got = await infoFields(page);
    assert.deepEqual(Object.keys(got), ['call', 'grid', 'lat', 'lon', 'distance', 'bearing', 'longDistance', 'longBearing']);
    assert.equal(got.call, 'G4BBB');
    assert.equal(got.grid, 'IO91');
    assert.deepEqual([got.lat, got.lon], ['51.500° N', '1.000° W']);
    assert.equal(degrees(got.lon), -1);
    assert.match(got.distance, /^\d+\.\d km$/);
    assert.match(got.bearing, /^\d+\.\d°$/);
    assert.match(got.longDistance, /^\d+\.\d km$/);
    assert.match(got.longBearing, /^\d+\.\d°$/);
    assert.equal(await page.textContent('#info-more'), 'Listed on line 5 of the file.');
    const texts = [await page.innerText('aside'), await page.innerText('header')];
    // Hover the reference too: its panel is different.
    const star = await page.locator('.reference').boundingBox();
    await page.mouse.move(star.x + star.width / 2, star.y + star.height / 2);
    assert.equal(await page.textContent('#info-title'), 'Reference station');
    texts.push(await page.innerText('aside'));
    for (const t of texts) assert.doesNotMatch(t, /r\[|\bArray\b|undefined|NaN/, t);
    await page.close();
  });
});
