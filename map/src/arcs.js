// Great-circle paths as projected polylines, the short way round or the
// long way.
//
// Every path is sampled the same way: at doubling distances from its start
// (0.02 deg, 0.04 deg, ... times 1 + `phase`) and then at even steps of at
// most `maxStep` degrees. Adaptive resampling decides each path on its own,
// and where the decision flips between two neighbours a fan of paths shows
// a visible seam once zoomed in; with short steps near the reference and
// even ones further out, neighbours stay together at any zoom. `phase`
// (0..1) staggers the near samples from path to path: thin canvas strokes
// paint each vertex twice, and vertices at one distance on thousands of
// paths would add up to rings around the reference.
//
// `project([lon, lat])` gives plane coordinates; the sink gets moveTo /
// lineTo like a canvas. A path is cut only where it reaches the map's own
// edge (`seam`, see projections.js), so it leaves the map there and comes
// back at the other side; the date line is no edge, and a path over it is
// one line.

const D2R = Math.PI / 180;
const FIRST_STEP = 0.02;
// Just inside the edge, so that rounding cannot carry an edge point round
// to the far side of the map.
const INSIDE = 1e-9;
// Closer to the edge meridian than this, in degrees, is on it: well above
// the rounding of a sample's longitude, far below anything drawn.
const ON_EDGE = 1e-7;
const NO_SEAM = { kind: 'meridian', lon: 0 };

function unit(lat, lon) {
  const p = lat * D2R;
  const l = lon * D2R;
  return [Math.cos(p) * Math.cos(l), Math.cos(p) * Math.sin(l), Math.sin(p)];
}

function wrap180(deg) {
  const w = ((((deg + 180) % 360) + 360) % 360) - 180;
  return w === -180 ? 180 : w;
}

// Each cutter takes the samples in turn, lifts the pen where the path
// leaves the map, and gives the [lon, lat] to draw the sample at, or null
// where it cannot be drawn.

// Cuts where the map's edge meridian is crossed between two samples. A
// sample on the edge itself (a station 180 degrees of longitude from the
// centre, and the path's stretch along its meridian) belongs to either
// side; rounding would throw it from one to the other, so it stays on the
// side the path came from.
function meridianCutter(seam, project, sink) {
  let prevRel = NaN;
  let prevLat = NaN;
  return (lon, lat) => {
    let rel = wrap180(lon - seam.lon);
    let at = [lon, lat];
    if (180 - Math.abs(rel) < ON_EDGE && !Number.isNaN(prevRel)) {
      rel = prevRel < 0 ? -180 + INSIDE : 180 - INSIDE;
      at = [seam.lon + rel, lat];
    }
    if (Math.abs(rel - prevRel) > 180) {
      const edge = prevRel > 0 ? 180 : -180;
      const unwrapped = rel + (edge > 0 ? 360 : -360);
      const f = (edge - prevRel) / (unwrapped - prevRel);
      const latC = prevLat + f * (lat - prevLat);
      const inward = edge > 0 ? -INSIDE : INSIDE;
      const out = project([seam.lon + edge + inward, latC]);
      sink.lineTo(out[0], out[1]);
      const back = project([seam.lon - edge - inward, latC]);
      sink.moveTo(back[0], back[1]);
    }
    prevRel = rel;
    prevLat = lat;
    return at;
  };
}

// Cuts where a path passes through the point opposite the map's centre,
// which an azimuthal map spreads round its whole rim: the path runs out to
// the rim in one direction and comes back in from another.
function pointCutter(seam, project, sink) {
  const c = unit(seam.lat, seam.lon);
  const north = [-Math.sin(seam.lat * D2R) * Math.cos(seam.lon * D2R),
    -Math.sin(seam.lat * D2R) * Math.sin(seam.lon * D2R), Math.cos(seam.lat * D2R)];
  const east = [-Math.sin(seam.lon * D2R), Math.cos(seam.lon * D2R), 0];
  let prev = null;
  // Direction from the centre and distance from it, for one sample.
  const where = (v) => {
    const d = v[0] * c[0] + v[1] * c[1] + v[2] * c[2];
    const n = v[0] * north[0] + v[1] * north[1] + v[2] * north[2];
    const e = v[0] * east[0] + v[1] * east[1] + v[2] * east[2];
    return { dir: Math.atan2(e, n), far: Math.acos(Math.max(-1, Math.min(1, d))) };
  };
  const rim = (dir) => {
    // On the circle of points a hair short of the antipode, at bearing dir.
    const far = Math.PI - 1e-6;
    const s = Math.sin(far);
    const v = [0, 1, 2].map((k) => Math.cos(far) * c[k] + s * (Math.cos(dir) * north[k] + Math.sin(dir) * east[k]));
    return project([Math.atan2(v[1], v[0]) / D2R, Math.asin(Math.max(-1, Math.min(1, v[2]))) / D2R]);
  };
  return (lon, lat) => {
    const now = where(unit(lat, lon));
    // The antipode itself has no place on the map.
    if (now.far > Math.PI - 1e-7) return null;
    if (prev) {
      let turn = Math.abs(now.dir - prev.dir);
      if (turn > Math.PI) turn = 2 * Math.PI - turn;
      if (turn > Math.PI / 2 && now.far + prev.far > Math.PI) {
        const out = rim(prev.dir);
        sink.lineTo(out[0], out[1]);
        const back = rim(now.dir);
        sink.moveTo(back[0], back[1]);
      }
    }
    prev = now;
    return [lon, lat];
  };
}

