// The map page. Coastlines are SVG; with many stations the dots and paths go
// to canvases above them, since a hundred thousand SVG nodes would crawl.
// Everything the page needs is bundled in: it must work from a folder with
// no network and no server.

import { geoGraticule10, geoNaturalEarth1, geoPath } from 'd3-geo';
import { feature } from 'topojson-client';
import landTopology from 'world-atlas/land-110m.json';
import { arcPathData, traceArc } from './arcs.js';
import { centreOffset, distanceKm, hasPosition, initialBearing } from './geo.js';
import { parseSpotdeskBytes, readGlobalArray } from './parse.js';

// Above this many stations the marks move from SVG to canvas.
const CANVAS_ABOVE = 2000;
const MIN_K = 1;
const MAX_K = 600;
const HIT_RADIUS = 8; // screen px
const MAX_FILE_BYTES = 512 * 1024 * 1024;
const MAX_PROBLEMS_SHOWN = 200;
const SVG_NS = 'http://www.w3.org/2000/svg';

const $ = (id) => document.getElementById(id);
const ui = {
  map: $('map'),
  base: $('base'),
  pathsCanvas: $('paths-canvas'),
  dotsCanvas: $('dots-canvas'),
  overlay: $('overlay'),
  dropZone: $('drop-zone'),
  file: $('file'),
  dropFile: $('drop-file'),
  search: $('search'),
  searchCount: $('search-count'),
  showPaths: $('show-paths'),
  centres: $('centres'),
  fit: $('fit'),
  reset: $('reset'),
  status: $('status'),
  refNote: $('ref-note'),
  problems: $('problems'),
  problemList: $('problem-list'),
  infoTitle: $('info-title'),
  infoHint: $('info-hint'),
  infoFields: $('info-fields'),
  infoMore: $('info-more'),
};
const field = (name) => ui.infoFields.querySelector(`[data-field="${name}"]`);

function svg(tag, attrs = {}, parent = null) {
  const node = document.createElementNS(SVG_NS, tag);
  for (const [k, v] of Object.entries(attrs)) node.setAttribute(k, String(v));
  if (parent) parent.appendChild(node);
  return node;
}

const land = feature(landTopology, landTopology.objects.land);

// ---- state ---------------------------------------------------------------

const size = { w: 0, h: 0, dpr: 1 };
let projection = geoNaturalEarth1();
const view = { k: 1, x: 0, y: 0 };

let loaded = null; // { reference, stations, problems, source }
// Stations that have a position, in file order, and where they are drawn.
let plotted = [];
let callsUpper = [];
let px = new Float32Array(0);
let py = new Float32Array(0);
let mode = 'none'; // 'svg' | 'canvas' | 'none'
// The reference as drawn; usable is false when it has no position.
let ref = null; // { entry, usable, lat, lon, x, y }
let matches = [];
let matchFlags = new Uint8Array(0);
let hovered = -1; // index into plotted, -2 for the reference
let selected = -1;

// SVG layers: the zoom group takes the pan/zoom transform; marks live in it
// so coastlines, paths and dots move together.
const baseZoom = svg('g', { id: 'zoom' }, ui.base);
const oceanPath = svg('path', { class: 'ocean' }, baseZoom);
const graticulePath = svg('path', { class: 'graticule' }, baseZoom);
const landPath = svg('path', { class: 'land' }, baseZoom);
const edgePath = svg('path', { class: 'sphere-edge' }, baseZoom);
const svgPaths = svg('path', { class: 'paths' }, baseZoom);
const svgStations = svg('g', { class: 'stations' }, baseZoom);
let stationNodes = [];

const overlayZoom = svg('g', {}, ui.overlay);
const selectedPath = svg('path', { class: 'selected-path' }, overlayZoom);
const overlayScreen = svg('g', {}, ui.overlay);
const hoverRing = svg('circle', { class: 'hover-ring', r: 8, visibility: 'hidden' }, overlayScreen);
const selectedRing = svg('circle', { class: 'selected-ring', r: 10, visibility: 'hidden' }, overlayScreen);
let referenceMark = null;

function starPath(outer, inner) {
  let d = '';
  for (let i = 0; i < 10; i += 1) {
    const a = (Math.PI / 5) * i - Math.PI / 2;
    const rr = i % 2 ? inner : outer;
    d += `${i ? 'L' : 'M'}${(rr * Math.cos(a)).toFixed(2)},${(rr * Math.sin(a)).toFixed(2)}`;
  }
  return `${d}Z`;
}

// ---- layout and projection -------------------------------------------------

