// Range rings every 1000 km and bearing marks every 30 degrees round the
// rim, for the map centred on the reference. Drawn in screen px for each
// view, so that the labels keep their size.

import { geoCircle, geoPath } from 'd3-geo';
import { EARTH_RADIUS_KM, destination } from './geo.js';
import { placeLabels } from './grid.js';
import { screenProjection } from './projections.js';
import { refUsable } from './state.js';

const SVG_NS = 'http://www.w3.org/2000/svg';
const RING_KM = 1000;
const RIM_KM = Math.PI * EARTH_RADIUS_KM;

function el(tag, cls, parent) {
  const node = document.createElementNS(SVG_NS, tag);
  if (cls) node.setAttribute('class', cls);
  parent.appendChild(node);
  return node;
}

export function createRingsLayer(parent) {
  const group = el('g', 'rings', parent);
  const rings = el('path', 'range-rings', group);
  const ticks = el('path', 'bearing-ticks', group);
  const labels = el('g', 'ring-labels', group);

  // `taken`: labels already on the map ({ x, y, text }), which ring labels
  // must not cover.
  function draw(state, taken = []) {
    const on = state.projectionName === 'azimuthal' && refUsable(state) && state.projection;
    group.setAttribute('visibility', on ? 'visible' : 'hidden');
    if (!on) return;
    const { size, ref } = state;
    const p = screenProjection(state.projection, state.view, size);
    const path = geoPath(p);
    const circles = [];
    for (let km = RING_KM; km < RIM_KM; km += RING_KM) {
      circles.push(geoCircle().center([ref.lon, ref.lat]).radius((km / EARTH_RADIUS_KM) * (180 / Math.PI))()
        .coordinates[0]);
    }
    rings.setAttribute('d', path({ type: 'MultiLineString', coordinates: circles }) || '');
    const [cx, cy] = p([ref.lon, ref.lat]);
    // Ring labels along a line to the south-east, away from the bearing
    // marks; the round thousands first where they would crowd.
    const items = [];
    for (let km = RING_KM; km < RIM_KM; km += RING_KM) {
      const [lat, lon] = destination(ref.lat, ref.lon, 135, km);
      const s = p([lon, lat]);
      if (s) items.push({ x: s[0], y: s[1], text: `${km} km`, order: km % 5000 === 0 ? 0 : 1 });
    }
    items.sort((a, b) => a.order - b.order);
    const kept = placeLabels([...taken.map((t) => ({ ...t, taken: true })), ...items], size.w, size.h)
      .filter((l) => !l.taken);
    // Bearing marks: a tick inward from the rim, the bearing inside it.
    let d = '';
    const radius = Math.hypot(...(() => {
      const [lat, lon] = destination(ref.lat, ref.lon, 0, RIM_KM - 1);
      const s = p([lon, lat]);
      return [s[0] - cx, s[1] - cy];
    })());
    for (let b = 0; b < 360; b += 30) {
      const ux = Math.sin((b * Math.PI) / 180);
      const uy = -Math.cos((b * Math.PI) / 180);
      d += `M${(cx + ux * radius).toFixed(1)},${(cy + uy * radius).toFixed(1)}`
        + `L${(cx + ux * (radius - 10)).toFixed(1)},${(cy + uy * (radius - 10)).toFixed(1)}`;
      kept.push({ x: cx + ux * (radius - 22), y: cy + uy * (radius - 22), text: `${b}°`, bearing: true });
    }
    ticks.setAttribute('d', d);
    const frag = document.createDocumentFragment();
    for (const l of kept) {
      const t = document.createElementNS(SVG_NS, 'text');
      t.setAttribute('x', l.x.toFixed(1));
      t.setAttribute('y', l.y.toFixed(1));
      if (l.bearing) t.setAttribute('class', 'bearing-label');
      t.textContent = l.text;
      frag.appendChild(t);
    }
    labels.replaceChildren(frag);
  }

  return { draw };
}
