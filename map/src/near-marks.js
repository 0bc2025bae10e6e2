// Who is near, marked on the canvas of a big list: rings written into the
// dots' own pixels, for the listed stations in view only, each spot once.
// A canvas path of ten thousand circles took seconds to paint, since they
// overlap and the rasteriser meets them all on every scanline; pixels cost
// what they cover. Where the rings would crowd each other out they are no
// longer rings to read, and the area they span is shaded instead, a cell
// at a time, whatever the number of stations; the dots' shades show
// through it. No DOM.

export const RING_RADIUS = 4.5; // CSS px
export const RING_WIDTH = 1.5;
// How strongly a ring, and the shade, colour what is under them (0..255):
// the shade is lighter, so that the dots' shades still read through it.
const RING_ALPHA = 240;
export const SHADE_LEVEL = 130;

// The pixel offsets of a ring of radius r and width w (device px), each
// with its coverage 0..RING_ALPHA (the edges are anti-aliased by distance).
export function ringMask(r, w) {
  const span = Math.ceil(r + w / 2 + 0.5);
  const dx = [];
  const dy = [];
  const cover = [];
  for (let y = -span; y <= span; y += 1) {
    for (let x = -span; x <= span; x += 1) {
      const c = Math.min(1, w / 2 + 0.5 - Math.abs(Math.hypot(x, y) - r));
      if (c <= 0) continue;
      dx.push(x);
      dy.push(y);
      cover.push(Math.round(c * RING_ALPHA));
    }
  }
  return {
    dx: Int32Array.from(dx), dy: Int32Array.from(dy), cover: Uint8Array.from(cover), span,
  };
}

// The distinct pixels (sx[i], sy[i]) of the listed stations that are in
// the W x H image, each once: their pixel indices into `out`, marked in
// `seen` (a W x H Uint8Array of zeros, which the caller clears again from
// `out`). Returns { n, x0, y0, x1, y1 }, the count and the box they span.
export function nearSpots(list, sx, sy, W, H, seen, out) {
  let n = 0;
  let x0 = W; let y0 = H; let x1 = -1; let y1 = -1;
  for (let j = 0; j < list.length; j += 1) {
    const i = list[j];
    const x = sx[i];
    const y = sy[i];
    if (x < 0 || y < 0 || x >= W || y >= H) continue;
    const p = y * W + x;
    if (seen[p]) continue;
    seen[p] = 1;
    out[n++] = p;
    if (x < x0) x0 = x;
    if (x > x1) x1 = x;
    if (y < y0) y0 = y;
    if (y > y1) y1 = y;
  }
  return {
    n, x0, y0, x1, y1,
  };
}

// Rings read as rings while their area, all told, is less than a quarter
// of the box they span (grown by a ring each side); past that they crowd
// each other out and are a shade instead (see shadeCells). Rings then
// never cost more than a quarter of the box's pixels.
export function ringsAreDense(spots, mask) {
  if (spots.n === 0) return false;
  const pad = 2 * mask.span;
  const box = (spots.x1 - spots.x0 + 1 + pad) * (spots.y1 - spots.y0 + 1 + pad);
  return 4 * spots.n * mask.dx.length > box;
}

// A ring round each of the n spots (pixel indices in `spots`), worked out
// as a coverage per pixel first (cover, a W x H Uint8Array of zeros), so
// that where rings overlap a pixel is coloured once, as one stroked path
// would be. Each pixel first covered is appended to `list` from t on;
// returns the new length.
export function coverRings(cover, W, H, spots, n, mask, list, t0) {
  const { dx, dy, span } = mask;
  const c = mask.cover;
  const m = dx.length;
  let t = t0;
  for (let s = 0; s < n; s += 1) {
    const p0 = spots[s];
    const x = p0 % W;
    const y = (p0 - x) / W;
    const inside = x >= span && y >= span && x < W - span && y < H - span;
    for (let j = 0; j < m; j += 1) {
      let p;
      if (inside) p = p0 + dy[j] * W + dx[j];
      else {
        const px = x + dx[j];
        const py = y + dy[j];
        if (px < 0 || py < 0 || px >= W || py >= H) continue;
        p = py * W + px;
      }
      const was = cover[p];
      if (was === 0) list[t++] = p;
      if (was < c[j]) cover[p] = c[j];
    }
  }
  return t;
}

