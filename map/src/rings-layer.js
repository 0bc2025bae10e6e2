// Range rings and bearing marks on the map centred on the reference, at a
// step that follows the zoom (rings.js and scale.js work out where). Drawn
// in screen px for each view, so that the labels keep their size.

import { ringsFor } from './rings.js';

const SVG_NS = 'http://www.w3.org/2000/svg';

function el(tag, cls, parent) {
  const node = document.createElementNS(SVG_NS, tag);
  if (cls) node.setAttribute('class', cls);
  parent.appendChild(node);
  return node;
}

export function createRingsLayer(parent) {
  const group = el('g', 'rings', parent);
  const rings = el('path', 'range-rings', group);
  const ticks = el('path', 'bearing-ticks', group);
  const labels = el('g', 'ring-labels', group);
  let shown = []; // labels on the map now, for the hook and tests

  // `taken`: labels already on the map ({ x, y, text }), which these must
  // not cover. The grid's labels already make way for these (grid-layer.js
  // asks rings.js where they go), so none should be left out for them.
  function draw(state, taken = []) {
    const plan = ringsFor(state, taken);
    group.setAttribute('visibility', plan ? 'visible' : 'hidden');
    if (!plan) {
      shown = [];
      return;
    }
    rings.setAttribute('d', plan.ringsPath);
    ticks.setAttribute('d', plan.ticksPath);
    shown = plan.labels;
    const frag = document.createDocumentFragment();
    for (const l of shown) {
      const t = document.createElementNS(SVG_NS, 'text');
      t.setAttribute('x', l.x.toFixed(1));
      t.setAttribute('y', l.y.toFixed(1));
      if (l.kind === 'bearing') t.setAttribute('class', 'bearing-label');
      t.textContent = l.text;
      frag.appendChild(t);
    }
    labels.replaceChildren(frag);
  }

  return {
    draw,
    labels: () => shown.map(({
      x, y, text, kind,
    }) => ({
      x, y, text, kind,
    })),
  };
}