function measure() {
  const rect = ui.map.getBoundingClientRect();
  size.w = Math.max(200, Math.round(rect.width));
  size.h = Math.max(150, Math.round(rect.height));
  size.dpr = window.devicePixelRatio || 1;
  for (const s of [ui.base, ui.overlay]) {
    s.setAttribute('width', size.w);
    s.setAttribute('height', size.h);
  }
  for (const c of [ui.pathsCanvas, ui.dotsCanvas]) {
    c.width = Math.round(size.w * size.dpr);
    c.height = Math.round(size.h * size.dpr);
    c.style.width = `${size.w}px`;
    c.style.height = `${size.h}px`;
  }
  projection = geoNaturalEarth1()
    .fitExtent([[6, 6], [size.w - 6, size.h - 6]], { type: 'Sphere' });
  const path = geoPath(projection);
  oceanPath.setAttribute('d', path({ type: 'Sphere' }));
  graticulePath.setAttribute('d', path(geoGraticule10()));
  landPath.setAttribute('d', path(land));
  edgePath.setAttribute('d', path({ type: 'Sphere' }));
}

// Where a station is drawn: the file's corner, or the square's centre.
function plotLatLon(entry) {
  if (!ui.centres.checked) return [entry.lat, entry.lon];
  const off = centreOffset(entry.grid);
  return [entry.lat + off.lat, Math.min(180, entry.lon + off.lon)];
}

function placeAll() {
  const n = plotted.length;
  px = new Float32Array(n);
  py = new Float32Array(n);
  for (let i = 0; i < n; i += 1) {
    const [lat, lon] = plotLatLon(plotted[i]);
    const p = projection([lon, lat]);
    px[i] = p[0];
    py[i] = p[1];
  }
  ref = null;
  if (loaded && loaded.reference) {
    const e = loaded.reference;
    const usable = hasPosition(e.grid, e.lat, e.lon);
    const [lat, lon] = plotLatLon(e);
    const p = projection([lon, lat]);
    ref = { entry: e, usable, lat, lon, x: p[0], y: p[1] };
  }
  buildHitGrid();
  rebuildMarks();
}

// ---- hit-testing -------------------------------------------------------------
// A coarse grid over the projected (unzoomed) plane: each cell lists the
// stations in it, so hover costs a few cells instead of every station.

const GRID_CELL = 6;
let grid = null;

function buildHitGrid() {
  const cols = Math.max(1, Math.ceil(size.w / GRID_CELL) + 1);
  const rows = Math.max(1, Math.ceil(size.h / GRID_CELL) + 1);
  const n = px.length;
  const cellOf = new Int32Array(n);
  const counts = new Uint32Array(cols * rows + 1);
  for (let i = 0; i < n; i += 1) {
    const cx = Math.min(cols - 1, Math.max(0, Math.floor(px[i] / GRID_CELL)));
    const cy = Math.min(rows - 1, Math.max(0, Math.floor(py[i] / GRID_CELL)));
    cellOf[i] = cy * cols + cx;
    counts[cellOf[i] + 1] += 1;
  }
  for (let c = 1; c < counts.length; c += 1) counts[c] += counts[c - 1];
  const items = new Uint32Array(n);
  const fill = counts.slice(0, cols * rows);
  for (let i = 0; i < n; i += 1) items[fill[cellOf[i]]++] = i;
  grid = { cols, rows, starts: counts, items };
}

// The nearest station to a screen point within HIT_RADIUS, -2 for the
// reference, -1 for none. Ties go to the earlier line.
function hitTest(sx, sy) {
  const bx = (sx - view.x) / view.k;
  const by = (sy - view.y) / view.k;
  const rad = HIT_RADIUS / view.k;
  let best = -1;
  let bestD = rad * rad;
  if (grid) {
    const c0 = Math.max(0, Math.floor((bx - rad) / GRID_CELL));
    const c1 = Math.min(grid.cols - 1, Math.floor((bx + rad) / GRID_CELL));
    const r0 = Math.max(0, Math.floor((by - rad) / GRID_CELL));
    const r1 = Math.min(grid.rows - 1, Math.floor((by + rad) / GRID_CELL));
    for (let cy = r0; cy <= r1; cy += 1) {
      for (let cx = c0; cx <= c1; cx += 1) {
        const cell = cy * grid.cols + cx;
        for (let j = grid.starts[cell]; j < grid.starts[cell + 1]; j += 1) {
          const i = grid.items[j];
          const dx = px[i] - bx;
          const dy = py[i] - by;
          const d = dx * dx + dy * dy;
          if (d < bestD || (d === bestD && best >= 0 && i < best)) {
            bestD = d;
            best = i;
          }
        }
      }
    }
  }
  if (ref && ref.usable) {
    const dx = ref.x - bx;
    const dy = ref.y - by;
    if (dx * dx + dy * dy <= bestD && dx * dx + dy * dy < (rad * rad) / 2) best = -2;
  }
  return best;
}

