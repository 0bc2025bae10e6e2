// The map page. Coastlines are SVG; with many stations the dots and paths go
// to canvases above them, since a hundred thousand SVG nodes would crawl.
// Everything the page needs is bundled in: it must work from a folder with
// no network and no server.
//
// This file holds the page's state and the actions that change it; the
// modules beside it do the sums (view, hit, place, geo, near, grid,
// maidenhead, export), the drawing (layers, dots, paths-canvas, grid-layer,
// rings-layer), the words (panel, near-panel, search) and the wiring
// (input, load, save, address).

import { hashWithProjection, requestedProjection } from './address.js';
import { createDotsLayer } from './dots.js';
import { toGpx, toKml } from './export.js';
import {
  hasPosition, round1, roundBearing, shortAndLong,
} from './geo.js';
import { createGridLayer } from './grid-layer.js';
import { buildHitGrid, hitTest } from './hit.js';
import { attachInput } from './input.js';
import {
  createLayers, drawBaseMap, drawNear, drawSelectedPath, markMatches, measure, rebuildSvgMarks, renderSvg,
  screenOf, showSvgPaths,
} from './layers.js';
import { requestedData } from './data-url.js';
import { attachFilePicking, readLeftBehind, runScript } from './load.js';
import { locatorAt, parseLocator } from './maidenhead.js';
import { nearFrom, parseRadius } from './near.js';
import { nearStatusText, showNear, showNearProblem } from './near-panel.js';
import {
  problemText, showInfo, showProblems, showSummary,
} from './panel.js';
import { createPathsLayer } from './paths-canvas.js';
import { placeReference, placeStations, referenceLatLon } from './place.js';
import {
  PROJECTIONS, invertOnGlobe, makeProjection, screenProjection, seamOf,
} from './projections.js';
import { createRingsLayer } from './rings-layer.js';
import { saveText } from './save.js';
import { findMatches, matchCountText } from './search.js';
import { createState, pathsWanted, refUsable } from './state.js';
import {
  WORLD, boundsOf, centreOn, clampView, fitAround, fitBox, indicesInView,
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
  showLong: $('show-long'),
  showGrid: $('show-grid'),
  projection: $('projection'),
  projectionNote: $('projection-note'),
  saveKml: $('save-kml'),
  saveGpx: $('save-gpx'),
  nearForm: $('near-form'),
  nearLocator: $('near-locator'),
  nearKm: $('near-km'),
  nearPick: $('near-pick'),
  nearClear: $('near-clear'),
  nearStatus: $('near-status'),
  nearList: $('near-list'),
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
  timings: {
    parseMs: 0, showMs: 0, pathsMs: 0, traceMs: 0, frameMs: 0, nearMs: 0,
  },
  // Page coordinates of the first station with this callsign, or null.
  locate(call) {
    const i = state.plotted.findIndex((e) => e.call === call);
    if (i < 0) return null;
    const [sx, sy] = screenOf(state, i);
    const rect = ui.map.getBoundingClientRect();
    return { x: rect.left + sx, y: rect.top + sy };
  },
  view() { return { ...state.view }; },
  projection() { return state.projectionName; },
  // False, with the page unchanged, for a name it does not know or a map
  // centred on a reference that has no position.
  setProjection(name) { return setProjection(name); },
  // Where (lat, lon) is drawn now, in CSS px from the viewport's corner.
  project(lat, lon) {
    const p = screenProjection(state.projection, state.view, state.size)([lon, lat]);
    if (!p) return null;
    const rect = ui.map.getBoundingClientRect();
    return [rect.left + p[0], rect.top + p[1]];
  },
  // Stations within km of the middle of the locator's box, nearest first;
  // null for a locator or radius the page refuses. Changes nothing shown.
  near(locator, km) {
    const q = nearQuery(locator, String(km));
    if (q.error) return null;
    return q.rows.map((r) => ({ call: state.plotted[r.i].call, km: round1(r.km), bearing: roundBearing(r.bearing) }));
  },
  // Any case, as the callsign search takes it.
  paths(call) {
    const wanted = String(call).trim().toUpperCase();
    const i = state.plotted.findIndex((e) => e.call.toUpperCase() === wanted);
    if (i < 0 || !refUsable(state)) return null;
    return roundedPaths(i) || { short: { km: 0, bearing: null }, long: { km: 40030, bearing: null } };
  },
  kml() { return exportText('kml'); },
  gpx() { return exportText('gpx'); },
  gridLabels() { return gridLayer.labels(); },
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
state.projectionName = requestedProjection(window.location.search, window.location.hash);
const layers = createLayers(ui);
const gridLayer = createGridLayer(layers.overlayBack);
const ringsLayer = createRingsLayer(layers.overlayBack);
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
  gridLayer.draw(state);
  ringsLayer.draw(state, gridLayer.labels());
  dots.draw(state);
  pathsLayer.follow(state);
  hooks.timings.frameMs = performance.now() - t0;
}

