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

// The fragment with the projection set, every other part of it kept as it
// was written (the data file's address is not decoded and encoded again).
// The world map, the default, leaves no parameter.
export function hashWithProjection(hash, name) {
  const parts = (hash || '').replace(/^#/, '').split('&').filter((p) => p !== '' && !/^proj(=|$)/.test(p));
  if (name !== 'world') parts.push(`proj=${encodeURIComponent(name)}`);
  return parts.length ? `#${parts.join('&')}` : '';
}
