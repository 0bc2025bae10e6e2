// The map an operator works from, on the built page in headless Chromium:
// centred on home, the Maidenhead grid, long path and the date line, who is
// near, the files for other tools, the keyboard, dark mode and print.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import {
  chromiumForSuite, clickStation, dataFolder, dataSuffix, ensureArtifacts, exportFile, fixture,
  gridCorner, infoFields, openPage, pageFolder, vectorDistanceBearing, waitReady, xmlProblems,
} from './helpers.mjs';

const T = { timeout: 120_000 };

// Home in Melbourne; across the date line to ZL, KH6 and W6; Adelaide,
// Sydney, Tokyo and London besides.
const ENTRIES = [
  ['VK3XYZ', 'QF22MF'], ['VK3ABC', 'QF22LE'], ['VK5DEF', 'PF95'], ['VK2SYD', 'QF56OD'], ['ZL2AAA', 'RE78'],
  ['KH6BBB', 'BL11'], ['W6CCC', 'CM87'], ['JA1AAA', 'PM95'], ['G4BBB', 'IO91'],
];
const DATA = exportFile(ENTRIES);
// Where the page plots each: the middle of its locator's own box.
function centreOf(grid) {
  const c = gridCorner(grid);
  const half = grid.length >= 6 ? [1.25 / 60, 2.5 / 60] : [0.5, 1];
  return [c.lat + half[0], c.lon + half[1]];
}
const HOME = centreOf('QF22MF');

const angleDiff = (a, b) => Math.abs(((a - b + 540) % 360) - 180);
const shot = (page, name) => page.screenshot({ path: join(ensureArtifacts(), name) });
const hook = (page, fn, ...args) => page.evaluate(([f, a]) => window.quarnelMap[f](...a), [fn, args]);

