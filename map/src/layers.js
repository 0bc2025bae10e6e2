// The SVG side of the map. The zoom groups take the pan/zoom transform, so
// coastlines, SVG paths and SVG dots move together; the overlay's screen
// group holds marks that keep their size (the reference star, the rings);
// under both, the overlay's back group holds the grid and the range rings,
// which are worked out in screen px for each view. Small lists' dots have
// an SVG of their own above the paths canvas (#marks), so that paths drawn
// there stay under them.

import { geoCircle, geoGraticule10, geoPath } from 'd3-geo';
import { arcPathData } from './arcs.js';
import { createCoastlines } from './coast.js';
import { svgMarkStyle } from './dots.js';
import { EARTH_RADIUS_KM } from './geo.js';
import { pathsAsSvg } from './paths-canvas.js';
import { plotLatLon } from './place.js';
import { selectedPathData } from './selected-path.js';
import { pathsWanted, refUsable } from './state.js';
import { toScreen } from './view.js';

const SVG_NS = 'http://www.w3.org/2000/svg';

function svg(tag, attrs = {}, parent = null) {
  const node = document.createElementNS(SVG_NS, tag);
  for (const [k, v] of Object.entries(attrs)) node.setAttribute(k, String(v));
  if (parent) parent.appendChild(node);
  return node;
}

function starPath(outer, inner) {
  let d = '';
  for (let i = 0; i < 10; i += 1) {
    const a = (Math.PI / 5) * i - Math.PI / 2;
    const rr = i % 2 ? inner : outer;
    d += `${i ? 'L' : 'M'}${(rr * Math.cos(a)).toFixed(2)},${(rr * Math.sin(a)).toFixed(2)}`;
  }
  return `${d}Z`;
}

export function createLayers(ui) {
  const baseZoom = svg('g', { id: 'zoom' }, ui.base);
  const marks = svg('svg', { id: 'marks', 'aria-hidden': 'true' });
  ui.map.insertBefore(marks, ui.dotsCanvas);
  const marksZoom = svg('g', {}, marks);
  const overlayBack = svg('g', {}, ui.overlay);
  const overlayZoom = svg('g', {}, ui.overlay);
  const overlayScreen = svg('g', {}, ui.overlay);
  const ocean = svg('path', { class: 'ocean' }, baseZoom);
  const graticule = svg('path', { class: 'graticule' }, baseZoom);
  const land = svg('path', { class: 'land' }, baseZoom);
  const landFine = svg('path', { class: 'land-fine', display: 'none' }, baseZoom);
  return {
    ui,
    baseZoom,
    ocean,
    graticule,
    land,
    coast: createCoastlines(land, landFine),
    edge: svg('path', { class: 'sphere-edge' }, baseZoom),
    paths: svg('path', { class: 'paths' }, baseZoom),
    marks,
    marksZoom,
    stations: svg('g', { class: 'stations' }, marksZoom),
    stationNodes: [],
    overlayBack,
    overlayZoom,
    nearCircle: svg('path', { class: 'near-circle' }, overlayZoom),
    // Under each path a wider one in the map's own colour, so the path
    // stands clear of the fan of paths and the dots behind it.
    longHalo: svg('path', { class: 'long-path-halo' }, overlayZoom),
    longPath: svg('path', { class: 'long-path' }, overlayZoom),
    selectedHalo: svg('path', { class: 'selected-path-halo' }, overlayZoom),
    selectedPath: svg('path', { class: 'selected-path' }, overlayZoom),
    overlayScreen,
    nearMark: svg('path', { class: 'near-mark', d: 'M-7,0H7M0,-7V7', visibility: 'hidden' }, overlayScreen),
    hoverRing: svg('circle', { class: 'hover-ring', r: 8, visibility: 'hidden' }, overlayScreen),
    selectedRing: svg('circle', { class: 'selected-ring', r: 10, visibility: 'hidden' }, overlayScreen),
    referenceMark: null,
    lastK: NaN,
  };
}

// The map's size now, with every layer resized to it.
export function measure(ui) {
  const rect = ui.map.getBoundingClientRect();
  const size = {
    w: Math.max(200, Math.round(rect.width)),
    h: Math.max(150, Math.round(rect.height)),
    dpr: window.devicePixelRatio || 1,
  };
  for (const s of [ui.base, ui.overlay, ui.map.querySelector('#marks')]) {
    if (!s) continue;
    s.setAttribute('width', size.w);
    s.setAttribute('height', size.h);
  }
  for (const c of [ui.pathsCanvas, ui.dotsCanvas]) {
    c.width = Math.round(size.w * size.dpr);
    c.height = Math.round(size.h * size.dpr);
    c.style.width = `${size.w}px`;
    c.style.height = `${size.h}px`;
  }
  return size;
}

export function drawBaseMap(layers, projection) {
  const path = geoPath(projection);
  layers.ocean.setAttribute('d', path({ type: 'Sphere' }));
  layers.graticule.setAttribute('d', path(geoGraticule10()));
  layers.coast.setProjection(projection);
  layers.edge.setAttribute('d', path({ type: 'Sphere' }));
}

