// The Sun worked out apart from the page's own sums, for the tests.
const RAD = Math.PI / 180;
const DEG = 180 / Math.PI;
const wrap180 = (a) => ((((a + 180) % 360) + 360) % 360) - 180;

// The Astronomical Almanac's low-precision Sun (right ascension and
// declination from days since J2000) and Greenwich mean sidereal time:
// the subsolar point as { lat, lon }, to about 0.01 degree.
export function almanacSubsolar(date) {
  const n = date.getTime() / 86400000 + 2440587.5 - 2451545;
  const L = 280.46 + 0.9856474 * n;
  const g = (357.528 + 0.9856003 * n) * RAD;
  const lambda = (L + 1.915 * Math.sin(g) + 0.02 * Math.sin(2 * g)) * RAD;
  const eps = (23.439 - 0.0000004 * n) * RAD;
  const ra = Math.atan2(Math.cos(eps) * Math.sin(lambda), Math.cos(lambda)) * DEG;
  const dec = Math.asin(Math.sin(eps) * Math.sin(lambda)) * DEG;
  const gmst = (18.697374558 + 24.06570982441908 * n) * 15;
  return { lat: dec, lon: wrap180(ra - gmst) };
}

// Angle between two points, in degrees.
export function apart(lat1, lon1, lat2, lon2) {
  const c = Math.sin(lat1 * RAD) * Math.sin(lat2 * RAD)
    + Math.cos(lat1 * RAD) * Math.cos(lat2 * RAD) * Math.cos((lon2 - lon1) * RAD);
  return Math.acos(Math.max(-1, Math.min(1, c))) * DEG;
}

