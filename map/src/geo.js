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
