// Who is near a point: every station within a radius, nearest first. A
// plain pass over all of them is a few milliseconds at a hundred thousand,
// with a cheap latitude test first; the sort is what costs (see
// nearestFirst). No DOM.

import { EARTH_RADIUS_KM, distanceKm, initialBearing } from './geo.js';

// A degree of latitude, in km.
const KM_PER_DEG = (Math.PI / 180) * EARTH_RADIUS_KM;

// Stations i (lats[i], lons[i], calls[i]) within `km` of (lat, lon), as
// [{ i, km, bearing }] by distance, ties by callsign, then file order;
// distance and bearing from (lat, lon), unrounded.
export function nearFrom(lats, lons, calls, lat, lon, km) {
  const band = km / KM_PER_DEG + 1e-9;
  const n = lats.length;
  const at = new Int32Array(n);
  const dist = new Float64Array(n);
  let m = 0;
  for (let i = 0; i < n; i += 1) {
    if (Math.abs(lats[i] - lat) > band) continue;
    const d = distanceKm(lat, lon, lats[i], lons[i]);
    if (d <= km) {
      at[m] = i;
      dist[m] = d;
      m += 1;
    }
  }
  const order = nearestFirst(dist, m, (a, b) => {
    const ca = calls[at[a]];
    const cb = calls[at[b]];
    return ca < cb ? -1 : ca > cb ? 1 : a - b;
  });
  const rows = new Array(m);
  for (let r = 0; r < m; r += 1) {
    const j = order[r];
    const i = at[j];
    const d = dist[j];
    rows[r] = { i, km: d, bearing: d > 0 ? initialBearing(lat, lon, lats[i], lons[i]) : 0 };
  }
  return rows;
}

// The positions 0..m-1 of dist (each at most 32768) in order of distance,
// ties by tie(a, b). A sort with a comparator over a whole-world list of a
// hundred thousand took most of a frame; numbers sort several times faster
// by themselves, so each distance is cut to a whole number of steps of
// 2^-bits km with its position below it, and only runs that share a step
// (stations on one spot, mostly) go through the comparator.
export function nearestFirst(dist, m, tie) {
  const room = 2 ** Math.max(1, Math.ceil(Math.log2(m + 1)));
  const step = 2 ** (53 - 15 - Math.log2(room));
  const keys = new Float64Array(m);
  for (let j = 0; j < m; j += 1) keys[j] = Math.floor(dist[j] * step) * room + j;
  keys.sort();
  const order = new Int32Array(m);
  for (let r = 0; r < m; r += 1) order[r] = keys[r] % room;
  const exact = (a, b) => dist[a] - dist[b] || tie(a, b);
  for (let r = 0; r < m;) {
    const cell = Math.floor(keys[r] / room);
    let end = r + 1;
    while (end < m && Math.floor(keys[end] / room) === cell) end += 1;
    if (end - r > 1) order.subarray(r, end).sort(exact);
    r = end;
  }
  return order;
}

// The radius typed, in km, or a reason it is not one: more than 0 and at
// most half way round the globe.
export function parseRadius(text) {
  const s = String(text).trim();
  const v = Number(s);
  if (s === '' || !Number.isFinite(v)) return { ok: false, reason: 'type a radius in km' };
  if (v <= 0) return { ok: false, reason: 'the radius must be more than 0 km' };
  if (v > 20015) return { ok: false, reason: 'the radius can be at most 20015 km, half way round' };
  return { ok: true, km: v };
}
