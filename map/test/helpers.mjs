// Shared by the browser tests: Debian's Chromium driven headless through
// playwright-core, the built page copied to a temp folder, the files
// Quarnel's own writer made (fixtures/), and lists written the way "Create
// Js" writes them (Windows-1252, CR LF) for sizes no fixture has.
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { after, before } from 'node:test';

export const MAP_DIR = join(dirname(fileURLToPath(import.meta.url)), '..');
export const DIST_PAGE = join(MAP_DIR, 'dist', 'index.html');
export const ARTIFACTS = join(MAP_DIR, 'test-artifacts');
export const CHROMIUM = process.env.QUARNEL_CHROMIUM || '/usr/bin/chromium';
export const FIXTURES_DIR = join(MAP_DIR, 'test', 'fixtures');

// Each fixtures/NAME.js as Quarnel wrote it of fixtures/NAME.txt: the
// entries it holds, element 0 (the reference) first, as bytes (one
// character each), and what the strict reader reports of it.
export const FIXTURES = {
  stations: {
    entries: [
      ['VK3XYZ', 'QF22MF'], ['VK3XYZ', 'QF22MF'], ['VK3ABC', 'QF22LE'], ['VK5DEF', 'PF95'],
      ['JA1AAA', 'PM95'], ['G4BBB', 'IO91'], ['OZ1\xd8AB', 'JO65'], ['W6CCC', 'CM87'],
    ],
    problems: [],
  },
  'reference-unlisted': {
    entries: [['VK3XYZ', ''], ['VK3ABC', 'QF22LE'], ['VK5DEF', 'PF95']],
    problems: [],
  },
  hostile: {
    entries: [
      ['X\\"\x01</script>\x80);alert(1);//', ''],
      ['<IMG SRC=X ONERROR=WINDOW.__PWNED=1>', 'QF22LE'],
      ['VK3BS\\', 'PF95'],
      ['VK\x01CT\x1fL\x7fX', 'PM95'],
      ['DL\x80\x9f\xe9\xff\x81', 'JO62'],
      ['VK3 Q T', 'QF21'],
      ['VK3ACC', 'QF22L\xe9'],
      ['VK0OFF', 'ZZ99'],
      ['VK3LOC', 'QF2\\'],
    ],
    problems: ['line 10: position off the globe (the locator is not a real one)'],
  },
  'near-zero': {
    entries: [
      ['', ''], ['5N0ZZZ', 'JJ00AA'], ['5N0SWW', 'II99XX'], ['9G0NEE', 'JJ00BB'], ['5N0WST', 'IJ90XA'],
      ['9G0HLF', 'II99AD'], ['9G0UPP', 'JJ00AD'], ['5N0FIV', 'JJ00X'], ['5N0SHT', 'JJ0'],
    ],
    problems: [],
  },
};

export function fixture(name) {
  return readFileSync(join(FIXTURES_DIR, `${name}.js`));
}

export async function launch() {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    timeout: 60_000,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}

// Chromium for the suite this is called in: started before its tests once
// the built page and the browser are there, closed after them, with the
// folders they made.
export function chromiumForSuite() {
  const chrome = { browser: null };
  before(async () => {
    assert.ok(existsSync(DIST_PAGE), 'dist/index.html missing: run scripts/map-build first');
    assert.ok(existsSync(CHROMIUM), `${CHROMIUM} missing (Debian package chromium)`);
    chrome.browser = await launch();
  });
  after(async () => {
    if (chrome.browser) await chrome.browser.close();
    removeFolders();
  });
  return chrome;
}

const made = [];

// A temp folder holding the page and, when given, files beside it.
export function pageFolder(files = {}) {
  const dir = mkdtempSync(join(tmpdir(), 'quarnel-map-'));
  made.push(dir);
  copyFileSync(DIST_PAGE, join(dir, 'index.html'));
  for (const [name, bytes] of Object.entries(files)) writeFileSync(join(dir, name), bytes);
  return dir;
}

// A temp folder holding files in a subfolder `sub` (which may have spaces
// and such in its name); returns the subfolder.
export function dataFolder(files, sub = 'data') {
  const dir = mkdtempSync(join(tmpdir(), 'quarnel-data-'));
  made.push(dir);
  const where = join(dir, sub);
  mkdirSync(where, { recursive: true });
  for (const [name, bytes] of Object.entries(files)) writeFileSync(join(where, name), bytes);
  return where;
}

