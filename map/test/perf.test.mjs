// How fast the built page draws, measured inside headless Chromium and
// printed; nothing here asserts on time. Home is in QF56 (Sydney): 100,000
// stations with a 500 km near list and a whole-world one, and 1,500 stations
// drawn as SVG with their paths, each zoomed and panned in 20 steps.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { describe, test } from 'node:test';
import {
  chromiumForSuite, crowdEntries, ensureArtifacts, exportFile, openPage, pageFolder,
} from './helpers.mjs';

const T = { timeout: 1_800_000 };
// QUARNEL_PERF_DPR=2 measures a pixel ratio of 2 (four times the pixels).
const DPR = Number(process.env.QUARNEL_PERF_DPR || 1);
const HOME = ['VK2HOM', 'QF56OD'];
const HOME_AT = [-33.854, 151.208]; // the middle of QF56OD: Sydney

function withHomeInQF56(n) {
  const entries = crowdEntries(n);
  entries[0] = HOME;
  return exportFile(entries);
}

// Page-side probes: a rAF loop that keeps the longest gap between frames,
// and long tasks as Chromium reports them. Installed before the page's own
// script runs.
function installProbes() {
  window.__probe = { gaps: [], longtasks: [], last: 0, running: false };
  const p = window.__probe;
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) p.longtasks.push({ at: e.startTime, ms: e.duration });
    }).observe({ type: 'longtask', buffered: true });
  } catch {
    // No long task timing: the rAF gaps still say it.
  }
  const tick = (now) => {
    if (p.last) p.gaps.push({ at: now, ms: now - p.last });
    p.last = now;
    if (p.running) requestAnimationFrame(tick);
  };
  p.start = () => {
    p.gaps = [];
    p.last = 0;
    if (!p.running) {
      p.running = true;
      requestAnimationFrame(tick);
    }
  };
  p.stop = () => { p.running = false; };
  // The longest rAF gap and long task from `since` on.
  p.worst = (since) => ({
    gapMs: Math.max(0, ...p.gaps.filter((g) => g.at >= since).map((g) => g.ms)),
    longtaskMs: Math.max(0, ...p.longtasks.filter((l) => l.at + l.ms >= since).map((l) => l.ms)),
  });
  p.frames = (n = 2) => new Promise((resolve) => {
    const step = (left) => requestAnimationFrame(() => (left > 1 ? step(left - 1) : resolve(performance.now())));
    step(n);
  });
}

// Lists who is near through the panel's form; times it from the submit to
// the second frame after (the list made, and the map drawn with it).
async function makeNearList(page, locator, km) {
  return page.evaluate(async ([loc, radius]) => {
    const p = window.__probe;
    document.getElementById('near-locator').value = loc;
    document.getElementById('near-km').value = String(radius);
    await p.frames(2);
    p.start();
    await p.frames(2);
    const t0 = performance.now();
    document.getElementById('near-form').requestSubmit();
    const t1 = performance.now();
    const shown = await p.frames(2);
    const { nearMs, frameMs } = window.quarnelMap.timings;
    // Room for a late paint to show up as a gap.
    await p.frames(3);
    p.stop();
    const worst = p.worst(t0);
    return {
      listed: Number(/^(\d+) stations/.exec(document.getElementById('near-status').textContent)[1]),
      submitMs: t1 - t0,
      shownMs: shown - t0,
      nearMs,
      frameMs,
      ...worst,
    };
  }, [locator, km]);
}

