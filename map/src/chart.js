// The chart that prints and saves: one standalone SVG of the current map,
// the whole disc (or the whole world) re-fitted to a fixed viewBox rather
// than the screen's pan and zoom, in light ink whatever the screen's theme.
// Every colour is written into the file, so it reads the same on paper, in
// another program or on a dark screen. Free of the DOM: the coastlines come
// in as GeoJSON, the stations as plain arrays.

import { geoGraticule10, geoPath } from 'd3-geo';
import { traceArc } from './arcs.js';
import { xmlText } from './export.js';
import { EARTH_RADIUS_KM, destination } from './geo.js';
import { referenceLatLon } from './place.js';
import { kmPerUnit, ringLabel, unitsOf } from './scale.js';
import { makeProjection, seamOf } from './projections.js';
import { refUsable } from './state.js';

export const CHART_WIDTH = 1000;
const MARGIN = 10;
const HEAD = 62; // two lines of title
const FOOT = 46; // the scale and the counts
const RIM_ROOM = 30; // bearing marks and their labels outside the disc
const SPHERE = { type: 'Sphere' };
const RIM_KM = Math.PI * EARTH_RADIUS_KM;
// Rings a thousand of the chosen unit apart; every fifth bold and labelled
// (the first rings crowd round home and its stations).
const RING_STEP = 1000;
const RING_LABEL_EVERY = 5;
// One path per this much of bearing, to the farthest station that way: a
// great circle from home to a nearer station on the same bearing is part
// of the farther one's, so the lines still reach every station (within
// this angle) and a fan stays a fan of separate lines on paper.
export const PATH_STEP_DEG = 0.5;
const FONT = 'Liberation Sans, Arial, Helvetica, sans-serif';
const TITLE_CHARS = 40;

// Light ink on white paper.
const INK = {
  paper: '#ffffff', ocean: '#ffffff', land: '#ebe7dc', coast: '#8c846f', graticule: '#d3d9df', edge: '#4a5866',
  rings: '#9fb0c0', ringsBold: '#5f7489', path: '#2b6cb0', station: '#c0392b', text: '#111111', muted: '#3d4752',
  star: '#ffd21f', starEdge: '#5b3b00',
};

const f1 = (v) => (Math.round(v * 10) / 10).toString();

// The chart's viewBox and where the map goes in it, for one projection
// centred on `centre` ({ lat, lon } or null). The projection is the page's
// own (makeProjection), fitted again to the map's box.
export function chartLayout(name, centre) {
  const projection = makeProjection(name, { w: CHART_WIDTH, h: CHART_WIDTH }, centre);
  let box;
  if (name === 'azimuthal') {
    const d = CHART_WIDTH - 2 * (MARGIN + RIM_ROOM);
    box = { x: MARGIN + RIM_ROOM, y: HEAD + RIM_ROOM, w: d, h: d };
  } else {
    // The world's outline is the same whatever its middle: fit the width,
    // and the height follows.
    const w = CHART_WIDTH - 2 * MARGIN;
    projection.fitWidth(w, SPHERE);
    const [[, y0], [, y1]] = geoPath(projection).bounds(SPHERE);
    box = { x: MARGIN, y: HEAD, w, h: Math.ceil(y1 - y0) };
  }
  projection.fitExtent([[box.x, box.y], [box.x + box.w, box.y + box.h]], SPHERE);
  const below = name === 'azimuthal' ? RIM_ROOM : 0;
  return {
    width: CHART_WIDTH, height: Math.ceil(box.y + box.h + below + FOOT), box, projection,
  };
}

// "2026-12-16 07:30 UTC", or null for a time not known.
export function utcText(ms) {
  if (typeof ms !== 'number' || !Number.isFinite(ms)) return null;
  const d = new Date(ms);
  if (Number.isNaN(d.getTime())) return null;
  return `${d.toISOString().slice(0, 16).replace('T', ' ')} UTC`;
}

function clip(text, n) {
  const chars = Array.from(String(text));
  return chars.length > n ? `${chars.slice(0, n - 1).join('')}…` : chars.join('');
}

