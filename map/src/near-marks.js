// Who is near, marked on the canvas of a big list: written into the dots'
// own pixels, for the listed stations in view only, each spot once. A
// canvas path of ten thousand circles took seconds to paint, since they
// overlap and the rasteriser meets them all on every scanline; pixels cost
// what they cover. Where the rings would cover their area more than once
// over they are no longer rings to read, and the area they span is shaded
// instead, at a cost bounded by the area; the dots' shades show through
// it. No DOM.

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

// Rings read as rings while their area, all told, is less than the box
// they span (grown by a ring each side); past that they are a shade.
export function ringsAreDense(spots, mask) {
  if (spots.n === 0) return false;
  const pad = 2 * mask.span;
  const box = (spots.x1 - spots.x0 + 1 + pad) * (spots.y1 - spots.y0 + 1 + pad);
  return spots.n * mask.dx.length > box;
}

// The marks are worked out as a coverage per pixel first (cover, a W x H
// Uint8Array of zeros), so that where rings overlap a pixel is coloured
// once, as one stroked path would be. Each pixel first covered is appended
// to `list` from t on; the functions return the new length.

// A ring round each of the n spots (pixel indices in `spots`).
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

// The shade: every pixel within `radius` px (a square each way) of a spot
// marked in `seen`, over the spots' box, at coverage `level`. Two passes of
// a running distance, so the cost is the box's area whatever the number of
// spots. `row` is a W x H Uint8Array for the first pass; only the box is
// written and read.
export function coverShade(cover, W, H, seen, spots, radius, level, row, list, t0) {
  const x0 = Math.max(0, spots.x0 - radius);
  const x1 = Math.min(W - 1, spots.x1 + radius);
  const { y0, y1 } = spots;
  const far = radius + 1;
  // Along each row: a spot within radius to the left or the right.
  for (let y = y0; y <= y1; y += 1) {
    const base = y * W;
    let gap = far;
    for (let x = x0; x <= x1; x += 1) {
      gap = seen[base + x] ? 0 : gap + 1;
      row[base + x] = gap <= radius ? 1 : 0;
    }
    gap = far;
    for (let x = x1; x >= x0; x -= 1) {
      gap = seen[base + x] ? 0 : gap + 1;
      if (gap <= radius) row[base + x] = 1;
    }
  }
  // Down each column of that, a row at a time (in memory order): a marked
  // pixel within radius above or below.
  const ya = Math.max(0, y0 - radius);
  const yb = Math.min(H - 1, y1 + radius);
  const cols = x1 - x0 + 1;
  const gaps = new Int32Array(cols);
  let t = t0;
  for (const [from, to, by] of [[ya, yb, 1], [yb, ya, -1]]) {
    gaps.fill(far);
    for (let y = from; y !== to + by; y += by) {
      const inRows = y >= y0 && y <= y1;
      const base = y * W + x0;
      for (let c = 0; c < cols; c += 1) {
        const p = base + c;
        const gap = inRows && row[p] ? 0 : gaps[c] + 1;
        gaps[c] = gap;
        if (gap <= radius && cover[p] < level) {
          if (cover[p] === 0) list[t++] = p;
          cover[p] = level;
        }
      }
    }
  }
  return t;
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
    // Nothing under it, as for most of a shade: the colour as it is.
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
