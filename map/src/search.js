// Finding stations by callsign prefix, in any case.

// Indexes of the callsigns (already in capitals) that start with query.
export function findMatches(callsUpper, query) {
  const q = query.trim().toUpperCase();
  const out = [];
  if (!q) return out;
  for (let i = 0; i < callsUpper.length; i += 1) if (callsUpper[i].startsWith(q)) out.push(i);
  return out;
}

export function matchCountText(query, matches) {
  if (!query.trim()) return '';
  return matches.length ? `${matches.length} found` : 'no match';
}
