// The path of the station in the panel: drawn over everything, measured by
// the hook, and framed when a station is brought into view. One rule for
// all three, so what is framed and reported is what is drawn.

import { arcPathData, arcPolylines } from './arcs.js';
import { plotLatLon } from './place.js';
import { refUsable } from './state.js';

// Finer than the fan behind it: this one is looked at closely.
const STEP = 0.5;

// [[from], [to]] as [lon, lat] pairs, and the tracing options; null when
// there is no path to draw.
function arcOf(state, i) {
  if (i < 0 || !refUsable(state)) return null;
  const { ref } = state;
  return {
    arcs: [[[ref.lon, ref.lat], plotLatLon(state.plotted[i], state.centres).reverse()]],
    options: { maxStep: STEP, seam: state.seam },
  };
}

// SVG path data on the plane for the short and the long path; null each
// when not drawn.
export function selectedPathData(state, i) {
  const a = arcOf(state, i);
  if (!a) return { short: null, long: null };
  return {
    short: arcPathData(a.arcs, state.projection, a.options),
    long: state.showLong ? arcPathData(a.arcs, state.projection, { ...a.options, long: true }) : null,
  };
}

// Plane polylines of the short and the long path (the long one only when
// it is drawn), [] each when there is none.
export function selectedPolylines(state, i) {
  const a = arcOf(state, i);
  if (!a) return { short: [], long: [] };
  return {
    short: arcPolylines(a.arcs, state.projection, a.options),
    long: state.showLong ? arcPolylines(a.arcs, state.projection, { ...a.options, long: true }) : [],
  };
}
