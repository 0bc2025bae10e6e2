// The two maps. The world map is centred on the reference's longitude, so
// no short path from it reaches the map's edge; the azimuthal equidistant
// map is centred on the reference itself, so that every great circle from
// it is a straight line and distance from the middle is distance from it.
// Free of the DOM (d3-geo is plain sums).

import { geoAzimuthalEquidistant, geoNaturalEarth1 } from 'd3-geo';

export const PROJECTIONS = ['world', 'azimuthal'];

// A projection fitted to the map's size, the whole globe a few px inside
// its edges. `centre` is { lat, lon }, or null for none.
export function makeProjection(name, size, centre) {
  const lat = centre ? centre.lat : 0;
  const lon = centre ? centre.lon : 0;
  const p = name === 'azimuthal'
    ? geoAzimuthalEquidistant().rotate([-lon, -lat]).clipAngle(180 - 1e-3)
    : geoNaturalEarth1().rotate([-lon, 0]);
  p.fitExtent([[6, 6], [size.w - 6, size.h - 6]], { type: 'Sphere' });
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
