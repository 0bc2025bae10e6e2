// Coastlines: world-atlas's 110 m land outlines, which suit the whole
// world, and its 50 m ones once zoomed in past FINE_FROM_K, where the
// coarse ones turn islands into polygons. The 50 m outlines ride in the
// page as text (there is nothing to fetch from disk) and are decoded only
// when first wanted, in slices in idle time so that zooming stays smooth;
// until they are ready the coarse ones stay. Each has a path of its own, so
// crossing the threshold only shows one and hides the other, and the fine
// path holds only the polygons near the view (outline-cull.js).

import { geoPath } from 'd3-geo';
import { feature } from 'topojson-client';
import coarseTopology from 'world-atlas/land-110m.json';
import fineText from 'world-atlas/land-50m.json' with { type: 'text' };
import {
  areaFor, boxInside, boxesMeeting, pathRecorder, stillServes,
} from './outline-cull.js';
import { unresampled } from './projections.js';

// 110 m outlines are drawn for a world about 1300 px wide; twice that is
// where their corners begin to show.
export const FINE_FROM_K = 2;
// Main-thread time per slice of the decoding, checked after each polygon.
const SLICE_MS = 8;
// Zoomed in this far, a big polygon (a continent) that reaches out of the
// area a path is made for is cut to that area, rather than carrying
// thousands of points from far off screen into every repaint.
const CUT_FROM_K = 4;
const BIG = 400; // points

// The whole world's outlines, also what the printed chart draws.
export const COARSE_LAND = feature(coarseTopology, coarseTopology.objects.land);
const coarse = COARSE_LAND;

// A slice of work when the page is idle, or soon in any case: a page that
// is zoomed without pause has no idle time.
const later = typeof requestIdleCallback === 'function'
  ? (fn) => requestIdleCallback(fn, { timeout: 100 })
  : (fn) => setTimeout(fn, 16);

// `coarsePath` and `finePath`: SVG path elements, the fine one hidden.
export function createCoastlines(coarsePath, finePath) {
  let projection = null;
  // The fine outlines drawn for `projection`: each polygon's path text, box
  // and number of points, once complete; and a drawing under way.
  let fine = null; // { projection, parts: [], boxes: [], points: [] }
  let job = null; // the same, with `next`, while drawing
  let area = null; // what finePath's d was put together for
  let inPath = { polygons: [], cut: false }; // what went into it
  let showing = 'coarse';
  let last = null; // { view, size } of the latest frame
  // The 50 m land, decoded once: its polygons, each turned into GeoJSON
  // when first drawn and kept.
  let topology = null;
  let polygons = null;
  const decoded = [];
  // What the first decoding cost, for anyone measuring.
  const first = {
    wantedAt: 0, parseMs: 0, featureMs: 0, pathMs: 0, slices: 0, longestSliceMs: 0, done: false,
  };

  function show(which) {
    if (which === showing) return;
    showing = which;
    finePath.setAttribute('display', which === 'fine' ? 'inline' : 'none');
    coarsePath.setAttribute('display', which === 'fine' ? 'none' : 'inline');
  }

  function report() {
    first.done = true;
    try {
      performance.measure('quarnel:coast-50m', {
        start: first.wantedAt,
        end: performance.now(),
        detail: { ...first, mainThreadMs: first.parseMs + first.featureMs + first.pathMs },
      });
    } catch {
      // An older browser without measure details: nothing to report to.
    }
  }

  // The fine path for the view: the polygons near it, put together again
  // only when the view has left the area the path was made for.
  function fit(view, size) {
    if (stillServes(area, view, size)) return;
    area = areaFor(view, size);
    const want = boxesMeeting(fine.boxes, area);
    const cut = area.k >= CUT_FROM_K
      ? want.filter((i) => fine.points[i] > BIG && !boxInside(fine.boxes[i], area)) : [];
    const same = !cut.length && !inPath.cut && want.length === inPath.polygons.length
      && want.every((i, j) => i === inPath.polygons[j]);
    if (same) return;
    inPath = { polygons: want, cut: cut.length > 0 };
    let parts = want.map((i) => fine.parts[i]);
    if (cut.length) {
      const pen = pathRecorder();
      const path = geoPath(unresampled(projection).clipExtent([[area.x0, area.y0], [area.x1, area.y1]]), pen);
      parts = want.map((i, j) => {
        if (!cut.includes(i)) return parts[j];
        path(decoded[i]);
        return pen.take().d;
      });
    }
    finePath.setAttribute('d', parts.join(''));
  }

  // One slice of `mine`: decode and draw polygons until the slice's time
  // is up, then ask for the next; a newer job makes this one stop.
  function work(mine) {
    if (mine !== job) return;
    const began = performance.now();
    const until = began + SLICE_MS;
    const count = !first.done;
    if (count) first.slices += 1;
    if (!topology) {
      const t0 = performance.now();
      topology = JSON.parse(fineText);
      polygons = topology.objects.land.geometries.flatMap((g) => (g.type === 'MultiPolygon' ? g.arcs : [g.arcs]));
      first.parseMs += performance.now() - t0;
    }
    const pen = pathRecorder();
    const path = geoPath(unresampled(mine.projection), pen);
    while (mine.next < polygons.length && performance.now() < until) {
      const at = mine.next;
      let t0 = performance.now();
      if (!decoded[at]) {
        decoded[at] = feature(topology, { type: 'Polygon', arcs: polygons[at] });
        if (count) first.featureMs += performance.now() - t0;
      }
      t0 = performance.now();
      path(decoded[at]);
      const { d, box, points } = pen.take();
      mine.parts.push(d);
      mine.boxes.push(box);
      mine.points.push(points);
      if (count) first.pathMs += performance.now() - t0;
      mine.next = at + 1;
    }
    if (count) first.longestSliceMs = Math.max(first.longestSliceMs, performance.now() - began);
    if (mine.next < polygons.length) {
      later(() => work(mine));
      return;
    }
    job = null;
    fine = mine;
    area = null;
    inPath = { polygons: [], cut: false };
    if (count) report();
    if (last) follow(last.view, last.size);
  }

  // Each frame, with the view.
  function follow(view, size) {
    last = { view, size };
    if (view.k < FINE_FROM_K || !projection) {
      show('coarse');
      return;
    }
    if (fine && fine.projection === projection) {
      fit(view, size);
      show('fine');
      return;
    }
    if (!job) {
      if (!first.wantedAt) first.wantedAt = performance.now();
      const mine = {
        projection, parts: [], boxes: [], points: [], next: 0,
      };
      job = mine;
      later(() => work(mine));
    }
  }

  // A new projection (on load, resize, or the other map): the coarse
  // outlines at once, the fine ones again when wanted.
  function setProjection(p) {
    projection = p;
    coarsePath.setAttribute('d', geoPath(p)(coarse) || '');
    fine = null;
    job = null;
    area = null;
    inPath = { polygons: [], cut: false };
    finePath.removeAttribute('d');
    show('coarse');
  }

  return { setProjection, follow, showing: () => showing };
}
