// Where stations go on the plane. `project([lon, lat])` gives plane
// coordinates (d3's projection in the page, anything in the tests).

import { centreOffset, hasPosition } from './geo.js';
import { parseLocator } from './maidenhead.js';

// The file rounds its corners to a hundredth of a degree.
const FILE_ROUNDING = 0.006;

// The middle of the box the entry's own locator names, when the file's
// corner lies in that locator's square (else the locator is not the one the
// position came from); null for anything else.
function locatorCentre(entry) {
  if (![4, 6, 8].includes(entry.grid.length)) return null;
  const box = parseLocator(entry.grid);
  if (!box.ok) return null;
  const square = parseLocator(entry.grid.slice(0, 4));
  const inside = (v, lo, hi) => v >= lo - FILE_ROUNDING && v <= hi + FILE_ROUNDING;
  if (!inside(entry.lat, square.south, square.north) || !inside(entry.lon, square.west, square.east)) return null;
  return [box.lat, box.lon];
}

// Where a station is drawn: the file's south-west corner, or the middle of
// its locator's box. The locator is exact where the file's corner is
// rounded, so neighbours a sub-square apart measure true from each other;
// the rounded corner moved by half a square serves when the locator cannot.
export function plotLatLon(entry, centres) {
  if (!centres) return [entry.lat, entry.lon];
  const exact = locatorCentre(entry);
  if (exact) return exact;
  const off = centreOffset(entry.grid);
  return [entry.lat + off.lat, Math.min(180, entry.lon + off.lon)];
}

// Each station's plane point, and its latitude and longitude as plotted.
export function placeStations(entries, project, centres) {
  const n = entries.length;
  const xs = new Float32Array(n);
  const ys = new Float32Array(n);
  const lats = new Float64Array(n);
  const lons = new Float64Array(n);
  for (let i = 0; i < n; i += 1) {
    const [lat, lon] = plotLatLon(entries[i], centres);
    const p = project([lon, lat]);
    xs[i] = p[0];
    ys[i] = p[1];
    lats[i] = lat;
    lons[i] = lon;
  }
  return { xs, ys, lats, lons };
}

// Where the reference is plotted, or null when it has no position.
export function referenceLatLon(entry, centres) {
  if (!entry || !hasPosition(entry.grid, entry.lat, entry.lon)) return null;
  const [lat, lon] = plotLatLon(entry, centres);
  return { lat, lon };
}

// The reference as drawn, or null when there is none; `usable` is false
// when it has no position.
export function placeReference(entry, project, centres) {
  if (!entry) return null;
  const usable = hasPosition(entry.grid, entry.lat, entry.lon);
  const [lat, lon] = plotLatLon(entry, centres);
  const p = project([lon, lat]);
  return { entry, usable, lat, lon, x: p[0], y: p[1] };
}
