// The Maidenhead grid over the map: lines and labels, worked out afresh for
// each view in screen px (the labels keep their size; which boxes are in
// view changes as the map moves). What to draw comes from grid.js.

import { geoPath } from 'd3-geo';
import {
  LABEL_FONT_PX, cellsIn, gridLevels, gridLines, placeLabels, visibleRange,
} from './grid.js';
import { invertOnGlobe, screenProjection } from './projections.js';

const SVG_NS = 'http://www.w3.org/2000/svg';
const CLASS = { 2: 'grid-field', 4: 'grid-square', 6: 'grid-sub' };

// Screen px per degree of latitude at the middle of the view, and the
// cosine of the latitude there.
function scaleAtMiddle(p, size) {
  const ll = invertOnGlobe(p, size.w / 2, size.h / 2);
  if (ll) {
    const lat = Math.max(-89, Math.min(89, ll[1]));
    const a = p([ll[0], lat - 0.5]);
    const b = p([ll[0], lat + 0.5]);
    if (a && b) return { ppd: Math.hypot(a[0] - b[0], a[1] - b[1]), cos: Math.cos((lat * Math.PI) / 180) };
  }
  return { ppd: (p.scale() * Math.PI) / 180, cos: 1 };
}

export function createGridLayer(parent) {
  const group = document.createElementNS(SVG_NS, 'g');
  group.setAttribute('class', 'grid');
  parent.appendChild(group);
  const lines = {};
  for (const chars of [2, 4, 6]) {
    lines[chars] = document.createElementNS(SVG_NS, 'path');
    lines[chars].setAttribute('class', CLASS[chars]);
    group.appendChild(lines[chars]);
  }
  const labels = document.createElementNS(SVG_NS, 'g');
  labels.setAttribute('class', 'grid-labels');
  labels.setAttribute('font-size', String(LABEL_FONT_PX));
  group.appendChild(labels);
  let shown = []; // labels on the map now, for the hook and tests

  function draw(state) {
    group.setAttribute('visibility', state.showGrid && state.projection ? 'visible' : 'hidden');
    if (!state.showGrid || !state.projection) {
      shown = [];
      return;
    }
    const { size } = state;
    const p = screenProjection(state.projection, state.view, size);
    const range = visibleRange((x, y) => invertOnGlobe(p, x, y), size.w, size.h);
    const scale = scaleAtMiddle(p, size);
    const levels = gridLevels(scale.ppd, scale.cos);
    const path = geoPath(p);
    for (const chars of [2, 4, 6]) {
      const want = range && levels.lines.includes(chars);
      const d = want ? path({ type: 'MultiLineString', coordinates: gridLines(chars, range) }) : null;
      if (d) lines[chars].setAttribute('d', d);
      else lines[chars].removeAttribute('d');
    }
    // The finest level that has boxes to label; nearest the middle first,
    // so that where labels would crowd, those the eye is on stay.
    let cells = [];
    for (let chars = levels.labels; range && chars >= 2 && !cells.length; chars -= 2) cells = cellsIn(chars, range);
    const items = [];
    for (const c of cells) {
      const s = p([c.lon, c.lat]);
      if (!s || invertOnGlobe(p, s[0], s[1]) === null) continue;
      items.push({ x: s[0], y: s[1], text: c.label, d: (s[0] - size.w / 2) ** 2 + (s[1] - size.h / 2) ** 2 });
    }
    items.sort((a, b) => a.d - b.d);
    shown = placeLabels(items, size.w, size.h);
    const frag = document.createDocumentFragment();
    for (const l of shown) {
      const t = document.createElementNS(SVG_NS, 'text');
      t.setAttribute('x', l.x.toFixed(1));
      t.setAttribute('y', l.y.toFixed(1));
      t.textContent = l.text;
      frag.appendChild(t);
    }
    labels.replaceChildren(frag);
  }

  return { draw, labels: () => shown.map(({ x, y, text }) => ({ x, y, text })) };
}
