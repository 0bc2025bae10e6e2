// The Maidenhead grid over the map: lines and labels, worked out afresh for
// each view in screen px (the labels keep their size; which boxes are in
// view changes as the map moves). What to draw comes from grid-plan.js.

import { LABEL_FONT_PX } from './grid.js';
import { planGrid } from './grid-plan.js';

const SVG_NS = 'http://www.w3.org/2000/svg';
const CLASS = { 2: 'grid-field', 4: 'grid-square', 6: 'grid-sub' };

export function createGridLayer(parent) {
  const group = document.createElementNS(SVG_NS, 'g');
  group.setAttribute('class', 'grid');
  parent.appendChild(group);
  const lines = {};
  for (const chars of [2, 4, 6]) {
    lines[chars] = document.createElementNS(SVG_NS, 'path');
    lines[chars].setAttribute('class', CLASS[chars]);
    group.appendChild(lines[chars]);
  }
  const labels = document.createElementNS(SVG_NS, 'g');
  labels.setAttribute('class', 'grid-labels');
  labels.setAttribute('font-size', String(LABEL_FONT_PX));
  group.appendChild(labels);
  let shown = []; // labels on the map now, for the hook and tests

  function draw(state) {
    const plan = planGrid(state);
    group.setAttribute('visibility', plan ? 'visible' : 'hidden');
    if (!plan) {
      shown = [];
      return;
    }
    for (const chars of [2, 4, 6]) {
      if (plan.lines[chars]) lines[chars].setAttribute('d', plan.lines[chars]);
      else lines[chars].removeAttribute('d');
    }
    shown = plan.labels;
    const frag = document.createDocumentFragment();
    for (const l of shown) {
      const t = document.createElementNS(SVG_NS, 'text');
      t.setAttribute('x', l.x.toFixed(1));
      t.setAttribute('y', l.y.toFixed(1));
      t.textContent = l.text;
      frag.appendChild(t);
    }
    labels.replaceChildren(frag);
  }

  return { draw, labels: () => shown.map(({ x, y, text }) => ({ x, y, text })) };
}
