// The files in fixtures/ are what Quarnel's own writer made of the extracts
// beside them (tests/map_script_test.cpp holds the writer to them). The
// helper that makes the other tests' big lists must write the same bytes,
// and the strict reader must take every line of them as it stands.
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import { test } from 'node:test';
import { decodeCp1252 } from '../src/cp1252.js';
import { problemText } from '../src/panel.js';
import { parseSpotdeskBytes } from '../src/parse.js';
import { FIXTURES, FIXTURES_DIR, exportFile, fixture } from './helpers.mjs';

const text = (bytes) => decodeCp1252(Buffer.from(bytes, 'latin1'));

test('every extract in fixtures/ has its script and is listed here', () => {
  const named = (ext) => readdirSync(FIXTURES_DIR).filter((f) => f.endsWith(ext)).map((f) => f.slice(0, -ext.length));
  const listed = Object.keys(FIXTURES).sort();
  assert.deepEqual(named('.txt').sort(), listed);
  assert.deepEqual(named('.js').sort(), listed);
});

test('exportFile writes what Quarnel wrote, byte for byte', () => {
  for (const [name, { entries }] of Object.entries(FIXTURES)) {
    assert.equal(exportFile(entries).toString('latin1'), fixture(name).toString('latin1'), name);
  }
});

test('the strict reader takes every line Quarnel wrote but those it reports', () => {
  for (const [name, { entries, problems }] of Object.entries(FIXTURES)) {
    const res = parseSpotdeskBytes(fixture(name));
    assert.deepEqual(res.problems.map(problemText), problems, name);
    const reported = problems.map((p) => Number(/^line (\d+):/.exec(p)[1]));
    // Entry i is on line i + 3.
    const want = entries.map(([call, grid], i) => [i + 3, text(call), text(grid)])
      .filter(([line]) => !reported.includes(line));
    const got = [res.reference, ...res.stations].map((e) => [e.line, e.call, e.grid]);
    assert.deepEqual(got, want, name);
  }
});