// The title line: home's callsign and locator, and the date of the data:
// the file's own date when the page could read it (a picked or dropped
// file), else when it was loaded, said as such. `loaded` is state.loaded.
export function chartTitle(loaded) {
  if (!loaded) return 'Quarnel map: no station list loaded';
  const ref = loaded.reference;
  const call = ref && ref.call ? clip(ref.call, TITLE_CHARS) : '(no callsign)';
  const grid = ref && ref.grid ? clip(ref.grid, 12) : 'no locator';
  const file = utcText(loaded.fileModified);
  const at = utcText(loaded.loadedAt);
  let when;
  if (file) when = `data file of ${file}`;
  else if (at) when = `loaded ${at}; the data file's own date is not known`;
  else when = 'the data file\'s date is not known';
  return `${call} (${grid}) · ${when}`;
}

// The paths worth drawing: for each step of bearing from home, the index
// of the farthest station that way. Stations on home's own spot have no
// bearing and no path.
// Returns { picks, away }: the indices, in file order, and how many
// stations have a path at all.
export function pathPicks(home, lats, lons, step = PATH_STEP_DEG) {
  // By unit vectors: home, and north and east from it; each station's
  // angle from home and bearing from the parts of its own vector.
  const r = Math.PI / 180;
  const [p, l] = [home.lat * r, home.lon * r];
  const c = [Math.cos(p) * Math.cos(l), Math.cos(p) * Math.sin(l), Math.sin(p)];
  const north = [-Math.sin(p) * Math.cos(l), -Math.sin(p) * Math.sin(l), Math.cos(p)];
  const east = [-Math.sin(l), Math.cos(l), 0];
  const slots = Math.round(360 / step);
  const best = new Int32Array(slots).fill(-1);
  const far = new Float64Array(slots);
  let away = 0;
  for (let i = 0; i < lats.length; i += 1) {
    const cp = Math.cos(lats[i] * r);
    const v = [cp * Math.cos(lons[i] * r), cp * Math.sin(lons[i] * r), Math.sin(lats[i] * r)];
    const n = v[0] * north[0] + v[1] * north[1] + v[2] * north[2];
    const e = v[0] * east[0] + v[1] * east[1];
    const angle = Math.atan2(Math.hypot(n, e), v[0] * c[0] + v[1] * c[1] + v[2] * c[2]);
    // Closer than a tenth of a mm on the ground: home's own spot.
    if (!(angle > 1e-11)) continue;
    away += 1;
    const bearing = ((Math.atan2(e, n) / r) + 360) % 360;
    const slot = Math.min(slots - 1, Math.floor(bearing / step));
    if (best[slot] < 0 || angle > far[slot]) {
      best[slot] = i;
      far[slot] = angle;
    }
  }
  const picks = [...best.filter((i) => i >= 0)].sort((a, b) => a - b);
  return { picks, away };
}

// The paths' "d": on the map centred on home every great circle from home
// is a straight line, so two points do; on the world map they are traced
// (arcs.js), cut where they leave the map's edge.
function pathsData(name, centre, projection, home, picks, lats, lons) {
  const parts = [];
  if (name === 'azimuthal') {
    const [hx, hy] = projection([home.lon, home.lat]);
    const from = `M${f1(hx)},${f1(hy)}`;
    for (const i of picks) {
      const p = projection([lons[i], lats[i]]);
      if (p && Number.isFinite(p[0]) && Number.isFinite(p[1])) parts.push(`${from}L${f1(p[0])},${f1(p[1])}`);
    }
    return parts.join('');
  }
  const sink = {
    moveTo(x, y) { parts.push(`M${f1(x)},${f1(y)}`); },
    lineTo(x, y) { parts.push(`L${f1(x)},${f1(y)}`); },
  };
  const seam = seamOf(name, centre);
  for (const i of picks) traceArc(home.lon, home.lat, lons[i], lats[i], projection, sink, { maxStep: 2, seam });
  return parts.join('');
}

function starPath(x, y, outer, inner) {
  let d = '';
  for (let i = 0; i < 10; i += 1) {
    const a = (Math.PI / 5) * i - Math.PI / 2;
    const r = i % 2 ? inner : outer;
    d += `${i ? 'L' : 'M'}${f1(x + r * Math.cos(a))},${f1(y + r * Math.sin(a))}`;
  }
  return `${d}Z`;
}

