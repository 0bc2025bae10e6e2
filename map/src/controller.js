// The page's state and the actions that change it. Everything it shows
// goes through `screen` (screen.js on the page, stubs in the Node tests),
// so the rules here run without a browser.

import { hashWithProjection, hashWithUnits } from './address.js';
import { geoCircle } from 'd3-geo';
import { toGpx, toKml } from './export.js';
import {
  EARTH_RADIUS_KM, hasPosition, round1, roundBearing, shortAndLong,
} from './geo.js';
import { buildHitGrid, hitTest } from './hit.js';
import { locatorAt, parseLocator } from './maidenhead.js';
import { nearFrom, parseRadius } from './near.js';
import { nearStatusText } from './near-panel.js';
import { placeReference, placeStations, referenceLatLon } from './place.js';
import {
  PROJECTIONS, invertOnGlobe, makeProjection, screenProjection, seamOf,
} from './projections.js';
import { unitsOf } from './scale.js';
import { findMatches, matchCountText } from './search.js';
import { selectedPolylines } from './selected-path.js';
import { createState, refUsable } from './state.js';
import {
  WORLD, boundsOf, centreOn, clampView, fitAround, fitBox, indicesInView,
} from './view.js';

// Above this many stations the marks move from SVG to canvas.
export const CANVAS_ABOVE = 2000;

export const NEAR_PROMPT = 'Type a locator (2, 4, 6 or 8 characters) or pick a point on the map, then List.';
const PICK_PROMPT = 'Click the map where the list should be measured from (Escape to stop).';

