// The stations shown, out to other tools: KML 2.2 (Google Earth) and GPX
// 1.1. Callsigns and locators come from outside, so every text is escaped;
// a KML description is also read as HTML by Google Earth, so it is escaped
// for HTML first. No DOM.

// XML 1.0 allows none of these, escaped or not; nor half a surrogate pair.
// eslint-disable-next-line no-control-regex
const NOT_XML = /[\u0000-\u0008\u000b\u000c\u000e-\u001f\ufffe\uffff]|[\ud800-\udbff][\udc00-\udfff]|[\ud800-\udfff]/g;

export function xmlText(s) {
  return String(s).replace(NOT_XML, (m) => (m.length === 2 ? m : '\ufffd')).replace(/&/g, '&amp;')
    .replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;').replace(/'/g, '&apos;');
}

const htmlText = (s) => String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
  .replace(/"/g, '&quot;').replace(/'/g, '&#39;');

const fixed = (v, digits) => {
  const t = v.toFixed(digits);
  return Number(t) === 0 ? (0).toFixed(digits) : t;
};

// GPX wants longitudes from -180 up to but not including 180.
const gpxLon = (lon) => (lon >= 180 ? lon - 360 : lon);

// One station's words: locator, position, and where it is from home (the
// `from` object: { call, grid }, or null when home has no position).
export function describe(row, from) {
  const ns = row.lat < 0 ? 'S' : 'N';
  const ew = row.lon < 0 ? 'W' : 'E';
  let s = `Locator ${row.grid || '(none)'}, ${fixed(Math.abs(row.lat), 3)}° ${ns} ${fixed(Math.abs(row.lon), 3)}° ${ew}.`;
  if (from && row.paths) {
    const { short, long } = row.paths;
    s += ` From ${from.call || 'home'} (${from.grid}): ${short.km.toFixed(1)} km at ${short.bearing.toFixed(1)}°`
      + ` short path, ${long.km.toFixed(1)} km at ${long.bearing.toFixed(1)}° long path.`;
  } else if (from) {
    s += ` On the same spot as ${from.call || 'home'} (${from.grid}).`;
  }
  return s;
}

// rows: [{ call, grid, lat, lon, paths }] with paths as from shortAndLong,
// rounded, or null. title: the document's name.
export function toKml(rows, from, title) {
  const out = [
    '<?xml version="1.0" encoding="UTF-8"?>',
    '<kml xmlns="http://www.opengis.net/kml/2.2">',
    '<Document>',
    `<name>${xmlText(title)}</name>`,
  ];
  for (const row of rows) {
    out.push(
      '<Placemark>',
      `<name>${xmlText(row.call)}</name>`,
      `<description>${xmlText(htmlText(describe(row, from)))}</description>`,
      '<ExtendedData>',
      `<Data name="locator"><value>${xmlText(row.grid)}</value></Data>`,
      ...(row.paths ? [
        `<Data name="km"><value>${row.paths.short.km.toFixed(1)}</value></Data>`,
        `<Data name="bearing"><value>${row.paths.short.bearing.toFixed(1)}</value></Data>`,
      ] : []),
      '</ExtendedData>',
      `<Point><coordinates>${fixed(row.lon, 5)},${fixed(row.lat, 5)}</coordinates></Point>`,
      '</Placemark>',
    );
  }
  out.push('</Document>', '</kml>', '');
  return out.join('\n');
}

export function toGpx(rows, from, title) {
  const out = [
    '<?xml version="1.0" encoding="UTF-8"?>',
    '<gpx xmlns="http://www.topografix.com/GPX/1/1" version="1.1" creator="Quarnel map">',
    `<metadata><name>${xmlText(title)}</name></metadata>`,
  ];
  for (const row of rows) {
    out.push(
      `<wpt lat="${fixed(row.lat, 5)}" lon="${fixed(gpxLon(row.lon), 5)}">`
      + `<name>${xmlText(row.call)}</name>`
      + `<cmt>${xmlText(row.grid)}</cmt>`
      + `<desc>${xmlText(describe(row, from))}</desc>`
      + '</wpt>',
    );
  }
  out.push('</gpx>', '');
  return out.join('\n');
}
