// Which station list the page's own address asks for, from Node.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  hashWithProjection, hashWithUnits, requestedFocus, requestedProjection, requestedUnits,
} from '../src/address.js';
import { displayPath, requestedData } from '../src/data-url.js';

const q = (fileUrl) => `?data=${encodeURIComponent(fileUrl)}`;

test('a .js file on this computer is taken, from the query or the fragment', () => {
  const cases = [
    // search, hash, url, path
    [q('file:///home/ham/spotdeskdata.js'), '', 'file:///home/ham/spotdeskdata.js', '/home/ham/spotdeskdata.js'],
    ['', `#${q('file:///home/ham/spotdeskdata.js').slice(1)}`, 'file:///home/ham/spotdeskdata.js', '/home/ham/spotdeskdata.js'],
    // Escapes of the file URL itself survive the outer encoding.
    [q('file:///home/h%20m/a+b/x.JS'), '', 'file:///home/h%20m/a+b/x.JS', '/home/h m/a+b/x.JS'],
    [q('file:///C:/Users/Ham/Quarnel/spotdeskdata.js'), '', 'file:///C:/Users/Ham/Quarnel/spotdeskdata.js',
      'C:\\Users\\Ham\\Quarnel\\spotdeskdata.js'],
    [q('file://server/share/spotdeskdata.js'), '', 'file://server/share/spotdeskdata.js', '\\\\server\\share\\spotdeskdata.js'],
    // Left unencoded it still reads.
    ['?data=file:///home/ham/spotdeskdata.js', '', 'file:///home/ham/spotdeskdata.js', '/home/ham/spotdeskdata.js'],
    // The query wins over the fragment; other parameters are ignored.
    [`?x=1&${q('file:///a/one.js').slice(1)}`, `#${q('file:///a/two.js').slice(1)}`, 'file:///a/one.js', '/a/one.js'],
  ];
  for (const [search, hash, url, path] of cases) {
    assert.deepEqual(requestedData(search, hash), { kind: 'file', url, path }, `${search} ${hash}`);
  }
});

test('anything else is refused with a reason, and no data asked for is none', () => {
  const cases = [
    [q('http://example.com/spotdeskdata.js'), /not a file on this computer/],
    [q('https://example.com/x.js'), /not a file on this computer/],
    [q('javascript:alert(1)//.js'), /not a file on this computer/],
    [q('data:text/javascript,window.x=1;//.js'), /not a file on this computer/],
    [q('file:///home/ham/spotdeskdata.txt'), /does not name a \.js file/],
    [q('file:///home/ham/'), /does not name a \.js file/],
    [q('file:///home/ham/x.js?y=1'), /no "\?" or "#" part/],
    [q('file:///home/ham/x.js#y'), /no "\?" or "#" part/],
    [q('spotdeskdata.js'), /not a file:\/\/ address/],
    [q('/home/ham/spotdeskdata.js'), /not a file:\/\/ address/],
    ['?data=', /no file is named/],
    ['', '#data=', /no file is named/],
  ].map((c) => (c.length === 2 ? [c[0], '', c[1]] : c));
  for (const [search, hash, reason] of cases) {
    const got = requestedData(search, hash);
    assert.equal(got.kind, 'bad', `${search}${hash}`);
    assert.match(got.reason, reason, `${search}${hash}`);
  }
  assert.equal(requestedData(q('http://x/a.js'), '').given, 'http://x/a.js');
  assert.equal(requestedData(`?data=${'a'.repeat(1000)}`, '').given.length, 301);
  for (const [search, hash] of [['', ''], ['?x=1', '#top'], ['?', '#']]) {
    assert.deepEqual(requestedData(search, hash), { kind: 'none' });
  }
});

test('paths are shown as their owner writes them', () => {
  assert.equal(displayPath(new URL('file:///tmp/%C3%A9t%C3%A9/a.js')), '/tmp/été/a.js');
  assert.equal(displayPath(new URL('file:///tmp/100%25/a.js')), '/tmp/100%/a.js');
});

