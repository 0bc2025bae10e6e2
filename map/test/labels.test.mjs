// The scale and the labels on the built page, in headless Chromium: range
// rings and bearings that follow the zoom on the map centred on home, and
// grid labels that leave the stations, the home star and the rings' labels
// in sight.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import {
  chromiumForSuite, ensureArtifacts, exportFile, openPage, pageFolder,
} from './helpers.mjs';

const T = { timeout: 120_000 };

// Home in Sydney (QF56), as the operators who saw it; Hawaii in the middle
// of a sub-square of BL11.
const ENTRIES = [
  ['VK2SYD', 'QF56OD'], ['VK3ABC', 'QF22LE'], ['ZL2AAA', 'RE78'], ['KH6BBB', 'BL11BH'], ['W6CCC', 'CM87'],
  ['JA1AAA', 'PM95'], ['G4BBB', 'IO91'],
];
const HOME = [-33.8542, 151.2083]; // the middle of QF56OD

const shot = (page, name) => page.screenshot({ path: join(ensureArtifacts(), name) });
const hook = (page, fn, ...args) => page.evaluate(([f, a]) => window.quarnelMap[f](...a), [fn, args]);
const settle = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

// Wheels in at a point ([lat, lon], or a station's callsign) until the
// view is zoomed at least k.
async function zoomAt(page, where, k) {
  for (let i = 0; i < 24 && (await hook(page, 'view')).k < k; i += 1) {
    const at = typeof where === 'string' ? await hook(page, 'locate', where) : await hook(page, 'project', ...where);
    await page.mouse.move(at.x ?? at[0], at.y ?? at[1]);
    await page.mouse.wheel(0, -300);
    await settle(page);
  }
}

// Every label drawn, as page boxes: kind 'grid', 'ring' or 'bearing'.
async function labelsDrawn(page) {
  await settle(page);
  return page.$$eval('.grid-labels text, .ring-labels text', (ts) => ts.map((t) => {
    const r = t.getBoundingClientRect();
    const kind = t.closest('.grid-labels') ? 'grid' : t.classList.contains('bearing-label') ? 'bearing' : 'ring';
    return {
      text: t.textContent, kind, b: [r.left, r.top, r.right, r.bottom],
    };
  }));
}

async function mapBox(page) {
  return page.evaluate(() => {
    const r = document.getElementById('map').getBoundingClientRect();
    return [r.left, r.top, r.right, r.bottom];
  });
}

const apart = (a, b) => a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1];
const inside = (a, box) => a[0] >= box[0] && a[1] >= box[1] && a[2] <= box[2] && a[3] <= box[3];

// No two labels of different layers overlap, and the rings' own labels
// are apart from each other.
function assertApart(labels, where) {
  for (let i = 0; i < labels.length; i += 1) {
    for (let j = i + 1; j < labels.length; j += 1) {
      const [a, b] = [labels[i], labels[j]];
      if (a.kind === 'grid' && b.kind === 'grid') continue;
      assert.ok(apart(a.b, b.b), `${where}: "${a.text}" overlaps "${b.text}"`);
    }
  }
}

// The rings' labels in view: every bearing, and rings one step apart from
// the first ring out.
async function assertScaleInView(page, where) {
  const box = await mapBox(page);
  const labels = (await labelsDrawn(page)).filter((l) => inside(l.b, box));
  const bearings = labels.filter((l) => l.kind === 'bearing').map((l) => l.text);
  assert.deepEqual(bearings, ['0°', '30°', '60°', '90°', '120°', '150°', '180°', '210°', '240°', '270°', '300°', '330°'], where);
  const rings = labels.filter((l) => l.kind === 'ring').map((l) => Number(l.text.replace(/ km$/, '')));
  assert.ok(rings.length >= 2, `${where}: ${rings}`);
  rings.forEach((v, i) => assert.equal(v, rings[0] * (i + 1), `${where}: ${rings}`));
  const ticks = await page.$eval('.bearing-ticks', (p) => (p.getAttribute('d').match(/M/g) || []).length);
  assert.equal(ticks, 36, where);
  assertApart(labels, where);
  return rings;
}