// Advance widths of printable ASCII in Helvetica and Helvetica Bold
// (Arial and Liberation Sans share them), in thousandths of the font size,
// from the space on; a few others below, anything else taken as wide.
const WIDTHS = {
  regular: [278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, ...Array(10).fill(556),
    278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278,
    556, 556, 222, 222, 500, 222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334,
    584],
  bold: [278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278, ...Array(10).fill(556),
    333, 333, 584, 584, 584, 611, 975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556, 333, 556, 611, 556, 611, 556, 333,
    611, 611, 278, 278, 556, 278, 889, 611, 611, 611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389,
    584],
};

const OTHER_WIDTHS = { '·': 278, '°': 400, '€': 556 };

// How wide a line of text is drawn, near enough to keep it on the paper.
export function textWidth(body, size, bold = false) {
  const table = bold ? WIDTHS.bold : WIDTHS.regular;
  let w = 0;
  for (const ch of String(body)) {
    const code = ch.codePointAt(0);
    if (code >= 32 && code < 127) w += table[code - 32];
    else w += OTHER_WIDTHS[ch] || 1000;
  }
  return (w * size) / 1000;
}

// A line of text; one that would run past `room` is squeezed into it.
function text(x, y, size, body, extra = '', room = Infinity) {
  const wide = textWidth(body, size, extra.includes('bold')) > room;
  const squeeze = wide ? ` textLength="${f1(room)}" lengthAdjust="spacingAndGlyphs"` : '';
  return `<text x="${f1(x)}" y="${f1(y)}" font-size="${size}"${squeeze}${extra}>${xmlText(body)}</text>`;
}

// Range rings and bearing marks round the disc: exact circles on this map,
// whose distance from the middle is distance from home.
function azimuthalScale(layout, home, units) {
  const { projection, box } = layout;
  const [cx, cy] = projection([home.lon, home.lat]);
  const radius = box.w / 2;
  const stepKm = RING_STEP * kmPerUnit(units);
  const out = [];
  const rings = [];
  for (let n = 1; n * stepKm < RIM_KM; n += 1) {
    const bold = n % RING_LABEL_EVERY === 0;
    if (bold) rings.push(n);
    out.push(`<circle cx="${f1(cx)}" cy="${f1(cy)}" r="${f1((radius * n * stepKm) / RIM_KM)}" fill="none"`
      + ` stroke="${bold ? INK.ringsBold : INK.rings}" stroke-width="${bold ? 0.8 : 0.5}"/>`);
  }
  let ticks = '';
  const labels = [];
  for (let b = 0; b < 360; b += 10) {
    const ux = Math.sin((b * Math.PI) / 180);
    const uy = -Math.cos((b * Math.PI) / 180);
    const len = b % 30 === 0 ? 9 : 5;
    ticks += `M${f1(cx + ux * radius)},${f1(cy + uy * radius)}L${f1(cx + ux * (radius + len))},${f1(cy + uy * (radius + len))}`;
    if (b % 30 === 0) {
      labels.push(text(cx + ux * (radius + 19), cy + uy * (radius + 19), 12, `${b}°`, ' text-anchor="middle" dy="0.35em"'));
    }
  }
  out.push(`<path d="${ticks}" fill="none" stroke="${INK.edge}" stroke-width="0.8"/>`);
  // Distances along the south-east, away from the bearing labels.
  const halo = ` stroke="${INK.paper}" stroke-width="3" stroke-linejoin="round" paint-order="stroke" fill="${INK.ringsBold}"`;
  for (const n of rings) {
    const [lat, lon] = destination(home.lat, home.lon, 135, n * stepKm);
    const [x, y] = projection([lon, lat]);
    labels.push(text(x, y, 11, ringLabel(n, RING_STEP, units), ` text-anchor="middle" dy="0.35em"${halo}`));
  }
  return { drawn: out.join(''), labels: labels.join('') };
}

