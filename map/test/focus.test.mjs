// What the page's address and the hook ask it to show: select=&at= and
// near=&km=, the selected station's paths as drawn, and near lists brought
// into view. On the built page in headless Chromium.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import {
  chromiumForSuite, dataFolder, dataSuffix, ensureArtifacts, exportFile, openPage, pageFolder,
} from './helpers.mjs';

const T = { timeout: 120_000 };

// Home in Sydney. HM53OA, near the Azores, is 180 degrees of longitude from
// the middle of QF56OD: its paths run along the world map's edge meridian.
const ENTRIES = [
  ['VK2HOM', 'QF56OD'], ['VK2HOM', 'QF56OD'], ['VK2NTH', 'QF56OE'], ['VK2WOL', 'QF55MO'], ['VK2NEW', 'QF57SC'],
  ['VK2ORG', 'QF46KR'], ['VK3MEL', 'QF22LE'], ['ZL2AAA', 'RE78'], ['CU3AZO', 'HM53OA'], ['G4BBB', 'IO91'],
];

// One callsign at two locators, and another callsign at the second's.
const TWINS = [
  ['VK2HOM', 'QF56OD'], ['VK2DG', 'QG11BI'], ['VK2DG', 'QF95ED'], ['VK2XX', 'QF95ED'], ['VK3MEL', 'QF22LE'],
];

const hook = (page, fn, ...args) => page.evaluate(([f, a]) => window.quarnelMap[f](...a), [fn, args]);
const shot = (page, name) => page.screenshot({ path: join(ensureArtifacts(), name) });
const frames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

