// The chart on paper and in a file, on the built page in headless
// Chromium: printed to PDF in dark mode on A4 and Letter, both ways up,
// each PDF rendered by Chromium's own PDF viewer and looked at pixel by
// pixel (Debian's pdftoppm is not among the tools installed here), and the
// page in print media at the paper's size; then "Save as SVG".
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync, utimesSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { describe, test } from 'node:test';
import { chartLayout } from '../src/chart.js';
import {
  chromiumForSuite, crowdEntries, dataFolder, ensureArtifacts, exportFile, fixture, gridCorner, openPage, pageFolder,
  waitReady,
} from './helpers.mjs';

const T = { timeout: 300_000 };
const MM = 96 / 25.4; // CSS px per mm
const PAGE_MARGIN_MM = 10; // style.css's @page
const PAPER = { A4: [210, 297], Letter: [215.9, 279.4] }; // mm, portrait

// Home in Melbourne; the Americas, Europe, Japan and the far south.
const ENTRIES = [
  ['VK3XYZ', 'QF22MF'], ['VK3ABC', 'QF22LE'], ['W6CCC', 'CM87'], ['W1AW', 'FN31'], ['LU1AA', 'GF05'],
  ['PY1AA', 'GG87'], ['G4BBB', 'IO91'], ['JA1AAA', 'PM95'], ['KH6BBB', 'BL11'], ['ZL2AAA', 'RE78'],
];
const DATA = exportFile(ENTRIES);
// Where the page plots home: the middle of its square, from the corner's
// two decimals in the file.
const c = gridCorner('QF22MF');
const HOME = { lat: Number(c.lat.toFixed(2)) + 1.25 / 60, lon: Number(c.lon.toFixed(2)) + 2.5 / 60 };

const lum = (r, g, b) => 0.2126 * r + 0.7152 * g + 0.0722 * b;

// A PNG's pixels, decoded by the browser: { w, h, at(x, y) -> [r, g, b] }.
async function pixels(browser, png) {
  const page = await browser.newPage();
  const { w, h, b64 } = await page.evaluate(async (src) => {
    const img = new Image();
    img.src = `data:image/png;base64,${src}`;
    await img.decode();
    const canvas = document.createElement('canvas');
    canvas.width = img.naturalWidth;
    canvas.height = img.naturalHeight;
    const ctx = canvas.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const data = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
    let s = '';
    for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return { w: canvas.width, h: canvas.height, b64: btoa(s) };
  }, png.toString('base64'));
  await page.close();
  const data = Buffer.from(b64, 'base64');
  const at = (x, y) => {
    const i = (Math.round(y) * w + Math.round(x)) * 4;
    return [data[i], data[i + 1], data[i + 2]];
  };
  return { w, h, at };
}

// Over a box of pixels: mean luminance, the darkest, and the share darker
// than 100 (ink heavy enough to matter).
function inkIn(img, x0, y0, x1, y1) {
  let sum = 0;
  let n = 0;
  let min = 255;
  let dark = 0;
  for (let y = Math.max(0, Math.floor(y0)); y < Math.min(img.h, y1); y += 1) {
    for (let x = Math.max(0, Math.floor(x0)); x < Math.min(img.w, x1); x += 1) {
      const l = lum(...img.at(x, y));
      sum += l;
      n += 1;
      min = Math.min(min, l);
      if (l < 100) dark += 1;
    }
  }
  return { mean: sum / n, min, dark: dark / n };
}

// Whether some pixel within r of (x, y) passes `test`.
function near(img, x, y, r, pass) {
  for (let dy = -r; dy <= r; dy += 1) {
    for (let dx = -r; dx <= r; dx += 1) {
      const px = x + dx;
      const py = y + dy;
      if (px >= 0 && py >= 0 && px < img.w && py < img.h && pass(img.at(px, py))) return true;
    }
  }
  return false;
}