// A bar along the equator, where the world map's scale is given: a round
// length a fifth of the map wide or so.
function worldScale(layout, top, units) {
  const y = top + 19;
  const { projection, box } = layout;
  const [lon] = projection.invert([box.x + box.w / 2, box.y + box.h / 2]);
  const a = projection([lon - 5, 0]);
  const b = projection([lon + 5, 0]);
  const perUnit = (Math.hypot(b[0] - a[0], b[1] - a[1]) / ((10 * Math.PI * EARTH_RADIUS_KM) / 180)) * kmPerUnit(units);
  const km = [1000, 2000, 2500, 5000, 10000].find((k) => k * perUnit >= box.w / 6) || 10000;
  const len = km * perUnit;
  const x0 = box.x;
  const x1 = x0 + len;
  const tick = (x) => `M${f1(x)},${f1(y - 4)}V${f1(y + 4)}`;
  return [
    `<path d="M${f1(x0)},${f1(y)}H${f1(x1)}${tick(x0)}${tick(x0 + len / 2)}${tick(x1)}" fill="none" stroke="${INK.text}" stroke-width="1.2"/>`,
    text(x0, y - 7, 11, '0', ' text-anchor="middle"'),
    text(x0 + len / 2, y - 7, 11, `${km / 2}`, ' text-anchor="middle"'),
    text(x1, y - 7, 11, `${km} ${unitsOf(units)}`, ' text-anchor="middle"'),
    text(x1 + 36, y + 4, 11.5, 'along the equator; the scale grows towards the poles.', ` fill="${INK.muted}"`),
  ].join('');
}

// The whole chart as SVG text (no XML declaration: the page puts it in an
// HTML document as it is; a file adds one). `input`:
//   name: 'world' | 'azimuthal'; centre: { lat, lon } or null (the map's
//   middle, as the page uses it); land: GeoJSON of the coastlines;
//   home: { lat, lon } or null (where home is plotted, with a position);
//   lats, lons: the stations as plotted; showPaths; title: chartTitle();
//   units: 'km' or 'mi' for the scale (km when left out).
export function chartSvg(input) {
  const {
    name, centre, land, home, lats, lons, showPaths, title, units = 'km',
  } = input;
  const layout = chartLayout(name, centre);
  const { width, height, box, projection } = layout;
  const path = geoPath(projection).digits(1);
  const n = lats.length;
  const parts = [
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${width} ${height}" width="${width}" height="${height}"`
      + ` preserveAspectRatio="xMidYMid meet" font-family="${FONT}" fill="${INK.text}">`,
    `<title>${xmlText(title)}</title>`,
    `<rect width="${width}" height="${height}" fill="${INK.paper}"/>`,
    `<path d="${path(SPHERE)}" fill="${INK.ocean}"/>`,
    `<path d="${path(geoGraticule10())}" fill="none" stroke="${INK.graticule}" stroke-width="0.5"/>`,
    `<path d="${path(land)}" fill="${INK.land}" stroke="${INK.coast}" stroke-width="0.5" stroke-linejoin="round"/>`,
  ];
  let rimLabels = '';
  if (name === 'azimuthal' && home) {
    const scale = azimuthalScale(layout, home, units);
    parts.push(scale.drawn);
    rimLabels = scale.labels;
  }
  parts.push(`<path id="chart-rim" d="${path(SPHERE)}" fill="none" stroke="${INK.edge}" stroke-width="1"/>`);

  // Paths: thin, solid, all in one element, so overlaps never add up.
  let lines = 0;
  let away = 0;
  if (home && showPaths && n > 0) {
    const { picks, away: withPath } = pathPicks(home, lats, lons);
    lines = picks.length;
    away = withPath;
    const d = pathsData(name, centre, projection, home, picks, lats, lons);
    // Finer where there are many, which fan out from home side by side.
    const weight = lines > 300 ? 0.45 : 0.6;
    if (d) parts.push(`<path d="${d}" fill="none" stroke="${INK.path}" stroke-width="${weight}" stroke-linejoin="round"/>`);
  }

  // Stations: a round dot each, one per spot on paper (a dot on top of an
  // identical one adds no ink).
  const r = n <= 500 ? 2.4 : n <= 5000 ? 1.8 : 1.3;
  const per = n <= 5000 ? 2 : 1;
  const seen = new Set();
  let dots = '';
  for (let i = 0; i < n; i += 1) {
    const p = projection([lons[i], lats[i]]);
    if (!p || !Number.isFinite(p[0]) || !Number.isFinite(p[1])) continue;
    // Placed to half a unit (a tenth of a mm on A4), a whole one for the
    // smallest dots; the viewBox is well under 8192 steps either way.
    const hx = Math.round(p[0] * per);
    const hy = Math.round(p[1] * per);
    const key = hx * 8192 + hy;
    if (seen.has(key)) continue;
    seen.add(key);
    dots += `M${hx / per},${hy / per}h0`;
  }
  if (dots) {
    parts.push(`<path d="${dots}" fill="none" stroke="${INK.station}" stroke-width="${r * 2}" stroke-linecap="round"/>`);
  }
  if (home) {
    const [hx, hy] = projection([home.lon, home.lat]);
    parts.push(`<path id="chart-home" d="${starPath(hx, hy, 9, 3.8)}" fill="${INK.star}" stroke="${INK.starEdge}" stroke-width="1.1"`
      + ' stroke-linejoin="round"/>');
  }
  parts.push(rimLabels);

  // Words: the title and what the map is above it, the scale and the
  // counts below.
  const what = name === 'azimuthal'
    ? 'Centred on home (azimuthal equidistant): distance from the middle is distance from home, direction is the beam heading.'
    : 'World (Natural Earth), turned so that home\'s longitude is in the middle.';
  const room = width - 2 * MARGIN;
  parts.push(text(MARGIN, 24, 20, title, ' id="chart-title" font-weight="bold"', room));
  parts.push(text(MARGIN, 46, 12.5, what, ` fill="${INK.muted}"`, room));
  const footTop = height - FOOT;
  let scale;
  if (name === 'azimuthal' && home) {
    scale = text(MARGIN, footTop + 18, 11.5, `Rings every ${RING_STEP} ${unitsOf(units)} from home; bearings in degrees from true north.`, ` fill="${INK.muted}"`);
  } else {
    scale = worldScale(layout, footTop, units);
  }
  parts.push(scale);
  parts.push(text(MARGIN, height - 8, 11.5, countsText({
    stations: n, lines, away, home: Boolean(home), showPaths,
  }), ` fill="${INK.muted}"`, room));
  parts.push('</svg>');
  return parts.join('\n');
}

