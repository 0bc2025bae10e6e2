// Coastlines: world-atlas's 110 m land outlines, which suit the whole
// world, and its 50 m ones once zoomed in past FINE_FROM_K, where the
// coarse ones turn islands into polygons. The 50 m outlines ride in the
// page as text (there is nothing to fetch from disk) and are decoded only
// when first wanted, in slices in idle time so that zooming stays smooth;
// until they are ready the coarse ones stay. Each has a path of its own, so
// crossing the threshold only shows one and hides the other.

import { geoPath } from 'd3-geo';
import { feature } from 'topojson-client';
import coarseTopology from 'world-atlas/land-110m.json';
import fineText from 'world-atlas/land-50m.json' with { type: 'text' };
import { unresampled } from './projections.js';

// 110 m outlines are drawn for a world about 1300 px wide; twice that is
// where their corners begin to show.
export const FINE_FROM_K = 2;
// Main-thread time per slice of the decoding, checked after each polygon.
const SLICE_MS = 8;

const coarse = feature(coarseTopology, coarseTopology.objects.land);

// A slice of work when the page is idle, or soon in any case: a page that
// is zoomed without pause has no idle time.
const later = typeof requestIdleCallback === 'function'
  ? (fn) => requestIdleCallback(fn, { timeout: 100 })
  : (fn) => setTimeout(fn, 16);

// `coarsePath` and `finePath`: SVG path elements, the fine one hidden.
export function createCoastlines(coarsePath, finePath) {
  let projection = null;
  let fineFor = null; // the projection finePath's d was drawn with
  let job = null; // { projection, parts: [], next } while drawing
  let wantFine = false;
  let showing = 'coarse';
  // The 50 m land, decoded once: its polygons, each turned into GeoJSON
  // when first drawn and kept.
  let topology = null;
  let polygons = null;
  const decoded = [];
  // What the first decoding cost, for anyone measuring.
  const first = {
    wantedAt: 0, parseMs: 0, featureMs: 0, pathMs: 0, slices: 0, done: false,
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

  // One slice of `mine`: decode and draw polygons until the slice's time
  // is up, then ask for the next; a newer job makes this one stop.
  function work(mine) {
    if (mine !== job) return;
    const until = performance.now() + SLICE_MS;
    const count = !first.done;
    if (count) first.slices += 1;
    if (!topology) {
      const t0 = performance.now();
      topology = JSON.parse(fineText);
      polygons = topology.objects.land.geometries.flatMap((g) => (g.type === 'MultiPolygon' ? g.arcs : [g.arcs]));
      first.parseMs += performance.now() - t0;
    }
    const path = geoPath(mine.flat);
    while (mine.next < polygons.length && performance.now() < until) {
      const at = mine.next;
      let t0 = performance.now();
      if (!decoded[at]) {
        decoded[at] = feature(topology, { type: 'Polygon', arcs: polygons[at] });
        if (count) first.featureMs += performance.now() - t0;
      }
      t0 = performance.now();
      mine.parts.push(path(decoded[at]) || '');
      if (count) first.pathMs += performance.now() - t0;
      mine.next = at + 1;
    }
    if (mine.next < polygons.length) {
      later(() => work(mine));
      return;
    }
    finePath.setAttribute('d', mine.parts.join(''));
    fineFor = mine.projection;
    job = null;
    if (count) report();
    if (wantFine) show('fine');
  }

  // Each frame, with the zoom.
  function follow(k) {
    wantFine = k >= FINE_FROM_K;
    if (!wantFine || !projection) {
      show('coarse');
      return;
    }
    if (fineFor === projection) {
      show('fine');
      return;
    }
    if (!job) {
      if (!first.wantedAt) first.wantedAt = performance.now();
      const mine = {
        projection, flat: unresampled(projection), parts: [], next: 0,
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
    fineFor = null;
    job = null;
    show('coarse');
  }

  return { setProjection, follow, showing: () => showing };
}