// SVG marks for small lists: one circle per station, which scripts and
// tests can count and inspect, and for the smallest all paths as one SVG
// path (more go to the paths canvas, see paths-canvas.js).
export function rebuildSvgMarks(layers, state) {
  const { plotted, xs, ys, ref } = state;
  layers.stations.replaceChildren();
  layers.stationNodes = [];
  layers.paths.removeAttribute('d');
  if (state.mode === 'svg') {
    const look = svgMarkStyle(plotted.length);
    const { base } = layers.ui;
    layers.marks.style.setProperty('--dot-r', `${look.r.toFixed(2)}px`);
    base.style.setProperty('--path-opacity', look.pathOpacity.toFixed(3));
    layers.marks.classList.toggle('crowded', look.crowded);
    const frag = document.createDocumentFragment();
    for (let i = 0; i < plotted.length; i += 1) {
      const c = svg('circle', {
        class: 'station', cx: xs[i], cy: ys[i], r: 3.5, 'data-i': i, 'data-call': plotted[i].call,
      });
      frag.appendChild(c);
      layers.stationNodes.push(c);
    }
    layers.stations.appendChild(frag);
    if (refUsable(state) && pathsAsSvg(state)) {
      const a = [ref.lon, ref.lat];
      const arcs = plotted.map((e) => [a, plotLatLon(e, state.centres).reverse()]);
      layers.paths.setAttribute('d', arcPathData(arcs, state.projection, { maxStep: 1, seam: state.seam }));
    }
  }
  if (layers.referenceMark) layers.referenceMark.remove();
  layers.referenceMark = null;
  if (refUsable(state)) {
    layers.referenceMark = svg('path', { class: 'reference', d: starPath(11, 4.5), 'data-call': ref.entry.call });
    layers.overlayScreen.insertBefore(layers.referenceMark, layers.hoverRing);
  }
}

export function markMatches(layers, before, after, cls = 'match') {
  for (const i of before) if (layers.stationNodes[i]) layers.stationNodes[i].classList.remove(cls);
  for (const i of after) if (layers.stationNodes[i]) layers.stationNodes[i].classList.add(cls);
}

// The near list's circle on the map, and its stations marked.
export function drawNear(layers, state, before) {
  const { near } = state;
  markMatches(layers, before, near ? near.rows.map((r) => r.i) : [], 'near');
  layers.ui.base.classList.toggle('near-shown', Boolean(near));
  if (!near) {
    layers.nearCircle.removeAttribute('d');
    return;
  }
  const circle = geoCircle().center([near.lon, near.lat]).radius((near.km / EARTH_RADIUS_KM) * (180 / Math.PI))();
  layers.nearCircle.setAttribute('d', geoPath(state.projection)(circle) || '');
}

export function showSvgPaths(layers, state) {
  layers.ui.base.classList.toggle('no-paths', !pathsWanted(state));
}

// The path from the reference to station i, drawn over everything, and
// the long path when asked for.
export function drawSelectedPath(layers, state, i) {
  const d = selectedPathData(state, i);
  for (const [node, data] of [[layers.selectedPath, d.short], [layers.selectedHalo, d.short],
    [layers.longPath, d.long], [layers.longHalo, d.long]]) {
    if (data) node.setAttribute('d', data);
    else node.removeAttribute('d');
  }
}

// Screen position of station i, or of the reference for -2.
export function screenOf(state, i) {
  if (i === -2) return toScreen(state.view, state.ref.x, state.ref.y);
  return toScreen(state.view, state.xs[i], state.ys[i]);
}

function placeRing(ring, state, i) {
  if (i === -1 || (i === -2 && !refUsable(state))) {
    ring.setAttribute('visibility', 'hidden');
    return;
  }
  const [sx, sy] = screenOf(state, i);
  ring.setAttribute('cx', sx);
  ring.setAttribute('cy', sy);
  ring.setAttribute('visibility', 'visible');
}

// Moves everything to the current view.
export function renderSvg(layers, state) {
  const { view } = state;
  const t = `translate(${view.x},${view.y}) scale(${view.k})`;
  layers.baseZoom.setAttribute('transform', t);
  layers.overlayZoom.setAttribute('transform', t);
  layers.marksZoom.setAttribute('transform', t);
  if (view.k !== layers.lastK) {
    layers.marks.style.setProperty('--k', String(view.k));
    layers.lastK = view.k;
  }
  layers.coast.follow(view, state.size);
  if (layers.referenceMark) {
    const [sx, sy] = screenOf(state, -2);
    layers.referenceMark.setAttribute('transform', `translate(${sx},${sy})`);
  }
  placeRing(layers.hoverRing, state, state.hovered !== state.selected ? state.hovered : -1);
  placeRing(layers.selectedRing, state, state.selected);
  if (state.near) {
    const [x, y] = state.projection([state.near.lon, state.near.lat]);
    const [sx, sy] = toScreen(view, x, y);
    layers.nearMark.setAttribute('transform', `translate(${sx},${sy})`);
    layers.nearMark.setAttribute('visibility', 'visible');
  } else {
    layers.nearMark.setAttribute('visibility', 'hidden');
  }
}
