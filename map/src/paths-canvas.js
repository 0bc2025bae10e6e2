// Great-circle paths for all but small lists. They are traced once (see
// arcs.js) into flat arrays in the unzoomed plane, then drawn in batches
// across animation frames into an off-screen canvas that replaces the
// visible one when complete. While the view moves, the last complete
// drawing is shifted and scaled by CSS until a fresh one is ready. A few
// hundred paths as one SVG path cost a repaint of all of them on every
// zoom step; only lists up to SVG_PATHS_UPTO keep that, for its sharpness.

import { traceArc } from './arcs.js';
import { plotLatLon } from './place.js';
import { pathsWanted } from './state.js';

const BATCH = 250;
export const SVG_PATHS_UPTO = 300;

// Whether a list's paths are one SVG path (layers.js) rather than drawn
// here, whether or not they are shown now.
export function pathsAsSvg(state) {
  return state.mode === 'svg' && state.plotted.length <= SVG_PATHS_UPTO;
}

// Whether the paths are drawn here now.
export function pathsOnCanvas(state) {
  return pathsWanted(state) && state.mode !== 'none' && !pathsAsSvg(state);
}

export function newGeom(n) {
  return {
    xs: new Float32Array(Math.max(1024, n * 24)),
    ys: new Float32Array(Math.max(1024, n * 24)),
    len: 0,
    start: new Uint32Array(n + 1),
    box: new Float32Array(n * 4),
    done: 0,
  };
}

// A canvas-like sink for traceArc: records points, a NaN marking each pen lift.
function traceInto(g) {
  const push = (x, y) => {
    if (g.len + 1 >= g.xs.length) {
      const xs = new Float32Array(g.xs.length * 2);
      const ys = new Float32Array(g.ys.length * 2);
      xs.set(g.xs);
      ys.set(g.ys);
      g.xs = xs;
      g.ys = ys;
    }
    g.xs[g.len] = x;
    g.ys[g.len] = y;
    g.len += 1;
  };
  return {
    moveTo(x, y) { push(NaN, NaN); push(x, y); },
    lineTo(x, y) { push(x, y); },
    closePath() {},
    arc() {},
  };
}

// Traces paths g.done..until-1 from the reference, with each one's box;
// `seam` is where the map has its edge (projections.js), maxStep the
// longest step along a path in degrees.
export function traceSome(g, until, entries, ref, project, centres, seam, maxStep = 3) {
  const sink = traceInto(g);
  for (let i = g.done; i < until; i += 1) {
    const s = g.len;
    g.start[i] = s;
    const [lat, lon] = plotLatLon(entries[i], centres);
    // The golden ratio spreads the phases evenly whatever the count.
    traceArc(ref.lon, ref.lat, lon, lat, project, sink, { maxStep, phase: (i * 0.6180339887) % 1, seam });
    let x0 = Infinity; let y0 = Infinity; let x1 = -Infinity; let y1 = -Infinity;
    for (let j = s; j < g.len; j += 1) {
      const x = g.xs[j];
      if (x !== x) continue;
      const y = g.ys[j];
      if (x < x0) x0 = x;
      if (x > x1) x1 = x;
      if (y < y0) y0 = y;
      if (y > y1) y1 = y;
    }
    g.box.set([x0, y0, x1, y1], i * 4);
    g.start[i + 1] = g.len;
  }
  g.done = until;
}