// screen: what the page shows (see screen.js for each call).
// options: { projectionName, units, centres, showPaths, timings, now(), clock }
// with clock { date(), setTimeout, clearTimeout } for the grey line.
export function createController(screen, options = {}) {
  const state = createState();
  state.projectionName = options.projectionName || 'world';
  state.units = options.units || state.units;
  state.centres = options.centres ?? state.centres;
  state.showPaths = options.showPaths ?? state.showPaths;
  const now = options.now || (() => performance.now());
  const clock = options.clock || {
    date: () => new Date(),
    setTimeout: (f, ms) => setTimeout(f, ms),
    clearTimeout: (t) => clearTimeout(t),
  };
  let greyTimer = null;
  const timings = options.timings || {
    parseMs: 0, showMs: 0, pathsMs: 0, traceMs: 0, frameMs: 0, nearMs: 0,
  };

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
    screen.baseMap(state);
  }

  function resize() {
    state.size = screen.measure();
    refit();
  }

  function applySearch(text) {
    const before = state.matches;
    state.query = text.trim().toUpperCase();
    state.matches = findMatches(state.callsUpper, state.query);
    screen.matches(state, before, matchCountText(state.query, state.matches));
    screen.render(state);
  }

  function rebuildMarks() {
    const n = state.plotted.length;
    state.mode = n > CANVAS_ABOVE ? 'canvas' : n > 0 ? 'svg' : 'none';
    screen.marks(state);
    applySearch(state.query);
    screen.render(state);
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
    screen.focus(state, state.hovered !== -1 ? state.hovered : state.selected);
  }

  function setView(view) {
    state.view = view;
    screen.render(state);
  }

  function setHovered(i) {
    if (i === state.hovered) return;
    state.hovered = i;
    refreshInfo();
    screen.render(state);
  }

  function setSelected(i) {
    state.selected = i;
    refreshInfo();
    screen.render(state);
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

  // Station i and its short path framed (home kept in the middle of the
  // map centred on it); without a reference, the station in the middle.
  function frameStation(i) {
    if (!refUsable(state)) {
      setView(centreOn(state.view, state.size, state.xs[i], state.ys[i], 6));
      return;
    }
    const points = selectedPolylines(state, i).short.flat();
    const box = boundsOf([], [], [[state.ref.x, state.ref.y], [state.xs[i], state.ys[i]], ...points]);
    if (state.projectionName === 'azimuthal') setView(fitAround(box, state.size, state.ref.x, state.ref.y));
    else setView(fitBox(box, state.size));
  }

  // The near list's circle framed: drawn as a polygon, it is framed by its
  // own outline (a circle over the world map's edge spans the map).
  function frameNear() {
    const { near } = state;
    const ring = geoCircle().center([near.lon, near.lat]).radius((near.km / EARTH_RADIUS_KM) * (180 / Math.PI))
      .precision(5)().coordinates[0];
    const points = ring.map((ll) => state.projection(ll)).filter(Boolean);
    points.push(state.projection([near.lon, near.lat]));
    setView(fitBox(boundsOf([], [], points), state.size));
  }

  // Station i selected and moved to the middle of the view, the zoom kept
  // (a row of the near list, whose circle is already framed).
  function centreStation(i) {
    state.view = centreOn(state.view, state.size, state.xs[i], state.ys[i], state.view.k);
    setSelected(i);
  }

  // The station with this callsign and locator (any case) selected, its
  // paths drawn and framed: a callsign may be listed at several locators.
  // Without a locator, or with one none of them has (an address written by
  // hand or by an older Quarnel), the first with the callsign; false when
  // the list has no such callsign.
  function select(call, at) {
    const wanted = String(call).trim().toUpperCase();
    const where = at == null ? '' : String(at).trim().toUpperCase();
    let i = where === '' ? -1 : state.callsUpper.findIndex(
      (c, j) => c === wanted && state.plotted[j].grid.trim().toUpperCase() === where,
    );
    if (i < 0) i = state.callsUpper.indexOf(wanted);
    if (i < 0) return false;
    if (refUsable(state) && !state.showLong) {
      state.showLong = true;
      screen.showLong(true);
    }
    state.hovered = -1;
    frameStation(i);
    setSelected(i);
    return true;
  }

  function projectionChoice() {
    const possible = refUsable(state);
    const why = state.loaded && !possible
      ? 'Centred on home needs the home station\'s position, and this list\'s reference has none (no locator).'
      : '';
    screen.projectionChoice(state.projectionName, possible, why);
  }

  // False, with the page unchanged, for a name it does not know or a map
  // centred on a reference that has no position.
  function setProjection(name, { fromAddress = false } = {}) {
    if (!PROJECTIONS.includes(name)) return false;
    if (name === 'azimuthal' && state.loaded && !refUsable(state)) return false;
    const changed = name !== state.projectionName;
    state.projectionName = name;
    if (!fromAddress) screen.rewriteHash((hash) => hashWithProjection(hash, name));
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
    screen.publish();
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
    const t0 = now();
    const rows = nearFrom(state.lats, state.lons, state.callsUpper, box.lat, box.lon, radius.km);
    timings.nearMs = now() - t0;
    return {
      locator: box.locator, lat: box.lat, lon: box.lon, km: radius.km, rows,
    };
  }

  function setNear(near) {
    const before = state.near ? state.near.rows.map((r) => r.i) : [];
    state.near = near;
    screen.near(state, before);
    screen.render(state);
  }

  // The list, its circle brought into view; false, with the reason shown,
  // for a locator or radius it refuses.
  function listNear(locatorText, kmText) {
    const q = nearQuery(locatorText, kmText);
    if (q.error) {
      setNear(null);
      screen.nearStatus(q.error, true);
      return false;
    }
    setNear(q);
    frameNear();
    return true;
  }

  function clearNear() {
    setNear(null);
    screen.nearStatus(NEAR_PROMPT, false);
  }

  function setPicking(on) {
    state.picking = on;
    screen.picking(on);
    // Stopped, the status says again what the list shows, if anything.
    if (on) screen.nearStatus(PICK_PROMPT, false);
    else screen.nearStatus(state.near ? nearStatusText(state.near) : NEAR_PROMPT, false);
  }

  // A click on the map while picking: the sub-square there is the centre.
  // Returns the locator picked, or null off the globe.
  function pickAt(sx, sy) {
    setPicking(false);
    const ll = invertOnGlobe(screenProjection(state.projection, state.view, state.size), sx, sy);
    if (!ll) {
      screen.nearStatus('That point is off the globe; pick again.', true);
      return null;
    }
    return locatorAt(ll[1], ll[0], 6);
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

  function exportName() {
    return state.near ? `stations-near-${state.near.locator}` : 'stations-in-view';
  }

  // Enter goes to the first match and selects it.
  function goToFirstMatch() {
    if (!state.matches.length) return;
    const i = state.matches[0];
    state.view = centreOn(state.view, state.size, state.xs[i], state.ys[i], 6);
    setSelected(i);
  }

  function setData(result, source) {
    const t0 = now();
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
    screen.loaded(state, result, source);
    // What was just shown can change the map's size (a note appears and the
    // header wraps): take the new size now, or the first view is framed for
    // the old one until the resize settles.
    const size = screen.mapSize();
    if (size.w !== state.size.w || size.h !== state.size.h) {
      resize();
      placeAll();
    }
    // Start on the stations; "Reset view" still shows the world.
    fitStations();
    refreshInfo();
    timings.showMs = now() - t0;
    screen.publish();
  }

  function resized() {
    const size = screen.mapSize();
    if (size.w === state.size.w && size.h === state.size.h) return;
    resize();
    if (state.loaded) placeAll();
    state.view = clampView(state.view, state.size);
    screen.render(state);
    refreshInfo();
  }

  // Distances to read (scale, panel, near list) in km or miles; kept in
  // the address like the map.
  function setUnits(units, { fromAddress = false } = {}) {
    const u = unitsOf(units);
    if (!fromAddress) screen.rewriteHash((hash) => hashWithUnits(hash, u));
    screen.unitsChoice(u);
    if (u === state.units) return;
    state.units = u;
    refreshInfo();
    if (state.near) screen.near(state, state.near.rows.map((r) => r.i));
    screen.render(state);
  }

  // The grey line for `date`, or for now and moved on at each minute.
  function setGreyLine(on, date = null) {
    if (greyTimer !== null) clock.clearTimeout(greyTimer);
    greyTimer = null;
    state.greyLine = { on: Boolean(on), date: on ? (date || clock.date()) : null };
    if (on && !date) {
      const tick = () => {
        const t = clock.date();
        greyTimer = clock.setTimeout(() => {
          state.greyLine = { on: true, date: clock.date() };
          screen.render(state);
          tick();
        }, 60000 - (t.getTime() % 60000) + 50);
      };
      tick();
    }
    screen.greyLineChoice(state.greyLine.on);
    screen.render(state);
  }

  return {
    state,
    timings,
    setGreyLine,
    setUnits,
    resize,
    setView,
    setHovered,
    setSelected,
    resetView: () => setView({ ...WORLD }),
    fitStations,
    goToFirstMatch,
    select,
    centreStation,
    drawnPaths: () => selectedPolylines(state, state.selected),
    setData,
    hitTest: (sx, sy) => hitTest(state.grid, refUsable(state) ? state.ref : null, state.view, sx, sy),
    setQuery: applySearch,
    setProjection,
    projectionChoice,
    roundedPaths,
    nearQuery,
    listNear,
    clearNear,
    setPicking,
    pickAt,
    exportText,
    exportName,
    setShowGrid(on) {
      state.showGrid = on;
      screen.render(state);
    },
    setShowLong(on) {
      state.showLong = on;
      screen.showLong(on);
      refreshInfo();
    },
    setShowPaths(on) {
      state.showPaths = on;
      screen.pathsVisibility(state);
      screen.render(state);
    },
    setCorners(corners) {
      state.centres = !corners;
      if (!state.loaded) return;
      placeAll();
      refreshInfo();
    },
    resized,
  };
}