// Twenty steps about home: zoom in with the wheel over it, pan with the
// arrow keys, zoom out again. Each step's time runs from the event to the
// second frame after it; frameMs is what the page's own render() took.
async function zoomAndPan(page) {
  return page.evaluate(async (home) => {
    const p = window.quarnelMap;
    const probe = window.__probe;
    const map = document.getElementById('map');
    const wheel = (dy) => {
      const [x, y] = p.project(home[0], home[1]);
      map.dispatchEvent(new WheelEvent('wheel', {
        deltaY: dy, deltaMode: 0, clientX: x, clientY: y, bubbles: true, cancelable: true,
      }));
    };
    const key = (k) => document.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true }));
    const steps = [
      ...Array(8).fill(() => wheel(-300)),
      () => key('ArrowLeft'), () => key('ArrowUp'), () => key('ArrowRight'), () => key('ArrowDown'),
      () => key('ArrowLeft'), () => key('ArrowRight'),
      ...Array(6).fill(() => wheel(300)),
    ];
    await probe.frames(3);
    probe.start();
    await probe.frames(2);
    const began = performance.now();
    const out = [];
    for (const s of steps) {
      const t0 = performance.now();
      s();
      const t1 = await probe.frames(2);
      out.push({ k: p.view().k, stepMs: t1 - t0, frameMs: p.timings.frameMs });
    }
    await probe.frames(3);
    probe.stop();
    const gaps = probe.gaps.filter((g) => g.at >= began).map((g) => g.ms);
    return { steps: out, worstGapMs: Math.max(0, ...gaps), ...probe.worst(began) };
  }, HOME_AT);
}

// Whatever moved the view, then the paths redrawn for where it stopped,
// so that their drawing in the background is not counted in what follows.
async function settledAfter(page, action) {
  const drawn = await page.evaluate(() => window.quarnelMap.pathsDrawn);
  const out = await action();
  await page.waitForFunction((n) => window.quarnelMap.pathsDrawn > n
    || document.getElementById('paths-canvas').hidden, drawn, { timeout: 300_000 });
  return out;
}

const f0 = (v) => v.toFixed(0);
const f1 = (v) => v.toFixed(1);

function summary(label, run) {
  const step = run.steps.map((s) => s.stepMs);
  const frame = run.steps.map((s) => s.frameMs);
  const sorted = [...step].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  return `${label}: ${run.steps.length} steps to k ${f1(Math.max(...run.steps.map((s) => s.k)))}; `
    + `step (event to second frame) median ${f0(median)} ms, worst ${f0(sorted[sorted.length - 1])} ms; `
    + `render() worst ${f1(Math.max(...frame))} ms, mean ${f1(frame.reduce((a, b) => a + b, 0) / frame.length)} ms; `
    + `longest rAF gap ${f0(run.worstGapMs)} ms, longest long task ${f0(run.longtaskMs)} ms`
    + `\n  steps ms: ${step.map(f0).join(' ')}\n  render ms: ${frame.map(f1).join(' ')}`;
}

function listSummary(label, r) {
  return `${label}: ${r.listed} listed; submit handler ${f0(r.submitMs)} ms (the query ${f1(r.nearMs)} ms, `
    + `the rest marking and listing), first render() after ${f1(r.frameMs)} ms, to the second frame ${f0(r.shownMs)} ms; `
    + `longest rAF gap ${f0(r.gapMs)} ms, longest long task ${f0(r.longtaskMs)} ms`;
}