// A PDF as Chromium's PDF viewer shows it, once it has settled: the PNG
// and where the (white) page is on it.
async function viewPdf(browser, file, artifact) {
  const viewer = await browser.newPage({ viewport: { width: 1200, height: 1200 } });
  await viewer.goto(`${pathToFileURL(file).href}#toolbar=0&view=Fit`);
  let last = null;
  for (let i = 0; i < 120; i += 1) {
    await viewer.waitForTimeout(250);
    const png = await viewer.screenshot();
    if (last && png.equals(last)) {
      const img = await pixels(browser, png);
      // The page: the white run across the middle row and down the middle column.
      const white = (p) => p[0] > 250 && p[1] > 250 && p[2] > 250;
      const run = (len, get) => {
        let a = -1;
        let b = -1;
        for (let k = 0; k < len; k += 1) if (white(get(k))) { if (a < 0) a = k; b = k; }
        return [a, b];
      };
      const [x0, x1] = run(img.w, (k) => img.at(k, img.h / 2));
      const [y0, y1] = run(img.h, (k) => img.at(img.w / 2, k));
      if (x0 >= 0 && y0 >= 0 && inkIn(img, x0, y0, x1, y1).min < 100) {
        writeFileSync(join(ensureArtifacts(), artifact), png);
        await viewer.close();
        return { img, page: { x0, y0, x1, y1 } };
      }
    }
    last = png;
  }
  throw new Error(`Chromium's PDF viewer did not settle on ${file}`);
}

// Where the chart's own units land on a page drawn at `k` px per mm from
// (x0, y0): the chart fills the page's box inside its margins, its
// proportions kept, at the top.
function chartOnPage(name, paperMm, k, x0, y0) {
  const layout = chartLayout(name, name === 'world' ? { lat: HOME.lat, lon: HOME.lon } : HOME);
  const aw = (paperMm[0] - 2 * PAGE_MARGIN_MM) * k;
  const ah = (paperMm[1] - 2 * PAGE_MARGIN_MM) * k;
  const s = Math.min(aw / layout.width, ah / layout.height);
  const ox = x0 + PAGE_MARGIN_MM * k + (aw - layout.width * s) / 2;
  const oy = y0 + PAGE_MARGIN_MM * k;
  const { box } = layout;
  const to = (u, v) => [ox + u * s, oy + v * s];
  const mid = [box.x + box.w / 2, box.y + box.h / 2];
  return {
    s,
    home: to(...layout.projection([HOME.lon, HOME.lat])),
    // The map's rim at its left, right, top and bottom.
    rim: [[box.x, mid[1]], [box.x + box.w, mid[1]], [mid[0], box.y], [mid[0], box.y + box.h]].map((p) => to(...p)),
    // The title line's band.
    title: [...to(0, 6), ...to(layout.width * 0.6, 30)],
  };
}

const yellow = (p) => p[0] > 200 && p[1] > 160 && p[2] < 140;
const inked = (p) => lum(...p) < 200;

function pdfPages(pdf) {
  const text = pdf.toString('latin1');
  return {
    pages: (text.match(/\/Type\s*\/Page(?![a-zA-Z])/g) || []).length,
    box: (text.match(/\/MediaBox\s*\[([^\]]*)\]/) || [])[1],
  };
}

