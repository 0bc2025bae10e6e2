// The side panel: the station under the pointer or picked, the summary of
// what was loaded, and the lines that were skipped. The words are worked out
// by plain functions (tested in Node); the rest only puts them on the page.

import { roundBearing, shortAndLong } from './geo.js';
import { sameSpot } from './hit.js';
import { plotLatLon } from './place.js';
import { distanceText } from './scale.js';
import { refUsable } from './state.js';

const MAX_PROBLEMS_SHOWN = 200;

const plural = (n, one, many = `${one}s`) => `${n} ${n === 1 ? one : many}`;

// 37.81° S rather than -37.81°; no letter for what rounds to zero.
function hemisphere(v, digits, plus, minus) {
  const text = Math.abs(v).toFixed(digits);
  return Number(text) === 0 ? `${text}°` : `${text}° ${v < 0 ? minus : plus}`;
}
export const formatLat = (v, digits) => hemisphere(v, digits, 'N', 'S');
export const formatLon = (v, digits) => hemisphere(v, digits, 'E', 'W');

// A bearing to a tenth of a degree; what rounds to 360 is 0.
export const bearingText = (deg) => roundBearing(deg).toFixed(1);

// What the panel says about station i (-2: the reference), or null for none.
export function stationDetails(state, i) {
  if (i === -1) return null;
  const e = i === -2 ? state.ref.entry : state.plotted[i];
  const [lat, lon] = plotLatLon(e, state.centres);
  // The file gives two decimals; half a sub-square needs a third.
  const digits = state.centres ? 3 : 2;
  let distance = '—';
  let bearing = '—';
  let longDistance = '—';
  let longBearing = '—';
  if (i !== -2 && refUsable(state)) {
    const { ref } = state;
    const p = shortAndLong(ref.lat, ref.lon, lat, lon);
    distance = distanceText(p ? p.short.km : 0, state.units);
    if (p) {
      bearing = `${bearingText(p.short.bearing)}°`;
      longDistance = distanceText(p.long.km, state.units);
      longBearing = `${bearingText(p.long.bearing)}°`;
    }
  }
  let more = i === -2 ? 'Distances and bearings are measured from here.' : `Listed on line ${e.line} of the file.`;
  if (i !== -2 && !refUsable(state)) more += ' No distance: the reference has no position.';
  const others = sameSpot(state.grid, i);
  if (others) more += ` ${others} more station${others > 1 ? 's' : ''} on the same spot.`;
  return {
    title: i === -2 ? 'Reference station' : state.selected === i ? 'Station (selected)' : 'Station',
    fields: {
      call: e.call === '' ? '(none)' : e.call,
      grid: e.grid === '' ? '(none)' : e.grid,
      lat: formatLat(lat, digits),
      lon: formatLon(lon, digits),
      distance,
      bearing,
      longDistance,
      longBearing,
    },
    more,
  };
}

export function showInfo(ui, state, i) {
  const d = stationDetails(state, i);
  ui.infoFields.hidden = !d;
  ui.infoHint.hidden = Boolean(d);
  ui.infoTitle.textContent = d ? d.title : 'Station';
  ui.infoMore.textContent = d ? d.more : '';
  if (!d) return;
  for (const [name, text] of Object.entries(d.fields)) {
    ui.infoFields.querySelector(`[data-field="${name}"]`).textContent = text;
  }
}

export function problemText(p) {
  if (p.line !== null) return `line ${p.line}: ${p.reason}`;
  return p.reason.charAt(0).toUpperCase() + p.reason.slice(1);
}

export function statusText(result, state, source) {
  const n = state.plotted.length;
  const unplaced = result.stations.length - n;
  const skipped = result.problems.filter((p) => p.level === 'error').length;
  let s = `${plural(n, 'station')} from ${source}.`;
  if (unplaced) s += ` ${unplaced} with a locator too short for a position ${unplaced === 1 ? 'is' : 'are'} not plotted.`;
  if (skipped) s += ` ${plural(skipped, 'line')} skipped (listed below).`;
  if (refUsable(state)) s += ` Reference: ${state.ref.entry.call || '(no callsign)'} at ${state.ref.entry.grid}.`;
  return s;
}

// Why there are no paths, or '' when there are.
export function referenceNote(state) {
  if (refUsable(state)) return '';
  return state.ref
    ? 'The reference station (the first entry) has no usable position (no locator), so stations are shown without paths, distances or bearings.'
    : 'There is no reference station in this list, so stations are shown without paths, distances or bearings.';
}

export function showSummary(ui, result, state, source) {
  ui.status.textContent = statusText(result, state, source);
  const note = referenceNote(state);
  ui.refNote.hidden = note === '';
  ui.refNote.textContent = note;
  ui.showPaths.disabled = !refUsable(state);
}

export function showProblems(ui, problems) {
  ui.problemList.replaceChildren();
  ui.problems.hidden = problems.length === 0;
  for (const p of problems.slice(0, MAX_PROBLEMS_SHOWN)) {
    const li = document.createElement('li');
    li.className = p.level;
    li.textContent = problemText(p);
    if (p.line !== null) li.dataset.line = String(p.line);
    ui.problemList.appendChild(li);
  }
  if (problems.length > MAX_PROBLEMS_SHOWN) {
    const li = document.createElement('li');
    li.textContent = `… and ${problems.length - MAX_PROBLEMS_SHOWN} more`;
    ui.problemList.appendChild(li);
  }
}
