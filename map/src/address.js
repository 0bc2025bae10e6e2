// The map's projection in the page's address, beside `data`: proj=azimuthal
// in the fragment (which the page writes, so a reload or a bookmark keeps
// it) or the query; the fragment wins, and case does not matter. Anything
// else is the world map.

import { PROJECTIONS } from './projections.js';

function projParam(text) {
  const params = new URLSearchParams(text.replace(/^[?#]/, ''));
  return params.has('proj') ? params.get('proj') : null;
}

export function requestedProjection(search, hash) {
  const given = (projParam(hash || '') ?? projParam(search || ''))?.toLowerCase();
  return PROJECTIONS.includes(given) ? given : 'world';
}

// The fragment with `key` set to `value`, every other part of it kept as it
// was written (the data file's address is not decoded and encoded again).
// The default value leaves no parameter.
export function hashWithParam(hash, key, value, byDefault) {
  const own = new RegExp(`^${key}(=|$)`);
  const parts = (hash || '').replace(/^#/, '').split('&').filter((p) => p !== '' && !own.test(p));
  if (value !== byDefault) parts.push(`${key}=${encodeURIComponent(value)}`);
  return parts.length ? `#${parts.join('&')}` : '';
}

export function hashWithProjection(hash, name) {
  return hashWithParam(hash, 'proj', name, 'world');
}

// units=mi for miles on the scale, in the panel and the near list; as proj,
// from the fragment or the query, any case, km otherwise.
export function requestedUnits(search, hash) {
  const params = [hash || '', search || ''].map((t) => new URLSearchParams(t.replace(/^[?#]/, '')));
  const given = params.find((p) => p.has('units'));
  return given && given.get('units').trim().toLowerCase() === 'mi' ? 'mi' : 'km';
}

export function hashWithUnits(hash, units) {
  return hashWithParam(hash, 'units', units, 'km');
}

// What the address asks the page to show once the list is loaded:
// `select=CALL&at=LOCATOR` (that station, its paths drawn; `at` picks among
// stations listed under one callsign, and may be left out) and
// `near=LOCATOR&km=N` (that near list; 500 km when km is left out). Each is
// taken from the fragment when it is there, else from the query; select and
// its at, near and its km come from the same part. Nothing is checked here:
// the page says what it cannot show.
export const NEAR_KM_DEFAULT = '500';

export function requestedFocus(search, hash) {
  const parts = [hash || '', search || ''].map((t) => new URLSearchParams(t.replace(/^[?#]/, '')));
  const given = (name) => {
    const part = parts.find((p) => p.has(name) && p.get(name).trim() !== '');
    return part ? { part, value: part.get(name).trim() } : null;
  };
  const select = given('select');
  const at = select && select.part.has('at') ? select.part.get('at').trim() : '';
  const near = given('near');
  const km = near && near.part.has('km') ? near.part.get('km').trim() : NEAR_KM_DEFAULT;
  return {
    select: select ? select.value : null,
    at: at !== '' ? at : null,
    near: near ? { locator: near.value, km } : null,
  };
}
