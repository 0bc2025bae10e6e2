// Great-circle paths as projected polylines.
//
// Every path is sampled the same way: at doubling distances from the
// reference (0.02 deg, 0.04 deg, ... times 1 + `phase`) and then at even
// steps of at most `maxStep` degrees. Adaptive resampling decides each path
// on its own, and where the decision flips between two neighbours a fan of
// paths shows a visible seam once zoomed in; with short steps near the
// reference and even ones further out, neighbours stay together at any zoom.
// `phase` (0..1) staggers the near samples from path to path: thin canvas
// strokes paint each vertex twice, and vertices at one distance on thousands
// of paths would add up to rings around the reference.
//
// `project([lon, lat])` gives plane coordinates; the sink gets moveTo /
// lineTo like a canvas. A path that crosses the antimeridian is cut there,
// so it leaves one edge of the map and comes back at the other.

const D2R = Math.PI / 180;
const FIRST_STEP = 0.02;

export function traceArc(lon1, lat1, lon2, lat2, project, sink, maxStep = 3, phase = 0) {
  const p1 = lat1 * D2R;
  const l1 = lon1 * D2R;
  const p2 = lat2 * D2R;
  const l2 = lon2 * D2R;
  const ax = Math.cos(p1) * Math.cos(l1);
  const ay = Math.cos(p1) * Math.sin(l1);
  const az = Math.sin(p1);
  const bx = Math.cos(p2) * Math.cos(l2);
  const by = Math.cos(p2) * Math.sin(l2);
  const bz = Math.sin(p2);
  const cx = ay * bz - az * by;
  const cy = az * bx - ax * bz;
  const cz = ax * by - ay * bx;
  const omega = Math.atan2(Math.hypot(cx, cy, cz), ax * bx + ay * by + az * bz);
  const start = project([lon1, lat1]);
  sink.moveTo(start[0], start[1]);
  const sinO = Math.sin(omega);
  // The same spot, or antipodes (every great circle joins them): no path.
  if (omega < 1e-9 || sinO < 1e-9) return;

  const deg = omega / D2R;
  const n = Math.min(120, Math.max(1, Math.ceil(deg / maxStep)));
  const step = deg / n;
  let prevLon = lon1;
  let prevLat = lat1;
  const visit = (t) => {
    const a = Math.sin((1 - t) * omega) / sinO;
    const b = Math.sin(t * omega) / sinO;
    const x = a * ax + b * bx;
    const y = a * ay + b * by;
    const z = a * az + b * bz;
    const lat = Math.atan2(z, Math.hypot(x, y)) / D2R;
    const lon = t === 1 ? lon2 : Math.atan2(y, x) / D2R;
    if (Math.abs(lon - prevLon) > 180) {
      // Across the antimeridian: end at one edge, start again at the other.
      const edge = prevLon > 0 ? 180 : -180;
      const unwrapped = lon + (edge > 0 ? 360 : -360);
      const f = (edge - prevLon) / (unwrapped - prevLon);
      const latC = prevLat + f * ((t === 1 ? lat2 : lat) - prevLat);
      const out = project([edge, latC]);
      sink.lineTo(out[0], out[1]);
      const back = project([-edge, latC]);
      sink.moveTo(back[0], back[1]);
    }
    const p = project([lon, t === 1 ? lat2 : lat]);
    sink.lineTo(p[0], p[1]);
    prevLon = lon;
    prevLat = lat;
  };
  for (let d = FIRST_STEP * (1 + phase); d < step; d *= 2) visit(d / deg);
  for (let i = 1; i <= n; i += 1) visit(i / n);
}

// An SVG path "d" for a few paths at a time.
export function arcPathData(arcs, project, maxStep = 1) {
  const parts = [];
  const sink = {
    moveTo(x, y) { parts.push(`M${x.toFixed(2)},${y.toFixed(2)}`); },
    lineTo(x, y) { parts.push(`L${x.toFixed(2)},${y.toFixed(2)}`); },
  };
  for (const [a, b] of arcs) traceArc(a[0], a[1], b[0], b[1], project, sink, maxStep);
  return parts.join('');
}
