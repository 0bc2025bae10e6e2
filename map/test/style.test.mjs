// The map's own colours, read from the style sheet for the light and the
// dark scheme: the path of the station in the panel and its long path must
// stand out from the fan of paths behind them and from the map.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { MAP_DIR } from './helpers.mjs';

const css = readFileSync(`${MAP_DIR}/src/style.css`, 'utf8');

function variables(block) {
  return Object.fromEntries([...block.matchAll(/--([\w-]+):\s*([^;]+);/g)].map((m) => [m[1], m[2].trim()]));
}

const light = variables(/:root\s*{([^}]*)}/.exec(css)[1]);
const dark = { ...light, ...variables(/prefers-color-scheme:\s*dark\)\s*{\s*:root\s*{([^}]*)}/.exec(css)[1]) };

const rgb = (hex) => {
  const six = hex.length === 4 ? `#${[...hex.slice(1)].map((c) => c + c).join('')}` : hex;
  return [1, 3, 5].map((i) => parseInt(six.slice(i, i + 2), 16));
};
function luminance(hex) {
  const f = (v) => {
    const s = v / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  };
  const [r, g, b] = rgb(hex).map(f);
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}
function contrast(a, b) {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}
function hue(hex) {
  const [r, g, b] = rgb(hex).map((v) => v / 255);
  const max = Math.max(r, g, b);
  const d = max - Math.min(r, g, b);
  if (d === 0) return 0;
  const h = max === r ? (g - b) / d : max === g ? 2 + (b - r) / d : 4 + (r - g) / d;
  return (h * 60 + 360) % 360;
}
const hueApart = (a, b) => {
  const d = Math.abs(hue(a) - hue(b)) % 360;
  return Math.min(d, 360 - d);
};

test('the selected and the long path stand out in both schemes', () => {
  for (const [scheme, v] of [['light', light], ['dark', dark]]) {
    for (const line of ['selected-path', 'long-path']) {
      const at = `${scheme} ${line} ${v[line]}`;
      // Against its halo, and against the map where the halo is thin
      // (WCAG's 3:1 for graphics).
      assert.ok(contrast(v[line], v.halo) >= 4.5, `${at} on ${v.halo}`);
      for (const under of ['ocean', 'land']) assert.ok(contrast(v[line], v[under]) >= 3, `${at} on ${under} ${v[under]}`);
      // A hue well away from the fan of paths, and from the near list's.
      assert.ok(hueApart(v[line], v.path) >= 60, `${at} beside ${v.path}`);
      assert.ok(hueApart(v[line], v['near-colour']) >= 60, `${at} beside ${v['near-colour']}`);
    }
    assert.ok(hueApart(v['selected-path'], v['long-path']) >= 60, `${scheme}: the two paths apart`);
  }
});