// The map's projection for its size, centred on the reference (the world
// map on its longitude), with the coastlines drawn on it.
// The world map turns to the middle of the reference's square whatever is
// plotted, so that "Plot south-west corners" does not move the map under
// the stations; the azimuthal map is centred on the reference as plotted.
function refit() {
  const reference = state.loaded ? state.loaded.reference : null;
  const centre = referenceLatLon(reference, state.centres || state.projectionName === 'world');
  state.projection = makeProjection(state.projectionName, state.size, centre);
  state.seam = seamOf(state.projectionName, centre);
  drawBaseMap(layers, state.projection);
}

function resize() {
  state.size = measure(ui);
  refit();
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
  drawNear(layers, state, []);
  applySearch();
  pathsLayer.reset();
  updatePathsVisibility();
  requestRender();
}

function placeAll() {
  refit();
  const {
    xs, ys, lats, lons,
  } = placeStations(state.plotted, state.projection, state.centres);
  state.xs = xs;
  state.ys = ys;
  state.lats = lats;
  state.lons = lons;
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

// The stations framed; on the map centred on the reference, around it.
function fitStations() {
  const extra = refUsable(state) ? [[state.ref.x, state.ref.y]] : [];
  const box = boundsOf(state.xs, state.ys, extra);
  if (state.projectionName === 'azimuthal' && refUsable(state)) {
    setView(fitAround(box, state.size, state.ref.x, state.ref.y));
  } else {
    setView(fitBox(box, state.size));
  }
}

// ---- projection, long path, near list, saving ----------------------------------

function projectionChoice() {
  const possible = refUsable(state);
  ui.projection.querySelector('option[value="azimuthal"]').disabled = !possible;
  const why = state.loaded && !possible
    ? 'Centred on home needs the home station\'s position, and this list\'s reference has none (no locator).'
    : '';
  ui.projectionNote.textContent = why;
  ui.projectionNote.hidden = why === '';
  ui.projection.value = state.projectionName;
}

function setProjection(name, { fromAddress = false } = {}) {
  if (!PROJECTIONS.includes(name)) return false;
  if (name === 'azimuthal' && state.loaded && !refUsable(state)) return false;
  const changed = name !== state.projectionName;
  state.projectionName = name;
  if (!fromAddress) {
    const hash = hashWithProjection(window.location.hash, name);
    if (hash !== window.location.hash) {
      // Not location.hash: that would add a history entry and a hashchange.
      window.history.replaceState(null, '', `${window.location.pathname}${window.location.search}${hash}`);
    }
  }
  projectionChoice();
  if (!changed) return true;
  if (state.loaded) {
    placeAll();
    fitStations();
    refreshInfo();
  } else {
    refit();
    setView({ ...WORLD });
  }
  publish();
  return true;
}

// Short and long path to station i from the reference, rounded as shown,
// or null on the reference's own spot.
function roundedPaths(i) {
  const p = shortAndLong(state.ref.lat, state.ref.lon, state.lats[i], state.lons[i]);
  if (!p) return null;
  return {
    short: { km: round1(p.short.km), bearing: roundBearing(p.short.bearing) },
    long: { km: round1(p.long.km), bearing: roundBearing(p.long.bearing) },
  };
}

// { locator, lat, lon, km, rows } or { error } for the typed locator and
// radius.
function nearQuery(locatorText, kmText) {
  const box = parseLocator(locatorText);
  if (!box.ok) return { error: `Not a locator: ${box.reason}.` };
  const radius = parseRadius(kmText);
  if (!radius.ok) return { error: `No radius: ${radius.reason}.` };
  const t0 = performance.now();
  const rows = nearFrom(state.lats, state.lons, state.callsUpper, box.lat, box.lon, radius.km);
  hooks.timings.nearMs = performance.now() - t0;
  return {
    locator: box.locator, lat: box.lat, lon: box.lon, km: radius.km, rows,
  };
}

function setNear(near) {
  const before = state.near ? state.near.rows.map((r) => r.i) : [];
  state.near = near;
  drawNear(layers, state, before);
  showNear(ui, state, (i) => setSelected(i));
  requestRender();
}

function listNear() {
  const q = nearQuery(ui.nearLocator.value, ui.nearKm.value);
  if (q.error) {
    setNear(null);
    showNearProblem(ui, q.error);
    return;
  }
  setNear(q);
}

function setPicking(on) {
  state.picking = on;
  ui.nearPick.setAttribute('aria-pressed', String(on));
  ui.map.classList.toggle('picking', on);
  if (on) showNearProblem(ui, '');
  // Stopped, the status says again what the list shows, if anything.
  ui.nearStatus.textContent = on ? 'Click the map where the list should be measured from (Escape to stop).'
    : state.near ? nearStatusText(state.near) : '';
}

// A click on the map while picking: the sub-square there is the centre.
function pickAt(sx, sy) {
  setPicking(false);
  const ll = invertOnGlobe(screenProjection(state.projection, state.view, state.size), sx, sy);
  if (!ll) {
    showNearProblem(ui, 'That point is off the globe; pick again.');
    return;
  }
  ui.nearLocator.value = locatorAt(ll[1], ll[0], 6);
  listNear();
}

// What "Save as KML/GPX" write: the near list when there is one, else the
// stations on screen.
function exportText(kind) {
  const indices = state.near ? state.near.rows.map((r) => r.i) : indicesInView(state.xs, state.ys, state.view, state.size);
  const usable = refUsable(state);
  const rows = indices.map((i) => ({
    call: state.plotted[i].call,
    grid: state.plotted[i].grid,
    lat: state.lats[i],
    lon: state.lons[i],
    paths: usable ? roundedPaths(i) : null,
  }));
  const from = usable ? { call: state.ref.entry.call, grid: state.ref.entry.grid } : null;
  const title = state.near
    ? `Stations within ${state.near.km} km of ${state.near.locator}`
    : 'Stations in view';
  return kind === 'kml' ? toKml(rows, from, title) : toGpx(rows, from, title);
}

function save(kind) {
  const name = state.near ? `stations-near-${state.near.locator}` : 'stations-in-view';
  if (kind === 'kml') saveText(`${name}.kml`, exportText('kml'), 'application/vnd.google-earth.kml+xml');
  else saveText(`${name}.gpx`, exportText('gpx'), 'application/gpx+xml');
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
  state.near = null;
  // A reference with no position has no map centred on it.
  if (state.projectionName === 'azimuthal' && !referenceLatLon(result.reference, state.centres)) {
    state.projectionName = 'world';
  }
  placeAll();
  projectionChoice();
  setNear(null);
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
  setProjection,
  setShowGrid(on) {
    state.showGrid = on;
    requestRender();
  },
  setShowLong(on) {
    state.showLong = on;
    refreshInfo();
  },
  listNear,
  clearNear() {
    setNear(null);
    showNearProblem(ui, '');
    ui.nearStatus.textContent = 'Type a locator (2, 4, 6 or 8 characters) or pick a point on the map, then List.';
  },
  setPicking,
  pickAt,
  save,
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
    if (state.near) drawNear(layers, state, []);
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

// "Show Map" again may only change the fragment, which reloads nothing; a
// fragment that changes only the projection changes only that.
window.addEventListener('hashchange', (ev) => {
  const old = new URL(ev.oldURL);
  const before = requestedData(old.search, old.hash);
  const now = requestedData(window.location.search, window.location.hash);
  if (JSON.stringify(before) !== JSON.stringify(now)) {
    window.location.reload();
    return;
  }
  const wanted = requestedProjection(window.location.search, window.location.hash);
  if (!setProjection(wanted, { fromAddress: true })) projectionChoice();
});

attachInput(app);
attachFilePicking(app);
projectionChoice();
resize();
start();
