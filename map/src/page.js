// The page put together: its elements, the screen, the controller, the
// hook, the input and the first load.

import { requestedData } from './data-url.js';
import { requestedFocus, requestedProjection, requestedUnits } from './address.js';
import { createController } from './controller.js';
import { createHooks } from './hooks.js';
import { attachInput } from './input.js';
import {
  attachFilePicking, dated, readLeftBehind, runScript,
} from './load.js';
import { attachPrinting } from './print.js';
import { saveText } from './save.js';
import { createScreen } from './screen.js';

const IDS = {
  map: 'map',
  base: 'base',
  pathsCanvas: 'paths-canvas',
  dotsCanvas: 'dots-canvas',
  overlay: 'overlay',
  dropZone: 'drop-zone',
  file: 'file',
  dropFile: 'drop-file',
  search: 'search',
  searchCount: 'search-count',
  showPaths: 'show-paths',
  showLong: 'show-long',
  showGrid: 'show-grid',
  greyLine: 'grey-line',
  projection: 'projection',
  projectionNote: 'projection-note',
  units: 'units',
  saveKml: 'save-kml',
  saveGpx: 'save-gpx',
  nearForm: 'near-form',
  nearLocator: 'near-locator',
  nearKm: 'near-km',
  nearPick: 'near-pick',
  nearClear: 'near-clear',
  nearStatus: 'near-status',
  nearList: 'near-list',
  corners: 'corners',
  fit: 'fit',
  reset: 'reset',
  status: 'status',
  refNote: 'ref-note',
  focusNote: 'focus-note',
  problems: 'problems',
  problemList: 'problem-list',
  infoTitle: 'info-title',
  infoHint: 'info-hint',
  infoFields: 'info-fields',
  infoMore: 'info-more',
};

const PICK = 'Drop spotdeskdata.js on the map, or use "Open file…".';

export function startPage(win) {
  const doc = win.document;
  const ui = Object.fromEntries(Object.entries(IDS).map(([k, id]) => [k, doc.getElementById(id)]));
  const timings = {
    parseMs: 0, showMs: 0, pathsMs: 0, traceMs: 0, frameMs: 0, nearMs: 0,
  };
  let hooks = null;
  let ctl = null;
  const screen = createScreen(ui, {
    timings,
    onPathsDrawn() { hooks.pathsDrawn += 1; },
    onPick(i) { ctl.centreStation(i); },
    publish() { hooks.publish(); },
  });
  ctl = createController(screen, {
    projectionName: requestedProjection(win.location.search, win.location.hash),
    units: requestedUnits(win.location.search, win.location.hash),
    centres: !ui.corners.checked,
    showPaths: ui.showPaths.checked,
    timings,
  });
  // Printing, "Print chart" and "Save as SVG": the chart of the whole map.
  const printing = attachPrinting(win, ctl.state, saveText);
  hooks = createHooks(ctl, {
    origin() {
      const rect = ui.map.getBoundingClientRect();
      return { x: rect.left, y: rect.top };
    },
    gridLabels: screen.gridLabels,
    printing,
  });
  win.quarnelMap = hooks;
  const { state } = ctl;

  // What input.js and load.js drive: the controller's actions, with the
  // form's fields read here.
  const app = {
    ...ctl,
    ui,
    hooks,
    setStatus: (text) => screen.status(text),
    listNear: () => ctl.listNear(ui.nearLocator.value, ui.nearKm.value),
    pickAt(sx, sy) {
      const locator = ctl.pickAt(sx, sy);
      if (!locator) return;
      ui.nearLocator.value = locator;
      ctl.listNear(locator, ui.nearKm.value);
    },
    save(kind) {
      const name = ctl.exportName();
      if (kind === 'kml') saveText(`${name}.kml`, ctl.exportText('kml'), 'application/vnd.google-earth.kml+xml');
      else saveText(`${name}.gpx`, ctl.exportText('gpx'), 'application/gpx+xml');
    },
  };

  // select= (with its at=) and near= from the address, once there is a list
  // to show them in: the near list first, then the station, whose framing
  // wins.
  function showFocus(focus) {
    screen.focusProblem('');
    if (focus.near) {
      screen.nearFields(focus.near.locator, focus.near.km);
      ctl.listNear(focus.near.locator, focus.near.km);
    }
    if (focus.select && !ctl.select(focus.select, focus.at)) {
      const asked = focus.at ? `${focus.select} at ${focus.at}` : focus.select;
      screen.focusProblem(`The page's address asks for ${asked}, which is not among the stations on this map.`);
    }
  }

  function showNoData(text, warn) {
    screen.noData(text, warn);
    screen.render(state);
    hooks.publish();
  }

  async function load() {
    const wanted = requestedData(win.location.search, win.location.hash);
    if (wanted.kind === 'bad') {
      showNoData(`This page was asked to show "${wanted.given}", which it does not load: ${wanted.reason}. `
        + `It loads only a .js file on this computer. ${PICK}`, true);
      return;
    }
    const named = wanted.kind === 'file';
    screen.status(named ? `Loading ${wanted.path}…` : 'Looking for spotdeskdata.js beside this page…');
    const ran = await runScript(named ? wanted.url : 'spotdeskdata.js');
    // A file picked meanwhile wins.
    if (state.loaded) return;
    const result = ran ? readLeftBehind(win) : null;
    if (result) {
      ctl.setData(dated(result), named ? wanted.path : 'spotdeskdata.js beside this page');
      showFocus(requestedFocus(win.location.search, win.location.hash));
    } else if (named && !ran) showNoData(`Could not load ${wanted.path}: it is missing or cannot be read. ${PICK}`, true);
    else if (named) showNoData(`${wanted.path} holds no station list. ${PICK}`, true);
    else showNoData('No station list loaded yet: drop spotdeskdata.js on the map, or use "Open file…".', false);
  }

  // "Show Map" again may only change the fragment, which reloads nothing; a
  // fragment that changes only the projection or what to show changes only
  // that.
  win.addEventListener('hashchange', (ev) => {
    const old = new URL(ev.oldURL);
    const before = requestedData(old.search, old.hash);
    const now = requestedData(win.location.search, win.location.hash);
    if (JSON.stringify(before) !== JSON.stringify(now)) {
      win.location.reload();
      return;
    }
    const wantedProjection = requestedProjection(win.location.search, win.location.hash);
    if (!ctl.setProjection(wantedProjection, { fromAddress: true })) ctl.projectionChoice();
    ctl.setUnits(requestedUnits(win.location.search, win.location.hash), { fromAddress: true });
    const focus = requestedFocus(win.location.search, win.location.hash);
    if (state.loaded && JSON.stringify(focus) !== JSON.stringify(requestedFocus(old.search, old.hash))) showFocus(focus);
  });

  attachInput(app);
  attachFilePicking(app);
  ctl.projectionChoice();
  screen.unitsChoice(state.units);
  ctl.resize();
  load();
}
