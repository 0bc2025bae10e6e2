// Station dots for big lists, straight into pixels: a hundred thousand
// fillRects or one path of that many discs costs far more than writing the
// pixels. Each dot adds one to every pixel under it; the counts then pick a
// shade, so where dots pile up the map darkens with how many there are
// instead of turning into one flat blob. Dots shrink as more are in view.
// Matches are few and go on top as ordinary squares; who is near is marked
// in the same pixels (near-marks.js).

import {
  RING_RADIUS, RING_WIDTH, SHADE_LEVEL, coverRings, nearSpots, paintCover, parseRgb, ringMask, ringsAreDense,
  shadeCells,
} from './near-marks.js';

// Small lists are SVG circles: full size for a few hundred, smaller and
// see-through as more crowd in (so overlaps darken), with fainter paths.
export function svgMarkStyle(n) {
  return {
    r: 3.5 * Math.min(1, (200 / Math.max(1, n)) ** 0.15),
    pathOpacity: Math.min(0.55, Math.max(0.12, 12 / Math.sqrt(Math.max(1, n)))),
    crowded: n > 300,
  };
}

// Canvas dot radius in CSS px by how many stations are in view; from 2.5,
// about where the SVG circles leave off.
export function dotRadius(visible) {
  return Math.min(2.5, Math.max(1.2, 2.5 * (5000 / Math.max(1, visible)) ** 0.25));
}

// The pixel offsets a dot of radius r (device px) covers: those whose
// centres are inside the disc.
export function dotMask(r) {
  const span = Math.floor(r);
  const dx = [];
  const dy = [];
  for (let y = -span; y <= span; y += 1) {
    for (let x = -span; x <= span; x += 1) {
      if (x * x + y * y <= r * r) {
        dx.push(x);
        dy.push(y);
      }
    }
  }
  return { dx: Int32Array.from(dx), dy: Int32Array.from(dy), span };
}

// Each station's pixel (device px) into sx, sy; returns how many land inside
// the W x H image.
export function toPixels(xs, ys, view, dpr, W, H, sx, sy) {
  const k = view.k * dpr;
  const ox = view.x * dpr;
  const oy = view.y * dpr;
  let visible = 0;
  for (let i = 0; i < xs.length; i += 1) {
    const x = Math.round(xs[i] * k + ox);
    const y = Math.round(ys[i] * k + oy);
    sx[i] = x;
    sy[i] = y;
    if (x >= 0 && y >= 0 && x < W && y < H) visible += 1;
  }
  return visible;
}

// Adds one to counts (a W x H Uint8Array, all zero where not listed in
// touched; it stops at 255, past the darkest shade) under the dot of each of
// the first n pixels, clipping at the edges. Each pixel that goes from 0 to 1
// is appended to touched; returns their number, so shading and clearing cost
// what the dots cover, not the whole image. Bytes, not words: the counts
// are hit in no order, and a quarter of the memory stays in cache.
export function addDots(counts, W, H, sx, sy, n, mask, touched) {
  const { dx, dy, span } = mask;
  const m = dx.length;
  const offsets = new Int32Array(m);
  for (let j = 0; j < m; j += 1) offsets[j] = dy[j] * W + dx[j];
  let t = 0;
  for (let i = 0; i < n; i += 1) {
    const x = sx[i];
    const y = sy[i];
    if (x < -span || y < -span || x >= W + span || y >= H + span) continue;
    if (x >= span && y >= span && x < W - span && y < H - span) {
      const at = y * W + x;
      for (let j = 0; j < m; j += 1) {
        const p = at + offsets[j];
        const c = counts[p];
        if (c === 0) touched[t++] = p;
        if (c < 255) counts[p] = c + 1;
      }
    } else {
      for (let j = 0; j < m; j += 1) {
        const px = x + dx[j];
        const py = y + dy[j];
        if (px < 0 || py < 0 || px >= W || py >= H) continue;
        const p = py * W + px;
        const c = counts[p];
        if (c === 0) touched[t++] = p;
        if (c < 255) counts[p] = c + 1;
      }
    }
  }
  return t;
}

// Shade by count: one dot is the page's station red, a little see-through
// so the coastline shows; with more on a pixel it darkens to a deep maroon
// and turns opaque, reaching the darkest at 64 and more. Little-endian RGBA
// (0xAABBGGRR) for writing straight into ImageData. Faded is for a search:
// only the matches stand out.
export const RAMP_TOP = 64;

export function shadeRamp(faded) {
  const ramp = new Uint32Array(RAMP_TOP + 1);
  for (let c = 1; c <= RAMP_TOP; c += 1) {
    const t = Math.log2(c) / Math.log2(RAMP_TOP);
    const r = Math.round(205 + (95 - 205) * t);
    const g = Math.round(45 + (0 - 45) * t);
    const b = Math.round(35 + (25 - 35) * t);
    const a = Math.round((0.78 + (1 - 0.78) * Math.min(1, t * 2)) * (faded ? 0.4 : 1) * 255);
    ramp[c] = ((a << 24) | (b << 16) | (g << 8) | r) >>> 0;
  }
  return ramp;
}

export function shadeTouched(px32, counts, touched, t, ramp) {
  const top = ramp.length - 1;
  for (let i = 0; i < t; i += 1) {
    const p = touched[i];
    const c = counts[p];
    px32[p] = ramp[c < top ? c : top];
  }
}

