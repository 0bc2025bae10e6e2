// Who is near a point: every station within a radius, nearest first. A
// plain pass over all of them is a few milliseconds at a hundred thousand,
// with a cheap latitude test first. No DOM.

import { EARTH_RADIUS_KM, distanceKm, initialBearing } from './geo.js';

// A degree of latitude, in km.
const KM_PER_DEG = (Math.PI / 180) * EARTH_RADIUS_KM;

// Stations i (lats[i], lons[i], calls[i]) within `km` of (lat, lon), as
// [{ i, km, bearing }] by distance, ties by callsign, then file order;
// distance and bearing from (lat, lon), unrounded.
export function nearFrom(lats, lons, calls, lat, lon, km) {
  const band = km / KM_PER_DEG + 1e-9;
  const out = [];
  for (let i = 0; i < lats.length; i += 1) {
    if (Math.abs(lats[i] - lat) > band) continue;
    const d = distanceKm(lat, lon, lats[i], lons[i]);
    if (d <= km) out.push({ i, km: d, bearing: d > 0 ? initialBearing(lat, lon, lats[i], lons[i]) : 0 });
  }
  out.sort((a, b) => a.km - b.km || (calls[a.i] < calls[b.i] ? -1 : calls[a.i] > calls[b.i] ? 1 : a.i - b.i));
  return out;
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