async function mapBox(page) {
  return page.evaluate(() => {
    const r = document.getElementById('map').getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
}

const inside = (box, [x, y]) => x >= box.x && x <= box.x + box.w && y >= box.y && y <= box.y + box.h;

// The widest step between two points of one drawn polyline, in px.
const widestStep = (lines) => Math.max(0, ...lines.flatMap((l) => l.slice(1).map((p, i) => Math.abs(p[0] - l[i][0]))));

describe('what the address and the hook ask the page to show', () => {
  const chrome = chromiumForSuite();
  const data = dataFolder({ 'spotdeskdata.js': exportFile(ENTRIES) });
  const dir = pageFolder();
  const open = (params, size) => openPage(chrome.browser, dir, {
    ...size, suffix: `${dataSuffix(join(data, 'spotdeskdata.js'), '#')}&${params}`,
  });

  test('select= selects the station in any case, draws both paths whole and frames them', T, async () => {
    for (const proj of ['world', 'azimuthal']) {
      const { page, errors } = await open(`select=cu3azo&proj=${proj}`);
      await frames(page);
      const box = await mapBox(page);
      assert.equal(await page.textContent('#info-title'), 'Station (selected)');
      assert.equal(await page.textContent('[data-field="call"]'), 'CU3AZO');
      assert.equal(await page.isChecked('#show-long'), true);
      const drawn = await hook(page, 'drawnPaths');
      assert.ok(drawn.short.length >= 1 && drawn.long.length >= 1, `${proj}: ${drawn.short.length}, ${drawn.long.length}`);
      // No stroke across the map: a step wider than half the map is a line
      // from one edge to the other.
      for (const which of ['short', 'long']) {
        assert.ok(widestStep(drawn[which]) < box.w / 2, `${proj} ${which}: a step of ${widestStep(drawn[which])} px`);
      }
      // Both ends of the short path are on screen, and it is what project() says.
      const ends = [drawn.short[0][0], drawn.short.at(-1).at(-1)];
      for (const p of ends) assert.ok(inside(box, p), `${proj}: ${p} off the map`);
      const station = await hook(page, 'locate', 'CU3AZO');
      assert.ok(Math.hypot(ends[1][0] - station.x, ends[1][1] - station.y) < 1, `${proj}: ends at ${ends[1]}`);
      await shot(page, `focus-select-180-${proj}.png`);
      assert.deepEqual(errors, []);
      await page.close();
    }
  });

  test('the hook selects too, and an unknown callsign is said, not guessed', T, async () => {
    const { page } = await open('select=VK9NOPE');
    assert.match(await page.textContent('#focus-note'), /asks for VK9NOPE, which is not among the stations/);
    assert.deepEqual(await hook(page, 'drawnPaths'), { short: [], long: [] });
    assert.equal(await hook(page, 'select', 'nope'), false);
    assert.equal(await hook(page, 'select', ' zl2aaa '), true);
    await frames(page);
    const box = await mapBox(page);
    const zl = await hook(page, 'locate', 'ZL2AAA');
    assert.ok(inside(box, [zl.x, zl.y]), `ZL2AAA at ${zl.x},${zl.y}`);
    await page.close();
  });

  test('select=&at= selects the station at that locator, else the first with the callsign', T, async () => {
    const twins = dataFolder({ 'spotdeskdata.js': exportFile(TWINS) });
    const openTwins = (params) => openPage(chrome.browser, dir, {
      suffix: `${dataSuffix(join(twins, 'spotdeskdata.js'), '#')}&${params}`,
    });
    const selected = async (page) => [await page.textContent('[data-field="call"]'), await page.textContent('[data-field="grid"]')];
    const cases = [
      // the address's part, the station selected
      ['select=VK2DG&at=QF95ED', ['VK2DG', 'QF95ED']],
      ['select=vk2dg&at=%20qf95ed%20', ['VK2DG', 'QF95ED']],
      ['select=VK2DG&at=QG11BI', ['VK2DG', 'QG11BI']],
      ['select=VK2DG', ['VK2DG', 'QG11BI']],
      ['select=VK2DG&at=QF22LE', ['VK2DG', 'QG11BI']], // at none of them: the first
      ['select=VK2XX&at=QG11BI', ['VK2XX', 'QF95ED']],
    ];
    for (const [params, wanted] of cases) {
      const { page, errors } = await openTwins(params);
      assert.equal(await page.textContent('#info-title'), 'Station (selected)', params);
      assert.deepEqual(await selected(page), wanted, params);
      assert.equal(await page.textContent('#focus-note'), '', params);
      assert.deepEqual(errors, [], params);
      await page.close();
    }
    // Nothing with that callsign: said with what was asked.
    const { page } = await openTwins('select=VK9NO&at=QF95ED');
    assert.match(await page.textContent('#focus-note'), /asks for VK9NO at QF95ED, which is not among the stations/);
    // The hook takes the locator too, and leaving it out is the first.
    assert.equal(await hook(page, 'select', 'vk2dg', 'qf95ed'), true);
    assert.deepEqual(await selected(page), ['VK2DG', 'QF95ED']);
    assert.equal(await hook(page, 'select', 'VK2DG'), true);
    assert.deepEqual(await selected(page), ['VK2DG', 'QG11BI']);
    assert.equal(await hook(page, 'select', 'VK9NO', 'QF95ED'), false);
    // Another "Show on map" that changes only at shows that station.
    await page.evaluate(() => { window.location.hash = window.location.hash.replace(/select=.*$/, 'select=VK2DG&at=QF95ED'); });
    await page.waitForFunction(() => document.querySelector('[data-field="grid"]').textContent === 'QF95ED');
    assert.equal(await page.textContent('#focus-note'), '');
    await page.close();
  });

  test('near= lists, fills the form and frames the circle; a row brings its station to the middle', T, async () => {
    const { page, errors } = await open('near=qf56od&km=300', { width: 1024, height: 700 });
    await frames(page);
    assert.equal(await page.inputValue('#near-locator'), 'qf56od');
    assert.equal(await page.inputValue('#near-km'), '300');
    assert.match(await page.textContent('#near-status'), /^5 stations within 300 km of the centre of QF56OD/);
    const box = await mapBox(page);
    const circle = await page.$eval('.near-circle', (c) => c.getBoundingClientRect().toJSON());
    assert.ok(circle.width >= box.w / 4 && circle.height >= box.h / 4, `circle ${circle.width} x ${circle.height}`);
    assert.ok(circle.width <= box.w && circle.height <= box.h, `circle ${circle.width} x ${circle.height}`);
    await shot(page, 'focus-near-300.png');
    // Zoomed right out, then the farthest row: it comes back to the middle.
    await hook(page, 'setProjection', 'world');
    await page.click('#reset');
    const rows = await page.$$('#near-list button');
    await rows.at(-1).click();
    await frames(page);
    const call = await page.textContent('[data-field="call"]');
    const at = await hook(page, 'locate', call);
    assert.ok(Math.hypot(at.x - (box.x + box.w / 2), at.y - (box.y + box.h / 2)) < 2, `${call} at ${at.x},${at.y}`);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('a whole-world near= shows every station and a bad one says why', T, async () => {
    const { page } = await open('near=QF56&km=20015');
    assert.match(await page.textContent('#near-status'), /^9 stations within 20015 km/);
    await page.close();
    const bad = await open('near=QF5');
    assert.match(await bad.page.textContent('#near-status'), /^Not a locator: a locator has 2, 4, 6 or 8 characters/);
    await bad.page.close();
  });
});

describe('km or miles', () => {
  const chrome = chromiumForSuite();

  test('units=mi reaches the panel, the near list, the scale and the chart; km again leaves no parameter', T, async () => {
    // Made here: the suite above removes the folders made so far when it ends.
    const data = dataFolder({ 'spotdeskdata.js': exportFile(ENTRIES) });
    const dir = pageFolder();
    const { page, errors } = await openPage(chrome.browser, dir, {
      suffix: `${dataSuffix(join(data, 'spotdeskdata.js'), '#')}&units=mi&near=QF56OD&km=10&select=VK2NTH`,
    });
    await frames(page);
    assert.equal(await page.inputValue('#units'), 'mi');
    // 4.63 km due north is 2.9 mi.
    assert.equal(await page.textContent('[data-field="distance"]'), '2.9 mi');
    assert.match(await page.textContent('#near-list'), /VK2NTH, QF56OE: 2\.9 mi at 0\.0°/);
    const bar = async () => page.textContent('.scale-bar text');
    const zoomedOut = await bar();
    assert.match(zoomedOut, /^\d+ mi$/);
    await page.click('#reset');
    await frames(page);
    // The bar follows the zoom: right out, it is a longer round length.
    assert.ok(Number.parseFloat(await bar()) > Number.parseFloat(zoomedOut), `${await bar()} after ${zoomedOut}`);
    assert.match(await hook(page, 'chartSvg'), /\d+ mi</);
    await hook(page, 'setProjection', 'azimuthal');
    await frames(page);
    const rings = await page.$$eval('.ring-labels text', (ts) => ts.map((t) => t.textContent).filter((t) => / (km|mi)$/.test(t)));
    assert.ok(rings.length > 0 && rings.every((t) => t.endsWith(' mi')), rings.join(', '));
    assert.match(await hook(page, 'chartSvg'), /Rings every 1000 mi/);
    await page.selectOption('#units', 'km');
    assert.equal(await page.textContent('[data-field="distance"]'), '4.6 km');
    assert.match(await page.textContent('#near-list'), /VK2NTH, QF56OE: 4\.6 km at 0\.0°/);
    const hash = await page.evaluate(() => window.location.hash);
    assert.ok(!/units=/.test(hash) && /proj=azimuthal/.test(hash) && /data=/.test(hash), hash);
    await page.selectOption('#units', 'mi');
    assert.match(await page.evaluate(() => window.location.hash), /&units=mi$/);
    assert.deepEqual(errors, []);
    await page.close();
  });
});
