// How far apart range rings go for the zoom, what they and the bearing
// marks say, and a scale bar of a round length. Plain sums, no DOM: the
// caller says how many screen px one km takes where it is looking.

export const KM_PER_MILE = 1.609344;
export const UNITS = ['km', 'mi'];

// Ring steps in the chosen unit, widest first. Rings are meant to sit
// RING_PX.min to RING_PX.max screen px apart: close enough to read a
// distance off, far enough apart for their labels.
export const RING_STEPS = [5000, 2000, 1000, 500, 200, 100, 50, 20, 10, 5, 2, 1];
export const RING_PX = { min: 60, max: 200 };

export const BEARING_TICK_DEG = 10;
export const BEARING_LABEL_DEG = 30;

// Anything but 'mi' reads as km, so a stray setting still draws a scale.
export function unitsOf(units) {
  return units === 'mi' ? 'mi' : 'km';
}

export function kmPerUnit(units) {
  return unitsOf(units) === 'mi' ? KM_PER_MILE : 1;
}

// A distance for reading, to a tenth of the unit: "4.6 km", "2.9 mi".
export function distanceText(km, units = 'km') {
  return `${(km / kmPerUnit(units)).toFixed(1)} ${unitsOf(units)}`;
}

// The ring step (in the unit) for pxPerKm on screen: the finest on the
// ladder at least RING_PX.min apart. The ladder is 1-2-5, so that step is
// also at most 2.5 times that, inside RING_PX.max. Zoomed out past the
// widest step, the widest; zoomed in past the finest, the finest.
export function ringStep(pxPerKm, units = 'km') {
  const pxPerUnit = pxPerKm * kmPerUnit(units);
  if (!(pxPerUnit > 0)) return RING_STEPS[0];
  for (let i = RING_STEPS.length - 1; i >= 0; i -= 1) {
    if (RING_STEPS[i] * pxPerUnit >= RING_PX.min) return RING_STEPS[i];
  }
  return RING_STEPS[0];
}

// A length for a label: whole numbers as they are, fractions (a scale
// bar zoomed right in) without float noise.
function lengthText(value) {
  return String(Number(value.toPrecision(12)));
}

// The nth ring's label (n from 1): every ring a whole step further out.
export function ringLabel(n, step, units = 'km') {
  return `${lengthText(n * step)} ${unitsOf(units)}`;
}

// Bearing marks round home: a tick every 10 degrees, every third labelled.
export function bearingTicks() {
  const out = [];
  for (let b = 0; b < 360; b += BEARING_TICK_DEG) {
    const major = b % BEARING_LABEL_DEG === 0;
    out.push({ bearing: b, major, label: major ? `${b}°` : null });
  }
  return out;
}

// A scale bar at most maxPx long: the longest round length (1, 2 or 5
// times a power of ten, in the unit) that fits, its length in px and its
// label; null when nothing fits (no scale, no room).
export function scaleBar(pxPerKm, units, maxPx) {
  const pxPerUnit = pxPerKm * kmPerUnit(units);
  if (!(pxPerUnit > 0) || !(maxPx > 0) || !Number.isFinite(pxPerUnit)) return null;
  const most = maxPx / pxPerUnit;
  // A hair of slack, so that a length that fits exactly is not lost to
  // rounding in the division.
  let power = 10 ** Math.floor(Math.log10(most));
  if (power * 10 <= most * (1 + 1e-9)) power *= 10;
  let length = power;
  for (const m of [5, 2, 1]) {
    if (m * power <= most * (1 + 1e-9)) {
      length = m * power;
      break;
    }
  }
  return {
    px: length * pxPerUnit,
    length: Number(length.toPrecision(12)),
    text: `${lengthText(length)} ${unitsOf(units)}`,
  };
}
