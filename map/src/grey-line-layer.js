// The grey line over the map: the night side shaded, the terminator as a
// line and the time it is drawn for beside it. Worked out in screen px for
// each view, like the rings, so that the line is smooth at any zoom and the
// label keeps its size. The sums are in greyLineDrawing, free of the DOM.

import { geoPath, geoStream } from 'd3-geo';
import { labelWidth } from './grid.js';
import { screenProjection } from './projections.js';
import {
  greyLineGeo, greyLineLabel, nightSide,
} from './sun.js';

const SVG_NS = 'http://www.w3.org/2000/svg';
export const GREY_LABEL_FONT_PX = 12;
const LABEL_H = 16;
const MARGIN = 6; // between the label and the view's edge
const GAP = 5; // between the label and the line
const SPACING = 24; // px along the line between places tried for the label

// A generous guess at the label's width, so that it never runs past the
// box it was placed in.
export function greyLabelWidth(text) {
  return text.length * 7.2 + 8;
}

// The line's pieces after d3 has cut, resampled and clipped it, as
// polylines in screen px.
function screenPolylines(p, geo) {
  const lines = [];
  let cur = null;
  geoStream(geo, p.stream({
    point(x, y) { if (cur) cur.push([x, y]); },
    lineStart() { cur = []; },
    lineEnd() { if (cur && cur.length > 1) lines.push(cur); cur = null; },
    polygonStart() {},
    polygonEnd() {},
    sphere() {},
  }));
  return lines;
}

// Points every `spacing` px along a polyline, each with the line's
// direction there.
function pointsAlong(line, spacing) {
  const out = [];
  let carry = 0;
  for (let i = 1; i < line.length; i += 1) {
    const [x0, y0] = line[i - 1];
    const [x1, y1] = line[i];
    const len = Math.hypot(x1 - x0, y1 - y0);
    if (!(len > 0)) continue;
    const ux = (x1 - x0) / len;
    const uy = (y1 - y0) / len;
    let s = carry;
    for (; s <= len; s += spacing) out.push({ x: x0 + ux * s, y: y0 + uy * s, ux, uy });
    carry = s - len;
  }
  return out;
}

const overlaps = (a, b) => a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;

// Where the label goes: beside the line, off it by a few px on one side or
// the other, inside the view and clear of `taken` boxes; the highest such
// place in the view, where it is least in the way of the stations. Null
// when the line has no such place in view.
function placeBeside(lines, text, size, taken) {
  const hw = greyLabelWidth(text) / 2;
  const hh = LABEL_H / 2;
  const spots = lines.flatMap((l) => pointsAlong(l, SPACING)).sort((a, b) => a.y - b.y);
  for (const s of spots) {
    // The normal to the line that points up (right, where the line runs
    // straight up and down); the label's middle is moved along it, or the
    // other way, far enough that its box clears a straight line through s.
    let nx = -s.uy;
    let ny = s.ux;
    if (ny > 0 || (ny === 0 && nx < 0)) { nx = -nx; ny = -ny; }
    const reach = hw * Math.abs(nx) + hh * Math.abs(ny) + GAP;
    for (const side of [1, -1]) {
      const x = s.x + side * nx * reach;
      const y = s.y + side * ny * reach;
      const box = { x0: x - hw, x1: x + hw, y0: y - hh, y1: y + hh };
      if (box.x0 < MARGIN || box.y0 < MARGIN || box.x1 > size.w - MARGIN || box.y1 > size.h - MARGIN) continue;
      if (taken.some((t) => overlaps(box, t))) continue;
      return { x, y, text, corner: false };
    }
  }
  return null;
}

// What the layer draws for `state` (see state.js: greyLine, projection,
// view, size): the night side and the line as SVG path data in screen px,
// and the label { x, y, text, corner } (its middle), or null when the grey
// line is off. `taken`: labels already on the map ({ x, y, text }, each
// a box round its middle as the grid draws them), which the label keeps
// clear of where it can.
export function greyLineDrawing(state, taken = [], cache = {}) {
  const g = state.greyLine;
  const ms = g && g.on && g.date ? new Date(g.date).getTime() : NaN;
  if (!state.projection || !Number.isFinite(ms)) return null;
  if (cache.ms !== ms) {
    cache.ms = ms;
    cache.night = nightSide(ms);
    cache.line = greyLineGeo(ms);
    cache.text = greyLineLabel(ms);
  }
  const { size } = state;
  const p = screenProjection(state.projection, state.view, size);
  const path = geoPath(p);
  const boxes = taken.map((t) => {
    const hw = labelWidth(t.text) / 2;
    return { x0: t.x - hw, x1: t.x + hw, y0: t.y - 7, y1: t.y + 7 };
  });
  const label = placeBeside(screenPolylines(p, cache.line), cache.text, size, boxes)
    // With no line in view, the view's lower left corner.
    || {
      x: MARGIN + greyLabelWidth(cache.text) / 2, y: size.h - MARGIN - LABEL_H / 2, text: cache.text, corner: true,
    };
  return {
    shade: path(cache.night) || '',
    line: path(cache.line) || '',
    label,
  };
}

export function createGreyLineLayer(parent) {
  const make = (tag, cls, into) => {
    const node = document.createElementNS(SVG_NS, tag);
    node.setAttribute('class', cls);
    into.appendChild(node);
    return node;
  };
  const group = document.createElementNS(SVG_NS, 'g');
  group.setAttribute('class', 'grey-line-layer');
  // Under whatever else the parent holds: the shade darkens the map, not
  // the grid or the rings drawn over it.
  parent.insertBefore(group, parent.firstChild);
  const shade = make('path', 'night-shade', group);
  const line = make('path', 'grey-line', group);
  const text = make('text', 'grey-line-label', group);
  text.setAttribute('font-size', String(GREY_LABEL_FONT_PX));
  const cache = {};
  let shown = null;

  function draw(state, taken = []) {
    const d = greyLineDrawing(state, taken, cache);
    group.setAttribute('visibility', d ? 'visible' : 'hidden');
    shown = d ? d.label : null;
    if (!d) return;
    shade.setAttribute('d', d.shade);
    line.setAttribute('d', d.line);
    text.setAttribute('x', d.label.x.toFixed(1));
    text.setAttribute('y', d.label.y.toFixed(1));
    text.textContent = d.label.text;
  }

  // The label as drawn now, { x, y, text, corner } from the map's top
  // left, or null when the grey line is off.
  return { draw, label: () => (shown ? { ...shown } : null) };
}