// How many other stations share station i's exact spot (one locator).
function sameSpot(i) {
  if (i < 0 || !grid) return 0;
  const cx = Math.min(grid.cols - 1, Math.max(0, Math.floor(px[i] / GRID_CELL)));
  const cy = Math.min(grid.rows - 1, Math.max(0, Math.floor(py[i] / GRID_CELL)));
  const cell = cy * grid.cols + cx;
  let n = 0;
  for (let j = grid.starts[cell]; j < grid.starts[cell + 1]; j += 1) {
    const o = grid.items[j];
    if (o !== i && px[o] === px[i] && py[o] === py[i]) n += 1;
  }
  return n;
}

// ---- marks ---------------------------------------------------------------

function pathsWanted() {
  return ui.showPaths.checked && ref && ref.usable && plotted.length > 0;
}

function refCoords() {
  return [ref.lon, ref.lat];
}

function rebuildMarks() {
  mode = plotted.length > CANVAS_ABOVE ? 'canvas' : plotted.length > 0 ? 'svg' : 'none';
  // SVG marks for small lists: one circle per station, which scripts and
  // tests can count and inspect.
  svgStations.replaceChildren();
  stationNodes = [];
  svgPaths.removeAttribute('d');
  if (mode === 'svg') {
    const frag = document.createDocumentFragment();
    for (let i = 0; i < plotted.length; i += 1) {
      const c = svg('circle', {
        class: 'station', cx: px[i], cy: py[i], r: 3.5, 'data-i': i, 'data-call': plotted[i].call,
      });
      frag.appendChild(c);
      stationNodes.push(c);
    }
    svgStations.appendChild(frag);
    if (ref && ref.usable) {
      const a = refCoords();
      const arcs = plotted.map((e) => [a, plotLatLon(e).reverse()]);
      svgPaths.setAttribute('d', arcPathData(arcs, projection));
    }
  }
  if (referenceMark) referenceMark.remove();
  referenceMark = null;
  if (ref && ref.usable) {
    referenceMark = svg('path', { class: 'reference', d: starPath(11, 4.5), 'data-call': ref.entry.call });
    overlayScreen.insertBefore(referenceMark, hoverRing);
  }
  applySearch();
  resetPathsCanvas();
  updatePathsVisibility();
  requestRender();
}

function updatePathsVisibility() {
  ui.base.classList.toggle('no-paths', !pathsWanted());
  ui.pathsCanvas.hidden = !(mode === 'canvas' && pathsWanted());
  if (mode === 'canvas' && pathsWanted()) schedulePathsRender(0);
}

// ---- canvas paths ------------------------------------------------------------
// Paths for a big list are traced once (see arcs.js) into flat arrays in the
// unzoomed plane, then drawn in batches across animation frames into an
// off-screen canvas that replaces the visible one when complete. While the
// view moves, the last complete drawing is shifted and scaled by CSS until
// a fresh one is ready.

let geom = null; // { xs, ys, start, box, done }
let pathsJob = 0;
let pathsTimer = 0;
let pathsDrawnView = null;
let pathsStaging = null;

function resetPathsCanvas() {
  geom = null;
  pathsJob += 1;
  pathsDrawnView = null;
  const ctx = ui.pathsCanvas.getContext('2d');
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, ui.pathsCanvas.width, ui.pathsCanvas.height);
  ui.pathsCanvas.style.transform = '';
}

function newGeom(n) {
  return {
    xs: new Float32Array(Math.max(1024, n * 24)),
    ys: new Float32Array(Math.max(1024, n * 24)),
    len: 0,
    start: new Uint32Array(n + 1),
    box: new Float32Array(n * 4),
    done: 0,
  };
}

// A canvas-like sink for traceArc: records points, a NaN marking each pen lift.
function traceInto(g) {
  const push = (x, y) => {
    if (g.len + 1 >= g.xs.length) {
      const xs = new Float32Array(g.xs.length * 2);
      const ys = new Float32Array(g.ys.length * 2);
      xs.set(g.xs);
      ys.set(g.ys);
      g.xs = xs;
      g.ys = ys;
    }
    g.xs[g.len] = x;
    g.ys[g.len] = y;
    g.len += 1;
  };
  return {
    moveTo(x, y) { push(NaN, NaN); push(x, y); },
    lineTo(x, y) { push(x, y); },
    closePath() {},
    arc() {},
  };
}

function traceSome(g, until) {
  const sink = traceInto(g);
  for (let i = g.done; i < until; i += 1) {
    const s = g.len;
    g.start[i] = s;
    const [lat, lon] = plotLatLon(plotted[i]);
    // The golden ratio spreads the phases evenly whatever the count.
    traceArc(ref.lon, ref.lat, lon, lat, projection, sink, 3, (i * 0.6180339887) % 1);
    let x0 = Infinity; let y0 = Infinity; let x1 = -Infinity; let y1 = -Infinity;
    for (let j = s; j < g.len; j += 1) {
      const x = g.xs[j];
      if (x !== x) continue;
      const y = g.ys[j];
      if (x < x0) x0 = x;
      if (x > x1) x1 = x;
      if (y < y0) y0 = y;
      if (y > y1) y1 = y;
    }
    g.box.set([x0, y0, x1, y1], i * 4);
    g.start[i + 1] = g.len;
  }
  g.done = until;
}

