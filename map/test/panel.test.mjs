// The panel's words and the callsign search, straight from Node.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { buildHitGrid } from '../src/hit.js';
import {
  formatLat, formatLon, problemText, referenceNote, stationDetails, statusText,
} from '../src/panel.js';
import { placeReference, placeStations } from '../src/place.js';
import { findMatches, matchCountText } from '../src/search.js';
import { createState } from '../src/state.js';

const project = ([lon, lat]) => [lon + 180, 90 - lat];

function stateFor(reference, stations, { centres = false, selected = -1 } = {}) {
  const state = createState();
  state.centres = centres;
  state.selected = selected;
  state.plotted = stations;
  Object.assign(state, placeStations(stations, project, centres));
  state.grid = buildHitGrid(state.xs, state.ys, 360, 180);
  state.ref = placeReference(reference, project, centres);
  return state;
}

const at = (call, grid, lat, lon, line) => ({ call, grid, lat, lon, line });
const REF = at('VK3ABC', 'QF22LE', -37.83, 144.92, 3);
const ADL = at('VK5DEF', 'PF95', -35, 138, 4);
const LON = at('G4BBB', 'IO91', 51, -2, 5);

test('a station: callsign, locator, position, distance and bearing', () => {
  const d = stationDetails(stateFor(REF, [ADL, LON]), 0);
  assert.equal(d.title, 'Station');
  assert.equal(d.fields.call, 'VK5DEF');
  assert.equal(d.fields.grid, 'PF95');
  assert.equal(d.fields.lat, '35.00° S');
  assert.equal(d.fields.lon, '138.00° E');
  // About 699 km towards the west-north-west (worked by hand elsewhere).
  assert.match(d.fields.distance, /^69\d\.\d km$/);
  assert.match(d.fields.bearing, /^29\d\.\d°$/);
  // The long way: 40,030 km less, the opposite way, rounded alike.
  const km = parseFloat(d.fields.distance);
  const deg = parseFloat(d.fields.bearing);
  assert.ok(Math.abs(parseFloat(d.fields.longDistance) - (40030 - km)) <= 0.1, d.fields.longDistance);
  assert.ok(Math.abs(parseFloat(d.fields.longBearing) - ((deg + 180) % 360)) <= 0.1, d.fields.longBearing);
  assert.match(d.fields.longDistance, /^393\d\d\.\d km$/);
  assert.equal(d.more, 'Listed on line 4 of the file.');
});

test('centres: three decimals, moved by half a square', () => {
  const d = stationDetails(stateFor(REF, [ADL], { centres: true, selected: 0 }), 0);
  assert.equal(d.title, 'Station (selected)');
  assert.equal(d.fields.lat, '34.500° S');
  assert.equal(d.fields.lon, '139.000° E');
});

test('the reference, a reference with no position, and shared spots', () => {
  let d = stationDetails(stateFor(REF, [ADL]), -2);
  assert.equal(d.title, 'Reference station');
  assert.equal(d.fields.distance, '—');
  assert.match(d.more, /measured from here/);
  const noRef = stateFor(at('', '', 0, 0, 3), [ADL, { ...ADL, call: 'VK5XX', line: 5 }, LON]);
  d = stationDetails(noRef, 0);
  assert.equal(d.fields.distance, '—');
  assert.equal(d.fields.bearing, '—');
  assert.equal(d.fields.longDistance, '—');
  assert.equal(d.fields.longBearing, '—');
  assert.equal(d.more, 'Listed on line 4 of the file. No distance: the reference has no position. 1 more station on the same spot.');
  assert.equal(stationDetails(noRef, 2).more, 'Listed on line 5 of the file. No distance: the reference has no position.');
  assert.equal(stationDetails(stateFor(at('', '', 0, 0, 3), [{ ...ADL, call: '', grid: 'PF95' }]), 0).fields.call, '(none)');
  assert.equal(stationDetails(noRef, -1), null);
});

test('latitude and longitude by hemisphere', () => {
  const cases = [
    // value, digits, latitude, longitude
    [-37.83, 2, '37.83° S', '37.83° W'],
    [51.5, 3, '51.500° N', '51.500° E'],
    [0, 2, '0.00°', '0.00°'],
    [-0.004, 2, '0.00°', '0.00°'], // rounds to nothing: no hemisphere
    [-0.005, 3, '0.005° S', '0.005° W'],
    [180, 2, '180.00° N', '180.00° E'],
  ];
  for (const [v, digits, lat, lon] of cases) {
    assert.equal(formatLat(v, digits), lat, `${v}`);
    assert.equal(formatLon(v, digits), lon, `${v}`);
  }
});

test('problems name the line, or stand alone', () => {
  assert.equal(problemText({ line: 12, level: 'error', reason: 'unexpected empty line' }), 'line 12: unexpected empty line');
  assert.equal(problemText({ line: null, level: 'warning', reason: 'no reference station' }), 'No reference station');
});

test('status line and the note about the reference', () => {
  const result = (stations, problems) => ({ stations, problems });
  const err = { level: 'error' };
  const warn = { level: 'warning' };
  const short = at('X1', 'QF', 0, 0, 9);
  const cases = [
    [REF, [ADL], [], 'the file a.js', '1 station from the file a.js. Reference: VK3ABC at QF22LE.'],
    [REF, [ADL, LON], [err, warn, err], 'x',
      '2 stations from x. 2 lines skipped (listed below). Reference: VK3ABC at QF22LE.'],
    [REF, [ADL], [err], 'x', '1 station from x. 1 line skipped (listed below). Reference: VK3ABC at QF22LE.'],
    [null, [], [], 'x', '0 stations from x.'],
  ];
  for (const [ref, plotted, problems, source, want] of cases) {
    assert.equal(statusText(result(plotted, problems), stateFor(ref, plotted), source), want);
  }
  const withShort = stateFor(REF, [ADL]);
  assert.match(statusText(result([ADL, short], []), withShort, 'x'), /1 with a locator too short for a position is not plotted/);
  assert.equal(referenceNote(stateFor(REF, [ADL])), '');
  assert.match(referenceNote(stateFor(at('', '', 0, 0, 3), [ADL])), /no usable position/);
  assert.match(referenceNote(stateFor(null, [ADL])), /no reference station/);
});

test('search by prefix, any case, trimmed', () => {
  const calls = ['VK3ABC', 'VK5DEF', 'G4BBB', 'VK3XYZ'];
  const cases = [
    ['vk', [0, 1, 3]],
    [' VK3 ', [0, 3]],
    ['g4bbb', [2]],
    ['BBB', []],
    ['', []],
    ['  ', []],
  ];
  for (const [q, want] of cases) assert.deepEqual(findMatches(calls, q), want, q);
  assert.equal(matchCountText('vk', [0, 1]), '2 found');
  assert.equal(matchCountText('qq', []), 'no match');
  assert.equal(matchCountText(' ', []), '');
});