export function createDotsLayer(canvas) {
  let image = null;
  let counts = null;
  let touched = null;
  let painted = 0; // pixels of the last drawing, listed in touched
  let sx = new Int32Array(0);
  let sy = new Int32Array(0);
  // Who is near: the listed stations, their spots in view, and the pixels
  // the rings took, cleared again like the dots; or the shade's cells,
  // drawn over the dots by the canvas.
  let nearOf = null;
  let nearList = new Int32Array(0);
  let seen = null;
  let cover = null;
  let marked = null;
  let markedN = 0;
  let spots = null;
  let ring = { dpr: 0, mask: null };
  const shade = {
    canvas: null, image: null, hit: null, alpha: null, cols: 0, rows: 0,
  };
  const ramps = { plain: shadeRamp(false), faded: shadeRamp(true) };

  // Rings go into px32 before it is put on the canvas; a shade is returned
  // as a small canvas for drawing over it, with its cell size.
  function nearMarks(state, px32, W, H) {
    const { near, size: { dpr } } = state;
    if (!near || !near.rows.length) return null;
    if (near !== nearOf) {
      nearOf = near;
      nearList = Int32Array.from(near.rows, (r) => r.i);
    }
    // Made when first wanted: most lists are never asked who is near.
    if (!seen) {
      seen = new Uint8Array(W * H);
      cover = new Uint8Array(W * H);
      marked = new Int32Array(W * H);
    }
    const most = Math.min(W * H, nearList.length);
    if (!spots || spots.length < most) spots = new Int32Array(most);
    const found = nearSpots(nearList, sx, sy, W, H, seen, spots);
    for (let s = 0; s < found.n; s += 1) seen[spots[s]] = 0;
    if (ring.dpr !== dpr) ring = { dpr, mask: ringMask(RING_RADIUS * dpr, RING_WIDTH * dpr) };
    const { mask } = ring;
    const rgb = parseRgb(getComputedStyle(canvas).getPropertyValue('--near-colour')) ?? parseRgb('#6a1b9a');
    if (!ringsAreDense(found, mask)) {
      markedN = coverRings(cover, W, H, spots, found.n, mask, marked, 0);
      paintCover(px32, cover, marked, markedN, rgb);
      return null;
    }
    const cell = mask.span;
    const cols = Math.ceil(W / cell);
    const rows = Math.ceil(H / cell);
    if (!shade.canvas || shade.cols !== cols || shade.rows !== rows) {
      shade.canvas = document.createElement('canvas');
      shade.canvas.width = cols;
      shade.canvas.height = rows;
      shade.image = shade.canvas.getContext('2d').createImageData(cols, rows);
      shade.hit = new Uint8Array(cols * rows);
      shade.alpha = new Uint8Array(cols * rows);
      Object.assign(shade, { cols, rows });
    }
    shadeCells(spots, found.n, W, cell, cols, rows, SHADE_LEVEL, shade.hit, shade.alpha);
    const px = new Uint32Array(shade.image.data.buffer);
    for (let c = 0; c < cols * rows; c += 1) px[c] = shade.alpha[c] ? ((shade.alpha[c] << 24) | rgb) >>> 0 : 0;
    shade.canvas.getContext('2d').putImageData(shade.image, 0, 0);
    return { canvas: shade.canvas, cell };
  }

  return {
    draw(state) {
      const ctx = canvas.getContext('2d');
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.clearRect(0, 0, canvas.width, canvas.height);
      if (state.mode !== 'canvas') return;
      const W = canvas.width;
      const H = canvas.height;
      if (!image || image.width !== W || image.height !== H) {
        image = ctx.createImageData(W, H);
        counts = new Uint8Array(W * H);
        touched = new Int32Array(W * H);
        seen = null;
        spots = null;
        painted = 0;
        markedN = 0;
      }
      const px32 = new Uint32Array(image.data.buffer);
      // Clear only what the last drawing painted.
      for (let i = 0; i < painted; i += 1) {
        const p = touched[i];
        counts[p] = 0;
        px32[p] = 0;
      }
      for (let i = 0; i < markedN; i += 1) px32[marked[i]] = 0;
      markedN = 0;
      const { xs, ys, view, size: { dpr } } = state;
      if (sx.length < xs.length) {
        sx = new Int32Array(xs.length);
        sy = new Int32Array(xs.length);
      }
      const visible = toPixels(xs, ys, view, dpr, W, H, sx, sy);
      const mask = dotMask(dotRadius(visible) * dpr);
      painted = addDots(counts, W, H, sx, sy, xs.length, mask, touched);
      shadeTouched(px32, counts, touched, painted, state.query !== '' ? ramps.faded : ramps.plain);
      const shaded = nearMarks(state, px32, W, H);
      ctx.putImageData(image, 0, 0);
      if (shaded) {
        // Scaled up smoothly, so the shade's edge is soft rather than blocky.
        ctx.imageSmoothingEnabled = true;
        ctx.drawImage(shaded.canvas, 0, 0, shaded.canvas.width * shaded.cell, shaded.canvas.height * shaded.cell);
      }
      if (state.matches.length) {
        ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
        ctx.fillStyle = '#ff8c00';
        ctx.strokeStyle = '#000';
        ctx.lineWidth = 1;
        ctx.beginPath();
        for (const i of state.matches) {
          const x = xs[i] * view.k + view.x;
          const y = ys[i] * view.k + view.y;
          if (x < -8 || y < -8 || x > state.size.w + 8 || y > state.size.h + 8) continue;
          ctx.rect(x - 3.5, y - 3.5, 7, 7);
        }
        ctx.fill();
        ctx.stroke();
      }
    },
  };
}