// The shade, on a grid of `cell` px square cells over the W x H image:
// every cell with a spot in it or in a cell next to it, as alpha `level`
// in `out` (a Uint8Array of at least cols x rows, which it overwrites).
// The canvas scales it up over the dots, smoothed, so the cost is the
// spots and the cells however many pixels the screen has.
export function shadeCells(spots, n, W, cell, cols, rows, level, hit, out) {
  hit.fill(0, 0, cols * rows);
  for (let s = 0; s < n; s += 1) {
    const p = spots[s];
    const x = p % W;
    const y = (p - x) / W;
    hit[Math.floor(y / cell) * cols + Math.floor(x / cell)] = 1;
  }
  for (let r = 0; r < rows; r += 1) {
    for (let c = 0; c < cols; c += 1) {
      let on = 0;
      for (let dr = -1; dr <= 1 && !on; dr += 1) {
        const rr = r + dr;
        if (rr < 0 || rr >= rows) continue;
        for (let dc = -1; dc <= 1; dc += 1) {
          const cc = c + dc;
          if (cc >= 0 && cc < cols && hit[rr * cols + cc]) {
            on = 1;
            break;
          }
        }
      }
      out[r * cols + c] = on ? level : 0;
    }
  }
}

// The colour rgb (0xBBGGRR) laid over the listed pixels of px32 (ImageData
// words, 0xAABBGGRR, not premultiplied) by their coverage, which is reset
// to zero on the way.
export function paintCover(px32, cover, list, t, rgb) {
  const sr = rgb & 255;
  const sg = (rgb >>> 8) & 255;
  const sb = (rgb >>> 16) & 255;
  for (let j = 0; j < t; j += 1) {
    const p = list[j];
    const c = cover[p];
    cover[p] = 0;
    const d = px32[p];
    // Nothing under it: the colour as it is.
    if (d === 0) {
      px32[p] = ((c << 24) | rgb) >>> 0;
      continue;
    }
    const a = c / 255;
    const da = (d >>> 24) / 255;
    const keep = da * (1 - a);
    const oa = a + keep;
    const r = Math.round((sr * a + (d & 255) * keep) / oa);
    const g = Math.round((sg * a + ((d >>> 8) & 255) * keep) / oa);
    const b = Math.round((sb * a + ((d >>> 16) & 255) * keep) / oa);
    px32[p] = ((Math.round(oa * 255) << 24) | (b << 16) | (g << 8) | r) >>> 0;
  }
}

// '#6a1b9a', '#abc' or 'rgb(106, 27, 154)' as 0xBBGGRR; null for anything else.
export function parseRgb(text) {
  const s = String(text).trim();
  let m = /^#([0-9a-f]{6})$/i.exec(s);
  let r; let g; let b;
  if (m) {
    const v = parseInt(m[1], 16);
    [r, g, b] = [v >> 16, (v >> 8) & 255, v & 255];
  } else if ((m = /^#([0-9a-f])([0-9a-f])([0-9a-f])$/i.exec(s))) {
    [r, g, b] = [1, 2, 3].map((k) => parseInt(m[k] + m[k], 16));
  } else if ((m = /^rgba?\(\s*(\d+)[\s,]+(\d+)[\s,]+(\d+)/i.exec(s))) {
    [r, g, b] = [1, 2, 3].map((k) => Math.min(255, Number(m[k])));
  } else {
    return null;
  }
  return ((b << 16) | (g << 8) | r) >>> 0;
}