describe('the chart on paper', () => {
  const chrome = chromiumForSuite();

  test('printed in dark mode on A4 and Letter, both ways up: one page, the whole map and home on it, dark on white', T, async (t) => {
    const data = join(dataFolder({ 'spotdeskdata.js': DATA }), 'spotdeskdata.js');
    const { page, errors } = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': DATA }));
    await page.emulateMedia({ colorScheme: 'dark' });
    const cases = [
      ['A4', false, 'azimuthal'], ['A4', true, 'azimuthal'], ['Letter', true, 'world'], ['Letter', false, 'world'],
      ['Letter', true, 'azimuthal'], ['A4', false, 'world'],
    ];
    for (const [format, landscape, name] of cases) {
      const label = `${format}-${landscape ? 'landscape' : 'portrait'}-${name}`;
      assert.ok(await page.evaluate((n) => window.quarnelMap.setProjection(n), name));
      const pdf = await page.pdf({ format, landscape });
      const file = join(ensureArtifacts(), `print-${label}.pdf`);
      writeFileSync(file, pdf);
      const paper = landscape ? [...PAPER[format]].reverse() : PAPER[format];
      const { pages, box } = pdfPages(pdf);
      assert.equal(pages, 1, label);
      const pt = box.trim().split(/\s+/).map(Number);
      assert.ok(Math.abs(pt[2] - (paper[0] * 72) / 25.4) < 2 && Math.abs(pt[3] - (paper[1] * 72) / 25.4) < 2, `${label}: ${box}`);

      // The PDF itself, as Chromium's viewer draws it.
      const { img, page: sheet } = await viewPdf(chrome.browser, file, `print-${label}.png`);
      const k = (sheet.x1 - sheet.x0 + 1) / paper[0];
      assert.ok(Math.abs((sheet.y1 - sheet.y0 + 1) / k - paper[1]) < 3, `${label}: the page's proportions`);
      const at = chartOnPage(name, paper, k, sheet.x0, sheet.y0);
      for (const [x, y] of at.rim) {
        assert.ok(x > sheet.x0 && x < sheet.x1 && y > sheet.y0 && y < sheet.y1, `${label}: rim at ${x},${y} off the page`);
        assert.ok(near(img, x, y, 3, inked), `${label}: no rim drawn at ${x.toFixed(0)},${y.toFixed(0)}`);
      }
      assert.ok(near(img, at.home[0], at.home[1], 3, yellow), `${label}: no home star at ${at.home}`);
      const whole = inkIn(img, sheet.x0, sheet.y0, sheet.x1, sheet.y1);
      const title = inkIn(img, ...at.title);
      // White paper, light ink, dark words.
      assert.ok(whole.mean > 215 && whole.dark < 0.05, `${label}: ${JSON.stringify(whole)}`);
      assert.ok(lum(...img.at(sheet.x0 + 3, sheet.y1 - 3)) > 250, `${label}: paper not white`);
      assert.ok(title.min < 80 && title.dark > 0.01, `${label}: title ${JSON.stringify(title)}`);
      t.diagnostic(`${label}: page ${sheet.x1 - sheet.x0 + 1}x${sheet.y1 - sheet.y0 + 1} px, mean luminance `
        + `${whole.mean.toFixed(0)}, ${(whole.dark * 100).toFixed(2)}% dark, title darkest ${title.min.toFixed(0)}`);

      // The page in print media at the size of the paper's printable box.
      const area = { width: Math.floor((paper[0] - 20) * MM), height: Math.floor((paper[1] - 20) * MM) };
      const shown = await openPage(chrome.browser, pageFolder(), {
        ...area, suffix: `#data=${encodeURIComponent(pathToFileURL(data).href)}&proj=${name}`,
      });
      await shown.page.emulateMedia({ media: 'print', colorScheme: 'dark' });
      await shown.page.waitForFunction(() => document.querySelector('#print-chart #chart-rim'));
      const geo = await shown.page.evaluate(() => {
        const r = (sel) => {
          const b = document.querySelector(sel).getBoundingClientRect();
          return [b.left, b.top, b.right, b.bottom];
        };
        const shownElements = [...document.body.children].filter((e) => e.checkVisibility()).map((e) => e.id || e.tagName);
        return {
          rim: r('#chart-rim'), home: r('#chart-home'), title: r('#chart-title'), shownElements,
          scroll: document.documentElement.scrollHeight,
        };
      });
      assert.deepEqual(geo.shownElements, ['print-chart'], label);
      assert.ok(geo.scroll <= area.height, `${label}: ${geo.scroll} px high in ${area.height}`);
      for (const part of ['rim', 'home', 'title']) {
        const [x0, y0, x1, y1] = geo[part];
        assert.ok(x0 >= 0 && y0 >= 0 && x1 <= area.width && y1 <= area.height, `${label}: ${part} at ${geo[part]}`);
      }
      const png = await shown.page.screenshot({ path: join(ensureArtifacts(), `print-media-${label}.png`) });
      const shot = await pixels(chrome.browser, png);
      const all = inkIn(shot, 0, 0, shot.w, shot.h);
      const words = inkIn(shot, ...geo.title);
      assert.ok(all.mean > 215 && all.dark < 0.05 && words.min < 80, `${label} print media: ${JSON.stringify([all, words])}`);
      const [rx0, ry0, rx1, ry1] = geo.rim;
      for (const [x, y] of [[rx0, (ry0 + ry1) / 2], [rx1, (ry0 + ry1) / 2], [(rx0 + rx1) / 2, ry0], [(rx0 + rx1) / 2, ry1]]) {
        assert.ok(near(shot, x, y, 2, inked), `${label} print media: no rim at ${x},${y}`);
      }
      await shown.page.close();
    }
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('"Print chart" prints the chart; "Save as SVG" writes it, standalone, its title with the file\'s date', T, async (t) => {
    const dir = dataFolder({ 'spotdeskdata.js': DATA });
    const file = join(dir, 'spotdeskdata.js');
    const when = new Date(Date.UTC(2026, 2, 14, 9, 26, 30));
    utimesSync(file, when, when);
    const { page, errors } = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': DATA }));
    // Beside the page, run as a script: no date of its own to read.
    const loaded = await page.evaluate(() => window.quarnelMap.chartSvg());
    assert.match(loaded, /VK3XYZ \(QF22MF\) · loaded \d{4}-\d\d-\d\d \d\d:\d\d UTC; the data file&apos;s own date is not known/);
    // Picked: the file's own date.
    await page.evaluate(() => { window.quarnelMap.ready = false; });
    await page.setInputFiles('#file', file);
    await waitReady(page);
    await page.selectOption('#projection', 'azimuthal');
    const title = 'VK3XYZ (QF22MF) · data file of 2026-03-14 09:26 UTC';
    await page.evaluate(() => {
      window.printed = 0;
      window.print = () => { window.printed += 1; };
    });
    await page.click('#print-chart-button');
    assert.equal(await page.evaluate(() => window.printed), 1);
    assert.equal(await page.evaluate(() => document.querySelector('#print-chart #chart-title').textContent), title);

    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-svg')]);
    assert.equal(download.suggestedFilename(), 'chart-VK3XYZ-azimuthal.svg');
    const saved = readFileSync(await download.path(), 'utf8');
    assert.equal(saved, await page.evaluate(() => window.quarnelMap.chartSvg()));
    assert.match(saved, /^<\?xml version="1.0" encoding="UTF-8"\?>\n<svg xmlns="http:\/\/www.w3.org\/2000\/svg" viewBox="0 0 \d+ \d+"/);
    const path = join(ensureArtifacts(), 'chart-saved.svg');
    writeFileSync(path, saved);
    const read = spawnSync('xmllint', ['--nonet', '--xpath', 'string(//*[@id="chart-title"])', path], { encoding: 'utf8' });
    assert.equal(read.status, 0, read.stderr);
    assert.equal(read.stdout.replace(/\n$/, ''), title);
    // Drawn on its own, by another renderer where there is one.
    const rsvg = spawnSync('rsvg-convert', ['-w', '1000', '-o', join(ensureArtifacts(), 'chart-saved.png'), path]);
    t.diagnostic(rsvg.error ? 'rsvg-convert not installed: the saved chart was not drawn on its own'
      : `rsvg-convert drew the saved chart: exit ${rsvg.status}`);
    if (!rsvg.error) assert.equal(rsvg.status, 0, String(rsvg.stderr));
    assert.deepEqual(errors, []);
    await page.close();

    // Callsigns of any bytes: still one well-formed file.
    const hostile = await openPage(chrome.browser, pageFolder({ 'spotdeskdata.js': fixture('hostile') }));
    const text = await hostile.page.evaluate(() => window.quarnelMap.chartSvg());
    const hostilePath = join(ensureArtifacts(), 'chart-hostile.svg');
    writeFileSync(hostilePath, text);
    const got = spawnSync('xmllint', ['--nonet', '--xpath', 'string(//*[@id="chart-title"])', hostilePath], { encoding: 'utf8' });
    assert.equal(got.status, 0, got.stderr);
    assert.match(got.stdout, /^X\\"\ufffd<\/script>€\);alert\(1\);\/\/ \(no locator\) · loaded /);
    assert.ok(!text.includes('</script>'));
    await hostile.page.close();
  });

  test('100,000 stations: the chart in a moment, printed on one page', T, async (t) => {
    const { page, errors } = await openPage(chrome.browser, pageFolder());
    await page.evaluate(() => { window.quarnelMap.ready = false; });
    await page.setInputFiles('#file', { name: 'spotdeskdata.js', mimeType: 'text/javascript', buffer: exportFile(crowdEntries(100_000)) });
    await waitReady(page);
    const figures = [];
    for (const name of ['azimuthal', 'world']) {
      await page.evaluate((n) => window.quarnelMap.setProjection(n), name);
      const t0 = Date.now();
      const pdf = await page.pdf({ format: 'A4', landscape: true });
      const pdfMs = Date.now() - t0;
      assert.equal(pdfPages(pdf).pages, 1);
      const built = await page.evaluate(() => window.quarnelMap.chartMs());
      const svg = await page.evaluate(() => window.quarnelMap.chartSvg());
      assert.match(svg, /100,000 stations\. Great-circle paths: \d+ lines, one per 0\.5° of bearing/);
      figures.push(`${name}: chart built in ${built.toFixed(0)} ms, ${(svg.length / 1024).toFixed(0)} KiB, `
        + `page.pdf ${pdfMs} ms, PDF ${(pdf.length / 1024).toFixed(0)} KiB`);
      writeFileSync(join(ensureArtifacts(), `print-100k-${name}.pdf`), pdf);
    }
    t.diagnostic(`100k stations, A4 landscape: ${figures.join('; ')}`);
    await viewPdf(chrome.browser, join(ensureArtifacts(), 'print-100k-azimuthal.pdf'), 'print-100k-azimuthal.png');
    assert.deepEqual(errors, []);
    await page.close();
  });
});
