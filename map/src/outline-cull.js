// Detailed outlines cost their every point on each repaint, on screen or
// not, so only the polygons near the view go into the path: each polygon's
// SVG text and box are kept, and the path is put together again only when
// the view leaves the area it was made for. No DOM.

// A d3 geoPath context that writes SVG path text, to a thousandth of a
// plane unit (under a px at the deepest zoom), and keeps the box the
// points span. take() returns { d, box: [x0, y0, x1, y1], points } and
// starts afresh.
export function pathRecorder() {
  const r = (v) => Math.round(v * 1000) / 1000;
  let d = '';
  let points = 0;
  let x0 = Infinity; let y0 = Infinity; let x1 = -Infinity; let y1 = -Infinity;
  const at = (x, y) => {
    points += 1;
    if (x < x0) x0 = x;
    if (x > x1) x1 = x;
    if (y < y0) y0 = y;
    if (y > y1) y1 = y;
    return `${r(x)},${r(y)}`;
  };
  return {
    moveTo(x, y) { d += `M${at(x, y)}`; },
    lineTo(x, y) { d += `L${at(x, y)}`; },
    closePath() { d += 'Z'; },
    arc() {},
    take() {
      const out = { d, box: [x0, y0, x1, y1], points };
      d = '';
      points = 0;
      x0 = Infinity; y0 = Infinity; x1 = -Infinity; y1 = -Infinity;
      return out;
    },
  };
}

// The plane area a path is made for: the view (k, x, y on a w x h screen)
// and half as much again on every side, so that panning by up to half a
// screen needs nothing new.
export function areaFor(view, size) {
  const w = size.w / view.k;
  const h = size.h / view.k;
  const x = -view.x / view.k;
  const y = -view.y / view.k;
  return {
    x0: x - w / 2, y0: y - h / 2, x1: x + 1.5 * w, y1: y + 1.5 * h, k: view.k,
  };
}

// Whether a path made for `area` still serves the view: all of the view
// inside it, and not zoomed in so far that most of it is out of sight.
export function stillServes(area, view, size) {
  if (!area) return false;
  const x = -view.x / view.k;
  const y = -view.y / view.k;
  return view.k <= 2 * area.k
    && x >= area.x0 && y >= area.y0 && x + size.w / view.k <= area.x1 && y + size.h / view.k <= area.y1;
}

// Whether a box lies wholly inside the area.
export function boxInside(box, area) {
  return box[0] >= area.x0 && box[1] >= area.y0 && box[2] <= area.x1 && box[3] <= area.y1;
}

// Indices of the boxes (x0, y0, x1, y1 each) that meet the area.
export function boxesMeeting(boxes, area) {
  const out = [];
  for (let i = 0; i < boxes.length; i += 1) {
    const [x0, y0, x1, y1] = boxes[i];
    if (x0 <= area.x1 && x1 >= area.x0 && y0 <= area.y1 && y1 >= area.y0) out.push(i);
  }
  return out;
}