function schedulePathsRender(delay) {
  clearTimeout(pathsTimer);
  pathsTimer = setTimeout(() => startPathsRender(), delay);
}

function startPathsRender() {
  if (mode !== 'canvas' || !pathsWanted()) return;
  const job = ++pathsJob;
  const target = { ...view, w: size.w, h: size.h };
  const n = plotted.length;
  if (!geom) geom = newGeom(n);
  if (!pathsStaging) pathsStaging = document.createElement('canvas');
  pathsStaging.width = ui.pathsCanvas.width;
  pathsStaging.height = ui.pathsCanvas.height;
  const ctx = pathsStaging.getContext('2d');
  ctx.setTransform(size.dpr * view.k, 0, 0, size.dpr * view.k, size.dpr * view.x, size.dpr * view.y);
  // Under a device pixel wide: the thin-stroke route is several times
  // faster than a true stroke (see traceArc's `phase` for its one quirk).
  ctx.lineWidth = 0.9 / view.k;
  ctx.lineJoin = 'round';
  // Fainter the more there are, so the coastlines still show through.
  // Not much fainter than 0.05: 8-bit blending of very faint strokes drifts
  // in hue where thousands overlap.
  const alpha = Math.min(0.45, Math.max(0.05, 12 / Math.sqrt(n)));
  ctx.strokeStyle = `rgba(31,111,178,${alpha.toFixed(3)})`;
  // The plane as far as it is in view, for skipping paths wholly outside it.
  const vx0 = -view.x / view.k;
  const vy0 = -view.y / view.k;
  const vx1 = vx0 + size.w / view.k;
  const vy1 = vy0 + size.h / view.k;
  const firstTime = !pathsDrawnView;
  let next = 0;
  const BATCH = 500;
  const began = performance.now();
  hooks.timings.traceMs = 0;

  const step = () => {
    if (job !== pathsJob) return;
    const until = performance.now() + 12;
    while (next < n && performance.now() < until) {
      const end = Math.min(n, next + BATCH);
      if (geom.done < end) {
        const t0 = performance.now();
        traceSome(geom, end);
        hooks.timings.traceMs += performance.now() - t0;
      }
      ctx.beginPath();
      for (let i = next; i < end; i += 1) {
        const b = i * 4;
        if (geom.box[b] > vx1 || geom.box[b + 2] < vx0 || geom.box[b + 1] > vy1 || geom.box[b + 3] < vy0) continue;
        let pen = false;
        for (let j = geom.start[i]; j < geom.start[i + 1]; j += 1) {
          const x = geom.xs[j];
          if (x !== x) { pen = false; continue; }
          if (pen) ctx.lineTo(x, geom.ys[j]);
          else { ctx.moveTo(x, geom.ys[j]); pen = true; }
        }
      }
      ctx.stroke();
      next = end;
    }
    const complete = next >= n;
    if (complete) hooks.timings.pathsMs = performance.now() - began;
    if (complete || firstTime) {
      const out = ui.pathsCanvas.getContext('2d');
      out.setTransform(1, 0, 0, 1, 0, 0);
      out.clearRect(0, 0, ui.pathsCanvas.width, ui.pathsCanvas.height);
      out.drawImage(pathsStaging, 0, 0);
      pathsDrawnView = target;
      ui.pathsCanvas.style.transform = '';
      positionPathsCanvas();
      if (complete) hooks.pathsDrawn += 1;
    }
    if (!complete) requestAnimationFrame(step);
  };
  requestAnimationFrame(step);
}

// Shifts and scales the last drawing to the current view until the next one.
function positionPathsCanvas() {
  const d = pathsDrawnView;
  if (!d) return;
  const s = view.k / d.k;
  const tx = view.x - s * d.x;
  const ty = view.y - s * d.y;
  ui.pathsCanvas.style.transform = s === 1 && tx === 0 && ty === 0 ? '' : `matrix(${s},0,0,${s},${tx},${ty})`;
}

// ---- drawing -----------------------------------------------------------------

let frameQueued = false;
let lastK = NaN;

function requestRender() {
  if (frameQueued) return;
  frameQueued = true;
  requestAnimationFrame(() => {
    frameQueued = false;
    render();
  });
}