export function removeFolders() {
  while (made.length) rmSync(made.pop(), { recursive: true, force: true });
}

// Lines joined with CR LF, as Windows-1252 bytes (latin1 covers the
// characters the fixtures use).
export function exportBytes(lines) {
  return Buffer.from(`${lines.join('\r\n')}\r\n`, 'latin1');
}

// The exporter's quoting: \ and " escaped, bytes below 32 as \xHH.
export function jsString(text) {
  let out = '"';
  for (const ch of text) {
    const c = ch.charCodeAt(0);
    if (ch === '\\' || ch === '"') out += `\\${ch}`;
    else if (c < 32) out += `\\x${c.toString(16).toUpperCase().padStart(2, '0')}`;
    else out += ch;
  }
  return `${out}"`;
}

export function fixed2(v, sep = '.') {
  const s = (Math.round(Math.abs(v) * 100) / 100).toFixed(2);
  const neg = v < 0 && s !== '0.00';
  return `${neg ? '-' : ''}${s.replace('.', sep)}`;
}

// The south-west corner of a 4- or 6-character locator. Only a-z are
// upper-cased, as Quarnel does: toUpperCase would also turn an accented
// letter into another code.
export function gridCorner(grid) {
  const c = (i) => {
    const code = grid.charCodeAt(i);
    return code >= 97 && code <= 122 ? code - 32 : code;
  };
  let lon = (c(0) - 65) * 20 + (c(2) - 48) * 2 - 180;
  let lat = (c(1) - 65) * 10 + (c(3) - 48) - 90;
  if (grid.length >= 5) lon += ((c(4) - 65) * 5) / 60;
  if (grid.length >= 6) lat += ((c(5) - 65) * 2.5) / 60;
  return { lat, lon };
}

// The 6-character locator of the square holding a position.
export function locatorOf(lat, lon) {
  const x = Math.min(359.9999, Math.max(0, lon + 180));
  const y = Math.min(179.9999, Math.max(0, lat + 90));
  const A = (n) => String.fromCharCode(65 + n);
  return A(Math.floor(x / 20)) + A(Math.floor(y / 10))
    + Math.floor((x % 20) / 2) + Math.floor(y % 10)
    + A(Math.floor(((x % 2) * 60) / 5)) + A(Math.floor(((y % 1) * 60) / 2.5));
}

export function elementLine(i, call, grid, lat, lon, sep = '.') {
  return `r[${i}]=new Array(${jsString(call)},${jsString(grid)},${fixed2(lat, sep)},${fixed2(lon, sep)});`;
}

// A whole file from [call, grid] pairs, element 0 first.
export function exportFile(entries, sep = '.') {
  const lines = [`r=new Array(${entries.length});`, ''];
  entries.forEach(([call, grid], i) => {
    const p = grid.length >= 4 ? gridCorner(grid) : { lat: 0, lon: 0 };
    lines.push(elementLine(i, call, grid, p.lat, p.lon, sep));
  });
  return exportBytes(lines);
}

// The page's address suffix naming a data file, as Quarnel's "Show Map"
// writes it: the file's URL, percent-encoded, after ?data= or #data=.
export function dataSuffix(file, mark = '?') {
  return `${mark}data=${encodeURIComponent(pathToFileURL(file).href)}`;
}

// "37.81° S" as -37.81.
export function degrees(text) {
  const m = /^(\d+(?:\.\d+)?)°(?: ([NSEW]))?$/.exec(text);
  if (!m) throw new Error(`not a latitude or longitude: ${text}`);
  return m[2] === 'S' || m[2] === 'W' ? -Number(m[1]) : Number(m[1]);
}

// `suffix` goes after the page's file URL: a query and/or a fragment.
export async function openPage(browser, dir, { width = 1280, height = 760, suffix = '' } = {}) {
  const page = await browser.newPage({ viewport: { width, height } });
  page.setDefaultTimeout(15_000);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  // Anything the page's content security policy stops is recorded.
  await page.addInitScript(() => {
    window.__cspViolations = [];
    document.addEventListener('securitypolicyviolation', (e) => {
      window.__cspViolations.push(`${e.violatedDirective} ${e.blockedURI}`);
    });
  });
  await page.goto(pathToFileURL(join(dir, 'index.html')).href + suffix);
  await waitReady(page);
  return { page, errors };
}

