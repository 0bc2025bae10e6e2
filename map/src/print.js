// The chart on paper and in a file: printing shows only the chart
// (chart.js) of the map as it is now, fitted to the page by the style
// sheet; "Save as SVG" writes the same chart. It is built when the page is
// about to print (beforeprint, and the print media query, which Chromium's
// own PDF printing fires as well) and when it is saved, and only again
// when the stations, the map or the paths changed.

import { chartFileName, chartInput, chartSvg } from './chart.js';
import { COARSE_LAND } from './coast.js';

const XML_HEAD = '<?xml version="1.0" encoding="UTF-8"?>\n';

// win: the window; state: the controller's state; saveText: save.js's.
// Wires the "Print chart" and "Save as SVG" buttons; returns
// { svgText(), build() }.
export function attachPrinting(win, state, saveText) {
  const doc = win.document;
  const box = doc.getElementById('print-chart');
  let built = null; // what the chart was made from, and its text

  function build() {
    const key = {
      loaded: state.loaded, lats: state.lats, name: state.projectionName, showPaths: state.showPaths, units: state.units,
    };
    if (built && Object.keys(key).every((k) => key[k] === built.key[k])) return built.text;
    const t0 = performance.now();
    const text = chartSvg(chartInput(state, COARSE_LAND));
    const svg = new DOMParser().parseFromString(text, 'image/svg+xml').documentElement;
    // On paper the chart sits at the top of the page; a saved file keeps
    // it in the middle of whatever shows it.
    svg.setAttribute('preserveAspectRatio', 'xMidYMin meet');
    box.replaceChildren(doc.importNode(svg, true));
    built = { key, text, ms: performance.now() - t0 };
    return text;
  }

  win.addEventListener('beforeprint', build);
  win.matchMedia('print').addEventListener('change', (ev) => { if (ev.matches) build(); });
  doc.getElementById('print-chart-button').addEventListener('click', () => {
    build();
    win.print();
  });
  doc.getElementById('save-svg').addEventListener('click', () => {
    saveText(chartFileName(state), XML_HEAD + build(), 'image/svg+xml');
  });

  return {
    build,
    svgText: () => XML_HEAD + build(),
    buildMs: () => (built ? built.ms : 0),
  };
}