function render() {
  const t0 = performance.now();
  const t = `translate(${view.x},${view.y}) scale(${view.k})`;
  baseZoom.setAttribute('transform', t);
  overlayZoom.setAttribute('transform', t);
  if (view.k !== lastK) {
    ui.base.style.setProperty('--k', String(view.k));
    lastK = view.k;
  }
  drawDots();
  if (mode === 'canvas' && pathsWanted()) {
    positionPathsCanvas();
    const d = pathsDrawnView;
    if (!d || d.k !== view.k || d.x !== view.x || d.y !== view.y || d.w !== size.w || d.h !== size.h) {
      schedulePathsRender(120);
    }
  }
  placeOverlay();
  hooks.timings.frameMs = performance.now() - t0;
}

// Dots straight into pixels: a hundred thousand fillRects or one path of
// that many rectangles costs far more than writing the pixels. Matches are
// few and go on top as ordinary squares.
let dotPixels = null;

function drawDots() {
  const canvas = ui.dotsCanvas;
  const ctx = canvas.getContext('2d');
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, canvas.width, canvas.height);
  if (mode !== 'canvas') return;
  const W = canvas.width;
  const H = canvas.height;
  if (!dotPixels || dotPixels.width !== W || dotPixels.height !== H) dotPixels = ctx.createImageData(W, H);
  const px32 = new Uint32Array(dotPixels.data.buffer);
  px32.fill(0);
  const searching = ui.search.value.trim() !== '';
  // Little-endian RGBA: 0xAABBGGRR.
  const colour = searching ? 0x662b39c0 : 0xff2b39c0;
  const { dpr } = size;
  const side = Math.max(2, Math.round((px.length > 20000 && view.k < 4 ? 2 : 3) * dpr));
  const half = side >> 1;
  const k = view.k * dpr;
  const x0 = view.x * dpr - half;
  const y0 = view.y * dpr - half;
  for (let i = 0; i < px.length; i += 1) {
    const sx = Math.round(px[i] * k + x0);
    const sy = Math.round(py[i] * k + y0);
    if (sx < 0 || sy < 0 || sx + side > W || sy + side > H) continue;
    for (let r = 0; r < side; r += 1) {
      const row = (sy + r) * W + sx;
      for (let c = 0; c < side; c += 1) px32[row + c] = colour;
    }
  }
  ctx.putImageData(dotPixels, 0, 0);
  if (matches.length) {
    ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
    ctx.fillStyle = '#ff8c00';
    ctx.strokeStyle = '#000';
    ctx.lineWidth = 1;
    ctx.beginPath();
    for (const i of matches) {
      const sx = px[i] * view.k + view.x;
      const sy = py[i] * view.k + view.y;
      if (sx < -8 || sy < -8 || sx > size.w + 8 || sy > size.h + 8) continue;
      ctx.rect(sx - 3.5, sy - 3.5, 7, 7);
    }
    ctx.fill();
    ctx.stroke();
  }
}

function toScreen(i) {
  if (i === -2) return [ref.x * view.k + view.x, ref.y * view.k + view.y];
  return [px[i] * view.k + view.x, py[i] * view.k + view.y];
}

function placeRing(ring, i) {
  if (i === -1 || (i === -2 && !(ref && ref.usable))) {
    ring.setAttribute('visibility', 'hidden');
    return;
  }
  const [sx, sy] = toScreen(i);
  ring.setAttribute('cx', sx);
  ring.setAttribute('cy', sy);
  ring.setAttribute('visibility', 'visible');
}

function placeOverlay() {
  if (referenceMark) {
    const [sx, sy] = toScreen(-2);
    referenceMark.setAttribute('transform', `translate(${sx},${sy})`);
  }
  placeRing(hoverRing, hovered !== selected ? hovered : -1);
  placeRing(selectedRing, selected);
}

// ---- the info panel ------------------------------------------------------------

function entryOf(i) {
  return i === -2 ? ref.entry : plotted[i];
}

function showInfo() {
  // What the pointer is over, else what was clicked last.
  const i = hovered !== -1 ? hovered : selected;
  updateSelectedPath(i);
  if (i === -1) {
    ui.infoFields.hidden = true;
    ui.infoHint.hidden = false;
    ui.infoTitle.textContent = 'Station';
    ui.infoMore.textContent = '';
    return;
  }
  const e = entryOf(i);
  const [lat, lon] = plotLatLon(e);
  const digits = ui.centres.checked ? 3 : 2;
  ui.infoTitle.textContent = i === -2 ? 'Reference station' : selected === i ? 'Station (selected)' : 'Station';
  ui.infoHint.hidden = true;
  ui.infoFields.hidden = false;
  field('call').textContent = e.call === '' ? '(none)' : e.call;
  field('grid').textContent = e.grid === '' ? '(none)' : e.grid;
  field('lat').textContent = `${lat.toFixed(digits)}°`;
  field('lon').textContent = `${lon.toFixed(digits)}°`;
  let dist = '—';
  let bearing = '—';
  if (i !== -2 && ref && ref.usable) {
    const km = distanceKm(ref.lat, ref.lon, lat, lon);
    dist = `${km.toFixed(1)} km`;
    if (km > 0) bearing = `${initialBearing(ref.lat, ref.lon, lat, lon).toFixed(1)}°`;
  }
  field('distance').textContent = dist;
  field('bearing').textContent = bearing;
  let more = i === -2 ? 'Distances and bearings are measured from here.' : `Source: ${e.where}.`;
  if (i !== -2 && !(ref && ref.usable)) more += ' No distance: the reference has no position.';
  const others = sameSpot(i);
  if (others) more += ` ${others} more station${others > 1 ? 's' : ''} on the same spot.`;
  ui.infoMore.textContent = more;
}

