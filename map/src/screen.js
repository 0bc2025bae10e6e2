// What the controller shows, put on the page: the layers, the panels and
// the address. Each call here only draws or writes what the state already
// says; the controller decides.

import { createDotsLayer } from './dots.js';
import { createGreyLineLayer } from './grey-line-layer.js';
import { createGridLayer } from './grid-layer.js';
import {
  createLayers, drawBaseMap, drawNear, drawSelectedPath, markMatches, measure, rebuildSvgMarks, renderSvg,
  showSvgPaths,
} from './layers.js';
import { showNear, showNearProblem } from './near-panel.js';
import {
  showInfo, showProblems, showSummary,
} from './panel.js';
import { createPathsLayer, pathsOnCanvas } from './paths-canvas.js';
import { createRingsLayer } from './rings-layer.js';
import { createScaleBarLayer } from './scale-bar-layer.js';
import { refUsable } from './state.js';

// ui: the page's elements; timings: where drawing times are noted;
// onPathsDrawn(): a canvas drawing of every path finished; onPick(i): a
// near row was chosen; publish(): what scripts read may have changed.
export function createScreen(ui, {
  timings, onPathsDrawn, onPick, publish,
}) {
  const layers = createLayers(ui);
  const gridLayer = createGridLayer(layers.overlayBack);
  const ringsLayer = createRingsLayer(layers.overlayBack);
  const greyLayer = createGreyLineLayer(layers.overlayBack);
  const scaleBarLayer = createScaleBarLayer(layers.overlayBack);
  const dots = createDotsLayer(ui.dotsCanvas);
  const pathsLayer = createPathsLayer(ui.pathsCanvas, {
    timings,
    onComplete: onPathsDrawn,
  });
  let current = null; // the state last drawn, for the next frame
  let frameQueued = false;

  function frame() {
    const state = current;
    const t0 = performance.now();
    renderSvg(layers, state);
    gridLayer.draw(state);
    ringsLayer.draw(state, gridLayer.labels());
    greyLayer.draw(state, gridLayer.labels());
    scaleBarLayer.draw(state);
    dots.draw(state);
    pathsLayer.follow(state);
    timings.frameMs = performance.now() - t0;
  }

  function pathsVisibility(state) {
    showSvgPaths(layers, state);
    const onCanvas = pathsOnCanvas(state);
    ui.pathsCanvas.hidden = !onCanvas;
    if (onCanvas) pathsLayer.schedule(state, 0);
  }

  return {
    layers,
    gridLabels: () => gridLayer.labels(),
    // The map's size as laid out, without touching the layers.
    mapSize() {
      const rect = ui.map.getBoundingClientRect();
      return { w: Math.round(rect.width), h: Math.round(rect.height) };
    },
    // The map's size, with every layer resized to it.
    measure: () => measure(ui),
    render(state) {
      if (state) current = state;
      if (frameQueued || !current) return;
      frameQueued = true;
      requestAnimationFrame(() => {
        frameQueued = false;
        frame();
      });
    },
    baseMap(state) {
      current = state;
      drawBaseMap(layers, state.projection);
    },
    marks(state) {
      rebuildSvgMarks(layers, state);
      drawNear(layers, state, []);
      pathsLayer.reset();
      pathsVisibility(state);
    },
    pathsVisibility,
    matches(state, before, countText) {
      markMatches(layers, before, state.matches);
      ui.base.classList.toggle('searching', state.query !== '');
      ui.searchCount.textContent = countText;
    },
    // Station i (-2: the reference, -1: none) in the panel, its path drawn.
    focus(state, i) {
      drawSelectedPath(layers, state, i);
      showInfo(ui, state, i);
    },
    near(state, before) {
      drawNear(layers, state, before);
      showNear(ui, state, onPick);
    },
    nearStatus(text, warn) {
      showNearProblem(ui, warn ? text : '');
      if (!warn) ui.nearStatus.textContent = text;
    },
    unitsChoice(units) {
      ui.units.value = units;
    },
    greyLineChoice(on) {
      ui.greyLine.checked = on;
    },
    showLong(on) {
      ui.showLong.checked = on;
    },
    // What the address asked for and the page could not show; '' for none.
    focusProblem(text) {
      ui.focusNote.textContent = text;
      ui.focusNote.hidden = text === '';
    },
    nearFields(locator, km) {
      ui.nearLocator.value = locator;
      ui.nearKm.value = km;
    },
    picking(on) {
      ui.nearPick.setAttribute('aria-pressed', String(on));
      ui.map.classList.toggle('picking', on);
    },
    projectionChoice(name, possible, why) {
      ui.projection.querySelector('option[value="azimuthal"]').disabled = !possible;
      ui.projectionNote.textContent = why;
      ui.projectionNote.hidden = why === '';
      ui.projection.value = name;
    },
    loaded(state, result, source) {
      showSummary(ui, result, state, source);
      showProblems(ui, result.problems);
      ui.dropZone.hidden = state.plotted.length > 0 || refUsable(state);
      ui.status.classList.remove('warn');
    },
    status(text, warn = false) {
      ui.status.textContent = text;
      ui.status.classList.toggle('warn', warn);
    },
    noData(text, warn) {
      ui.dropZone.hidden = false;
      ui.status.textContent = text;
      ui.status.classList.toggle('warn', warn);
    },
    // Rewrites the fragment without a history entry or a hashchange (which
    // location.hash would make).
    rewriteHash(change) {
      const { hash, pathname, search } = window.location;
      const next = change(hash);
      if (next !== hash) window.history.replaceState(null, '', `${pathname}${search}${next}`);
    },
    publish,
  };
}
