// The map page. Coastlines are SVG; with many stations the dots and paths go
// to canvases above them, since a hundred thousand SVG nodes would crawl.
// Everything the page needs is bundled in: it must work from a folder with
// no network and no server.
//
// This file holds the page's state and the actions that change it; the
// modules beside it do the sums (view, hit, place), the drawing (layers,
// dots, paths-canvas), the words (panel, search) and the wiring (input, load).

import { createDotsLayer } from './dots.js';
import { hasPosition } from './geo.js';
import { buildHitGrid, hitTest } from './hit.js';
import { attachInput } from './input.js';
import {
  createLayers, drawBaseMap, drawSelectedPath, fitProjection, markMatches, measure, rebuildSvgMarks, renderSvg,
  screenOf, showSvgPaths,
} from './layers.js';
import { requestedData } from './data-url.js';
import { attachFilePicking, readLeftBehind, runScript } from './load.js';
import {
  problemText, showInfo, showProblems, showSummary,
} from './panel.js';
import { createPathsLayer } from './paths-canvas.js';
import { placeReference, placeStations } from './place.js';
import { findMatches, matchCountText } from './search.js';
import { createState, pathsWanted, refUsable } from './state.js';
import {
  WORLD, boundsOf, centreOn, clampView, fitBox,
} from './view.js';

// Above this many stations the marks move from SVG to canvas.
const CANVAS_ABOVE = 2000;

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
  corners: $('corners'),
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
    const i = state.plotted.findIndex((e) => e.call === call);
    if (i < 0) return null;
    const [sx, sy] = screenOf(state, i);
    const rect = ui.map.getBoundingClientRect();
    return { x: rect.left + sx, y: rect.top + sy };
  },
  view() { return { ...state.view }; },
};
window.quarnelMap = hooks;

function publish() {
  hooks.stations = state.plotted.length;
  hooks.reference = refUsable(state);
  hooks.mode = state.mode;
  hooks.source = state.loaded ? state.loaded.source : 'none';
  hooks.problems = state.loaded ? state.loaded.problems.map(problemText) : [];
  hooks.ready = true;
}

// ---- state and drawing ---------------------------------------------------------

const state = createState();
state.centres = !ui.corners.checked;
state.showPaths = ui.showPaths.checked;
const layers = createLayers(ui);
const dots = createDotsLayer(ui.dotsCanvas);
const pathsLayer = createPathsLayer(ui.pathsCanvas, {
  timings: hooks.timings,
  onComplete() { hooks.pathsDrawn += 1; },
});

let frameQueued = false;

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
  renderSvg(layers, state);
  dots.draw(state);
  pathsLayer.follow(state);
  hooks.timings.frameMs = performance.now() - t0;
}

function resize() {
  state.size = measure(ui);
  state.projection = fitProjection(state.size);
  drawBaseMap(layers, state.projection);
}

function updatePathsVisibility() {
  showSvgPaths(layers, state);
  const onCanvas = state.mode === 'canvas' && pathsWanted(state);
  ui.pathsCanvas.hidden = !onCanvas;
  if (onCanvas) pathsLayer.schedule(state, 0);
}

function applySearch(text = ui.search.value) {
  const before = state.matches;
  state.query = text.trim().toUpperCase();
  state.matches = findMatches(state.callsUpper, state.query);
  markMatches(layers, before, state.matches);
  ui.base.classList.toggle('searching', state.query !== '');
  ui.searchCount.textContent = matchCountText(state.query, state.matches);
  requestRender();
}

function rebuildMarks() {
  const n = state.plotted.length;
  state.mode = n > CANVAS_ABOVE ? 'canvas' : n > 0 ? 'svg' : 'none';
  rebuildSvgMarks(layers, state);
  applySearch();
  pathsLayer.reset();
  updatePathsVisibility();
  requestRender();
}

function placeAll() {
  const { xs, ys } = placeStations(state.plotted, state.projection, state.centres);
  state.xs = xs;
  state.ys = ys;
  state.ref = state.loaded ? placeReference(state.loaded.reference, state.projection, state.centres) : null;
  state.grid = buildHitGrid(xs, ys, state.size.w, state.size.h);
  rebuildMarks();
}

function refreshInfo() {
  // What the pointer is over, else what was clicked last.
  const i = state.hovered !== -1 ? state.hovered : state.selected;
  drawSelectedPath(layers, state, i);
  showInfo(ui, state, i);
}

