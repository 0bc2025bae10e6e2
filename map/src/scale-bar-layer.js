// A scale bar in the map's bottom left corner on the world map, true at the
// middle of the view (the map's scale changes across it; the azimuthal map
// has its rings instead). Worked out for each view, so it follows the zoom.

import { distanceKm } from './geo.js';
import { invertOnGlobe, screenProjection } from './projections.js';
import { scaleBar } from './scale.js';

const SVG_NS = 'http://www.w3.org/2000/svg';
const MAX_PX = 140;
const PROBE = 50; // px either side of the middle, measured on the globe

// px per km along the horizontal through the view's middle; null where
// that is off the globe.
export function pxPerKmAtMiddle(p, size) {
  const y = size.h / 2;
  const a = invertOnGlobe(p, size.w / 2 - PROBE, y);
  const b = invertOnGlobe(p, size.w / 2 + PROBE, y);
  if (!a || !b) return null;
  const km = distanceKm(a[1], a[0], b[1], b[0]);
  return km > 0 ? (2 * PROBE) / km : null;
}

export function createScaleBarLayer(parent) {
  const group = document.createElementNS(SVG_NS, 'g');
  group.setAttribute('class', 'scale-bar');
  parent.appendChild(group);
  const bar = document.createElementNS(SVG_NS, 'path');
  const label = document.createElementNS(SVG_NS, 'text');
  group.append(bar, label);

  function draw(state) {
    const on = state.projectionName === 'world' && state.projection;
    const s = on ? scaleBar(pxPerKmAtMiddle(screenProjection(state.projection, state.view, state.size), state.size) || 0,
      state.units, MAX_PX) : null;
    group.setAttribute('visibility', s ? 'visible' : 'hidden');
    if (!s) return;
    const x0 = 12;
    const y = state.size.h - 14;
    const x1 = x0 + s.px;
    bar.setAttribute('d', `M${x0},${y - 5}V${y}H${x1.toFixed(1)}V${y - 5}`);
    label.setAttribute('x', String(x0));
    label.setAttribute('y', String(y - 8));
    label.textContent = s.text;
  }

  return { draw };
}
