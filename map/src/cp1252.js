// Windows-1252 to text. Quarnel writes its files in this code page.
// TextDecoder does the bulk of the work; some Node releases decode
// 'windows-1252' as Latin-1, so the 0x80..0x9F characters that differ are
// mapped again here (a no-op where the decoder is right), and the tests in
// Node see what a browser sees.

// 0x80..0x9F, where Windows-1252 differs from Latin-1; the five unassigned
// bytes map to the C1 controls of the same value, as browsers do.
const HIGH = [
  0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021,
  0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008d, 0x017d, 0x008f,
  0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,
  0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178,
];

const fixHigh = (c) => String.fromCharCode(HIGH[c.charCodeAt(0) - 0x80]);

export function decodeByTable(bytes) {
  const parts = [];
  const CHUNK = 0x2000;
  for (let start = 0; start < bytes.length; start += CHUNK) {
    const end = Math.min(bytes.length, start + CHUNK);
    const units = new Uint16Array(end - start);
    for (let i = start; i < end; i += 1) {
      const b = bytes[i];
      units[i - start] = b >= 0x80 && b < 0xa0 ? HIGH[b - 0x80] : b;
    }
    parts.push(String.fromCharCode.apply(null, units));
  }
  return parts.join('');
}

export function decodeCp1252(bytes) {
  let text;
  try {
    text = new TextDecoder('windows-1252').decode(bytes);
  } catch {
    return decodeByTable(bytes);
  }
  // Every byte is one character in this code page; anything else means the
  // decoder was not a single-byte one.
  if (text.length !== bytes.length) return decodeByTable(bytes);
  return text.replace(/[\x80-\x9f]/g, fixHigh);
}