// ---- actions -------------------------------------------------------------------

function setView(view) {
  state.view = view;
  requestRender();
}

function setHovered(i) {
  if (i === state.hovered) return;
  state.hovered = i;
  refreshInfo();
  requestRender();
}

function setSelected(i) {
  state.selected = i;
  refreshInfo();
  requestRender();
}

function resetView() {
  setView({ ...WORLD });
}

function fitStations() {
  const extra = refUsable(state) ? [[state.ref.x, state.ref.y]] : [];
  setView(fitBox(boundsOf(state.xs, state.ys, extra), state.size));
}

// Enter goes to the first match and selects it.
function goToFirstMatch() {
  if (!state.matches.length) return;
  const i = state.matches[0];
  state.view = centreOn(state.view, state.size, state.xs[i], state.ys[i], 6);
  setSelected(i);
}

function setData(result, source) {
  const t0 = performance.now();
  state.loaded = { ...result, source };
  state.plotted = result.stations.filter((e) => hasPosition(e.grid, e.lat, e.lon));
  state.callsUpper = state.plotted.map((e) => e.call.toUpperCase());
  state.hovered = -1;
  state.selected = -1;
  placeAll();
  showSummary(ui, result, state, source);
  showProblems(ui, result.problems);
  ui.dropZone.hidden = state.plotted.length > 0 || refUsable(state);
  ui.status.classList.remove('warn');
  // Start on the stations; "Reset view" still shows the world.
  fitStations();
  refreshInfo();
  hooks.timings.showMs = performance.now() - t0;
  publish();
}

const app = {
  ui,
  state,
  hooks,
  setView,
  setHovered,
  setSelected,
  resetView,
  fitStations,
  goToFirstMatch,
  setData,
  hitTest: (sx, sy) => hitTest(state.grid, refUsable(state) ? state.ref : null, state.view, sx, sy),
  setStatus(text) { ui.status.textContent = text; },
  setQuery: applySearch,
  setShowPaths(on) {
    state.showPaths = on;
    updatePathsVisibility();
    requestRender();
  },
  setCorners(corners) {
    state.centres = !corners;
    if (!state.loaded) return;
    placeAll();
    refreshInfo();
  },
  resized() {
    const rect = ui.map.getBoundingClientRect();
    if (Math.round(rect.width) === state.size.w && Math.round(rect.height) === state.size.h) return;
    resize();
    if (state.loaded) placeAll();
    state.view = clampView(state.view, state.size);
    requestRender();
    refreshInfo();
  },
};

// ---- start ---------------------------------------------------------------------

function showNoData(text, warn) {
  ui.dropZone.hidden = false;
  ui.status.textContent = text;
  ui.status.classList.toggle('warn', warn);
  requestRender();
  publish();
}

const PICK = 'Drop spotdeskdata.js on the map, or use "Open file…".';

async function start() {
  const wanted = requestedData(window.location.search, window.location.hash);
  if (wanted.kind === 'bad') {
    showNoData(`This page was asked to show "${wanted.given}", which it does not load: ${wanted.reason}. `
      + `It loads only a .js file on this computer. ${PICK}`, true);
    return;
  }
  const named = wanted.kind === 'file';
  ui.status.textContent = named ? `Loading ${wanted.path}…` : 'Looking for spotdeskdata.js beside this page…';
  const ran = await runScript(named ? wanted.url : 'spotdeskdata.js');
  // A file picked meanwhile wins.
  if (state.loaded) return;
  const result = ran ? readLeftBehind(window) : null;
  if (result) setData(result, named ? wanted.path : 'spotdeskdata.js beside this page');
  else if (named && !ran) showNoData(`Could not load ${wanted.path}: it is missing or cannot be read. ${PICK}`, true);
  else if (named) showNoData(`${wanted.path} holds no station list. ${PICK}`, true);
  else showNoData('No station list loaded yet: drop spotdeskdata.js on the map, or use "Open file…".', false);
}

// "Show Map" again may only change the fragment, which reloads nothing.
window.addEventListener('hashchange', (ev) => {
  const old = new URL(ev.oldURL);
  const before = requestedData(old.search, old.hash);
  const now = requestedData(window.location.search, window.location.hash);
  if (JSON.stringify(before) !== JSON.stringify(now)) window.location.reload();
});

attachInput(app);
attachFilePicking(app);
resize();
start();
