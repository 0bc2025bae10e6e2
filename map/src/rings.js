// Where the range rings, the bearing marks and their labels go on the map
// centred on home, in screen px for one view. On that map a ring round
// home is a true circle and a bearing a straight ray, so both are worked
// out on screen directly: only the rings that cross the view cost
// anything, however far in the map is zoomed. No DOM.

import { EARTH_RADIUS_KM } from './geo.js';
import { LABEL_H, labelBox, labelWidth, placeLabels } from './grid.js';
import { screenProjection } from './projections.js';
import {
  bearingTicks, kmPerUnit, ringLabel, ringStep, unitsOf,
} from './scale.js';
import { refUsable } from './state.js';

export const RIM_KM = Math.PI * EARTH_RADIUS_KM;
// The home star's reach; no mark or label is put over it.
export const STAR_CLEAR = 14;
const TICK_MAJOR = 10;
const TICK_MINOR = 5;
// Ticks end this far inside the view's edge; labels keep this far from a tick.
const EDGE = 1.5;
const TICK_GAP = 3;
// A ring this close to the rim would only thicken it.
const RIM_GAP = 6;
// Off-screen home: rays this far either side of the view's middle are
// tried for the ring labels, nearest first.
const RAY_TRIES = [0, -10, 10, -20, 20, -30, 30, -45, 45, -60, 60];
// Home on screen: the diagonals, south-east first (away from where
// north-up eyes start reading).
const DIAGONALS = [135, 45, 225, 315];

const RAD = Math.PI / 180;
const unit = (bearing) => [Math.sin(bearing * RAD), -Math.cos(bearing * RAD)];

// The stretch [t0, t1] (t0 >= 0) of the ray from (x, y) along (ux, uy)
// inside the box { x0, y0, x1, y1 }, or null when it misses it.
export function rayInBox(x, y, ux, uy, box) {
  let t0 = 0;
  let t1 = Infinity;
  for (const [p, u, lo, hi] of [[x, ux, box.x0, box.x1], [y, uy, box.y0, box.y1]]) {
    if (Math.abs(u) < 1e-12) {
      if (p < lo || p > hi) return null;
    } else {
      const a = (lo - p) / u;
      const b = (hi - p) / u;
      t0 = Math.max(t0, Math.min(a, b));
      t1 = Math.min(t1, Math.max(a, b));
    }
  }
  return t0 <= t1 ? [t0, t1] : null;
}

// The stretches of the circle round (cx, cy) of radius r that are inside
// the box, as [from, to] bearings in degrees (to > from, to - from <= 360).
export function arcsInBox(cx, cy, r, box) {
  const inside = (b) => {
    const [ux, uy] = unit(b);
    const x = cx + r * ux;
    const y = cy + r * uy;
    return x >= box.x0 && x <= box.x1 && y >= box.y0 && y <= box.y1;
  };
  // Where the circle meets each edge's line: x = cx + r sin b, y = cy - r cos b.
  const cuts = [];
  for (const [edge, sine] of [[box.x0, true], [box.x1, true], [box.y0, false], [box.y1, false]]) {
    const v = sine ? (edge - cx) / r : (cy - edge) / r;
    if (v < -1 || v > 1) continue;
    const a = (sine ? Math.asin(v) : Math.acos(v)) / RAD;
    const both = sine ? [a, 180 - a] : [a, -a];
    for (const b of both) cuts.push(((b % 360) + 360) % 360);
  }
  if (!cuts.length) return inside(0) ? [[0, 360]] : [];
  cuts.sort((a, b) => a - b);
  const out = [];
  for (let i = 0; i < cuts.length; i += 1) {
    const from = cuts[i];
    const to = i + 1 < cuts.length ? cuts[i + 1] : cuts[0] + 360;
    if (to - from < 1e-9) continue;
    if (!inside((from + to) / 2)) continue;
    // Joined to the one before when they meet, so that a ring in view
    // all round is one piece.
    const last = out[out.length - 1];
    if (last && Math.abs(last[1] - from) < 1e-9) last[1] = to;
    else out.push([from, to]);
  }
  if (out.length > 1 && Math.abs(out[out.length - 1][1] - (out[0][0] + 360)) < 1e-9) {
    out[0] = [out[out.length - 1][0], out[0][1] + 360];
    out.pop();
  }
  return out;
}

// SVG path data for arcs of a circle, as lines short enough that the
// circle looks round (within a quarter px) at any radius.
export function arcsPath(cx, cy, r, arcs) {
  const stepDeg = Math.min(10, (Math.sqrt(2 * r) / r) / RAD);
  let d = '';
  for (const [from, to] of arcs) {
    const n = Math.max(1, Math.ceil((to - from) / stepDeg));
    for (let i = 0; i <= n; i += 1) {
      const [ux, uy] = unit(from + ((to - from) * i) / n);
      d += `${i ? 'L' : 'M'}${(cx + r * ux).toFixed(1)},${(cy + r * uy).toFixed(1)}`;
    }
  }
  return d;
}

// How far a label's box reaches from its middle along (ux, uy).
function reach(text, ux, uy) {
  return (Math.abs(ux) * labelWidth(text)) / 2 + (Math.abs(uy) * LABEL_H) / 2;
}