async function mapBox(page) {
  return page.evaluate(() => {
    const r = document.getElementById('map').getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
}

// Zooms with the wheel at a point until the view is at least k.
async function zoomAt(page, lat, lon, k) {
  for (let i = 0; i < 12 && (await hook(page, 'view')).k < k; i += 1) {
    const [x, y] = await hook(page, 'project', lat, lon);
    await page.mouse.move(x, y);
    await page.mouse.wheel(0, -400);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  }
}

async function gridLabels(page) {
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  return page.$$eval('.grid-labels text', (ts) => ts.map((t) => {
    const b = t.getBBox();
    return { text: t.textContent, x: b.x + b.width / 2, y: b.y + b.height / 2, b: [b.x, b.y, b.x + b.width, b.y + b.height] };
  }));
}

// A label sits in the north-west quarter of its box, off the box's middle
// (north-west corner and middle given as [lat, lon]).
async function assertNorthWest(page, label, northWest, middle, where) {
  const box = await mapBox(page);
  const [cx, cy] = (await hook(page, 'project', ...northWest)).map((v, i) => v - (i ? box.y : box.x));
  const [mx, my] = (await hook(page, 'project', ...middle)).map((v, i) => v - (i ? box.y : box.x));
  assert.ok(label.x > cx && label.x < mx && label.y > cy && label.y < my, `${where}: ${label.text} at ${label.x},${label.y}`);
  const [x0, y0, x1, y1] = label.b;
  assert.ok(mx < x0 || mx > x1 || my < y0 || my > y1, `${where}: ${label.text} over its middle`);
}

function assertNoOverlap(labels) {
  for (let i = 0; i < labels.length; i += 1) {
    for (let j = i + 1; j < labels.length; j += 1) {
      const [a, b] = [labels[i].b, labels[j].b];
      const apart = a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1];
      assert.ok(apart, `${labels[i].text} overlaps ${labels[j].text}`);
    }
  }
}

describe('the map to work from', () => {
  const chrome = chromiumForSuite();

  test('centred on home: home in the middle, bearings read off the map, kept in the address', T, async () => {
    const data = join(dataFolder({ 'spotdeskdata.js': DATA }), 'spotdeskdata.js');
    const { page, errors } = await openPage(chrome.browser, pageFolder(), { suffix: dataSuffix(data, '#') });
    assert.equal(await hook(page, 'projection'), 'world');
    await page.selectOption('#projection', 'azimuthal');
    assert.equal(await hook(page, 'projection'), 'azimuthal');
    const box = await mapBox(page);
    const [hx, hy] = await hook(page, 'project', ...HOME);
    assert.ok(Math.abs(hx - (box.x + box.w / 2)) < 1 && Math.abs(hy - (box.y + box.h / 2)) < 1, `${hx},${hy}`);
    const star = await page.locator('.reference').boundingBox();
    assert.ok(Math.abs(star.x + star.width / 2 - hx) < 1.5 && Math.abs(star.y + star.height / 2 - hy) < 1.5);
    // Each station's direction from the middle of the screen is its bearing.
    for (const [call, grid] of ENTRIES.slice(1)) {
      const at = await hook(page, 'locate', call);
      const onScreen = ((Math.atan2(at.x - hx, hy - at.y) * 180) / Math.PI + 360) % 360;
      const want = vectorDistanceBearing(...HOME, ...centreOf(grid)).bearing;
      assert.ok(angleDiff(onScreen, want) <= 1, `${call}: on screen ${onScreen}, bearing ${want}`);
    }
    assert.ok((await page.$$eval('.ring-labels text', (ts) => ts.map((t) => t.textContent))).includes('5000 km'));
    assert.deepEqual(await page.$$eval('.ring-labels text.bearing-label', (ts) => ts.map((t) => t.textContent)),
      ['0°', '30°', '60°', '90°', '120°', '150°', '180°', '210°', '240°', '270°', '300°', '330°']);
    await page.click('#reset');
    await shot(page, 'tools-azimuthal.png');

    // In the address beside data=, so a reload or a bookmark keeps it.
    const hash = await page.evaluate(() => window.location.hash);
    assert.equal(hash, `${dataSuffix(data, '#')}&proj=azimuthal`);
    await page.evaluate(() => { window.quarnelMap.ready = false; });
    await page.reload();
    await waitReady(page);
    assert.equal(await hook(page, 'projection'), 'azimuthal');
    assert.equal(await page.evaluate(() => window.quarnelMap.source), data);
    // Only the projection changed in the fragment: no reload.
    await page.evaluate(() => { window.stillHere = true; window.location.hash = window.location.hash.replace('&proj=azimuthal', ''); });
    await page.waitForFunction(() => window.quarnelMap.projection() === 'world');
    assert.equal(await page.evaluate(() => window.stillHere), true);
    assert.equal(await page.inputValue('#projection'), 'world');
    assert.deepEqual(errors, []);
    await page.close();

    // A reference with no position: refused, and the page says why.
    const noRef = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': fixture('reference-unlisted') }),
      { suffix: '#proj=azimuthal' });
    assert.equal(await hook(noRef.page, 'projection'), 'world');
    assert.equal(await hook(noRef.page, 'setProjection', 'azimuthal'), false);
    assert.equal(await noRef.page.$eval('#projection option[value="azimuthal"]', (o) => o.disabled), true);
    assert.equal(await noRef.page.locator('#projection-note').isVisible(), true);
    assert.match(await noRef.page.textContent('#projection-note'), /needs the home station's position/);
    assert.equal(await hook(noRef.page, 'paths', 'VK5DEF'), null);
    await noRef.page.close();
  });

  test('the Maidenhead grid: fields at world scale, squares zoomed in, on both maps', T, async () => {
    const { page, errors } = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': DATA }));
    assert.equal(await page.locator('.grid-labels text').count(), 0, 'off by default');
    await page.focus('#show-grid');
    await page.keyboard.press('Space');
    assert.equal(await page.isChecked('#show-grid'), true);
    for (const projection of ['world', 'azimuthal']) {
      await hook(page, 'setProjection', projection);
      await page.click('#reset');
      let labels = await gridLabels(page);
      const re = labels.find((l) => l.text === 'RE');
      assert.ok(re, `${projection}: ${labels.map((l) => l.text)}`);
      // Round home on the other map a field is smaller than its label.
      if (projection === 'world') await assertNorthWest(page, re, [-40, 160], [-45, 170], projection);
      // Either side of the date line, east of home, on the map turned to it.
      if (projection === 'world') {
        const ae = labels.find((l) => l.text === 'AE');
        assert.ok(re && ae && ae.x > re.x && Math.abs(ae.y - re.y) < 2, projection);
      }
      assertNoOverlap(labels);
      await shot(page, `tools-grid-${projection}.png`);
      await zoomAt(page, -33.5, 151, 30);
      labels = await gridLabels(page);
      const qf56 = labels.find((l) => l.text === 'QF56');
      assert.ok(qf56, `${projection}: ${labels.map((l) => l.text)}`);
      await assertNorthWest(page, qf56, [-33, 150], [-33.5, 151], projection);
      assert.ok(!labels.some((l) => l.text.length === 2), 'squares replace fields');
      assertNoOverlap(labels);
      await shot(page, `tools-grid-${projection}-QF56.png`);
    }
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('long path in the panel and on the map; paths over the date line are one line', T, async () => {
    const { page, errors } = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': DATA }));
    await page.focus('#show-long');
    await page.keyboard.press('Space');
    for (const projection of ['world', 'azimuthal']) {
      await hook(page, 'setProjection', projection);
      for (const [call, grid] of [['W6CCC', 'CM87'], ['ZL2AAA', 'RE78'], ['KH6BBB', 'BL11']]) {
        await clickStation(page, call);
        const f = await infoFields(page);
        assert.equal(f.call, call);
        const want = vectorDistanceBearing(...HOME, ...centreOf(grid));
        const p = await hook(page, 'paths', call);
        assert.ok(Math.abs(p.short.km - want.km) < 1 && angleDiff(p.short.bearing, want.bearing) < 0.1, call);
        assert.equal(p.long.km, Math.round((40030 - want.km) * 10) / 10);
        assert.ok(angleDiff(p.long.bearing, want.bearing + 180) < 0.1);
        assert.deepEqual([f.distance, f.bearing, f.longDistance, f.longBearing],
          [`${p.short.km.toFixed(1)} km`, `${p.short.bearing.toFixed(1)}°`, `${p.long.km.toFixed(1)} km`,
            `${p.long.bearing.toFixed(1)}°`]);
        const short = await page.getAttribute('.selected-path', 'd');
        assert.equal(short.match(/M/g).length, 1, `${projection} ${call}: ${short.slice(0, 200)}`);
        // The long way meets the map's edge (or the azimuthal map's rim) once.
        const long = await page.getAttribute('.long-path', 'd');
        assert.equal(long.match(/M/g).length, 2, `${projection} ${call} long`);
      }
      await shot(page, `tools-long-path-${projection}.png`);
    }
    assert.deepEqual(await hook(page, 'paths', ' w6ccc'), await hook(page, 'paths', 'W6CCC'));
    assert.equal(await hook(page, 'paths', 'NOSUCH'), null);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('who is near a locator: the list, its distances, selecting from it, picking on the map', T, async () => {
    const { page, errors } = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': DATA }));
    const centre = [-37.5, 145]; // the middle of QF22
    const want = ENTRIES.slice(1).map(([call, grid]) => ({ call, ...vectorDistanceBearing(...centre, ...centreOf(grid)) }))
      .filter((s) => s.km <= 1000).sort((a, b) => a.km - b.km);
    await page.fill('#near-locator', 'qf22');
    await page.fill('#near-km', '1000');
    await page.press('#near-km', 'Enter');
    const list = page.getByRole('list', { name: 'Stations near QF22' });
    const rows = await list.getByRole('listitem').allTextContents();
    assert.equal(rows.length, want.length, rows.join('\n'));
    rows.forEach((row, i) => {
      const m = /^(.+), (\w+): ([\d.]+) km at ([\d.]+)°$/.exec(row);
      assert.ok(m, row);
      assert.equal(m[1], want[i].call);
      assert.ok(Math.abs(Number(m[3]) - want[i].km) <= 1, `${row}: ${want[i].km}`);
      assert.ok(angleDiff(Number(m[4]), want[i].bearing) <= 1, `${row}: ${want[i].bearing}`);
    });
    const fromHook = await hook(page, 'near', 'QF22', 1000);
    assert.deepEqual(fromHook.map((r) => r.call), want.map((w) => w.call));
    fromHook.forEach((r, i) => assert.ok(Math.abs(r.km - want[i].km) <= 1 && typeof r.bearing === 'number'));
    assert.match(await page.textContent('#near-status'), /3 stations within 1000 km of the centre of QF22/);
    assert.equal(await page.locator('circle.station.near').count(), want.length);
    await page.screenshot({ path: join(ensureArtifacts(), 'tools-near.png') });
    // A row, clicked or by keyboard, selects its station.
    await list.getByRole('button').nth(1).click();
    assert.equal((await infoFields(page)).call, want[1].call);
    await list.getByRole('button').nth(0).focus();
    await page.keyboard.press('Enter');
    assert.equal((await infoFields(page)).call, want[0].call);
    // Refused, with the reason.
    for (const [text, reason] of [['QF2', /2, 4, 6 or 8 characters/], ['ZZ', /letters A to R/]]) {
      await page.fill('#near-locator', text);
      await page.press('#near-locator', 'Enter');
      assert.match(await page.textContent('#near-status'), reason);
      assert.equal(await page.locator('#near-list').isVisible(), false);
    }
    assert.equal(await hook(page, 'near', 'QF2', 100), null);
    // Picked on the map: the sub-square under the click.
    await page.focus('#near-pick');
    await page.keyboard.press('Space');
    assert.equal(await page.getAttribute('#near-pick', 'aria-pressed'), 'true');
    const [x, y] = await hook(page, 'project', -34.48, 138.95);
    await page.mouse.click(x, y);
    assert.equal(await page.inputValue('#near-locator'), 'PF95LM');
    assert.match((await page.locator('#near-list li').allTextContents()).join('|'), /^VK5DEF, PF95: /);
    assert.equal(await page.getAttribute('#near-pick', 'aria-pressed'), 'false');
    // Escape stops picking, and the status is the list's again.
    const listed = await page.textContent('#near-status');
    await page.focus('#near-pick');
    await page.keyboard.press('Space');
    assert.match(await page.textContent('#near-status'), /^Click the map/);
    await page.keyboard.press('Escape');
    assert.equal(await page.getAttribute('#near-pick', 'aria-pressed'), 'false');
    assert.equal(await page.textContent('#near-status'), listed);
    // Nobody near: said plainly, with no order to speak of.
    await page.fill('#near-locator', 'AA00');
    await page.fill('#near-km', '100');
    await page.press('#near-km', 'Enter');
    assert.equal(await page.textContent('#near-status'), 'No stations within 100 km of the centre of AA00.');
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('Save as KML and GPX: the stations in view or the near list, valid, hostile callsigns escaped', T, async () => {
    const { page, errors } = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': DATA }));
    await page.click('#reset');
    const [kml, gpx] = [await hook(page, 'kml'), await hook(page, 'gpx')];
    assert.equal(xmlProblems(kml, 'kml-2.2-subset.xsd'), '', kml);
    assert.equal(xmlProblems(gpx, 'gpx-1.1-subset.xsd'), '', gpx);
    const names = (text) => [...text.matchAll(/<Placemark>\n<name>([^<]*)<\/name>|<wpt [^>]*><name>([^<]*)<\/name>/g)]
      .map((m) => m[1] ?? m[2]);
    // The whole world in view: every station (the reference is home, not one of them).
    const all = ENTRIES.slice(1).map(([c]) => c);
    assert.deepEqual(names(kml), all);
    assert.deepEqual(names(gpx), all);
    assert.match(kml, /From VK3XYZ \(QF22MF\): [\d.]+ km at [\d.]+° short path, [\d.]+ km at [\d.]+° long path/);
    // Zoomed in on Australia, only those on screen.
    await zoomAt(page, -36, 143, 6);
    const box = await mapBox(page);
    const onScreen = [];
    for (const call of all) {
      const at = await hook(page, 'locate', call);
      if (at.x >= box.x && at.x <= box.x + box.w && at.y >= box.y && at.y <= box.y + box.h) onScreen.push(call);
    }
    assert.ok(onScreen.includes('VK5DEF') && !onScreen.includes('G4BBB'), onScreen.join());
    assert.deepEqual(names(await hook(page, 'kml')), onScreen);
    // The near list when there is one; the button writes what kml() gives.
    await page.fill('#near-locator', 'QF56');
    await page.press('#near-locator', 'Enter');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-kml')]);
    const saved = readFileSync(await download.path(), 'utf8');
    assert.equal(download.suggestedFilename(), 'stations-near-QF56.kml');
    assert.equal(saved, await hook(page, 'kml'));
    assert.deepEqual(names(saved), ['VK2SYD']);
    await page.focus('#save-gpx');
    const [gpxDownload] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
    assert.equal(readFileSync(await gpxDownload.path(), 'utf8'), await hook(page, 'gpx'));
    assert.deepEqual(errors, []);
    await page.close();

    const hostile = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': fixture('hostile') }));
    await hostile.page.click('#reset');
    for (const [text, xsd] of [[await hook(hostile.page, 'kml'), 'kml-2.2-subset.xsd'],
      [await hook(hostile.page, 'gpx'), 'gpx-1.1-subset.xsd']]) {
      assert.equal(xmlProblems(text, xsd), '', text);
      assert.ok(text.includes('&lt;IMG SRC=X ONERROR=WINDOW.__PWNED=1&gt;'), text);
      assert.ok(!/<IMG/i.test(text));
    }
    await hostile.page.close();
  });

  test('every new control by Tab, labelled, and worked by Enter or Space', T, async () => {
    const { page } = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': DATA }));
    await page.fill('#near-locator', 'QF22');
    await page.press('#near-locator', 'Enter');
    const named = [
      ['combobox', 'Map'], ['combobox', 'Distances'], ['checkbox', 'Long path'], ['checkbox', 'Maidenhead grid'],
      ['checkbox', 'Grey line'], ['button', 'Save as KML'],
      ['button', 'Save as GPX'], ['button', 'Save as SVG'], ['button', 'Print chart'], ['textbox', 'Locator'], ['spinbutton', 'Radius, km'], ['button', 'List'],
      ['button', 'Pick on map'], ['button', 'Clear'],
    ];
    const ids = [];
    for (const [role, name] of named) ids.push(await page.getByRole(role, { name, exact: true }).getAttribute('id'));
    // Tab from the top reaches each of them, and the near list's rows.
    await page.focus('#search');
    const reached = new Set();
    for (let i = 0; i < 60; i += 1) {
      await page.keyboard.press('Tab');
      reached.add(await page.evaluate(() => document.activeElement.id || document.activeElement.closest('ol')?.id));
    }
    for (const id of [...ids, 'near-list']) assert.ok(reached.has(id), `${id} not reached by Tab`);
    // The select by keyboard alone.
    await page.focus('#projection');
    await page.keyboard.press('ArrowDown');
    assert.equal(await hook(page, 'projection'), 'azimuthal');
    await page.focus('#near-clear');
    await page.keyboard.press('Enter');
    assert.equal(await page.locator('#near-list li').count(), 0);
    await page.close();
  });

  test('dark mode follows the system and keeps its text readable; the page prints without controls', T, async (t) => {
    // WCAG contrast of every visible piece of text on the page against what
    // is behind it (only opaque colours are blended; disabled controls are
    // exempt).
    const contrastOf = (page) => page.evaluate(() => {
      const rgba = (s) => {
        const p = s.match(/[\d.]+/g).map(Number);
        return [p[0], p[1], p[2], p.length > 3 ? p[3] : 1];
      };
      const over = (top, under) => [0, 1, 2].map((i) => top[i] * top[3] + under[i] * (1 - top[3])).concat(1);
      const lum = (c) => {
        const f = (v) => { const s = v / 255; return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4; };
        return 0.2126 * f(c[0]) + 0.7152 * f(c[1]) + 0.0722 * f(c[2]);
      };
      const behind = (el) => {
        const chain = [];
        for (let e = el; e; e = e.parentElement) chain.unshift(getComputedStyle(e).backgroundColor);
        return chain.reduce((acc, c) => over(rgba(c), acc), [255, 255, 255, 1]);
      };
      const out = [];
      for (const el of document.querySelectorAll('body *')) {
        if (el.closest('svg') || el.matches(':disabled') || !el.checkVisibility()) continue;
        const own = [...el.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim())
          || (el.matches('input:not([type=checkbox]), select') && el.value);
        if (!own) continue;
        const st = getComputedStyle(el);
        const bg = behind(el);
        const fg = over(rgba(st.color), bg);
        const [a, b] = [lum(fg), lum(bg)].sort((x, y) => y - x);
        const large = parseFloat(st.fontSize) >= 24 || (parseFloat(st.fontSize) >= 18.66 && Number(st.fontWeight) >= 700);
        out.push({ text: (el.value || el.textContent).trim().slice(0, 30), ratio: (a + 0.05) / (b + 0.05), need: large ? 3 : 4.5 });
      }
      return out;
    });
    for (const scheme of ['light', 'dark']) {
      for (const name of ['stations', 'reference-unlisted']) {
        const { page } = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': name === 'stations' ? DATA : fixture(name) }));
        await page.emulateMedia({ colorScheme: scheme });
        await page.fill('#near-locator', 'QF22');
        await page.press('#near-locator', 'Enter');
        await clickStation(page, 'VK5DEF');
        const checked = await contrastOf(page);
        assert.ok(checked.length > 20, `${scheme}: ${checked.length} texts`);
        const low = checked.filter((c) => c.ratio < c.need);
        assert.deepEqual(low, [], `${scheme} ${name}`);
        const least = checked.reduce((m, c) => (c.ratio < m.ratio ? c : m));
        const bg = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
        t.diagnostic(`${scheme} ${name}: ${checked.length} texts, lowest contrast ${least.ratio.toFixed(2)}:1 ("${least.text}"), page ${bg}`);
        if (name === 'stations') {
          assert.equal(bg, scheme === 'dark' ? 'rgb(20, 25, 31)' : 'rgb(247, 248, 250)');
          await hook(page, 'setProjection', 'azimuthal');
          await page.check('#show-grid');
          await page.click('#reset');
          await shot(page, `tools-${scheme}.png`);
        }
        await page.close();
      }
    }
    const { page } = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': DATA }));
    await page.fill('#near-locator', 'QF22');
    await page.press('#near-locator', 'Enter');
    await page.emulateMedia({ media: 'print' });
    // On paper only the chart (print.test.mjs looks at it closely).
    for (const sel of ['header .controls', '#near-form', '#map', 'aside']) assert.equal(await page.locator(sel).isVisible(), false, sel);
    await page.waitForSelector('#print-chart #chart-title');
    assert.equal(await page.locator('#print-chart').isVisible(), true);
    await shot(page, 'tools-print.png');
    await page.close();
  });
});
