// KML and GPX as written for other tools, checked by a real validator
// (xmllint, Debian's libxml2-utils) against the schemas' rules, from Node.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { toGpx, toKml, xmlText } from '../src/export.js';
import { xmlProblems } from './helpers.mjs';

const dir = mkdtempSync(join(tmpdir(), 'quarnel-xml-'));
after(() => rmSync(dir, { recursive: true, force: true }));

// The text of the n-th (1-based) element named `name`, as a reader gets it.
function textOf(text, name, n) {
  const file = join(dir, 'read.xml');
  writeFileSync(file, text);
  const out = execFileSync('xmllint', ['--nonet', '--xpath', `string((//*[local-name()='${name}'])[${n}])`, file],
    { encoding: 'utf8' });
  // xmllint ends what it prints with a line end of its own.
  return out.replace(/\n$/, '');
}

const FROM = { call: 'VK3XYZ', grid: 'QF22MF' };
const paths = (km, bearing) => ({ short: { km, bearing }, long: { km: 40030 - km, bearing: (bearing + 180) % 360 } });
const HOSTILE = [
  '<img src=x onerror=alert(1)>',
  'A&B]]><!--"\'',
  'VK\u0001CT\u001fL\u007fX',
  'DL\u20ac\u0081\u00e9\u00ff',
  '\ud800LONE',
];
const ROWS = [
  { call: 'VK5DEF', grid: 'PF95', lat: -34.5, lon: 139, paths: paths(699.3, 292.1) },
  // On 180 itself, which GPX writes as -180.
  { call: 'ZL0ZZ', grid: 'AE00', lat: -44.5, lon: 180, paths: paths(2790.4, 110) },
  ...HOSTILE.map((call, i) => ({ call, grid: `QF2${i}<&`, lat: -37.5 + i, lon: -179.99 + i, paths: null })),
];

test('KML 2.2 and GPX 1.1 validate, hostile callsigns and all', () => {
  for (const [write, xsd] of [[toKml, 'kml-2.2-subset.xsd'], [toGpx, 'gpx-1.1-subset.xsd']]) {
    const text = write(ROWS, FROM, 'Stations near <QF22> & "home"');
    assert.equal(xmlProblems(text, xsd), '', `${xsd}\n${text}`);
    assert.ok(text.startsWith('<?xml version="1.0" encoding="UTF-8"?>\n'));
    // Nothing but escaped markup where the callsigns went.
    assert.ok(!text.includes('<img') && !text.includes('<!--') && !text.includes(']]>'), text);
    // Empty, too.
    assert.equal(xmlProblems(write([], null, 'none'), xsd), '', xsd);
  }
  // Checked against the rules, not just for being XML: these must fail.
  const gpx = toGpx(ROWS.slice(0, 1), FROM, 'x');
  assert.notEqual(xmlProblems(gpx.replace(' version="1.1"', ''), 'gpx-1.1-subset.xsd'), '');
  assert.notEqual(xmlProblems(gpx.replace('lon="139.00000"', 'lon="180.00000"'), 'gpx-1.1-subset.xsd'), '');
  assert.notEqual(xmlProblems(gpx.replace(/<cmt>.*<\/cmt>(<desc>.*<\/desc>)/, '$1<cmt>PF95</cmt>'), 'gpx-1.1-subset.xsd'), '');
  const kml = toKml(ROWS.slice(0, 1), FROM, 'x');
  assert.notEqual(xmlProblems(kml.replace('http://www.opengis.net/kml/2.2', 'http://example.org/kml'), 'kml-2.2-subset.xsd'), '');
});

test('what a reader gets back: the callsign as given, the words of the description', () => {
  const kml = toKml(ROWS, FROM, 'Stations in view');
  const gpx = toGpx(ROWS, FROM, 'Stations in view');
  // Element 1 of each kind is the document's; the stations follow.
  assert.equal(textOf(gpx, 'name', 2), 'VK5DEF');
  assert.equal(textOf(gpx, 'cmt', 1), 'PF95');
  assert.equal(textOf(gpx, 'desc', 1),
    'Locator PF95, 34.500° S 139.000° E. From VK3XYZ (QF22MF): 699.3 km at 292.1° short path, 39330.7 km at 112.1° long path.');
  assert.match(gpx, /<wpt lat="-44.50000" lon="-180.00000">/);
  assert.match(kml, /<coordinates>180.00000,-44.50000<\/coordinates>/);
  assert.equal(textOf(kml, 'name', 4), HOSTILE[0]);
  assert.equal(textOf(gpx, 'name', 5), HOSTILE[1]);
  // Characters XML cannot hold at all become U+FFFD; the rest are kept.
  assert.equal(textOf(gpx, 'name', 6), 'VK\ufffdCT\ufffdL\u007fX');
  assert.equal(textOf(gpx, 'name', 7), HOSTILE[3]);
  assert.equal(textOf(gpx, 'name', 8), '\ufffdLONE');
  // Google Earth reads a description as HTML: it must arrive as text.
  assert.match(textOf(kml, 'description', 3), /^Locator QF20&lt;&amp;, .* On the same spot as VK3XYZ/);
  assert.equal(xmlText('\ud83d\ude00<'), '\ud83d\ude00&lt;');
});
