// Sums on the sphere and on Maidenhead squares. Kept free of the DOM so the
// unit tests can import it straight from Node.

export const EARTH_RADIUS_KM = 6371;

const RAD = Math.PI / 180;

// Quarnel writes the south-west corner of each square. Half a square, by the
// locator's length as written: 6 or more characters name a 5' x 2.5'
// sub-square (the exporter ignores anything past the sixth), 5 refine the
// longitude only, 4 name a 2 x 1 degree square, and fewer give no position.
export function centreOffset(grid) {
  const n = grid.length;
  if (n >= 6) return { lat: 1.25 / 60, lon: 2.5 / 60 };
  if (n === 5) return { lat: 0.5, lon: 2.5 / 60 };
  if (n === 4) return { lat: 0.5, lon: 1 };
  return { lat: 0, lon: 0 };
}

// The exporter gives 0, 0 for a locator shorter than four characters: that
// is "no position", not a spot in the Gulf of Guinea.
export function hasPosition(grid, lat, lon) {
  return grid.length >= 4 && isLatitude(lat) && isLongitude(lon);
}

export function isLatitude(v) {
  return Number.isFinite(v) && v >= -90 && v <= 90;
}

export function isLongitude(v) {
  return Number.isFinite(v) && v >= -180 && v <= 180;
}

// Haversine, which stays accurate for the short hops most spots are.
export function distanceKm(lat1, lon1, lat2, lon2) {
  const p1 = lat1 * RAD;
  const p2 = lat2 * RAD;
  const dp = (lat2 - lat1) * RAD;
  const dl = (lon2 - lon1) * RAD;
  const h = Math.sin(dp / 2) ** 2 + Math.cos(p1) * Math.cos(p2) * Math.sin(dl / 2) ** 2;
  return 2 * EARTH_RADIUS_KM * Math.asin(Math.min(1, Math.sqrt(h)));
}

// Initial bearing (forward azimuth) in degrees clockwise from true north,
// in [0, 360).
export function initialBearing(lat1, lon1, lat2, lon2) {
  const p1 = lat1 * RAD;
  const p2 = lat2 * RAD;
  const dl = (lon2 - lon1) * RAD;
  const y = Math.sin(dl) * Math.cos(p2);
  const x = Math.cos(p1) * Math.sin(p2) - Math.sin(p1) * Math.cos(p2) * Math.cos(dl);
  const deg = Math.atan2(y, x) / RAD;
  const b = (deg + 360) % 360;
  return b >= 360 ? 0 : b;
}

// Once round the globe, as operators quote it: the long path is this less
// the short one.
export const ROUND_KM = 40030;

// Distance and bearing both ways round, unrounded; null for the same spot,
// where no bearing means anything.
export function shortAndLong(lat1, lon1, lat2, lon2) {
  const km = distanceKm(lat1, lon1, lat2, lon2);
  if (km === 0) return null;
  const bearing = initialBearing(lat1, lon1, lat2, lon2);
  return {
    short: { km, bearing },
    long: { km: ROUND_KM - km, bearing: (bearing + 180) % 360 },
  };
}

// Rounded as the panel shows them: a tenth of a km, a tenth of a degree;
// 360.0 is written 0.0.
export function round1(v) {
  return Math.round(v * 10) / 10;
}

export function roundBearing(deg) {
  const r = round1(deg);
  return r >= 360 ? 0 : r;
}

// Where one gets going `km` from (lat, lon) on `bearing`, as [lat, lon].
export function destination(lat, lon, bearing, km) {
  const d = km / EARTH_RADIUS_KM;
  const p1 = lat * RAD;
  const b = bearing * RAD;
  const sinP = Math.sin(p1) * Math.cos(d) + Math.cos(p1) * Math.sin(d) * Math.cos(b);
  const p2 = Math.asin(Math.max(-1, Math.min(1, sinP)));
  const l2 = lon * RAD + Math.atan2(Math.sin(b) * Math.sin(d) * Math.cos(p1), Math.cos(d) - Math.sin(p1) * sinP);
  return [p2 / RAD, ((((l2 / RAD) + 540) % 360) - 180)];
}
