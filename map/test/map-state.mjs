// The page's state for a list of [call, locator] pairs, the first the
// reference, as main.js builds it (stations at their squares' middles),
// for Node tests of what a view draws.
import { buildHitGrid } from '../src/hit.js';
import { parseLocator } from '../src/maidenhead.js';
import { placeReference, placeStations, referenceLatLon } from '../src/place.js';
import { makeProjection, screenProjection, seamOf } from '../src/projections.js';
import { createState } from '../src/state.js';
import { centreOn } from '../src/view.js';

// What the file holds: the south-west corner, to two decimals.
function entry([call, grid]) {
  const b = parseLocator(grid.slice(0, 6));
  return {
    call, grid, lat: Number(b.south.toFixed(2)), lon: Number(b.west.toFixed(2)),
  };
}

export function mapState(pairs, {
  w = 980, h = 657, projection = 'world', showGrid = true, units = 'km',
} = {}) {
  const s = createState();
  s.size = { w, h, dpr: 1 };
  s.projectionName = projection;
  s.showGrid = showGrid;
  s.units = units;
  s.centres = true;
  const [ref, ...rest] = pairs.map(entry);
  s.loaded = {
    reference: ref, stations: rest, problems: [], source: 'test',
  };
  s.plotted = rest;
  const centre = referenceLatLon(ref, true);
  s.projection = makeProjection(projection, s.size, centre);
  s.seam = seamOf(projection, centre);
  Object.assign(s, placeStations(rest, s.projection, true));
  s.ref = placeReference(ref, s.projection, true);
  s.grid = buildHitGrid(s.xs, s.ys, w, h);
  return s;
}

// The state zoomed to k with (lat, lon) in the middle of the view.
export function lookAt(state, lat, lon, k) {
  const [x, y] = state.projection([lon, lat]);
  return { ...state, view: centreOn({ k: 1, x: 0, y: 0 }, state.size, x, y, k) };
}

// Where (lat, lon) is on screen in the state's view.
export function onScreen(state, lat, lon) {
  return screenProjection(state.projection, state.view, state.size)([lon, lat]);
}
