// Pan and zoom as plain sums. A view { k, x, y } shows the point (x, y) of the
// projected, unzoomed plane at (x * k + view.x, y * k + view.y) on screen.
// Every function returns a new view; none touches the DOM.

export const MIN_K = 1;
export const MAX_K = 600;
// At least this much of the world stays in sight, in screen px.
const KEEP = 60;

export const WORLD = Object.freeze({ k: 1, x: 0, y: 0 });

export function toScreen(view, x, y) {
  return [x * view.k + view.x, y * view.k + view.y];
}

export function toPlane(view, sx, sy) {
  return [(sx - view.x) / view.k, (sy - view.y) / view.k];
}

export function clampView(view, size) {
  const k = Math.min(MAX_K, Math.max(MIN_K, view.k));
  const x = Math.min(size.w - KEEP, Math.max(KEEP - size.w * k, view.x));
  const y = Math.min(size.h - KEEP, Math.max(KEEP - size.h * k, view.y));
  return { k, x, y };
}

// Zooms by `factor` keeping the screen point (cx, cy) where it is.
export function zoomAt(view, size, cx, cy, factor) {
  const k = Math.min(MAX_K, Math.max(MIN_K, view.k * factor));
  return clampView({
    k,
    x: cx - ((cx - view.x) * k) / view.k,
    y: cy - ((cy - view.y) * k) / view.k,
  }, size);
}

export function panBy(view, size, dx, dy) {
  return clampView({ k: view.k, x: view.x + dx, y: view.y + dy }, size);
}

// Puts the plane point (x, y) in the middle of the screen, zoomed in to at
// least minK.
export function centreOn(view, size, x, y, minK) {
  const k = Math.max(view.k, minK);
  return clampView({ k, x: size.w / 2 - x * k, y: size.h / 2 - y * k }, size);
}

// The box around every (xs[i], ys[i]) and any extra [x, y] points, or null
// when there are none.
export function boundsOf(xs, ys, extra = []) {
  let x0 = Infinity; let y0 = Infinity; let x1 = -Infinity; let y1 = -Infinity;
  const take = (x, y) => {
    if (x < x0) x0 = x;
    if (x > x1) x1 = x;
    if (y < y0) y0 = y;
    if (y > y1) y1 = y;
  };
  for (let i = 0; i < xs.length; i += 1) take(xs[i], ys[i]);
  for (const [x, y] of extra) take(x, y);
  return Number.isFinite(x0) ? { x0, y0, x1, y1 } : null;
}

// A view that frames the box with `pad` screen px to spare on every side
// (room for the marks drawn around the outermost stations), zoomed in no
// further than maxK; the whole world when there is no box.
export function fitBox(box, size, { pad = 40, maxK = 40 } = {}) {
  if (!box) return { ...WORLD };
  const room = (span, screen) => Math.max(1, screen - 2 * pad) / Math.max(1, span);
  const k = Math.min(maxK, Math.max(MIN_K, Math.min(room(box.x1 - box.x0, size.w), room(box.y1 - box.y0, size.h))));
  // Zoomed right out the whole map fits: centring an off-middle box would
  // only push a strip of the world off the screen.
  if (k === MIN_K) return { ...WORLD };
  return clampView({
    k,
    x: size.w / 2 - ((box.x0 + box.x1) / 2) * k,
    y: size.h / 2 - ((box.y0 + box.y1) / 2) * k,
  }, size);
}

// Like fitBox, but with the plane point (cx, cy) in the middle of the
// screen: the azimuthal map keeps the reference there, with the stations
// framed around it.
export function fitAround(box, size, cx, cy, { pad = 40, maxK = 40 } = {}) {
  if (!box) return centreOn({ ...WORLD }, size, cx, cy, MIN_K);
  const half = (lo, hi, c) => Math.max(1e-9, Math.abs(lo - c), Math.abs(hi - c));
  const kx = Math.max(1, size.w / 2 - pad) / half(box.x0, box.x1, cx);
  const ky = Math.max(1, size.h / 2 - pad) / half(box.y0, box.y1, cy);
  const k = Math.min(maxK, Math.max(MIN_K, Math.min(kx, ky)));
  return clampView({ k, x: size.w / 2 - cx * k, y: size.h / 2 - cy * k }, size);
}

// Indices of the plane points (xs[i], ys[i]) that are on screen now.
export function indicesInView(xs, ys, view, size) {
  const out = [];
  for (let i = 0; i < xs.length; i += 1) {
    const [sx, sy] = toScreen(view, xs[i], ys[i]);
    if (sx >= 0 && sy >= 0 && sx <= size.w && sy <= size.h) out.push(i);
  }
  return out;
}