// What the chart shows, counted: stations, and how many lines stand for
// their paths.
// away: how many have a path (not on home's own spot).
export function countsText({
  stations, lines, away, home, showPaths,
}) {
  const s = `${stations.toLocaleString('en-GB')} station${stations === 1 ? '' : 's'}`;
  if (stations === 0) return 'No stations with a position.';
  if (!home) return `${s}. Home has no locator, so no paths are drawn.`;
  if (!showPaths) return `${s}. Great-circle paths hidden.`;
  if (lines === away && away === stations) return `${s}, each with its great-circle path from home.`;
  if (lines === away) return `${s}; great-circle paths to the ${away.toLocaleString('en-GB')} not on home's own spot.`;
  return `${s}. Great-circle paths: ${lines.toLocaleString('en-GB')} lines, one per ${PATH_STEP_DEG}° of bearing,`
    + ' each to the farthest station that way (the nearer ones lie on it).';
}

// chartSvg's input from the page's state (see state.js): the map as the
// page has it now, its middle where the controller puts it.
export function chartInput(state, land) {
  const reference = state.loaded ? state.loaded.reference : null;
  const centre = referenceLatLon(reference, state.centres || state.projectionName === 'world');
  return {
    name: state.projectionName,
    centre,
    land,
    home: refUsable(state) ? { lat: state.ref.lat, lon: state.ref.lon } : null,
    lats: state.lats,
    lons: state.lons,
    showPaths: state.showPaths,
    title: chartTitle(state.loaded),
    units: state.units,
  };
}

// "Save as SVG"'s file name: the callsign in letters, digits and dashes
// only, and the map.
export function chartFileName(state) {
  const ref = state.loaded && state.loaded.reference;
  const call = ref && ref.call ? ref.call.replace(/[^A-Za-z0-9]+/g, '-').replace(/^-+|-+$/g, '') : '';
  return `chart-${call ? `${call}-` : ''}${state.projectionName}.svg`;
}