function updateSelectedPath(i) {
  if (i >= 0 && ref && ref.usable) {
    selectedPath.setAttribute('d', arcPathData([[refCoords(), plotLatLon(plotted[i]).reverse()]], projection, 0.5));
  } else {
    selectedPath.removeAttribute('d');
  }
}

function setHovered(i) {
  if (i === hovered) return;
  hovered = i;
  showInfo();
  requestRender();
}

function setSelected(i) {
  selected = i;
  showInfo();
  requestRender();
}

// ---- search --------------------------------------------------------------------

function applySearch() {
  const q = ui.search.value.trim().toUpperCase();
  for (const i of matches) if (stationNodes[i]) stationNodes[i].classList.remove('match');
  matches = [];
  matchFlags = new Uint8Array(plotted.length);
  if (q) {
    for (let i = 0; i < callsUpper.length; i += 1) {
      if (callsUpper[i].startsWith(q)) {
        matches.push(i);
        matchFlags[i] = 1;
      }
    }
  }
  for (const i of matches) if (stationNodes[i]) stationNodes[i].classList.add('match');
  ui.base.classList.toggle('searching', q !== '');
  ui.searchCount.textContent = !q ? '' : matches.length ? `${matches.length} found` : 'no match';
  requestRender();
}

// Enter goes to the first match and selects it.
function goToFirstMatch() {
  if (!matches.length) return;
  const i = matches[0];
  const k = Math.max(view.k, 6);
  view.k = k;
  view.x = size.w / 2 - px[i] * k;
  view.y = size.h / 2 - py[i] * k;
  clampView();
  setSelected(i);
}

// ---- pan and zoom --------------------------------------------------------------

function clampView() {
  view.k = Math.min(MAX_K, Math.max(MIN_K, view.k));
  // Keep at least a strip of the world in sight.
  const margin = 60;
  const minX = margin - size.w * view.k;
  const maxX = size.w - margin;
  const minY = margin - size.h * view.k;
  const maxY = size.h - margin;
  view.x = Math.min(maxX, Math.max(minX, view.x));
  view.y = Math.min(maxY, Math.max(minY, view.y));
}

function zoomAt(cx, cy, factor) {
  const k = Math.min(MAX_K, Math.max(MIN_K, view.k * factor));
  view.x = cx - ((cx - view.x) * k) / view.k;
  view.y = cy - ((cy - view.y) * k) / view.k;
  view.k = k;
  clampView();
  requestRender();
}

function panBy(dx, dy) {
  view.x += dx;
  view.y += dy;
  clampView();
  requestRender();
}

function resetView() {
  view.k = 1;
  view.x = 0;
  view.y = 0;
  requestRender();
}

function fitStations() {
  let x0 = Infinity; let y0 = Infinity; let x1 = -Infinity; let y1 = -Infinity;
  const take = (x, y) => {
    x0 = Math.min(x0, x); x1 = Math.max(x1, x);
    y0 = Math.min(y0, y); y1 = Math.max(y1, y);
  };
  for (let i = 0; i < px.length; i += 1) take(px[i], py[i]);
  if (ref && ref.usable) take(ref.x, ref.y);
  if (!Number.isFinite(x0)) return resetView();
  const k = Math.min(40, Math.max(1, 0.85 * Math.min(size.w / Math.max(1, x1 - x0), size.h / Math.max(1, y1 - y0))));
  view.k = k;
  view.x = size.w / 2 - ((x0 + x1) / 2) * k;
  view.y = size.h / 2 - ((y0 + y1) / 2) * k;
  clampView();
  requestRender();
}

function localPoint(ev) {
  const rect = ui.map.getBoundingClientRect();
  return [ev.clientX - rect.left, ev.clientY - rect.top];
}

ui.map.addEventListener('wheel', (ev) => {
  ev.preventDefault();
  const unit = ev.deltaMode === 1 ? 16 : ev.deltaMode === 2 ? 400 : 1;
  const [cx, cy] = localPoint(ev);
  zoomAt(cx, cy, Math.exp(-ev.deltaY * unit * 0.0015));
}, { passive: false });

