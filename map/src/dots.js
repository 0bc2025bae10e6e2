// Station dots for big lists, straight into pixels: a hundred thousand
// fillRects or one path of that many rectangles costs far more than writing
// the pixels. Matches are few and go on top as ordinary squares.

// Little-endian RGBA: 0xAABBGGRR.
export const DOT = 0xff2b39c0;
export const DOT_FADED = 0x662b39c0;

// Dot side in device px.
export function dotSide(count, k, dpr) {
  return Math.max(2, Math.round((count > 20000 && k < 4 ? 2 : 3) * dpr));
}

// Writes a side x side square of `colour` for each station into px32, a
// W x H image, at the view's scale times dpr. Dots partly off the image are
// left out.
export function paintDots(px32, W, H, xs, ys, view, dpr, side, colour) {
  const half = side >> 1;
  const k = view.k * dpr;
  const x0 = view.x * dpr - half;
  const y0 = view.y * dpr - half;
  for (let i = 0; i < xs.length; i += 1) {
    const sx = Math.round(xs[i] * k + x0);
    const sy = Math.round(ys[i] * k + y0);
    if (sx < 0 || sy < 0 || sx + side > W || sy + side > H) continue;
    for (let r = 0; r < side; r += 1) {
      const row = (sy + r) * W + sx;
      for (let c = 0; c < side; c += 1) px32[row + c] = colour;
    }
  }
}

export function createDotsLayer(canvas) {
  let image = null;
  return {
    draw(state) {
      const ctx = canvas.getContext('2d');
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.clearRect(0, 0, canvas.width, canvas.height);
      if (state.mode !== 'canvas') return;
      const W = canvas.width;
      const H = canvas.height;
      if (!image || image.width !== W || image.height !== H) image = ctx.createImageData(W, H);
      const px32 = new Uint32Array(image.data.buffer);
      px32.fill(0);
      const { xs, ys, view, size: { dpr } } = state;
      const colour = state.query !== '' ? DOT_FADED : DOT;
      paintDots(px32, W, H, xs, ys, view, dpr, dotSide(xs.length, view.k, dpr), colour);
      ctx.putImageData(image, 0, 0);
      if (state.matches.length) {
        ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
        ctx.fillStyle = '#ff8c00';
        ctx.strokeStyle = '#000';
        ctx.lineWidth = 1;
        ctx.beginPath();
        for (const i of state.matches) {
          const sx = xs[i] * view.k + view.x;
          const sy = ys[i] * view.k + view.y;
          if (sx < -8 || sy < -8 || sx > state.size.w + 8 || sy > state.size.h + 8) continue;
          ctx.rect(sx - 3.5, sy - 3.5, 7, 7);
        }
        ctx.fill();
        ctx.stroke();
      }
    },
  };
}