export async function waitReady(page) {
  await page.waitForFunction(() => window.quarnelMap && window.quarnelMap.ready, null, { timeout: 30_000 });
}

export async function infoFields(page) {
  return page.evaluate(() => {
    const out = {};
    for (const dd of document.querySelectorAll('#info-fields [data-field]')) out[dd.dataset.field] = dd.textContent;
    return out;
  });
}

export async function clickStation(page, call) {
  const at = await page.evaluate((c) => window.quarnelMap.locate(c), call);
  if (!at) throw new Error(`no station ${call} on the map`);
  await page.mouse.click(at.x, at.y);
  return at;
}

export function ensureArtifacts() {
  mkdirSync(ARTIFACTS, { recursive: true });
  return ARTIFACTS;
}

// Distance and initial bearing by unit vectors: a different route from the
// page's haversine and atan2 formula, so the two check each other.
export function vectorDistanceBearing(lat1, lon1, lat2, lon2, radius = 6371) {
  const d2r = Math.PI / 180;
  const unit = (lat, lon) => [
    Math.cos(lat * d2r) * Math.cos(lon * d2r),
    Math.cos(lat * d2r) * Math.sin(lon * d2r),
    Math.sin(lat * d2r),
  ];
  const a = unit(lat1, lon1);
  const b = unit(lat2, lon2);
  const dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  const cross = [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
  const angle = Math.atan2(Math.hypot(...cross), dot);
  const p = lat1 * d2r;
  const l = lon1 * d2r;
  const north = [-Math.sin(p) * Math.cos(l), -Math.sin(p) * Math.sin(l), Math.cos(p)];
  const east = [-Math.sin(l), Math.cos(l), 0];
  const dir = b.map((v, i) => v - dot * a[i]);
  const dn = dir[0] * north[0] + dir[1] * north[1] + dir[2] * north[2];
  const de = dir[0] * east[0] + dir[1] * east[1] + dir[2] * east[2];
  const bearing = ((Math.atan2(de, dn) * 180) / Math.PI + 360) % 360;
  return { km: angle * radius, bearing };
}

export async function cspViolations(page) {
  return page.evaluate(() => window.__cspViolations);
}

// xmllint's verdict on XML text against one of test/xsd's schemas: '' when
// it validates, else what xmllint says.
export function xmlProblems(text, xsd) {
  const dir = mkdtempSync(join(tmpdir(), 'quarnel-xml-'));
  try {
    const file = join(dir, 'out.xml');
    writeFileSync(file, text);
    const r = spawnSync('xmllint', ['--noout', '--nonet', '--schema', join(MAP_DIR, 'test', 'xsd', xsd), file],
      { encoding: 'utf8' });
    if (r.error) throw new Error(`xmllint did not run (Debian package libxml2-utils): ${r.error.message}`);
    return r.status === 0 ? '' : r.stderr;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// A deterministic crowd of n stations after the reference VK3XYZ, bunched
// where operators are: south-east Australia, Europe, North America and
// Japan, with a few everywhere else. [call, locator] pairs.
export function crowdEntries(n) {
  let seed = 12345;
  const rand = () => {
    seed = (seed + 0x6d2b79f5) | 0;
    let z = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    z = (z + Math.imul(z ^ (z >>> 7), 61 | z)) ^ z;
    return ((z ^ (z >>> 14)) >>> 0) / 4294967296;
  };
  const spread = (s) => (rand() + rand() + rand() - 1.5) * s;
  const centres = [[-35, 147, 5, 8], [50, 10, 8, 14], [40, -90, 8, 20], [36, 138, 3, 4]];
  const entries = [['VK3XYZ', 'QF22MF']];
  for (let i = 1; i <= n; i += 1) {
    const c = centres[Math.floor(rand() * centres.length)];
    const [lat, lon] = rand() < 0.1
      ? [rand() * 140 - 60, rand() * 360 - 180]
      : [c[0] + spread(c[2]), c[1] + spread(c[3])];
    entries.push([`T${i}`, locatorOf(lat, lon)]);
  }
  return entries;
}