describe('scale and labels', () => {
  const chrome = chromiumForSuite();

  test('grid labels leave the home star and a station in the middle of its sub-square in sight', T, async () => {
    const { page, errors } = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': exportFile(ENTRIES) }));
    await page.check('#show-grid');
    await page.click('#reset');
    const star = await page.locator('.reference').boundingBox();
    const starBox = [star.x, star.y, star.x + star.width, star.y + star.height];
    let labels = (await labelsDrawn(page)).filter((l) => l.kind === 'grid');
    assert.ok(labels.length > 100);
    for (const l of labels) assert.ok(apart(l.b, starBox), `${l.text} under the home star`);
    await shot(page, 'labels-world.png');

    await zoomAt(page, 'KH6BBB', 450);
    const at = await hook(page, 'locate', 'KH6BBB');
    labels = (await labelsDrawn(page)).filter((l) => l.kind === 'grid');
    assert.ok(labels.some((l) => l.text === 'BL11BH'), labels.map((l) => l.text).join(' '));
    for (const l of labels) {
      const [x0, y0, x1, y1] = l.b;
      assert.ok(at.x < x0 - 2 || at.x > x1 + 2 || at.y < y0 - 2 || at.y > y1 + 2, `${l.text} over KH6BBB`);
    }
    // The station's own dot is drawn there.
    const dot = await page.$eval('circle.station[data-call="KH6BBB"]', (c) => c.getBoundingClientRect().toJSON());
    assert.ok(Math.abs(dot.x + dot.width / 2 - at.x) < 1 && Math.abs(dot.y + dot.height / 2 - at.y) < 1, JSON.stringify(dot));
    await shot(page, 'labels-world-BL11BH.png');
    assert.deepEqual(errors, []);
    await page.close();
  });

  // The whole map centred on home, the grid on, in a window of that size.
  async function azimuthalWithGrid(width, height) {
    const opened = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': exportFile(ENTRIES) }), { width, height });
    await hook(opened.page, 'setProjection', 'azimuthal');
    await opened.page.check('#show-grid');
    await opened.page.click('#reset');
    return opened;
  }

  test('centred on home, zoomed in 8 times: rings at a finer step, bearings round the view', T, async (t) => {
    for (const [width, height] of [[800, 600], [1280, 760]]) {
      const where = `${width}x${height}`;
      const { page, errors } = await azimuthalWithGrid(width, height);
      await zoomAt(page, HOME, 8);
      const rings = await assertScaleInView(page, `${where} at 8x`);
      assert.ok(rings[0] <= 1000, `${where}: ${rings}`);
      await shot(page, `labels-azimuthal-8x-${where}.png`);
      await zoomAt(page, HOME, 600);
      const fine = await assertScaleInView(page, `${where} at 600x`);
      const frame = await page.evaluate(() => window.quarnelMap.timings.frameMs);
      const drawn = await page.$eval('.range-rings', (p) => (p.getAttribute('d').match(/M/g) || []).length);
      t.diagnostic(`${where} at ${(await hook(page, 'view')).k.toFixed(0)}x: rings every ${fine[0]} km, `
        + `${drawn} ring pieces drawn, frame ${frame.toFixed(1)} ms`);
      assert.ok(fine[0] <= 20, `${where}: ${fine}`);
      assert.deepEqual(errors, []);
      await page.close();
    }
  });

  test('the whole map centred on home in a small window: "0°" clear of "HO", ring labels kept with the grid on', T, async () => {
    for (const [width, height] of [[800, 600], [1024, 700]]) {
      const where = `${width}x${height}`;
      const { page, errors } = await azimuthalWithGrid(width, height);
      const rings = await assertScaleInView(page, where);
      assert.deepEqual(rings.slice(0, 3), [5000, 10000, 15000], where);
      const labels = await labelsDrawn(page);
      await shot(page, `labels-azimuthal-${where}.png`);
      const grid = labels.filter((l) => l.kind === 'grid').length;
      assert.ok(grid > 100, `${where}: ${grid} grid labels`);
      assert.deepEqual(errors, []);
      await page.close();
    }
  });
});
