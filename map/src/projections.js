// The two maps. The world map is centred on the reference's longitude, so
// no short path from it reaches the map's edge; the azimuthal equidistant
// map is centred on the reference itself, so that every great circle from
// it is a straight line and distance from the middle is distance from it.
// Free of the DOM (d3-geo is plain sums).

import { geoAzimuthalEquidistant, geoNaturalEarth1 } from 'd3-geo';

export const PROJECTIONS = ['world', 'azimuthal'];

// A projection fitted to the map's size, the whole globe a few px inside
// its edges. `centre` is { lat, lon }, or null for none.
function bare(name) {
  return name === 'azimuthal' ? geoAzimuthalEquidistant().clipAngle(180 - 1e-3) : geoNaturalEarth1();
}

export function makeProjection(name, size, centre) {
  const lat = centre ? centre.lat : 0;
  const lon = centre ? centre.lon : 0;
  const p = bare(name).rotate(name === 'azimuthal' ? [-lon, -lat] : [-lon, 0]);
  p.fitExtent([[6, 6], [size.w - 6, size.h - 6]], { type: 'Sphere' });
  p.kind = name;
  return p;
}

// Where a path must be cut so that it does not jump across the map: the
// world map's edge is the meridian opposite its centre, the azimuthal map's
// is the point opposite its centre, spread round its rim.
export function seamOf(name, centre) {
  const lat = centre ? centre.lat : 0;
  const lon = centre ? centre.lon : 0;
  return name === 'azimuthal' ? { kind: 'point', lat, lon } : { kind: 'meridian', lon };
}

// The same projection with the pan and zoom applied, so that it gives
// screen px straight away, clipped a little outside the map. A projection
// of its own rather than a transform after it: d3 resamples lines to be
// smooth to a fraction of a px at the scale it is given.
export function screenProjection(projection, view, size) {
  const [tx, ty] = projection.translate();
  return bare(projection.kind)
    .rotate(projection.rotate())
    .scale(projection.scale() * view.k)
    .translate([tx * view.k + view.x, ty * view.k + view.y])
    .clipExtent([[-20, -20], [size.w + 20, size.h + 20]]);
}

// The same projection with no adaptive resampling: for outlines whose
// points already lie a few km apart, where resampling finds nothing to add
// and only costs time.
export function unresampled(projection) {
  return bare(projection.kind)
    .rotate(projection.rotate())
    .scale(projection.scale())
    .translate(projection.translate())
    .precision(0);
}

// The point under a screen px as [lon, lat], or null when it is off the
// globe (an inverse gives an answer there too, one that does not project
// back to where it came from).
export function invertOnGlobe(p, sx, sy) {
  const ll = p.invert([sx, sy]);
  if (!ll || !Number.isFinite(ll[0]) || !Number.isFinite(ll[1])) return null;
  const back = p(ll);
  if (!back || Math.hypot(back[0] - sx, back[1] - sy) > 0.5) return null;
  return ll;
}
