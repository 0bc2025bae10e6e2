// What the page knows, in one object that the modules are handed. Only
// main.js replaces its fields wholesale (on load, resize and view changes).

export function createState() {
  return {
    size: { w: 0, h: 0, dpr: 1 },
    projectionName: 'world', // 'world' | 'azimuthal' (centred on the reference)
    projection: null, // d3 projection fitted to size
    seam: null, // where paths leave the map (see projections.js)
    view: { k: 1, x: 0, y: 0 },
    loaded: null, // { reference, stations, problems, source }
    // Stations that have a position, in file order, their callsigns in
    // capitals for the search, and where they are drawn on the plane.
    plotted: [],
    callsUpper: [],
    xs: new Float32Array(0),
    ys: new Float32Array(0),
    // Where each is plotted, in degrees: what distances are measured from.
    lats: new Float64Array(0),
    lons: new Float64Array(0),
    grid: null, // hit-test grid over xs, ys
    ref: null, // { entry, usable, lat, lon, x, y } or null
    mode: 'none', // 'svg' | 'canvas' | 'none'
    centres: false, // plot square centres rather than south-west corners
    showPaths: true,
    showGrid: false,
    units: 'km', // 'km' | 'mi': what the range rings and scale bar count in
    showLong: false, // the long path of the station in the panel
    // The grey line: shown or not, and the moment (a Date) it is drawn for.
    greyLine: { on: false, date: null },
    // Who is near: { locator, lat, lon, km, rows: [{ i, km, bearing }] }.
    near: null,
    picking: false, // the next click on the map sets the near list's centre
    query: '', // search text, trimmed and in capitals
    matches: [],
    hovered: -1, // index into plotted, -2 for the reference
    selected: -1,
  };
}

export function refUsable(state) {
  return Boolean(state.ref && state.ref.usable);
}

export function pathsWanted(state) {
  return state.showPaths && refUsable(state) && state.plotted.length > 0;
}