// The rings, bearing marks and labels for home at (cx, cy) on a w x h
// view where one km is pxPerKm screen px. `taken`: label boxes already on
// the map, which these labels must not cover.
// Returns { step, units, rings: [{ r, n, text }], ringsPath, ticksPath,
// labels: [{ x, y, text, kind: 'bearing' | 'ring' }] }.
export function planRings({
  cx, cy, pxPerKm, w, h, units = 'km', taken = [],
}) {
  const u = unitsOf(units);
  const step = ringStep(pxPerKm, u);
  const stepPx = step * kmPerUnit(u) * pxPerKm;
  const rimPx = RIM_KM * pxPerKm;
  const view = { x0: 0, y0: 0, x1: w, y1: h };
  const homeInView = cx >= 0 && cy >= 0 && cx <= w && cy <= h;

  // Rings that cross the view: between its nearest and farthest points.
  const near = Math.hypot(Math.max(0, -cx, cx - w), Math.max(0, -cy, cy - h));
  const far = Math.max(Math.hypot(cx, cy), Math.hypot(cx - w, cy), Math.hypot(cx, cy - h), Math.hypot(cx - w, cy - h));
  const rings = [];
  let ringsPath = '';
  const pad = { x0: -2, y0: -2, x1: w + 2, y1: h + 2 };
  const n1 = Math.floor(Math.min(far, rimPx - RIM_GAP) / stepPx);
  for (let n = Math.max(1, Math.ceil(near / stepPx)); n <= n1; n += 1) {
    const r = n * stepPx;
    const arcs = arcsInBox(cx, cy, r, pad);
    if (!arcs.length) continue;
    rings.push({ r, n, text: ringLabel(n, step, u) });
    ringsPath += arcsPath(cx, cy, r, arcs);
  }

  // Bearing marks where each bearing leaves the view or meets the rim,
  // whichever comes first: round the rim when it is in view, along the
  // view's edge when zoomed in; the label just inside the tick.
  const inner = { x0: EDGE, y0: EDGE, x1: w - EDGE, y1: h - EDGE };
  let ticksPath = '';
  const bearingItems = [];
  for (const { bearing, major, label } of bearingTicks()) {
    const [ux, uy] = unit(bearing);
    const span = rayInBox(cx, cy, ux, uy, inner);
    if (!span) continue;
    const end = Math.min(span[1], rimPx);
    const len = major ? TICK_MAJOR : TICK_MINOR;
    const start = end - len;
    if (start < span[0] || start < STAR_CLEAR) continue;
    ticksPath += `M${(cx + ux * end).toFixed(1)},${(cy + uy * end).toFixed(1)}`
      + `L${(cx + ux * start).toFixed(1)},${(cy + uy * start).toFixed(1)}`;
    if (!label) continue;
    // Inward from the tick, and further in where the ray meets the edge
    // aslant, so that the whole label is on screen.
    const hw = labelWidth(label) / 2 + EDGE;
    const hh = LABEL_H / 2 + EDGE;
    const room = rayInBox(cx, cy, ux, uy, {
      x0: hw, y0: hh, x1: w - hw, y1: h - hh,
    });
    if (!room) continue;
    const along = Math.min(start - TICK_GAP - reach(label, ux, uy), room[1]);
    if (along < room[0] || along - reach(label, ux, uy) < Math.max(span[0], STAR_CLEAR)) continue;
    bearingItems.push({
      x: cx + ux * along, y: cy + uy * along, text: label, kind: 'bearing',
    });
  }
  const bearingLabels = placeLabels(bearingItems, w, h, { taken });

  // Ring labels along one ray from home, where it crosses each ring: one
  // of the diagonals with home in view, else the ray through the view's
  // middle or one near it; whichever shows the most labels, in that order.
  const blocked = [...taken, ...bearingLabels.map(labelBox)];
  const tries = homeInView ? DIAGONALS
    : RAY_TRIES.map((d) => Math.atan2(w / 2 - cx, cy - h / 2) / RAD + d);
  let ringLabels = [];
  for (const bearing of tries) {
    const [ux, uy] = unit(bearing);
    const items = rings.map((ring) => ({
      x: cx + ux * ring.r, y: cy + uy * ring.r, text: ring.text, kind: 'ring',
    }));
    const star = homeInView ? [{ x: cx, y: cy, r: STAR_CLEAR }] : [];
    const kept = placeLabels(items, w, h, { taken: blocked, avoid: star });
    if (kept.length > ringLabels.length) ringLabels = kept;
  }
  return {
    step, units: u, rings, ringsPath, ticksPath, labels: [...bearingLabels, ...ringLabels],
  };
}

// The plan for the state's view, or null when the map is not centred on
// a home with a position. `taken` as for planRings, as { x, y, text }.
export function ringsFor(state, taken = []) {
  if (state.projectionName !== 'azimuthal' || !refUsable(state) || !state.projection) return null;
  const { size, ref } = state;
  const p = screenProjection(state.projection, state.view, size);
  const home = p([ref.lon, ref.lat]);
  if (!home) return null;
  // Azimuthal equidistant: screen distance from home is scale x angle.
  return planRings({
    cx: home[0],
    cy: home[1],
    pxPerKm: p.scale() / EARTH_RADIUS_KM,
    w: size.w,
    h: size.h,
    units: state.units,
    taken: taken.map(labelBox),
  });
}
