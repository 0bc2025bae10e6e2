// Getting a station list in: a spotdeskdata.js run by a script element (the
// one named in the page's address, or the one beside the page), or a file
// the user picks or drops, which is only read.

import { parseSpotdeskBytes, readGlobalArray } from './parse.js';

const MAX_FILE_BYTES = 512 * 1024 * 1024;

// Runs the list at `src` as a classic script: from a file:// page that is
// the one way to read a file:// neighbour (fetch is refused). Resolves true
// once it ran, false when it could not be loaded.
export function runScript(src) {
  return new Promise((resolve) => {
    const script = document.createElement('script');
    // "Create Js" writes Windows-1252; the page itself is UTF-8.
    script.setAttribute('charset', 'windows-1252');
    script.onload = () => resolve(true);
    script.onerror = () => resolve(false);
    script.src = src;
    document.body.appendChild(script);
  });
}

// A list as the page keeps it (state.loaded), with what is known of its
// date: the file's own (File.lastModified, for a picked or dropped file;
// null for a file run as a script, whose date the page cannot read) and
// when it was loaded, both in ms since 1970.
export function dated(result, fileModified = null, loadedAt = Date.now()) {
  return { ...result, fileModified, loadedAt };
}

// What spotdeskdata.js left behind when it ran, or null.
export function readLeftBehind(win) {
  if (!Object.prototype.hasOwnProperty.call(win, 'r')) return null;
  return readGlobalArray(win.r);
}

// app: { ui, hooks, setData(result, source), setStatus(text) }
export function loadFile(app, file) {
  if (!file) return;
  if (file.size > MAX_FILE_BYTES) {
    app.setStatus(`${file.name} is too large (${file.size} bytes) to be a station list.`);
    return;
  }
  app.setStatus(`Reading ${file.name}…`);
  app.hooks.ready = false;
  const reader = new FileReader();
  reader.onload = () => {
    try {
      const t0 = performance.now();
      const result = parseSpotdeskBytes(new Uint8Array(reader.result));
      app.hooks.timings.parseMs = performance.now() - t0;
      app.setData(dated(result, file.lastModified), `the file ${file.name}`);
    } catch (err) {
      app.setStatus(`Could not show ${file.name}: ${err && err.message}`);
      app.hooks.ready = true;
    }
  };
  reader.onerror = () => {
    app.setStatus(`Could not read ${file.name}.`);
    app.hooks.ready = true;
  };
  reader.readAsArrayBuffer(file);
}

export function attachFilePicking(app) {
  const { ui } = app;
  for (const input of [ui.file, ui.dropFile]) {
    input.addEventListener('change', () => {
      loadFile(app, input.files && input.files[0]);
      input.value = '';
    });
  }
  document.addEventListener('dragover', (ev) => {
    if (!ev.dataTransfer || !Array.from(ev.dataTransfer.types || []).includes('Files')) return;
    ev.preventDefault();
    ev.dataTransfer.dropEffect = 'copy';
    document.body.classList.add('drag-over');
  });
  document.addEventListener('dragleave', (ev) => {
    if (ev.relatedTarget === null) document.body.classList.remove('drag-over');
  });
  document.addEventListener('drop', (ev) => {
    ev.preventDefault();
    document.body.classList.remove('drag-over');
    loadFile(app, ev.dataTransfer && ev.dataTransfer.files && ev.dataTransfer.files[0]);
  });
}
