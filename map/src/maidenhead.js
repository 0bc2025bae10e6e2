// Maidenhead locators as boxes on the globe: fields (2 characters, 20 x 10
// degrees), squares (4, 2 x 1), sub-squares (6, 5' x 2.5') and extended
// squares (8, a tenth of a sub-square each way). No DOM here.

// Width and height in degrees of a box named by 2, 4, 6 or 8 characters.
export const LEVELS = Object.freeze({
  2: { dLon: 20, dLat: 10 },
  4: { dLon: 2, dLat: 1 },
  6: { dLon: 2 / 24, dLat: 1 / 24 },
  8: { dLon: 2 / 240, dLat: 1 / 240 },
});

// Each pair of characters: what it may be, and how many steps it has.
const PAIRS = [
  { re: /^[A-R]{2}$/, base: 65, steps: 18, what: 'letters A to R' },
  { re: /^[0-9]{2}$/, base: 48, steps: 10, what: 'digits' },
  { re: /^[A-X]{2}$/, base: 65, steps: 24, what: 'letters A to X' },
  { re: /^[0-9]{2}$/, base: 48, steps: 10, what: 'digits' },
];
const PAIR_NAMES = ['first', 'second', 'third', 'fourth'];

// { ok: true, locator, south, west, north, east, lat, lon } with lat, lon
// the box's centre; or { ok: false, reason } saying what is wrong.
export function parseLocator(text) {
  const s = String(text).trim().toUpperCase();
  if (s === '') return { ok: false, reason: 'type a locator, such as QF22 or QF22LE' };
  if (s.length > 8 || s.length % 2) {
    return { ok: false, reason: 'a locator has 2, 4, 6 or 8 characters' };
  }
  let west = -180;
  let south = -90;
  let dLon = 360;
  let dLat = 180;
  for (let p = 0; p < s.length / 2; p += 1) {
    const pair = s.slice(p * 2, p * 2 + 2);
    const rule = PAIRS[p];
    if (!rule.re.test(pair)) {
      return { ok: false, reason: `the ${PAIR_NAMES[p]} pair of characters must be ${rule.what}` };
    }
    dLon /= rule.steps;
    dLat /= rule.steps;
    west += (pair.charCodeAt(0) - rule.base) * dLon;
    south += (pair.charCodeAt(1) - rule.base) * dLat;
  }
  return {
    ok: true,
    locator: s,
    south,
    west,
    north: south + dLat,
    east: west + dLon,
    lat: south + dLat / 2,
    lon: west + dLon / 2,
  };
}

// The locator of `chars` characters (2 to 8, even) whose box holds the
// point. 180 E is 180 W; the north pole is in the top row.
export function locatorAt(lat, lon, chars = 6) {
  let x = (((lon + 180) % 360) + 360) % 360;
  let y = Math.min(180, Math.max(0, lat + 90));
  let dLon = 360;
  let dLat = 180;
  let out = '';
  for (let p = 0; p < chars / 2; p += 1) {
    const rule = PAIRS[p];
    dLon /= rule.steps;
    dLat /= rule.steps;
    const i = Math.max(0, Math.min(rule.steps - 1, Math.floor(x / dLon + 1e-9)));
    const j = Math.max(0, Math.min(rule.steps - 1, Math.floor(y / dLat + 1e-9)));
    out += String.fromCharCode(rule.base + i, rule.base + j);
    x -= i * dLon;
    y -= j * dLat;
  }
  return out;
}
