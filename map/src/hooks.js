// window.quarnelMap: the page's hook for scripts and the tests. It reads
// the controller and never changes what the page shows except through the
// controller's own actions.

import { round1, roundBearing } from './geo.js';
import { greyLine } from './sun.js';
import { problemText } from './panel.js';
import { screenProjection } from './projections.js';
import { refUsable } from './state.js';
import { toScreen } from './view.js';

// origin(): the map's top left corner in CSS px from the viewport's;
// printing: print.js's chart.
export function createHooks(ctl, { origin, gridLabels, printing }) {
  const { state } = ctl;
  const hooks = {
    ready: false,
    stations: 0,
    reference: false,
    mode: 'none',
    source: 'none',
    problems: [],
    pathsDrawn: 0, // complete canvas path drawings so far
    // Milliseconds of the last load and drawing, for looking into speed.
    timings: ctl.timings,
    // Page coordinates of the first station with this callsign, or null.
    locate(call) {
      const i = state.plotted.findIndex((e) => e.call === call);
      if (i < 0) return null;
      const [sx, sy] = toScreen(state.view, state.xs[i], state.ys[i]);
      const o = origin();
      return { x: o.x + sx, y: o.y + sy };
    },
    view() { return { ...state.view }; },
    projection() { return state.projectionName; },
    // False, with the page unchanged, for a name it does not know or a map
    // centred on a reference that has no position.
    setProjection(name) { return ctl.setProjection(name); },
    // Where (lat, lon) is drawn now, in CSS px from the viewport's corner.
    project(lat, lon) {
      const p = screenProjection(state.projection, state.view, state.size)([lon, lat]);
      if (!p) return null;
      const o = origin();
      return [o.x + p[0], o.y + p[1]];
    },
    // Stations within km of the middle of the locator's box, nearest first;
    // null for a locator or radius the page refuses. Changes nothing shown.
    near(locator, km) {
      const q = ctl.nearQuery(locator, String(km));
      if (q.error) return null;
      return q.rows.map((r) => ({ call: state.plotted[r.i].call, km: round1(r.km), bearing: roundBearing(r.bearing) }));
    },
    // Any case, as the callsign search takes it.
    paths(call) {
      const wanted = String(call).trim().toUpperCase();
      const i = state.callsUpper.indexOf(wanted);
      if (i < 0 || !refUsable(state)) return null;
      return ctl.roundedPaths(i) || { short: { km: 0, bearing: null }, long: { km: 40030, bearing: null } };
    },
    // Selects the station with this callsign and, when given, this locator
    // (any case; the first with the callsign when none is at it), draws its
    // short and long path and frames it, as select= and at= in the address
    // do; false when the callsign is not listed.
    select(call, at) { return ctl.select(call, at); },
    // The selected station's paths as drawn now: { short, long }, each a
    // list of on-screen polylines [[x, y], …] in CSS px from the viewport's
    // corner (as project() gives); long is [] while the long path is off.
    drawnPaths() {
      const o = origin();
      const toPage = (lines) => lines.map((line) => line.map(([x, y]) => {
        const [sx, sy] = toScreen(state.view, x, y);
        return [o.x + sx, o.y + sy];
      }));
      const p = ctl.drawnPaths();
      return { short: toPage(p.short), long: toPage(p.long) };
    },
    // The day/night terminator for a Date (now when left out) as
    // [[lat, lon], …], a closed ring; null for a time that is not one.
    greyLine(date) {
      try {
        return greyLine(date === undefined ? new Date() : date);
      } catch {
        return null;
      }
    },
    // Shows or hides the grey line; with a date (a Date, ms or an ISO
    // string), for that time and not moved on.
    // False, with nothing changed, for a date that is not one.
    setGreyLine(on, date) {
      const when = date === undefined ? null : new Date(date);
      if (when && Number.isNaN(when.getTime())) return false;
      ctl.setGreyLine(on, when);
      return true;
    },
    kml() { return ctl.exportText('kml'); },
    gpx() { return ctl.exportText('gpx'); },
    gridLabels,
    // The text "Save as SVG" would write now, and how long it took to build.
    chartSvg: printing.svgText,
    chartMs: printing.buildMs,
    // Called whenever what the fields above say may have changed.
    publish() {
      hooks.stations = state.plotted.length;
      hooks.reference = refUsable(state);
      hooks.mode = state.mode;
      hooks.source = state.loaded ? state.loaded.source : 'none';
      hooks.problems = state.loaded ? state.loaded.problems.map(problemText) : [];
      hooks.ready = true;
    },
  };
  return hooks;
}
