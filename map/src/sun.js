// Where the Sun is overhead at a moment, and the grey line: the great
// circle 90 degrees from that point, where it is rising or setting.
// NOAA's solar position sums (Meeus's, through Julian centuries), good to
// about a hundredth of a degree this century: far finer than the line is
// drawn. Free of the DOM.

import { geoCircle } from 'd3-geo';

const RAD = Math.PI / 180;
const DEG = 180 / Math.PI;

const wrapLon = (lon) => {
  const w = ((((lon + 180) % 360) + 360) % 360) - 180;
  return w === -180 && lon > 0 ? 180 : w;
};

function timeOf(date) {
  const ms = date instanceof Date ? date.getTime() : new Date(date).getTime();
  if (!Number.isFinite(ms)) throw new RangeError(`not a time: ${String(date)}`);
  return ms;
}

// The point where the Sun stands in the zenith at `date` (a Date, or ms
// since 1970), as { lat, lon } in degrees, lon in [-180, 180].
export function subsolarPoint(date) {
  const ms = timeOf(date);
  const t = (ms / 86400000 + 2440587.5 - 2451545) / 36525; // Julian centuries from J2000
  const l0 = (280.46646 + t * (36000.76983 + t * 0.0003032)) * RAD; // mean longitude
  const m = (357.52911 + t * (35999.05029 - 0.0001537 * t)) * RAD; // mean anomaly
  const e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t); // orbit's eccentricity
  const centre = Math.sin(m) * (1.914602 - t * (0.004817 + 0.000014 * t))
    + Math.sin(2 * m) * (0.019993 - 0.000101 * t) + Math.sin(3 * m) * 0.000289;
  const omega = (125.04 - 1934.136 * t) * RAD; // the Moon's node, for nutation
  const lambda = (l0 * DEG + centre - 0.00569 - 0.00478 * Math.sin(omega)) * RAD; // apparent longitude
  const eps0 = 23 + (26 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60) / 60;
  const eps = (eps0 + 0.00256 * Math.cos(omega)) * RAD; // obliquity, corrected
  const lat = Math.asin(Math.sin(eps) * Math.sin(lambda)) * DEG;
  const y = Math.tan(eps / 2) ** 2;
  // Equation of time in minutes: how far the Sun runs ahead of the clock.
  const eot = 4 * DEG * (y * Math.sin(2 * l0) - 2 * e * Math.sin(m) + 4 * e * y * Math.sin(m) * Math.cos(2 * l0)
    - 0.5 * y * y * Math.sin(4 * l0) - 1.25 * e * e * Math.sin(2 * m));
  const minutes = (((ms % 86400000) + 86400000) % 86400000) / 60000; // UTC minutes into the day
  // Local noon, 720 true solar minutes, where minutes + eot + 4 * lon = 720.
  return { lat, lon: wrapLon((720 - minutes - eot) / 4) };
}

// The point opposite: the middle of the night side.
export function antisolarPoint(date) {
  const s = subsolarPoint(date);
  return { lat: -s.lat, lon: wrapLon(s.lon + 180) };
}

// The grey line at `date` as [[lat, lon], …]: points every `step` degrees
// round the great circle 90 degrees from the subsolar point, the first
// repeated at the end so that the ring is closed.
export function greyLine(date, step = 1) {
  if (!(step > 0 && step <= 90)) throw new RangeError(`step must be in (0, 90]: ${step}`);
  const s = subsolarPoint(date);
  const phi = s.lat * RAD;
  const out = [];
  const n = Math.ceil(360 / step - 1e-9);
  for (let i = 0; i < n; i += 1) {
    // A quarter of the way round the globe from the subsolar point, on
    // bearing b.
    const b = i * step * RAD;
    const sinLat = Math.cos(phi) * Math.cos(b);
    const lat = Math.asin(sinLat) * DEG;
    const lon = s.lon + Math.atan2(Math.sin(b) * Math.cos(phi), -Math.sin(phi) * sinLat) * DEG;
    out.push([lat, wrapLon(lon)]);
  }
  out.push([...out[0]]);
  return out;
}

// The same line as GeoJSON ([lon, lat]); d3 joins its points by great
// arcs, so it follows the circle exactly and is cut wherever a map has
// its edge.
export function greyLineGeo(date, step = 1) {
  return { type: 'LineString', coordinates: greyLine(date, step).map(([lat, lon]) => [lon, lat]) };
}

// The night side: the hemisphere round the antisolar point, as a polygon
// d3 clips to either map. Its edge is a great circle, so the great arcs
// d3 draws between the circle's points lie on it at any precision.
export function nightSide(date) {
  const a = antisolarPoint(date);
  return geoCircle().center([a.lon, a.lat]).radius(90)();
}

// What is written beside the line: "Grey line 14:05 UTC".
export function greyLineLabel(date) {
  const d = new Date(timeOf(date));
  const two = (v) => String(v).padStart(2, '0');
  return `Grey line ${two(d.getUTCHours())}:${two(d.getUTCMinutes())} UTC`;
}
