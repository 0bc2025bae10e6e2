// Reading spotdeskdata.js without running it. A file the user picks or drops
// could come from anywhere, so it is read as data: each line must have one of
// the exact shapes "Create Js" writes, and anything else is reported and
// skipped. Nothing here evaluates the text.
//
//   r=new Array(N+1);
//   (empty line)
//   r[0]=new Array("REFCALL","REFGRID",LAT,LON);
//   r[1]=new Array("CALL","GRID",LAT,LON);
//
// LAT and LON have exactly two decimals after a "." (older files used the
// user's decimal separator, so with a comma the line reads
// r[1]=new Array("VK3ABC","QF22LE",-37,83,144,92); and is still accepted).
//
// Problems and stations carry the line they came from; what a user reads
// names lines, never the file's entry numbers.

import { decodeCp1252 } from './cp1252.js';
import { isLatitude, isLongitude } from './geo.js';

const MAX_ENTRIES = 5000000;
const NO_REFERENCE = 'no reference station (your own station, the first entry)';

const HEADER = /^r=new Array\((\d{1,9})\);$/;
const ELEMENT_START = /^r\[(\d{1,9})\]=new Array\(/;
// Both numbers use the same separator; the exporter prints no + sign and no
// exponent. Unchecked locators can put integer parts far out of range, which
// the range check below reports, so the digit count is only capped.
const POSITION = /^(-?)(\d{1,9})([.,])(\d\d),(-?)(\d{1,9})\3(\d\d)\);$/;

// Reads a double-quoted literal at `pos`. The exporter escapes only \ and "
// with a backslash and bytes below 32 as \xHH (upper-case hex); every other
// byte is written as it is.
function readString(line, pos) {
  if (line.charCodeAt(pos) !== 34) return { error: 'expected a "quoted" text' };
  let out = '';
  let i = pos + 1;
  while (i < line.length) {
    const c = line.charCodeAt(i);
    if (c === 34) return { value: out, end: i + 1 };
    if (c === 92) {
      const next = line[i + 1];
      if (next === '\\' || next === '"') {
        out += next;
        i += 2;
        continue;
      }
      const hex = line.slice(i + 2, i + 4);
      if (next === 'x' && /^[01][0-9A-F]$/.test(hex)) {
        out += String.fromCharCode(parseInt(hex, 16));
        i += 4;
        continue;
      }
      return { error: 'unexpected escape in quoted text' };
    }
    if (c < 32) return { error: 'raw control character in quoted text' };
    out += line[i];
    i += 1;
  }
  return { error: 'quoted text not closed' };
}

function fixed2(sign, whole, hundredths) {
  const v = Number(whole) + Number(hundredths) / 100;
  return sign ? -v : v;
}