describe('drawing speed, printed', () => {
  const chrome = chromiumForSuite();

  async function open(n) {
    const dir = pageFolder({ 'spotdeskdata.js': withHomeInQF56(n) });
    const page = await chrome.browser.newPage({ viewport: { width: 1280, height: 760 }, deviceScaleFactor: DPR });
    page.setDefaultTimeout(120_000);
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.addInitScript(installProbes);
    await page.goto(pathToFileURL(join(dir, 'index.html')).href);
    await page.waitForFunction(() => window.quarnelMap && window.quarnelMap.ready, null, { timeout: 120_000 });
    return { page, errors };
  }

  test('100,000 stations, home in QF56: near lists, then zoom and pan', T, async (t) => {
    const { page, errors } = await open(100_000);
    assert.equal(await page.evaluate(() => window.quarnelMap.mode), 'canvas');
    await page.waitForFunction(() => window.quarnelMap.pathsDrawn > 0, null, { timeout: 120_000 });
    const say = (s) => { for (const line of s.split('\n')) t.diagnostic(line); };
    const settled = (action) => settledAfter(page, action);
    // Already at the whole world (where a list spanning it starts), Reset
    // view changes nothing and nothing is drawn again.
    const reset = async () => {
      const v = await page.evaluate(() => window.quarnelMap.view());
      if (v.k === 1 && v.x === 0 && v.y === 0) return page.click('#reset');
      return settled(() => page.click('#reset'));
    };
    const shot = (name) => page.screenshot({ path: join(ensureArtifacts(), name) });
    say(`pixel ratio ${DPR}`);
    await reset();
    say(summary('100k, no near list', await settled(() => zoomAndPan(page))));
    const r500 = await makeNearList(page, 'QF56', 500);
    say(listSummary('100k, QF56 500 km list', r500));
    await reset();
    say(summary('100k, QF56 500 km list', await settled(() => zoomAndPan(page))));
    await shot('perf-100k-near-500.png');
    const rAll = await makeNearList(page, 'QF56', 20015);
    say(listSummary('100k, whole-world list', rAll));
    assert.equal(rAll.listed, 100_000);
    await reset();
    await shot('perf-100k-near-world.png');
    say(summary('100k, whole-world list', await settled(() => zoomAndPan(page))));
    await shot('perf-100k-near-world-zoomed.png');
    assert.ok(r500.listed > 1000 && r500.listed < rAll.listed);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('opening the page with no list: how soon it is ready', T, async (t) => {
    const dir = pageFolder();
    const runs = [];
    for (let i = 0; i < 5; i += 1) {
      const page = await chrome.browser.newPage({ viewport: { width: 1280, height: 760 } });
      await page.goto(pathToFileURL(join(dir, 'index.html')).href);
      await page.waitForFunction(() => window.quarnelMap && window.quarnelMap.ready);
      runs.push(await page.evaluate(() => {
        const nav = performance.getEntriesByType('navigation')[0];
        return { interactive: nav.domInteractive, loaded: nav.domContentLoadedEventEnd, size: nav.decodedBodySize };
      }));
      await page.close();
    }
    const best = (key) => Math.min(...runs.map((r) => r[key]));
    t.diagnostic(`empty page (${(runs[0].size / 1024).toFixed(0)} KiB): DOM interactive ${f0(best('interactive'))} ms, `
      + `DOMContentLoaded done ${f0(best('loaded'))} ms (best of ${runs.length})`);
    assert.ok(runs[0].size > 0);
  });

  test('1,500 stations as SVG with paths: zoom and pan', T, async (t) => {
    const { page, errors } = await open(1_500);
    assert.equal(await page.evaluate(() => window.quarnelMap.mode), 'svg');
    assert.equal(await page.isChecked('#show-paths'), true);
    const say = (s) => { for (const line of s.split('\n')) t.diagnostic(line); };
    await page.click('#reset');
    say(summary('1,500 SVG with paths', await zoomAndPan(page)));
    await page.screenshot({ path: join(ensureArtifacts(), 'perf-1500-svg.png') });
    // For the eye: a far station's path and long path over the fan, in
    // both schemes.
    const far = await page.evaluate(() => {
      for (let i = 1; i <= 1500; i += 1) {
        const p = window.quarnelMap.paths(`T${i}`);
        if (p && p.short.km > 12000) return `T${i}`;
      }
      return null;
    });
    await settledAfter(page, () => page.click('#reset'));
    await page.check('#show-long');
    const at = await page.evaluate((c) => window.quarnelMap.locate(c), far);
    await page.mouse.click(at.x, at.y);
    for (const scheme of ['light', 'dark']) {
      await page.emulateMedia({ colorScheme: scheme });
      await page.screenshot({ path: join(ensureArtifacts(), `perf-1500-selected-${scheme}.png`) });
    }
    await page.emulateMedia({ colorScheme: 'light' });
    await page.keyboard.press('Escape');
    await page.uncheck('#show-long');
    await page.uncheck('#show-paths');
    await page.click('#reset');
    say(summary('1,500 SVG without paths', await zoomAndPan(page)));
    assert.deepEqual(errors, []);
    await page.close();
  });
});
