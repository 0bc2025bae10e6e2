// Mouse, keyboard and control wiring. Everything it changes goes through
// the actions main.js hands over in `app`.

import { panBy, zoomAt } from './view.js';

const KEY_STEP = 80; // px per arrow key

function localPoint(ui, ev) {
  const rect = ui.map.getBoundingClientRect();
  return [ev.clientX - rect.left, ev.clientY - rect.top];
}

// Keys typed into the search box are the search's; on buttons and
// checkboxes they still move the map.
function isTyping(t) {
  return t instanceof HTMLTextAreaElement || t instanceof HTMLSelectElement
    || (t instanceof HTMLInputElement && !['checkbox', 'button', 'file', 'radio'].includes(t.type))
    || (t instanceof HTMLElement && t.isContentEditable);
}

export function attachInput(app) {
  const { ui, state } = app;
  const zoom = (cx, cy, factor) => app.setView(zoomAt(state.view, state.size, cx, cy, factor));
  const pan = (dx, dy) => app.setView(panBy(state.view, state.size, dx, dy));

  ui.map.addEventListener('wheel', (ev) => {
    ev.preventDefault();
    const unit = ev.deltaMode === 1 ? 16 : ev.deltaMode === 2 ? 400 : 1;
    const [cx, cy] = localPoint(ui, ev);
    zoom(cx, cy, Math.exp(-ev.deltaY * unit * 0.0015));
  }, { passive: false });

  let drag = null;
  ui.map.addEventListener('pointerdown', (ev) => {
    if (ev.button !== 0 || ui.dropZone.contains(ev.target)) return;
    drag = { id: ev.pointerId, x: ev.clientX, y: ev.clientY, moved: false };
    ui.map.setPointerCapture(ev.pointerId);
  });
  ui.map.addEventListener('pointermove', (ev) => {
    if (drag && drag.id === ev.pointerId) {
      const dx = ev.clientX - drag.x;
      const dy = ev.clientY - drag.y;
      // A few px of wobble is still a click.
      if (!drag.moved && Math.hypot(dx, dy) < 4) return;
      drag.moved = true;
      ui.map.classList.add('dragging');
      drag.x = ev.clientX;
      drag.y = ev.clientY;
      pan(dx, dy);
      return;
    }
    if (ui.dropZone.contains(ev.target)) return;
    app.setHovered(app.hitTest(...localPoint(ui, ev)));
  });
  const endDrag = (ev) => {
    if (!drag || drag.id !== ev.pointerId) return;
    const wasClick = !drag.moved && ev.type === 'pointerup';
    drag = null;
    ui.map.classList.remove('dragging');
    if (wasClick && state.picking) app.pickAt(...localPoint(ui, ev));
    else if (wasClick) app.setSelected(app.hitTest(...localPoint(ui, ev)));
  };
  ui.map.addEventListener('pointerup', endDrag);
  ui.map.addEventListener('pointercancel', endDrag);
  ui.map.addEventListener('pointerleave', () => { if (!drag) app.setHovered(-1); });

  document.addEventListener('keydown', (ev) => {
    if (isTyping(ev.target)) return;
    if (ev.ctrlKey || ev.metaKey || ev.altKey) return;
    const cx = state.size.w / 2;
    const cy = state.size.h / 2;
    switch (ev.key) {
      case '+': case '=': zoom(cx, cy, 1.5); break;
      case '-': case '_': zoom(cx, cy, 1 / 1.5); break;
      case 'ArrowLeft': pan(KEY_STEP, 0); break;
      case 'ArrowRight': pan(-KEY_STEP, 0); break;
      case 'ArrowUp': pan(0, KEY_STEP); break;
      case 'ArrowDown': pan(0, -KEY_STEP); break;
      case 'Escape':
        if (state.picking) app.setPicking(false);
        else app.setSelected(-1);
        break;
      default: return;
    }
    ev.preventDefault();
  });

  ui.reset.addEventListener('click', () => app.resetView());
  ui.fit.addEventListener('click', () => app.fitStations());
  ui.search.addEventListener('input', () => app.setQuery(ui.search.value));
  ui.search.addEventListener('keydown', (ev) => {
    if (ev.key === 'Enter') {
      ev.preventDefault();
      app.goToFirstMatch();
    }
  });
  ui.showPaths.addEventListener('change', () => app.setShowPaths(ui.showPaths.checked));
  ui.showLong.addEventListener('change', () => app.setShowLong(ui.showLong.checked));
  ui.showGrid.addEventListener('change', () => app.setShowGrid(ui.showGrid.checked));
  ui.greyLine.addEventListener('change', () => app.setGreyLine(ui.greyLine.checked));
  ui.projection.addEventListener('change', () => {
    if (!app.setProjection(ui.projection.value)) ui.projection.value = state.projectionName;
  });
  ui.units.addEventListener('change', () => app.setUnits(ui.units.value));
  ui.saveKml.addEventListener('click', () => app.save('kml'));
  ui.saveGpx.addEventListener('click', () => app.save('gpx'));
  ui.nearForm.addEventListener('submit', (ev) => {
    ev.preventDefault();
    app.listNear();
  });
  ui.nearPick.addEventListener('click', () => app.setPicking(!state.picking));
  ui.nearClear.addEventListener('click', () => app.clearNear());
  ui.corners.addEventListener('change', () => app.setCorners(ui.corners.checked));

  // Settle first: a window being dragged wider resizes many times a second.
  let resizeTimer = 0;
  new ResizeObserver(() => {
    clearTimeout(resizeTimer);
    resizeTimer = setTimeout(() => app.resized(), 150);
  }).observe(ui.map);
}
