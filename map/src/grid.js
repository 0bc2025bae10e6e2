// What of the Maidenhead grid to draw for a view: which levels, the part of
// the globe in view, the lines and labelled boxes there, and which labels
// fit without touching. Projections are handed in as functions; no DOM.

import { LEVELS, locatorAt } from './maidenhead.js';

export const LABEL_FONT_PX = 11;
const LABEL_H = 14;
// Closer than this on screen, lines are a smear.
const LINE_MIN_PX = 6;
// More boxes than this in view means the level is too fine to be useful.
const MAX_CELLS = 4000;

export function labelWidth(text) {
  return text.length * 7.5 + 6;
}

// From how many screen px one degree of latitude takes near the middle of
// the view (and the cosine of the latitude there, for the width): which
// levels get lines, and the one level whose boxes get labels (the finest
// whose labels fit inside a box). Fields always get both.
export function gridLevels(pxPerDeg, cosLat) {
  const c = Math.max(0.15, cosLat);
  const lines = [];
  let labels = 2;
  for (const chars of [2, 4, 6]) {
    const { dLon, dLat } = LEVELS[chars];
    const w = dLon * pxPerDeg * c;
    const h = dLat * pxPerDeg;
    if (chars === 2 || Math.min(w, h) >= LINE_MIN_PX) lines.push(chars);
    if (w >= labelWidth('X'.repeat(chars)) + 4 && h >= LABEL_H + 4) labels = chars;
  }
  return { lines, labels };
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

// The level's boxes in the range: { label, lat, lon } at each centre.
export function cellsIn(chars, range) {
  const s = cellSpan(chars, range);
  if (!s) return [];
  const out = [];
  for (let j = s.j0; j < s.j1; j += 1) {
    const lat = -90 + (j + 0.5) * s.dLat;
    for (let i = s.i0; i < s.i1; i += 1) {
      const lon = -180 + (i + 0.5) * s.dLon;
      out.push({ label: locatorAt(lat, lon, chars), lat, lon });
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
// boxes touch no label kept before them, in the order given.
export function placeLabels(items, w, h, gap = 3) {
  const CELL = 64;
  const cols = Math.ceil(w / CELL) + 3;
  const buckets = new Map();
  const kept = [];
  const overlaps = (a, b) => a.x0 < b.x1 + gap && b.x0 < a.x1 + gap && a.y0 < b.y1 + gap && b.y0 < a.y1 + gap;
  for (const item of items) {
    const hw = labelWidth(item.text) / 2;
    const box = { x0: item.x - hw, x1: item.x + hw, y0: item.y - LABEL_H / 2, y1: item.y + LABEL_H / 2 };
    if (!(box.x0 >= 0 && box.y0 >= 0 && box.x1 <= w && box.y1 <= h)) continue;
    const c0 = Math.floor((box.x0 - gap) / CELL);
    const c1 = Math.floor((box.x1 + gap) / CELL);
    const r0 = Math.floor((box.y0 - gap) / CELL);
    const r1 = Math.floor((box.y1 + gap) / CELL);
    let clash = false;
    for (let r = r0; r <= r1 && !clash; r += 1) {
      for (let c = c0; c <= c1 && !clash; c += 1) {
        for (const other of buckets.get((r + 1) * cols + c + 1) || []) {
          if (overlaps(box, other)) { clash = true; break; }
        }
      }
    }
    if (clash) continue;
    for (let r = r0; r <= r1; r += 1) {
      for (let c = c0; c <= c1; c += 1) {
        const key = (r + 1) * cols + c + 1;
        if (!buckets.has(key)) buckets.set(key, []);
        buckets.get(key).push(box);
      }
    }
    kept.push(item);
  }
  return kept;
}
