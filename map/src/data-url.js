// Which station list the page was asked to show. Quarnel's "Show Map" opens
// the page as index.html?data=<file URL> (or #data=..., for launchers that
// drop the query of a file URL), the value percent-encoded. The list is a
// script that runs with the page's rights, so only a .js file on this
// computer is taken: a file: URL, no query, no fragment.

const MAX_SHOWN = 300;

function dataParam(text, lead) {
  const s = text.startsWith(lead) ? text.slice(1) : text;
  const params = new URLSearchParams(s);
  return params.has('data') ? params.get('data') : null;
}

// { kind: 'none' } when no list is named; { kind: 'file', url, path } for
// one to load; { kind: 'bad', given, reason } for one that is refused.
export function requestedData(search, hash) {
  let given = dataParam(search || '', '?');
  if (given === null) given = dataParam(hash || '', '#');
  if (given === null) return { kind: 'none' };
  const shown = given.length > MAX_SHOWN ? `${given.slice(0, MAX_SHOWN)}…` : given;
  const bad = (reason) => ({ kind: 'bad', given: shown, reason });
  if (given.trim() === '') return bad('no file is named');
  let url;
  try {
    url = new URL(given);
  } catch {
    return bad('it is not a file:// address');
  }
  if (url.protocol !== 'file:') return bad('it is not a file on this computer (only file:// addresses are loaded)');
  if (url.search || url.hash) return bad('a file address has no "?" or "#" part');
  if (!/\.js$/i.test(url.pathname)) return bad('it does not name a .js file');
  return { kind: 'file', url: url.href, path: displayPath(url) };
}

// The file's path as its owner would write it: /home/ham/spotdeskdata.js,
// C:\Users\ham\spotdeskdata.js or \\server\share\spotdeskdata.js.
export function displayPath(url) {
  let path;
  try {
    path = decodeURIComponent(url.pathname);
  } catch {
    path = url.pathname;
  }
  if (url.hostname) return `\\\\${url.hostname}${path.replace(/\//g, '\\')}`;
  if (/^\/[A-Za-z]:\//.test(path)) return path.slice(1).replace(/\//g, '\\');
  return path;
}
