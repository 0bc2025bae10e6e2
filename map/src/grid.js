// What of the Maidenhead grid to draw for a view: which levels, the part of
// the globe in view, the lines and labelled boxes there, and which labels
// fit without touching. Projections are handed in as functions; no DOM.

import { LEVELS, locatorAt } from './maidenhead.js';

export const LABEL_FONT_PX = 11;
export const LABEL_H = 14;
// A label sits this far inside its box's corner, and keeps this far from
// a dot at the box's middle (a station plotted there).
export const LABEL_INSET = 3;
export const DOT_CLEAR = 4;
// Closer than this on screen, lines are a smear.
const LINE_MIN_PX = 6;
// More boxes than this in view means the level is too fine to be useful.
const MAX_CELLS = 4000;

export function labelWidth(text) {
  return text.length * 7.5 + 6;
}

// The box a label centred on (x, y) takes.
export function labelBox({ x, y, text }) {
  const hw = labelWidth(text) / 2;
  return {
    x0: x - hw, x1: x + hw, y0: y - LABEL_H / 2, y1: y + LABEL_H / 2,
  };
}

// Whether a w x h px box has room for its label just inside a corner with
// a dot at its middle left clear: the label fits, and either the box is
// tall enough for the label to sit above or below the dot, or wide enough
// for it to sit beside it.
export function cornerRoom(w, h, chars) {
  const lw = labelWidth('X'.repeat(chars));
  const fits = w >= lw + 2 * LABEL_INSET && h >= LABEL_H + 2 * LABEL_INSET;
  const clear = w / 2 >= LABEL_INSET + lw + DOT_CLEAR || h / 2 >= LABEL_INSET + LABEL_H + DOT_CLEAR;
  return fits && clear;
}

// From how many screen px one degree of latitude takes near the middle of
// the view (and the cosine of the latitude there, for the width): which
// levels get lines, and the one level whose boxes get labels (the finest
// whose labels fit in a corner clear of the box's middle). Fields always
// get both.
export function gridLevels(pxPerDeg, cosLat) {
  const c = Math.max(0.15, cosLat);
  const lines = [];
  let labels = 2;
  for (const chars of [2, 4, 6]) {
    const { dLon, dLat } = LEVELS[chars];
    const w = dLon * pxPerDeg * c;
    const h = dLat * pxPerDeg;
    if (chars === 2 || Math.min(w, h) >= LINE_MIN_PX) lines.push(chars);
    if (cornerRoom(w, h, chars)) labels = chars;
  }
  return { lines, labels };
}

// Where a box's label may go, best first: just inside each corner (north-
// west, north-east, south-west, south-east), pushed in towards the box's
// middle, so that whatever is plotted at the middle stays in sight. The
// corners and middle are screen points ([x, y], or null when off the map),
// so a box the projection turns or shears is handled alike. With `view`
// ({ x0, y0, x1, y1 }), a corner out of view brings its label in to the
// view's edge, as far as the box reaches, so that a box bigger than the
// view still shows its name.
export function cornerSpots(corners, middle, text, view = null) {
  const hw = labelWidth(text) / 2 + LABEL_INSET;
  const hh = LABEL_H / 2 + LABEL_INSET;
  const seen = corners.filter(Boolean);
  const xs = seen.map((s) => s[0]);
  const ys = seen.map((s) => s[1]);
  // The part of the box in view, as far as the label's middle may go.
  const x0 = view ? Math.max(Math.min(...xs), view.x0) + hw : -Infinity;
  const x1 = view ? Math.min(Math.max(...xs), view.x1) - hw : Infinity;
  const y0 = view ? Math.max(Math.min(...ys), view.y0) + hh : -Infinity;
  const y1 = view ? Math.min(Math.max(...ys), view.y1) - hh : Infinity;
  const within = (v, a, b) => (a <= b ? Math.min(b, Math.max(a, v)) : v);
  return seen.map((c) => {
    const sx = middle[0] >= c[0] ? 1 : -1;
    const sy = middle[1] >= c[1] ? 1 : -1;
    return { x: within(c[0] + sx * hw, x0, x1), y: within(c[1] + sy * hh, y0, y1) };
  });
}