test('the projection in the address: fragment or query, the fragment winning; written into the fragment', () => {
  const data = q('file:///home/h%20m/a+b/spotdeskdata.js').slice(1);
  const reads = [
    // search, hash, projection
    ['', '', 'world'],
    ['', '#proj=azimuthal', 'azimuthal'],
    ['?proj=azimuthal', '', 'azimuthal'],
    ['?proj=azimuthal', '#proj=world', 'world'],
    [`?${data}`, `#${data}&proj=azimuthal`, 'azimuthal'],
    ['', '#proj=mercator', 'world'],
    ['', '#proj=AZIMUTHAL', 'azimuthal'],
    ['?proj=Azimuthal', '', 'azimuthal'],
  ];
  for (const [search, hash, want] of reads) assert.equal(requestedProjection(search, hash), want, `${search} ${hash}`);
  const writes = [
    // hash before, projection, hash after
    ['', 'azimuthal', '#proj=azimuthal'],
    ['#proj=azimuthal', 'world', ''],
    [`#${data}`, 'azimuthal', `#${data}&proj=azimuthal`],
    [`#${data}&proj=azimuthal`, 'world', `#${data}`],
    [`#proj=world&${data}&x=1`, 'azimuthal', `#${data}&x=1&proj=azimuthal`],
  ];
  for (const [before, name, after] of writes) {
    const got = hashWithProjection(before, name);
    assert.equal(got, after, `${before} ${name}`);
    // The data file named is the same one, to the byte.
    assert.deepEqual(requestedData('', got), requestedData('', before));
    assert.equal(requestedProjection('', got), name);
  }
});

test('select=&at= and near=&km= are read from the fragment first, each pair from one part', () => {
  const cases = [
    // search, hash, wanted
    ['', '', { select: null, at: null, near: null }],
    ['?select=vk2abc', '', { select: 'vk2abc', at: null, near: null }],
    ['?select=VK2ABC', '#select=W6DX&proj=azimuthal', { select: 'W6DX', at: null, near: null }],
    ['?select=VK2ABC', '#select=%20', { select: 'VK2ABC', at: null, near: null }], // blank is not given
    ['', '#near=QF56&km=300', { select: null, at: null, near: { locator: 'QF56', km: '300' } }],
    ['', '#near=qf56od', { select: null, at: null, near: { locator: 'qf56od', km: '500' } }],
    // The fragment's near without km is 500 km, whatever the query's km.
    ['?near=JO01&km=50', '#near=QF56', { select: null, at: null, near: { locator: 'QF56', km: '500' } }],
    ['?near=JO01&km=50', '#select=G4BBB', { select: 'G4BBB', at: null, near: { locator: 'JO01', km: '50' } }],
    // Left for the page to refuse with its reason.
    ['?near=ZZ99&km=-3', '', { select: null, at: null, near: { locator: 'ZZ99', km: '-3' } }],
    // The station's locator, trimmed, as it is written.
    ['', '#select=VK2DG&at=QF95ED', { select: 'VK2DG', at: 'QF95ED', near: null }],
    ['?at=%20qf95ed%20&select=vk2dg', '', { select: 'vk2dg', at: 'qf95ed', near: null }],
    ['', '#select=VK2DG&at=%20', { select: 'VK2DG', at: null, near: null }],
    // at comes with its select: the fragment's select without at is the
    // first with that callsign, whatever the query's at.
    ['?select=VK2DG&at=QG11BI', '#select=VK2DG', { select: 'VK2DG', at: null, near: null }],
    ['?select=VK2DG', '#at=QF95ED', { select: 'VK2DG', at: null, near: null }],
    ['', '#at=QF95ED', { select: null, at: null, near: null }],
    ['?near=QF56&at=QF95ED', '#select=VK2DG&at=QG11BI', {
      select: 'VK2DG', at: 'QG11BI', near: { locator: 'QF56', km: '500' },
    }],
  ];
  for (const [search, hash, wanted] of cases) {
    assert.deepEqual(requestedFocus(search, hash), wanted, `${search} ${hash}`);
  }
});

test('miles in the address: read like proj, written beside it, km leaving no parameter', () => {
  const data = q('file:///home/ham/spotdeskdata.js').slice(1);
  const reads = [
    ['', '', 'km'], ['', '#units=mi', 'mi'], ['?units=MI', '', 'mi'], ['?units=mi', '#units=km', 'km'],
    ['', '#units=miles', 'km'], ['', '#units', 'km'],
  ];
  for (const [search, hash, want] of reads) assert.equal(requestedUnits(search, hash), want, `${search} ${hash}`);
  const writes = [
    [`#${data}&proj=azimuthal`, 'mi', `#${data}&proj=azimuthal&units=mi`],
    [`#units=mi&${data}&unitsx=1`, 'km', `#${data}&unitsx=1`],
  ];
  for (const [before, units, after] of writes) {
    const got = hashWithUnits(before, units);
    assert.equal(got, after, `${before} ${units}`);
    assert.deepEqual(requestedData('', got), requestedData('', before));
    assert.equal(requestedProjection('', got), requestedProjection('', before));
    assert.equal(requestedUnits('', got), units);
  }
});
