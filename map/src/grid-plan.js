// What the Maidenhead grid layer draws for one view, in screen px: the
// lines of each level as SVG path data, and the labels that fit. The sums
// are in grid.js; this puts them to a view, with the labels kept clear of
// the stations, the home star and the range rings' labels. No DOM.

import { geoPath } from 'd3-geo';
import {
  DOT_CLEAR, LABEL_H, cellsIn, cornerRoom, cornerSpots, gridLevels, gridLines, labelBox, labelWidth, placeLabels,
  visibleRange,
} from './grid.js';
import { anyInBox } from './hit.js';
import { invertOnGlobe, screenProjection } from './projections.js';
import { STAR_CLEAR, ringsFor } from './rings.js';
import { refUsable } from './state.js';
import { toScreen } from './view.js';

// A box's corners on screen, north-west, north-east, south-west, south-
// east; null for one that is not drawn joined to the box's middle (the
// box straddles the edge of the world map, and that corner is drawn on
// the other side): the point half way there must land half way there.
function cornersOf(p, c, mid) {
  return [[-1, 1], [1, 1], [-1, -1], [1, -1]].map(([ex, ny]) => {
    const s = p([c.lon + ex * c.halfLon, c.lat + ny * c.halfLat]);
    const half = p([c.lon + (ex * c.halfLon) / 2, c.lat + (ny * c.halfLat) / 2]);
    if (!s || !half) return null;
    const off = Math.hypot(half[0] - (s[0] + mid[0]) / 2, half[1] - (s[1] + mid[1]) / 2);
    return off <= 0.25 * Math.hypot(s[0] - mid[0], s[1] - mid[1]) + 2 ? s : null;
  });
}

// A box's width and height on screen: the mean lengths of its sides (a
// sheared or turned box is no roomier than its sides), or what the corners
// there are span; null for fewer than two.
function sizeOf(corners) {
  const seen = corners.filter(Boolean);
  if (seen.length < 2) return null;
  const len = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1]);
  if (seen.length === 4) {
    const [nw, ne, sw, se] = corners;
    return { w: (len(nw, ne) + len(sw, se)) / 2, h: (len(nw, sw) + len(ne, se)) / 2 };
  }
  const span = (i) => Math.max(...seen.map((s) => s[i])) - Math.min(...seen.map((s) => s[i]));
  return { w: span(0), h: span(1) };
}

// Screen px per degree of latitude at the middle of the view, and the
// cosine of the latitude there.
function scaleAtMiddle(p, size) {
  const ll = invertOnGlobe(p, size.w / 2, size.h / 2);
  if (ll) {
    const lat = Math.max(-89, Math.min(89, ll[1]));
    const a = p([ll[0], lat - 0.5]);
    const b = p([ll[0], lat + 0.5]);
    if (a && b) return { ppd: Math.hypot(a[0] - b[0], a[1] - b[1]), cos: Math.cos((lat * Math.PI) / 180) };
  }
  return { ppd: (p.scale() * Math.PI) / 180, cos: 1 };
}

// { lines: { 2, 4, 6: path data or null }, labels: [{ x, y, text }] } for
// the state's view (labels centred on x, y), or null with the grid off.
export function planGrid(state) {
  if (!state.showGrid || !state.projection) return null;
  const { size } = state;
  const p = screenProjection(state.projection, state.view, size);
  const range = visibleRange((x, y) => invertOnGlobe(p, x, y), size.w, size.h);
  const scale = scaleAtMiddle(p, size);
  const levels = gridLevels(scale.ppd, scale.cos);
  const path = geoPath(p);
  const lines = {};
  for (const chars of [2, 4, 6]) {
    const want = range && levels.lines.includes(chars);
    lines[chars] = (want && path({ type: 'MultiLineString', coordinates: gridLines(chars, range) })) || null;
  }
  // The finest level that has boxes to label; nearest the middle first,
  // so that where labels would crowd, those the eye is on stay.
  let cells = [];
  for (let chars = levels.labels; range && chars >= 2 && !cells.length; chars -= 2) cells = cellsIn(chars, range);
  // Each label goes in a corner of its box, clear of every box's middle
  // (where a station of that locator is plotted), of the home star and
  // of the range rings' and bearings' labels, and where it can of the
  // stations' dots.
  const avoid = [];
  if (refUsable(state)) {
    const [hx, hy] = toScreen(state.view, state.ref.x, state.ref.y);
    avoid.push({ x: hx, y: hy, r: STAR_CLEAR });
  }
  const rings = ringsFor(state);
  const taken = rings ? rings.labels.map(labelBox) : [];
  const view = {
    x0: 0, y0: 0, x1: size.w, y1: size.h,
  };
  const items = [];
  for (const c of cells) {
    const mid = p([c.lon, c.lat]);
    if (!mid || invertOnGlobe(p, mid[0], mid[1]) === null) continue;
    // A box too small on screen for the letters themselves (the fields
    // round a pole) gets none: they would only name the box next to it.
    // One with room keeps its middle clear (a box of fields with the whole
    // world in a small window has none: a label there is bound to cover it).
    const corners = cornersOf(p, c, mid);
    const room = sizeOf(corners);
    if (!room || room.w < labelWidth(c.label) - 6 || room.h < LABEL_H - 4) continue;
    if (cornerRoom(room.w, room.h, c.label.length)) avoid.push({ x: mid[0], y: mid[1], r: DOT_CLEAR });
    // The first spot with no dot under it goes first; the rest keep their
    // order (one look per box where the north-west corner is clear).
    const spots = cornerSpots(corners, mid, c.label, view);
    const dotted = (spot) => anyInBox(state.grid, state.view, labelBox({ ...spot, text: c.label }), DOT_CLEAR);
    const free = spots.findIndex((spot) => !dotted(spot));
    if (free > 0) spots.unshift(...spots.splice(free, 1));
    items.push({
      text: c.label, at: spots, d: (mid[0] - size.w / 2) ** 2 + (mid[1] - size.h / 2) ** 2,
    });
  }
  items.sort((a, b) => a.d - b.d);
  const labels = placeLabels(items, size.w, size.h, { taken, avoid }).map(({ x, y, text }) => ({ x, y, text }));
  return { lines, labels };
}
