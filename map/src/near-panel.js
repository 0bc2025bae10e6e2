// The near list in the side panel: its words (plain functions) and putting
// them on the page as a real list, one row per station, each row a button
// that selects the station.

import { bearingText } from './panel.js';
import { distanceText } from './scale.js';

// So many rows are plenty to read; the files saved hold them all.
export const ROWS_SHOWN = 200;

export function nearRowText(call, grid, km, bearing, units = 'km') {
  const where = km > 0 ? `${distanceText(km, units)} at ${bearingText(bearing)}°` : `${distanceText(0, units)}, on the centre`;
  return `${call || '(no callsign)'}, ${grid || '(no locator)'}: ${where}`;
}

export function nearStatusText(near) {
  const n = near.rows.length;
  const head = `${n === 0 ? 'No stations' : n === 1 ? '1 station' : `${n} stations`} within ${near.km} km`
    + ` of the centre of ${near.locator}`;
  if (n === 0) return `${head}.`;
  if (n <= ROWS_SHOWN) return `${head}, nearest first.`;
  return `${head}; the nearest ${ROWS_SHOWN} are listed. "Save as KML" and "Save as GPX" write all ${n}.`;
}

// onPick(i) runs when a row is chosen.
export function showNear(ui, state, onPick) {
  const { near } = state;
  ui.nearList.replaceChildren();
  ui.nearList.hidden = !near || near.rows.length === 0;
  ui.nearClear.disabled = !near;
  if (!near) return;
  ui.nearStatus.textContent = nearStatusText(near);
  ui.nearStatus.classList.remove('warn');
  ui.nearList.setAttribute('aria-label', `Stations near ${near.locator}`);
  const frag = document.createDocumentFragment();
  for (const { i, km, bearing } of near.rows.slice(0, ROWS_SHOWN)) {
    const e = state.plotted[i];
    const li = document.createElement('li');
    const b = document.createElement('button');
    b.type = 'button';
    b.dataset.i = String(i);
    b.textContent = nearRowText(e.call, e.grid, km, bearing, state.units);
    b.addEventListener('click', () => onPick(i));
    li.appendChild(b);
    frag.appendChild(li);
  }
  ui.nearList.appendChild(frag);
}

export function showNearProblem(ui, text) {
  ui.nearStatus.textContent = text;
  ui.nearStatus.classList.toggle('warn', text !== '');
}