// `timings` gets pathsMs and traceMs; onComplete runs after each full drawing.
export function createPathsLayer(canvas, { timings, onComplete }) {
  let geom = null;
  let job = 0;
  let timer = 0;
  let drawnView = null; // { k, x, y, w, h } of the drawing on show
  let staging = null;
  let busy = false; // a drawing is asked for or under way
  let batch = BATCH; // paths per stroke, kept to a few ms of painting

  function reset() {
    geom = null;
    busy = false;
    job += 1;
    drawnView = null;
    const ctx = canvas.getContext('2d');
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, canvas.width, canvas.height);
    canvas.style.transform = '';
  }

  // Shifts and scales the last drawing to the current view until the next one.
  function position(view) {
    const d = drawnView;
    if (!d) return;
    const s = view.k / d.k;
    const tx = view.x - s * d.x;
    const ty = view.y - s * d.y;
    canvas.style.transform = s === 1 && tx === 0 && ty === 0 ? '' : `matrix(${s},0,0,${s},${tx},${ty})`;
  }

  function draw(state) {
    busy = false;
    if (!pathsOnCanvas(state)) return;
    busy = true;
    const mine = ++job;
    const {
      view, size, plotted: entries, ref, projection, centres, seam,
    } = state;
    const target = { ...view, w: size.w, h: size.h };
    const n = entries.length;
    // Fewer paths, finer steps: they are looked at one by one, zoomed in.
    const maxStep = state.mode === 'canvas' ? 3 : 1;
    if (!geom) geom = newGeom(n);
    const g = geom;
    if (!staging) staging = document.createElement('canvas');
    staging.width = canvas.width;
    staging.height = canvas.height;
    const ctx = staging.getContext('2d');
    ctx.setTransform(size.dpr * view.k, 0, 0, size.dpr * view.k, size.dpr * view.x, size.dpr * view.y);
    // Under a device pixel wide, whatever the pixel ratio: the thin-stroke
    // route is several times faster than a true stroke (see traceArc's
    // `phase` for its one quirk), and at 1.8 device px a batch of paths
    // took seconds to fill on a pixel ratio of 2.
    ctx.lineWidth = 0.9 / (view.k * size.dpr);
    ctx.lineJoin = 'round';
    // Fainter the more there are, so the coastlines still show through.
    // Not much fainter than 0.05: 8-bit blending of very faint strokes drifts
    // in hue where thousands overlap.
    const alpha = Math.min(0.45, Math.max(0.05, 12 / Math.sqrt(n)));
    // The page's style says the colour (a lighter blue on the dark map).
    const rgb = getComputedStyle(canvas).getPropertyValue('--path-rgb').trim() || '31,111,178';
    ctx.strokeStyle = `rgba(${rgb},${alpha.toFixed(3)})`;
    // The plane as far as it is in view, for skipping paths wholly outside it.
    const vx0 = -view.x / view.k;
    const vy0 = -view.y / view.k;
    const vx1 = vx0 + size.w / view.k;
    const vy1 = vy0 + size.h / view.k;
    const firstTime = !drawnView;
    let next = 0;
    const began = performance.now();
    timings.traceMs = 0;

    const step = () => {
      if (mine !== job) return;
      const until = performance.now() + 12;
      while (next < n && performance.now() < until) {
        const t0 = performance.now();
        const end = Math.min(n, next + batch);
        if (g.done < end) {
          traceSome(g, end, entries, ref, projection, centres, seam, maxStep);
          timings.traceMs += performance.now() - t0;
        }
        const t1 = performance.now();
        ctx.beginPath();
        for (let i = next; i < end; i += 1) {
          const b = i * 4;
          if (g.box[b] > vx1 || g.box[b + 2] < vx0 || g.box[b + 1] > vy1 || g.box[b + 3] < vy0) continue;
          let pen = false;
          for (let j = g.start[i]; j < g.start[i + 1]; j += 1) {
            const x = g.xs[j];
            if (x !== x) { pen = false; continue; }
            if (pen) ctx.lineTo(x, g.ys[j]);
            else { ctx.moveTo(x, g.ys[j]); pen = true; }
          }
        }
        ctx.stroke();
        // Paint now, inside this slice's time: a canvas keeps its strokes to
        // paint later, and a drawing's worth at once stalled the page.
        ctx.getImageData(0, 0, 1, 1);
        next = end;
        // As many paths a batch as paint in a few ms, on this screen, at
        // this zoom.
        const took = performance.now() - t1;
        if (took > 6) batch = Math.max(50, Math.floor(batch / 2));
        else if (took < 2) batch = Math.min(4 * BATCH, batch * 2);
      }
      const complete = next >= n;
      if (complete) {
        timings.pathsMs = performance.now() - began;
        busy = false;
      }
      if (complete || firstTime) {
        const out = canvas.getContext('2d');
        out.setTransform(1, 0, 0, 1, 0, 0);
        out.clearRect(0, 0, canvas.width, canvas.height);
        out.drawImage(staging, 0, 0);
        drawnView = target;
        canvas.style.transform = '';
        position(state.view);
        if (complete) onComplete();
      }
      if (!complete) requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  }

  function schedule(state, delay) {
    busy = true;
    clearTimeout(timer);
    timer = setTimeout(() => draw(state), delay);
  }

  // Each frame: show the canvas when the paths are drawn here, keep the
  // last drawing in step with the view, and ask for a fresh one once the
  // view has settled somewhere else (at once when there is none yet).
  function follow(state) {
    const on = pathsOnCanvas(state);
    canvas.hidden = !on;
    if (!on) return;
    position(state.view);
    const d = drawnView;
    const { view, size } = state;
    if (!d) {
      if (!busy) schedule(state, 0);
    } else if (d.k !== view.k || d.x !== view.x || d.y !== view.y || d.w !== size.w || d.h !== size.h) {
      schedule(state, 120);
    }
  }

  return { reset, schedule, follow };
}