let drag = null;
ui.map.addEventListener('pointerdown', (ev) => {
  if (ev.button !== 0 || ui.dropZone.contains(ev.target)) return;
  drag = { id: ev.pointerId, x: ev.clientX, y: ev.clientY, moved: false };
  ui.map.setPointerCapture(ev.pointerId);
});
ui.map.addEventListener('pointermove', (ev) => {
  if (drag && drag.id === ev.pointerId) {
    const dx = ev.clientX - drag.x;
    const dy = ev.clientY - drag.y;
    if (!drag.moved && Math.hypot(dx, dy) < 4) return;
    drag.moved = true;
    ui.map.classList.add('dragging');
    drag.x = ev.clientX;
    drag.y = ev.clientY;
    panBy(dx, dy);
    return;
  }
  if (ui.dropZone.contains(ev.target)) return;
  const [sx, sy] = localPoint(ev);
  setHovered(hitTest(sx, sy));
});
const endDrag = (ev) => {
  if (!drag || drag.id !== ev.pointerId) return;
  const wasClick = !drag.moved && ev.type === 'pointerup';
  drag = null;
  ui.map.classList.remove('dragging');
  if (wasClick) {
    const [sx, sy] = localPoint(ev);
    setSelected(hitTest(sx, sy));
  }
};
ui.map.addEventListener('pointerup', endDrag);
ui.map.addEventListener('pointercancel', endDrag);
ui.map.addEventListener('pointerleave', () => { if (!drag) setHovered(-1); });

document.addEventListener('keydown', (ev) => {
  // Keys typed into the search box are the search's; on buttons and
  // checkboxes they still move the map.
  const t = ev.target;
  const typing = t instanceof HTMLTextAreaElement || t instanceof HTMLSelectElement
    || (t instanceof HTMLInputElement && !['checkbox', 'button', 'file', 'radio'].includes(t.type))
    || (t instanceof HTMLElement && t.isContentEditable);
  if (typing) return;
  if (ev.ctrlKey || ev.metaKey || ev.altKey) return;
  const step = 80;
  const centre = [size.w / 2, size.h / 2];
  switch (ev.key) {
    case '+': case '=': zoomAt(...centre, 1.5); break;
    case '-': case '_': zoomAt(...centre, 1 / 1.5); break;
    case 'ArrowLeft': panBy(step, 0); break;
    case 'ArrowRight': panBy(-step, 0); break;
    case 'ArrowUp': panBy(0, step); break;
    case 'ArrowDown': panBy(0, -step); break;
    case 'Escape': setSelected(-1); break;
    default: return;
  }
  ev.preventDefault();
});

ui.reset.addEventListener('click', resetView);
ui.fit.addEventListener('click', fitStations);
ui.search.addEventListener('input', applySearch);
ui.search.addEventListener('keydown', (ev) => {
  if (ev.key === 'Enter') {
    ev.preventDefault();
    goToFirstMatch();
  }
});
ui.showPaths.addEventListener('change', () => {
  updatePathsVisibility();
  requestRender();
});
ui.centres.addEventListener('change', () => {
  if (!loaded) return;
  placeAll();
  showInfo();
});

let resizeTimer = 0;
new ResizeObserver(() => {
  clearTimeout(resizeTimer);
  resizeTimer = setTimeout(() => {
    const rect = ui.map.getBoundingClientRect();
    if (Math.round(rect.width) === size.w && Math.round(rect.height) === size.h) return;
    measure();
    if (loaded) placeAll();
    clampView();
    requestRender();
    showInfo();
  }, 150);
}).observe(ui.map);

// ---- loading -------------------------------------------------------------------

function showProblems(problems) {
  ui.problemList.replaceChildren();
  ui.problems.hidden = problems.length === 0;
  for (const p of problems.slice(0, MAX_PROBLEMS_SHOWN)) {
    const li = document.createElement('li');
    li.className = p.level;
    li.textContent = `${p.where}: ${p.reason}`;
    if (p.line !== null) li.dataset.line = String(p.line);
    ui.problemList.appendChild(li);
  }
  if (problems.length > MAX_PROBLEMS_SHOWN) {
    const li = document.createElement('li');
    li.textContent = `… and ${problems.length - MAX_PROBLEMS_SHOWN} more`;
    ui.problemList.appendChild(li);
  }
}

