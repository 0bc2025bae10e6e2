// scripts/winget-manifest over a stand-in installer, then the checker on
// the set it wrote and on broken copies of that set.
//
//   node --test tests/winget_manifest_check.test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { parseYaml } from './winget_manifest_check.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const checker = join(root, 'tests', 'winget_manifest_check.mjs');
const INSTALLER = 'Quarnel.Quarnel.installer.yaml';
const LOCALE = 'Quarnel.Quarnel.locale.en-US.yaml';
// Notes as the build writes them, with what YAML would otherwise take for
// a key, a comment or a quote.
const notes = [
  '# Quarnel 1.2.3 (2026-12-16)',
  '',
  '### Added',
  '',
  '- A grid: the extract (`spotdesk.txt`) # not a comment',
  '  with a continued line',
  '',
  '- "Create Js" and it\'s map',
  '',
].join('\n');

let work;
let manifests;
let installer;
let written;

before(() => {
  work = mkdtempSync(join(tmpdir(), 'winget-manifest-'));
  installer = join(work, 'quarnel-1.2.3-setup.exe');
  writeFileSync(installer, 'MZ, standing in for the installer\n');
  writeFileSync(join(work, 'notes.md'), notes);
  manifests = join(work, 'set');
  const run = spawnSync('bash', [join(root, 'scripts', 'winget-manifest'), '--version', '1.2.3',
    '--date', '2026-12-16', '--installer', installer,
    '--url', 'https://quarnel.example.org/releases/1.2.3/quarnel-1.2.3-setup.exe',
    '--notes', join(work, 'notes.md'), manifests], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  written = Object.fromEntries(readdirSync(manifests).map(name => [name, readFileSync(join(manifests, name), 'utf8')]));
});

after(() => rmSync(work, { recursive: true, force: true }));

const check = (dir, file = installer) =>
  spawnSync(process.execPath, [checker, dir, file], { encoding: 'utf8' });

test('the written set passes and gives the install test its facts', () => {
  assert.deepEqual(Object.keys(written).sort(), [INSTALLER, LOCALE, 'Quarnel.Quarnel.yaml']);
  const run = check(manifests);
  assert.equal(run.stderr, '');
  assert.equal(run.status, 0);
  const sha256 = createHash('sha256').update(readFileSync(installer)).digest('hex').toUpperCase();
  assert.equal(run.stdout, [
    'identifier=Quarnel.Quarnel', 'version=1.2.3', 'product_code=Quarnel', 'display_version=1.2.3',
    'silent=/S', 'silent_with_progress=/S', 'scope=user', `sha256=${sha256}`, 'code_in_use=3', 'code_downgrade=4',
  ].map(line => `${line}\n`).join(''));
  // The notes come through whole, only their title dropped.
  const releaseNotes = parseYaml(written[LOCALE]).get('ReleaseNotes');
  assert.equal(releaseNotes.text, notes.split('\n').slice(2).join('\n').trimEnd());
});

// [what is broken, the file it is in, [text, replacement] pairs, the problem named]
const broken = [
  ['another installer than the one hashed', INSTALLER, [], /InstallerSha256: [0-9A-F]{64} is not the sha256 of/],
  ['an identifier with a space', 'Quarnel.Quarnel.yaml',
    [['PackageIdentifier: Quarnel.Quarnel', 'PackageIdentifier: Quarnel.Quar nel']],
    /PackageIdentifier: "Quarnel\.Quar nel" does not match/],
  ['an identifier of one part', LOCALE, [['PackageIdentifier: Quarnel.Quarnel', 'PackageIdentifier: Quarnel']],
    /PackageIdentifier: "Quarnel" does not match/],
  ['files named for another identifier', INSTALLER,
    [['PackageIdentifier: Quarnel.Quarnel', 'PackageIdentifier: Quarnel.Other']],
    /should be named Quarnel\.Other\.installer\.yaml/],
  ['no License', LOCALE, [['License: MIT\n', '']], /License: missing, winget requires it/],
  ['an unknown key', INSTALLER, [['UpgradeBehavior: install\n', 'UpgradeBehavior: install\nRunAfter: true\n']],
    /RunAfter: unknown key/],
  ['another ManifestVersion in one file', LOCALE, [['ManifestVersion: 1.12.0', 'ManifestVersion: 1.10.0']],
    /ManifestVersion 1\.10\.0 differs from Quarnel\.Quarnel\.yaml's 1\.12\.0/],
  ['a Scope winget does not know', INSTALLER, [['Scope: user', 'Scope: everyone']],
    /Scope: "everyone" is not one of user, machine/],
  ['a ReturnResponse winget does not know', INSTALLER, [['ReturnResponse: downgrade', 'ReturnResponse: newerInstalled']],
    /ExpectedReturnCodes\[1\]\.ReturnResponse: "newerInstalled" is not one of/],
  ['a version with a slash', 'Quarnel.Quarnel.yaml', [['PackageVersion: 1.2.3', 'PackageVersion: 1.2/3']],
    /PackageVersion: "1\.2\/3" does not match/],
  ['YAML beyond what the writer writes', LOCALE, [['Moniker: quarnel', 'Moniker: [quarnel]']],
    /line \d+: not in the YAML this checker reads: \[quarnel\]/],
];

test('broken sets fail, naming the file and the problem', () => {
  for (const [what, file, replacements, problem] of broken) {
    const dir = join(work, what.replaceAll(' ', '-'));
    mkdirSync(dir);
    for (const [name, text] of Object.entries(written)) {
      let changed = text;
      if (name === file) {
        for (const [from, to] of replacements) {
          assert.ok(changed.includes(from), `${what}: ${name} has no "${from}"`);
          changed = changed.replace(from, to);
        }
      }
      writeFileSync(join(dir, name), changed);
    }
    let other = installer;
    if (replacements.length === 0) {
      other = join(work, 'another-setup.exe');
      writeFileSync(other, 'MZ, another build\n');
    }
    const run = check(dir, other);
    assert.equal(run.status, 1, `${what}: passed`);
    assert.equal(run.stdout, '', what);
    const lines = run.stderr.trimEnd().split('\n');
    for (const line of lines) assert.match(line, /^winget-manifest: [^:]+: ./, what);
    assert.ok(lines.some(line => line.startsWith(`winget-manifest: ${file}: `) && problem.test(line)),
      `${what}: no ${file}: ${problem} in\n${run.stderr}`);
  }
});
