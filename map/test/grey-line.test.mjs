// The grey line on the built page in headless Chromium: off at first, the
// hook's line against the almanac Sun, the night side shaded on both maps.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { almanacSubsolar, apart } from './almanac.mjs';
import {
  chromiumForSuite, dataFolder, dataSuffix, ensureArtifacts, exportFile, openPage, pageFolder,
} from './helpers.mjs';

const T = { timeout: 120_000 };
const ENTRIES = [['VK2HOM', 'QF56OD'], ['VK2HOM', 'QF56OD'], ['ZL2AAA', 'RE78'], ['G4BBB', 'IO91'], ['W6CCC', 'CM87']];
const hook = (page, fn, ...args) => page.evaluate(([f, a]) => window.quarnelMap[f](...a), [fn, args]);
const frames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

// Whether the drawn night shade covers (lat, lon); null off the map.
async function shaded(page, lat, lon) {
  const at = await hook(page, 'project', lat, lon);
  if (!at) return null;
  return page.evaluate(([x, y]) => {
    const shade = document.querySelector('.night-shade');
    if (getComputedStyle(shade).visibility === 'hidden' || !shade.getAttribute('d')) return false;
    const r = document.getElementById('map').getBoundingClientRect();
    return shade.isPointInFill(new DOMPoint(x - r.left, y - r.top));
  }, at);
}

describe('the grey line', () => {
  const chrome = chromiumForSuite();
  const data = dataFolder({ 'spotdeskdata.js': exportFile(ENTRIES) });
  const dir = pageFolder();

  test('matches the almanac Sun to a degree, and shades the night on both maps', T, async () => {
    const { page, errors } = await openPage(chrome.browser, dir, {
      suffix: dataSuffix(join(data, 'spotdeskdata.js'), '#'),
    });
    assert.equal(await page.isChecked('#grey-line'), false);
    const dates = ['2026-06-21T02:00:00Z', '2026-12-16T07:30:00Z', '2027-03-20T18:45:00Z'];
    for (const iso of dates) {
      const line = await hook(page, 'greyLine', iso);
      const sun = almanacSubsolar(new Date(iso));
      assert.ok(line.length > 300, `${iso}: ${line.length} points`);
      for (const [lat, lon] of line) {
        const off = Math.abs(apart(sun.lat, sun.lon, lat, lon) - 90);
        assert.ok(off < 1, `${iso}: (${lat}, ${lon}) is ${off.toFixed(2)} degrees off the terminator`);
      }
    }
    assert.equal(await hook(page, 'greyLine', 'not a date'), null);
    assert.equal(await hook(page, 'setGreyLine', true, 'not a date'), false);
    // Points well away from the line on either side of it.
    const iso = '2026-12-16T07:30:00Z';
    const sun = almanacSubsolar(new Date(iso));
    const night = { lat: -sun.lat, lon: sun.lon > 0 ? sun.lon - 180 : sun.lon + 180 };
    assert.equal(await hook(page, 'setGreyLine', true, iso), true);
    assert.equal(await page.isChecked('#grey-line'), true);
    for (const proj of ['world', 'azimuthal']) {
      await hook(page, 'setProjection', proj);
      await page.click('#reset');
      await frames(page);
      // Home and the day side are clear; the far side of the night is shaded
      // wherever the map shows it (the azimuthal rim may hold it).
      assert.equal(await shaded(page, sun.lat, sun.lon), false, `${proj}: the subsolar point is shaded`);
      for (const [lat, lon] of [[night.lat, night.lon], [night.lat + 30, night.lon], [night.lat - 30, night.lon]]) {
        const s = await shaded(page, lat, lon);
        if (s !== null) assert.equal(s, true, `${proj}: (${lat.toFixed(1)}, ${lon.toFixed(1)}) is not shaded`);
      }
      assert.equal(await page.textContent('.grey-line-label'), 'Grey line 07:30 UTC');
      await page.screenshot({ path: join(ensureArtifacts(), `grey-line-${proj}.png`) });
    }
    const farNight = [night.lat + 30, night.lon];
    assert.equal(await shaded(page, ...farNight), true);
    await page.uncheck('#grey-line');
    await frames(page);
    assert.equal(await shaded(page, ...farNight), false);
    assert.deepEqual(errors, []);
    await page.close();
  });
});