// The same shape as one expression, for speed on big files; a line it
// rejects goes through the step-by-step reader below for its reason.
const TEXT = String.raw`"([^"\\\x00-\x1f]*(?:\\(?:["\\]|x[01][0-9A-F])[^"\\\x00-\x1f]*)*)"`;
const WHOLE = new RegExp(
  String.raw`^r\[(\d{1,9})\]=new Array\(${TEXT},${TEXT},(-?)(\d{1,9})([.,])(\d\d),(-?)(\d{1,9})\6(\d\d)\);$`,
);
const unquote = (t) => (t.indexOf('\\') < 0 ? t
  : t.replace(/\\(["\\]|x[01][0-9A-F])/g, (_, e) => (e.length === 1 ? e : String.fromCharCode(parseInt(e.slice(1), 16)))));

// One r[i]=new Array(...) line: { index, call, grid, lat, lon } or { error }.
export function parseElementLine(line) {
  const w = WHOLE.exec(line);
  if (w) {
    const lat = fixed2(w[4], w[5], w[7]);
    const lon = fixed2(w[8], w[9], w[10]);
    if (isLatitude(lat) && isLongitude(lon)) {
      return { index: Number(w[1]), call: unquote(w[2]), grid: unquote(w[3]), lat, lon, separator: w[6] };
    }
  }
  return readElementLine(line);
}

export function readElementLine(line) {
  const start = ELEMENT_START.exec(line);
  if (!start) return { error: 'not a station line as Quarnel writes them' };
  const index = Number(start[1]);
  let pos = start[0].length;
  const call = readString(line, pos);
  if (call.error) return { error: `callsign: ${call.error}` };
  pos = call.end;
  if (line[pos] !== ',') return { error: 'expected "," after the callsign' };
  const grid = readString(line, pos + 1);
  if (grid.error) return { error: `locator: ${grid.error}` };
  pos = grid.end;
  if (line[pos] !== ',') return { error: 'expected "," after the locator' };
  const m = POSITION.exec(line.slice(pos + 1));
  if (!m) {
    return { error: 'expected latitude and longitude with two decimals each, then ");"' };
  }
  const lat = fixed2(m[1], m[2], m[4]);
  const lon = fixed2(m[5], m[6], m[7]);
  if (!isLatitude(lat) || !isLongitude(lon)) {
    return { error: 'position off the globe (the locator is not a real one)' };
  }
  return { index, call: call.value, grid: grid.value, lat, lon, separator: m[3] };
}

// Parses the whole decoded text. Returns the reference (element 0) or null,
// the stations in file order, the declared count and every problem found.
export function parseSpotdeskText(text) {
  const problems = [];
  const note = (line, level, reason) => problems.push({ line, level, reason });

  const pieces = text.split('\n');
  // A final CR LF leaves one empty piece behind; it is not a line.
  if (pieces.length > 0 && pieces[pieces.length - 1] === '') pieces.pop();
  if (pieces.length === 0) {
    note(1, 'error', 'the file is empty');
    return { reference: null, stations: [], problems, declared: null, separator: null };
  }

  // "Create Js" ends every line with CR LF. A file that lost its CRs (copied
  // through another tool) is still readable, so that is only a warning.
  const cutShort = !text.endsWith('\n');
  let bareLf = 0;
  const lines = pieces.map((p, i) => {
    if (p.endsWith('\r')) return p.slice(0, -1);
    if (!(cutShort && i === pieces.length - 1)) bareLf += 1;
    return p;
  });
  if (bareLf > 0) note(1, 'warning', `${bareLf} line(s) end in LF without CR`);
  if (cutShort) note(pieces.length, 'warning', 'the last line has no line end (file cut short?)');

  let declared = null;
  const header = HEADER.exec(lines[0]);
  if (header) declared = Number(header[1]);
  else note(1, 'error', 'expected the first line to give the number of entries');
  if (lines.length >= 2 && lines[1] !== '') note(2, 'error', 'expected an empty line');

  let reference = null;
  const stations = [];
  const seen = new Map(); // entry number -> its line
  let separator = null;
  let elementLines = 0;
  for (let n = 2; n < lines.length; n += 1) {
    const lineNo = n + 1;
    const line = lines[n];
    if (line === '') {
      note(lineNo, 'error', 'unexpected empty line');
      continue;
    }
    elementLines += 1;
    const e = parseElementLine(line);
    if (e.error) {
      note(lineNo, 'error', e.error);
      continue;
    }
    if (seen.has(e.index)) {
      note(lineNo, 'error', `has the same entry number as line ${seen.get(e.index)}`);
      continue;
    }
    seen.set(e.index, lineNo);
    if (declared !== null && e.index >= declared) {
      note(lineNo, 'warning', `entry number past the count line 1 gives (${declared})`);
    }
    separator = separator || e.separator;
    const entry = { call: e.call, grid: e.grid, lat: e.lat, lon: e.lon, line: lineNo };
    if (e.index === 0) reference = entry;
    else stations.push(entry);
  }

  if (declared !== null && elementLines !== declared) {
    note(1, 'warning', `says there are ${declared} entries but ${elementLines} follow`);
  }
  if (!reference) {
    problems.push({ line: null, level: 'warning', reason: NO_REFERENCE });
  }
  problems.sort((a, b) => (a.line ?? 0) - (b.line ?? 0));
  return { reference, stations, problems, declared, separator };
}

// Bytes as "Create Js" writes them: Windows-1252 text.
export function parseSpotdeskBytes(bytes) {
  return parseSpotdeskText(decodeCp1252(bytes));
}

// What running spotdeskdata.js beside the page left in the global r. The
// file is the user's own, but it is checked all the same: only arrays of
// [text, text, number, number] are used. With a comma separator the numbers
// arrive split in four (-37,83,144,92 is -37, 83, 144, 92), and are joined
// back: -0 carries the sign of a value between -1 and 0, and the two-digit
// hundredths (05 reads as 5) are 0..99.
function globalPosition(e) {
  if (e.length === 4) {
    const [, , lat, lon] = e;
    if (typeof lat !== 'number' || typeof lon !== 'number') return null;
    return { lat, lon };
  }
  if (e.length === 6) {
    const parts = e.slice(2);
    if (!parts.every((v) => typeof v === 'number' && Number.isInteger(v))) return null;
    const [li, lf, oi, of] = parts;
    if (lf < 0 || lf > 99 || of < 0 || of > 99) return null;
    const join = (i, f) => {
      const negative = i < 0 || Object.is(i, -0);
      const v = Math.abs(i) + f / 100;
      return negative ? -v : v;
    };
    return { lat: join(li, lf), lon: join(oi, of) };
  }
  return null;
}

// The file ran as a script, so its text is out of reach; "Create Js" puts
// entry i on line i + 3, and that is the line named.
export function readGlobalArray(r) {
  const problems = [];
  const note = (line, level, reason) => problems.push({ line, level, reason });
  if (!Array.isArray(r)) {
    note(null, 'error', 'the file holds no station list');
    return { reference: null, stations: [], problems, declared: null, separator: null };
  }
  // Far more than any station list; a hole-filled giant would only stall the page.
  if (r.length > MAX_ENTRIES) {
    note(null, 'error', `the list has ${r.length} entries, more than ${MAX_ENTRIES}`);
    return { reference: null, stations: [], problems, declared: null, separator: null };
  }
  let reference = null;
  const stations = [];
  let missing = 0;
  let firstMissing = 0;
  for (let i = 0; i < r.length; i += 1) {
    const line = i + 3;
    if (!(i in r)) {
      if (missing === 0) firstMissing = line;
      missing += 1;
      continue;
    }
    const e = r[i];
    const pos = Array.isArray(e) && typeof e[0] === 'string' && typeof e[1] === 'string' ? globalPosition(e) : null;
    if (!pos) {
      note(line, 'error', 'not a station (callsign, locator, latitude, longitude)');
      continue;
    }
    if (!isLatitude(pos.lat) || !isLongitude(pos.lon)) {
      note(line, 'error', 'position off the globe (the locator is not a real one)');
      continue;
    }
    const entry = { call: e[0], grid: e[1], lat: pos.lat, lon: pos.lon, line };
    if (i === 0) reference = entry;
    else stations.push(entry);
  }
  // Gaps are where lines went missing, so later lines have moved up: one
  // note for them all.
  if (missing) {
    note(null, 'warning', `${missing} ${missing === 1 ? 'entry is' : 'entries are'} missing from the list (the first would be on line ${firstMissing})`);
  }
  if (!reference) note(null, 'warning', NO_REFERENCE);
  return { reference, stations, problems, declared: r.length, separator: null };
}
