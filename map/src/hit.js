// Which station is under the pointer. A coarse grid over the projected
// (unzoomed) plane lists the stations in each cell, so a hover looks at a few
// cells instead of every station. No DOM here.

import { toPlane } from './view.js';

export const GRID_CELL = 6;
export const HIT_RADIUS = 8; // screen px

// Stations at (xs[i], ys[i]) on a w x h plane; anything outside goes to the
// nearest edge cell.
export function buildHitGrid(xs, ys, w, h, cell = GRID_CELL) {
  const cols = Math.max(1, Math.ceil(w / cell) + 1);
  const rows = Math.max(1, Math.ceil(h / cell) + 1);
  const n = xs.length;
  const cellOf = new Int32Array(n);
  const starts = new Uint32Array(cols * rows + 1);
  for (let i = 0; i < n; i += 1) {
    const cx = Math.min(cols - 1, Math.max(0, Math.floor(xs[i] / cell)));
    const cy = Math.min(rows - 1, Math.max(0, Math.floor(ys[i] / cell)));
    cellOf[i] = cy * cols + cx;
    starts[cellOf[i] + 1] += 1;
  }
  for (let c = 1; c < starts.length; c += 1) starts[c] += starts[c - 1];
  const items = new Uint32Array(n);
  const fill = starts.slice(0, cols * rows);
  for (let i = 0; i < n; i += 1) items[fill[cellOf[i]]++] = i;
  return { cell, cols, rows, starts, items, xs, ys };
}

function cellIndex(grid, x, y) {
  const cx = Math.min(grid.cols - 1, Math.max(0, Math.floor(x / grid.cell)));
  const cy = Math.min(grid.rows - 1, Math.max(0, Math.floor(y / grid.cell)));
  return cy * grid.cols + cx;
}

// The nearest station to the screen point (sx, sy) within `radius` screen
// px: its index, -2 for the reference (a plane point { x, y }, or null), -1
// for none. Ties go to the earlier index. The reference wins only when the
// pointer is well inside its mark, since it sits among the stations.
export function hitTest(grid, ref, view, sx, sy, radius = HIT_RADIUS) {
  const [bx, by] = toPlane(view, sx, sy);
  const rad = radius / view.k;
  let best = -1;
  let bestD = rad * rad;
  if (grid) {
    const { xs, ys } = grid;
    const c0 = Math.max(0, Math.floor((bx - rad) / grid.cell));
    const c1 = Math.min(grid.cols - 1, Math.floor((bx + rad) / grid.cell));
    const r0 = Math.max(0, Math.floor((by - rad) / grid.cell));
    const r1 = Math.min(grid.rows - 1, Math.floor((by + rad) / grid.cell));
    for (let cy = r0; cy <= r1; cy += 1) {
      for (let cx = c0; cx <= c1; cx += 1) {
        const cell = cy * grid.cols + cx;
        for (let j = grid.starts[cell]; j < grid.starts[cell + 1]; j += 1) {
          const i = grid.items[j];
          const dx = xs[i] - bx;
          const dy = ys[i] - by;
          const d = dx * dx + dy * dy;
          if (d < bestD || (d === bestD && best >= 0 && i < best)) {
            bestD = d;
            best = i;
          }
        }
      }
    }
  }
  if (ref) {
    const dx = ref.x - bx;
    const dy = ref.y - by;
    const d = dx * dx + dy * dy;
    if (d <= bestD && d < (rad * rad) / 2) best = -2;
  }
  return best;
}

// How many other stations share station i's exact spot (one locator).
export function sameSpot(grid, i) {
  if (i < 0 || !grid) return 0;
  const { xs, ys } = grid;
  const cell = cellIndex(grid, xs[i], ys[i]);
  let n = 0;
  for (let j = grid.starts[cell]; j < grid.starts[cell + 1]; j += 1) {
    const o = grid.items[j];
    if (o !== i && xs[o] === xs[i] && ys[o] === ys[i]) n += 1;
  }
  return n;
}

// Whether any station lies within the screen box { x0, y0, x1, y1 }
// widened by `pad` screen px (a dot's radius).
export function anyInBox(grid, view, box, pad = 0) {
  if (!grid || !grid.xs.length) return false;
  const [bx0, by0] = toPlane(view, box.x0 - pad, box.y0 - pad);
  const [bx1, by1] = toPlane(view, box.x1 + pad, box.y1 + pad);
  const { xs, ys } = grid;
  // Clamped as buildHitGrid clamps: stations off the plane sit in its edge cells.
  const at = (v, n) => Math.min(n - 1, Math.max(0, Math.floor(v / grid.cell)));
  const [c0, c1, r0, r1] = [at(bx0, grid.cols), at(bx1, grid.cols), at(by0, grid.rows), at(by1, grid.rows)];
  for (let cy = r0; cy <= r1; cy += 1) {
    for (let cx = c0; cx <= c1; cx += 1) {
      const cell = cy * grid.cols + cx;
      for (let j = grid.starts[cell]; j < grid.starts[cell + 1]; j += 1) {
        const i = grid.items[j];
        if (xs[i] >= bx0 && xs[i] <= bx1 && ys[i] >= by0 && ys[i] <= by1) return true;
      }
    }
  }
  return false;
}