// From (lon1, lat1) to (lon2, lat2). Options: maxStep (degrees), phase,
// long (the long way round) and seam (where the map has its edge; without
// one, 180 degrees as on an unturned world map).
export function traceArc(lon1, lat1, lon2, lat2, project, sink, options = {}) {
  const { maxStep = 3, phase = 0, long = false, seam = NO_SEAM } = options;
  const [ax, ay, az] = unit(lat1, lon1);
  const [bx, by, bz] = unit(lat2, lon2);
  const dot = ax * bx + ay * by + az * bz;
  const cx = ay * bz - az * by;
  const cy = az * bx - ax * bz;
  const cz = ax * by - ay * bx;
  const omega = Math.atan2(Math.hypot(cx, cy, cz), dot);
  const start = project([lon1, lat1]);
  sink.moveTo(start[0], start[1]);
  const sinO = Math.sin(omega);
  // The same spot, or antipodes (every great circle joins them): no path.
  if (omega < 1e-9 || sinO < 1e-9) return;

  // Unit tangent at the start, towards the end the chosen way round.
  const sign = long ? -1 : 1;
  const ux = (sign * (bx - ax * dot)) / sinO;
  const uy = (sign * (by - ay * dot)) / sinO;
  const uz = (sign * (bz - az * dot)) / sinO;
  const length = long ? 2 * Math.PI - omega : omega;
  const deg = length / D2R;
  const n = Math.min(long ? 240 : 120, Math.max(1, Math.ceil(deg / maxStep)));
  const step = deg / n;
  const cut = seam.kind === 'point' ? pointCutter(seam, project, sink) : meridianCutter(seam, project, sink);
  cut(lon1, lat1);
  const visit = (t) => {
    let lon = lon2;
    let lat = lat2;
    if (t < 1) {
      const s = t * length;
      const x = Math.cos(s) * ax + Math.sin(s) * ux;
      const y = Math.cos(s) * ay + Math.sin(s) * uy;
      const z = Math.cos(s) * az + Math.sin(s) * uz;
      lat = Math.atan2(z, Math.hypot(x, y)) / D2R;
      lon = Math.atan2(y, x) / D2R;
    }
    const at = cut(lon, lat);
    if (!at) return;
    const p = project(at);
    sink.lineTo(p[0], p[1]);
  };
  for (let d = FIRST_STEP * (1 + phase); d < step; d *= 2) visit(d / deg);
  for (let i = 1; i <= n; i += 1) visit(i / n);
}

// An SVG path "d" for a few paths at a time; options as for traceArc.
export function arcPathData(arcs, project, options = {}) {
  const parts = [];
  const sink = {
    moveTo(x, y) { parts.push(`M${x.toFixed(2)},${y.toFixed(2)}`); },
    lineTo(x, y) { parts.push(`L${x.toFixed(2)},${y.toFixed(2)}`); },
  };
  for (const [a, b] of arcs) traceArc(a[0], a[1], b[0], b[1], project, sink, options);
  return parts.join('');
}

// The same paths as polylines, [[[x, y], …], …]: one per stretch drawn
// without lifting the pen.
export function arcPolylines(arcs, project, options = {}) {
  const lines = [];
  const sink = {
    moveTo(x, y) { lines.push([[x, y]]); },
    lineTo(x, y) { lines[lines.length - 1].push([x, y]); },
  };
  for (const [a, b] of arcs) traceArc(a[0], a[1], b[0], b[1], project, sink, options);
  return lines;
}