function describe(result, source) {
  const n = plotted.length;
  const unplaced = result.stations.length - n;
  const skipped = result.problems.filter((p) => p.level === 'error').length;
  let s = `${n} station${n === 1 ? '' : 's'} from ${source}.`;
  if (unplaced) s += ` ${unplaced} with a locator too short for a position ${unplaced === 1 ? 'is' : 'are'} not plotted.`;
  if (skipped) s += ` ${skipped} line${skipped === 1 ? '' : 's'} skipped (listed below).`;
  if (ref && ref.usable) {
    s += ` Reference: ${ref.entry.call || '(no callsign)'} at ${ref.entry.grid}.`;
  }
  ui.status.textContent = s;
  if (!ref || !ref.usable) {
    ui.refNote.hidden = false;
    ui.refNote.textContent = ref
      ? 'The reference station (the first entry) has no usable position (no locator), so stations are shown without paths, distances or bearings.'
      : 'There is no reference station in this list, so stations are shown without paths, distances or bearings.';
  } else {
    ui.refNote.hidden = true;
    ui.refNote.textContent = '';
  }
  ui.showPaths.disabled = !(ref && ref.usable);
}

function setData(result, source) {
  const t0 = performance.now();
  loaded = { ...result, source };
  plotted = result.stations.filter((e) => hasPosition(e.grid, e.lat, e.lon));
  callsUpper = plotted.map((e) => e.call.toUpperCase());
  hovered = -1;
  selected = -1;
  placeAll();
  describe(result, source);
  showProblems(result.problems);
  ui.dropZone.hidden = plotted.length > 0 || Boolean(ref && ref.usable);
  resetView();
  showInfo();
  hooks.timings.showMs = performance.now() - t0;
  publish();
}

function loadFile(file) {
  if (!file) return;
  if (file.size > MAX_FILE_BYTES) {
    ui.status.textContent = `${file.name} is too large (${file.size} bytes) to be a station list.`;
    return;
  }
  ui.status.textContent = `Reading ${file.name}…`;
  hooks.ready = false;
  const reader = new FileReader();
  reader.onload = () => {
    try {
      const t0 = performance.now();
      const result = parseSpotdeskBytes(new Uint8Array(reader.result));
      hooks.timings.parseMs = performance.now() - t0;
      setData(result, `the file ${file.name}`);
    } catch (err) {
      ui.status.textContent = `Could not show ${file.name}: ${err && err.message}`;
      hooks.ready = true;
    }
  };
  reader.onerror = () => {
    ui.status.textContent = `Could not read ${file.name}.`;
    hooks.ready = true;
  };
  reader.readAsArrayBuffer(file);
}

for (const input of [ui.file, ui.dropFile]) {
  input.addEventListener('change', () => {
    loadFile(input.files && input.files[0]);
    input.value = '';
  });
}

document.addEventListener('dragover', (ev) => {
  if (!ev.dataTransfer || !Array.from(ev.dataTransfer.types || []).includes('Files')) return;
  ev.preventDefault();
  ev.dataTransfer.dropEffect = 'copy';
  document.body.classList.add('drag-over');
});
document.addEventListener('dragleave', (ev) => {
  if (ev.relatedTarget === null) document.body.classList.remove('drag-over');
});
document.addEventListener('drop', (ev) => {
  ev.preventDefault();
  document.body.classList.remove('drag-over');
  const f = ev.dataTransfer && ev.dataTransfer.files && ev.dataTransfer.files[0];
  loadFile(f);
});

// ---- a hook for scripts and tests --------------------------------------------

const hooks = {
  ready: false,
  stations: 0,
  reference: false,
  mode: 'none',
  source: 'none',
  problems: [],
  pathsDrawn: 0, // complete canvas path drawings so far
  // Milliseconds of the last load and drawing, for looking into speed.
  timings: { parseMs: 0, showMs: 0, pathsMs: 0, traceMs: 0, frameMs: 0 },
  // Page coordinates of the first station with this callsign, or null.
  locate(call) {
    const i = plotted.findIndex((e) => e.call === call);
    if (i < 0) return null;
    const [sx, sy] = toScreen(i);
    const rect = ui.map.getBoundingClientRect();
    return { x: rect.left + sx, y: rect.top + sy };
  },
  view() { return { ...view }; },
};
window.quarnelMap = hooks;

function publish() {
  hooks.stations = plotted.length;
  hooks.reference = Boolean(ref && ref.usable);
  hooks.mode = mode;
  hooks.source = loaded ? loaded.source : 'none';
  hooks.problems = loaded ? loaded.problems.map((p) => `${p.where}: ${p.reason}`) : [];
  hooks.ready = true;
}

// ---- start ---------------------------------------------------------------------

function start() {
  measure();
  // spotdeskdata.js beside the page, run by its script tag, leaves r behind.
  if (Object.prototype.hasOwnProperty.call(window, 'r')) {
    setData(readGlobalArray(window.r), 'spotdeskdata.js beside this page');
  } else {
    ui.dropZone.hidden = false;
    ui.status.textContent = 'No station list loaded yet: drop spotdeskdata.js on the map, or use "Open file…".';
    requestRender();
    publish();
  }
}

start();
