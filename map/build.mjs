// Bundles the page into one file, dist/index.html, with its script and style
// inlined: it is opened from disk, beside spotdeskdata.js, with no server.
import { build } from 'esbuild';
import { createHash } from 'node:crypto';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const src = join(here, 'src');
const dist = join(here, 'dist');

const result = await build({
  entryPoints: [join(src, 'main.js')],
  bundle: true,
  format: 'iife',
  minify: true,
  legalComments: 'eof',
  target: ['chrome100', 'firefox100', 'safari15', 'edge100'],
  write: false,
  logLevel: 'warning',
});
const js = result.outputFiles[0].text;
const css = await readFile(join(src, 'style.css'), 'utf8');
const template = await readFile(join(src, 'index.html'), 'utf8');

// Inline text must not end or confuse its own element; the bundle has no such
// text today, and a rewrite could change what the code means, so stop instead.
if (/<\/script|<!--|<script/i.test(js) || /<\/style/i.test(css)) {
  throw new Error('the bundle holds text that would break out of its inline element');
}
if (!['/*INLINE_CSS*/', '<!--INLINE_JS-->', 'INLINE_SCRIPT_HASH'].every((m) => template.includes(m))) {
  throw new Error('src/index.html lost its inline markers');
}
// The page's content security policy lets exactly this inline script run.
const hash = `sha256-${createHash('sha256').update(js).digest('base64')}`;
const html = template
  .replace('INLINE_SCRIPT_HASH', () => hash)
  .replace('/*INLINE_CSS*/', () => css)
  .replace('<!--INLINE_JS-->', () => `<script>${js}</script>`);

await mkdir(dist, { recursive: true });
const out = join(dist, 'index.html');
let old = null;
try {
  old = await readFile(out, 'utf8');
} catch {
  // first build
}
if (old !== html) await writeFile(out, html);
console.log(`map: dist/index.html ${(Buffer.byteLength(html) / 1024).toFixed(1)} KiB${old === html ? ' (unchanged)' : ''}`);