// The smaller of two spans over the same longitudes, counted from -180 and
// from 0, so that a view across the map's back edge is not the whole world.
function lonSpan(lons) {
  if (!lons.length) return null;
  const spanOf = (vals) => {
    let lo = Infinity;
    let hi = -Infinity;
    for (const v of vals) {
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
    return [lo, hi];
  };
  const a = spanOf(lons);
  const b = spanOf(lons.map((v) => (v < 0 ? v + 360 : v)));
  return a[1] - a[0] <= b[1] - b[0] ? a : b;
}

// The part of the globe in view, as { lonMin, lonMax, latMin, latMax }
// (longitudes may run past 180 to stay in order), or null when none is.
// `invert(sx, sy)` gives [lon, lat] or null off the globe. A pole in view
// (the padding carries the samples round it up to it) takes every longitude.
export function visibleRange(invert, w, h, steps = 24) {
  const lons = [];
  let latMin = Infinity;
  let latMax = -Infinity;
  for (let i = 0; i <= steps; i += 1) {
    for (let j = 0; j <= steps; j += 1) {
      const p = invert((w * i) / steps, (h * j) / steps);
      if (!p || !Number.isFinite(p[0]) || !Number.isFinite(p[1])) continue;
      lons.push(p[0]);
      if (p[1] < latMin) latMin = p[1];
      if (p[1] > latMax) latMax = p[1];
    }
  }
  if (!lons.length) return null;
  let [lonMin, lonMax] = lonSpan(lons);
  // Samples a grid step apart can miss a sliver at each side.
  const padLon = Math.max(0.01, (lonMax - lonMin) / steps) * 2;
  const padLat = Math.max(0.01, (latMax - latMin) / steps) * 2;
  lonMin -= padLon;
  lonMax += padLon;
  latMin = Math.max(-90, latMin - padLat);
  latMax = Math.min(90, latMax + padLat);
  if (latMax === 90 || latMin === -90 || lonMax - lonMin >= 360) {
    lonMin = -180;
    lonMax = 180;
  }
  return { lonMin, lonMax, latMin, latMax };
}

// Indices of the level's boxes that overlap the range, or null when there
// are too many to be worth drawing.
function cellSpan(chars, range) {
  const { dLon, dLat } = LEVELS[chars];
  const i0 = Math.floor((range.lonMin + 180) / dLon + 1e-9);
  const i1 = Math.ceil((range.lonMax + 180) / dLon - 1e-9);
  const j0 = Math.max(0, Math.floor((range.latMin + 90) / dLat + 1e-9));
  const j1 = Math.min(Math.round(180 / dLat), Math.ceil((range.latMax + 90) / dLat - 1e-9));
  if ((i1 - i0) * (j1 - j0) > MAX_CELLS) return null;
  return { dLon, dLat, i0, i1, j0, j1 };
}

// The level's boxes in the range: { label, lat, lon } at each centre, and
// halfLat, halfLon to the edges.
export function cellsIn(chars, range) {
  const s = cellSpan(chars, range);
  if (!s) return [];
  const out = [];
  const halfLat = s.dLat / 2;
  const halfLon = s.dLon / 2;
  for (let j = s.j0; j < s.j1; j += 1) {
    const lat = -90 + (j + 0.5) * s.dLat;
    for (let i = s.i0; i < s.i1; i += 1) {
      const lon = -180 + (i + 0.5) * s.dLon;
      out.push({
        label: locatorAt(lat, lon, chars), lat, lon, halfLat, halfLon,
      });
    }
  }
  return out;
}

// The level's box edges in the range as [lon, lat] lines. Parallels are
// sampled finely: a projection joins two points by a great circle, which
// is not a parallel.
export function gridLines(chars, range) {
  const s = cellSpan(chars, range);
  if (!s) return [];
  const lat0 = -90 + s.j0 * s.dLat;
  const lat1 = -90 + s.j1 * s.dLat;
  const lon0 = -180 + s.i0 * s.dLon;
  const lon1 = -180 + s.i1 * s.dLon;
  const lines = [];
  const latStep = Math.min(10, (lat1 - lat0) / 4);
  for (let i = s.i0; i <= s.i1; i += 1) {
    const lon = -180 + i * s.dLon;
    const line = [];
    for (let lat = lat0; lat < lat1; lat += latStep) line.push([lon, lat]);
    line.push([lon, lat1]);
    lines.push(line);
  }
  const lonStep = Math.min(1, (lon1 - lon0) / 64);
  for (let j = s.j0; j <= s.j1; j += 1) {
    const lat = -90 + j * s.dLat;
    // The poles are points, not lines.
    if (lat <= -90 || lat >= 90) continue;
    const line = [];
    for (let lon = lon0; lon < lon1; lon += lonStep) line.push([lon, lat]);
    line.push([lon1, lat]);
    lines.push(line);
  }
  return lines;
}

// Labels { x, y, text } centred on screen points: those inside w x h whose
// boxes touch no label kept before them, in the order given. Options:
// `taken`, boxes { x0, y0, x1, y1 } already on the map; `avoid`, circles
// { x, y, r } no label may cover (marks that must stay in sight); `gap`
// between labels. An item with `at: [{ x, y }, ...]` is tried at each of
// those spots in turn, kept at the first that works; the later spots are
// for getting round the marks and the taken boxes, so one that would
// touch a label kept before it is left out there and then (moving it on
// would only crowd the next box's label).
export function placeLabels(items, w, h, { gap = 3, taken = [], avoid = [] } = {}) {
  // Buckets of 64 px; anything off the view goes to the ring of buckets
  // round it, so that far-off marks cost no more than near ones.
  const CELL = 64;
  const cols = Math.ceil(w / CELL);
  const rows = Math.ceil(h / CELL);
  const col = (x) => Math.max(-1, Math.min(cols, Math.floor(x / CELL)));
  const row = (y) => Math.max(-1, Math.min(rows, Math.floor(y / CELL)));
  const buckets = (b) => {
    const out = [];
    for (let r = row(b.y0 - gap); r <= row(b.y1 + gap); r += 1) {
      for (let c = col(b.x0 - gap); c <= col(b.x1 + gap); c += 1) out.push((r + 1) * (cols + 2) + c + 1);
    }
    return out;
  };
  const add = (map, b, thing) => {
    for (const k of buckets(b)) {
      if (!map.has(k)) map.set(k, []);
      map.get(k).push(thing);
    }
  };
  const boxes = new Map();
  const circles = new Map();
  for (const b of taken) add(boxes, b, b);
  for (const a of avoid) {
    add(circles, {
      x0: a.x - a.r, x1: a.x + a.r, y0: a.y - a.r, y1: a.y + a.r,
    }, a);
  }
  const overlaps = (a, b) => a.x0 < b.x1 + gap && b.x0 < a.x1 + gap && a.y0 < b.y1 + gap && b.y0 < a.y1 + gap;
  const covers = (b, a) => {
    const dx = Math.max(b.x0 - a.x, 0, a.x - b.x1);
    const dy = Math.max(b.y0 - a.y, 0, a.y - b.y1);
    return dx * dx + dy * dy < a.r * a.r;
  };
  const takenSet = new Set(taken);
  // 'ok', 'label' (touches a label kept here) or 'blocked' (off the view,
  // over a mark or a taken box).
  const fits = (box) => {
    if (!(box.x0 >= 0 && box.y0 >= 0 && box.x1 <= w && box.y1 <= h)) return 'blocked';
    let why = 'ok';
    for (const k of buckets(box)) {
      for (const a of circles.get(k) || []) if (covers(box, a)) return 'blocked';
      for (const other of boxes.get(k) || []) {
        if (!overlaps(box, other)) continue;
        if (takenSet.has(other)) return 'blocked';
        why = 'label';
      }
    }
    return why;
  };
  const kept = [];
  for (const item of items) {
    for (const spot of item.at || [item]) {
      const placed = item.at ? { ...item, x: spot.x, y: spot.y } : item;
      const box = labelBox(placed);
      const why = fits(box);
      if (why === 'label') break;
      if (why !== 'ok') continue;
      add(boxes, box, box);
      if (item.at) delete placed.at;
      kept.push(placed);
      break;
    }
  }
  return kept;
}
