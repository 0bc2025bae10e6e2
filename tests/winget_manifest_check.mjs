// Checks the winget manifest set scripts/winget-manifest writes: each file
// against winget's 1.12.0 manifest schemas (transcribed below; winget
// rejects a key they do not name), the three against each other as winget
// does, and the installer's hash against the built installer. On success it
// prints, one name=value a line, what the Windows install test needs.
//
//   node tests/winget_manifest_check.mjs MANIFEST-DIR INSTALLER
//
// The YAML is read by a parser of its own for the few forms the writer
// uses; anything beyond them is a problem rather than a guess.
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, realpathSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const MANIFEST_VERSION = '1.12.0';

// ---- The YAML subset ----

export class Scalar {
  constructor(text, plain) {
    this.text = text;
    this.plain = plain; // unquoted, so YAML may read it as a number or boolean
  }
}

export class YamlError extends Error {}

// Returns Maps for mappings, arrays for sequences, Scalars for the rest:
// block mappings and sequences (of scalars or of mappings), plain, 'single'
// and "double" quoted scalars on one line, |- blocks, whole-line comments.
export function parseYaml(source) {
  if (source.startsWith('\uFEFF')) source = source.slice(1);
  const lines = source.split(/\r?\n/);
  if (lines[lines.length - 1] === '') lines.pop();
  let i = 0;
  const fail = (message, at = i) => {
    throw new YamlError(`line ${at + 1}: ${message}`);
  };
  lines.forEach((line, n) => {
    if (/[\x00-\x08\x0b-\x1f\x7f]/.test(line)) fail('a control character', n);
  });

  // "- Key: value" opens a mapping at Key's column; this stands for that line.
  let opened = null;
  const current = () => {
    if (opened && opened.line === i) return opened;
    const indent = /^ */.exec(lines[i])[0].length;
    if (lines[i][indent] === '\t') fail('a tab in the indentation');
    return { indent, text: lines[i].slice(indent) };
  };
  const skipBlankAndComments = () => {
    while (i < lines.length && (opened?.line !== i) && (/^[ \t]*$/.test(lines[i]) || lines[i].startsWith('#'))) i++;
  };
  const isItem = text => text === '-' || text.startsWith('- ');
  const keyLine = /^([A-Za-z][A-Za-z0-9]*):(?: +(.*))?$/;

  function parseMapping(indent) {
    const map = new Map();
    for (;;) {
      skipBlankAndComments();
      if (i >= lines.length) return map;
      const { indent: at, text } = current();
      if (at < indent) return map;
      if (at > indent) fail('indented deeper than the line before it');
      if (isItem(text)) fail('a list item where a key was expected');
      const m = keyLine.exec(text);
      if (!m) fail(`not a "Key: value" line: ${text}`);
      const [, key, rest = ''] = m;
      if (map.has(key)) fail(`${key} a second time`);
      if (rest === '') {
        i++;
        map.set(key, parseNested(indent, key));
      } else if (rest === '|-') {
        i++;
        map.set(key, parseBlock(indent));
      } else {
        map.set(key, parseScalar(rest));
        i++;
      }
    }
  }

  function parseNested(indent, key) {
    const at = i - 1;
    skipBlankAndComments();
    if (i < lines.length) {
      const next = current();
      if (isItem(next.text) && next.indent >= indent) return parseSequence(next.indent);
      if (next.indent > indent) return parseMapping(next.indent);
    }
    return fail(`${key} has no value`, at);
  }

  function parseSequence(indent) {
    const list = [];
    for (;;) {
      skipBlankAndComments();
      if (i >= lines.length) return list;
      const { indent: at, text } = current();
      if (at > indent) fail('indented deeper than the list item before it');
      if (at < indent || !isItem(text)) return list;
      const rest = text.slice(1).replace(/^ +/, '');
      if (rest === '') fail('an empty list item');
      if (isItem(rest)) fail('a list inside a list');
      if (/^[A-Za-z][A-Za-z0-9]*:( |$)/.test(rest)) {
        const column = indent + text.length - rest.length;
        opened = { line: i, indent: column, text: rest };
        list.push(parseMapping(column));
      } else {
        list.push(parseScalar(rest));
        i++;
      }
    }
  }

  // Strip chomping: the text without its final line break or blank lines.
  function parseBlock(indent) {
    const at = i - 1;
    const body = [];
    let blockIndent = null;
    for (; i < lines.length; i++) {
      const line = lines[i];
      if (/^ *$/.test(line)) {
        body.push(blockIndent !== null && line.length > blockIndent ? line.slice(blockIndent) : '');
        continue;
      }
      const lineIndent = /^ */.exec(line)[0].length;
      if (blockIndent === null) {
        if (lineIndent <= indent) break;
        blockIndent = lineIndent;
      } else if (lineIndent < blockIndent) {
        break;
      }
      body.push(line.slice(blockIndent));
    }
    if (blockIndent === null) fail('an empty |- block', at);
    while (body.length > 0 && body[body.length - 1] === '') body.pop();
    return new Scalar(body.join('\n'), false);
  }

  function parseScalar(text) {
    if (text.startsWith("'")) {
      const m = /^'((?:[^']|'')*)' *$/.exec(text);
      if (!m) fail(`a single-quoted value that does not end, alone, on its line: ${text}`);
      return new Scalar(m[1].replaceAll("''", "'"), false);
    }
    if (text.startsWith('"')) {
      const m = /^"((?:[^"\\]|\\.)*)" *$/.exec(text);
      if (!m) fail(`a double-quoted value that does not end, alone, on its line: ${text}`);
      const escapes = { '"': '"', '\\': '\\', '/': '/', n: '\n', t: '\t' };
      return new Scalar(m[1].replace(/\\(u[0-9A-Fa-f]{4}|.)/g, (all, e) => {
        if (e.length === 5) return String.fromCharCode(parseInt(e.slice(1), 16));
        if (!(e in escapes)) fail(`the escape ${all} in a double-quoted value`);
        return escapes[e];
      }), false);
    }
    // What would make YAML read more than a string here: flow collections,
    // anchors, aliases, tags, other block styles, a further key or a comment.
    if (/^[?:,[\]{}#&*!|>%@`]|^-( |$)|: |:$| #|\t#/.test(text)) {
      fail(`not in the YAML this checker reads: ${text}`);
    }
    return new Scalar(text.trimEnd(), true);
  }

  const document = parseMapping(0);
  skipBlankAndComments();
  if (i < lines.length) fail('a line outside the mapping');
  return document;
}

// ---- winget's 1.12.0 schemas ----

const string = (rule = {}) => ({ type: 'string', ...rule });
const oneOf = (...values) => ({ type: 'string', enum: values });
const list = (items, rule = {}) => ({ type: 'array', items, ...rule });
const object = (properties, required = [], rule = {}) => ({ type: 'object', properties, required, ...rule });
const boolean = { type: 'boolean' };
const date = { type: 'date' };

const PART = '(0|[1-9][0-9]{0,3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5])';
const manifestVersion = string({ pattern: new RegExp(`^${PART}(\\.${PART}){2}$`) });
const packageIdentifier = string({
  max: 128,
  pattern: /^[^.\s\\/:*?"<>|\x01-\x1f]{1,32}(\.[^.\s\\/:*?"<>|\x01-\x1f]{1,32}){1,7}$/u,
});
const packageVersion = string({ max: 128, pattern: /^[^\\/:*?"<>|\x01-\x1f]+$/u });
const locale = string({ max: 20, pattern: /^([a-zA-Z]{2,3}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*$/ });
const url = string({ max: 2048, pattern: /^([Hh][Tt][Tt][Pp][Ss]?):\/\/.+$/u });
const sha256 = string({ pattern: /^[A-Fa-f0-9]{64}$/ });
const tag = string({ min: 1, max: 40 });
const text = (min, max) => string({ min, max });

const versionSchema = object(
  {
    PackageIdentifier: packageIdentifier,
    PackageVersion: packageVersion,
    DefaultLocale: locale,
    ManifestType: oneOf('version'),
    ManifestVersion: manifestVersion,
  },
  ['PackageIdentifier', 'PackageVersion', 'DefaultLocale', 'ManifestType', 'ManifestVersion'],
);

const defaultLocaleSchema = object(
  {
    PackageIdentifier: packageIdentifier,
    PackageVersion: packageVersion,
    PackageLocale: locale,
    Publisher: text(2, 256),
    PublisherUrl: url,
    PublisherSupportUrl: url,
    PrivacyUrl: url,
    Author: text(2, 256),
    PackageName: text(2, 256),
    PackageUrl: url,
    License: text(3, 512),
    LicenseUrl: url,
    Copyright: text(3, 512),
    CopyrightUrl: url,
    ShortDescription: text(3, 256),
    Description: text(3, 10000),
    Moniker: tag,
    Tags: list(tag, { max: 16, unique: true }),
    Agreements: list(object({ AgreementLabel: text(1, 100), Agreement: text(1, 10000), AgreementUrl: url }), { max: 128 }),
    ReleaseNotes: text(1, 10000),
    ReleaseNotesUrl: url,
    PurchaseUrl: url,
    InstallationNotes: text(1, 10000),
    Documentations: list(object({ DocumentLabel: text(1, 100), DocumentUrl: url }), { max: 256 }),
    Icons: list(
      object(
        {
          IconUrl: url,
          IconFileType: oneOf('png', 'jpeg', 'ico'),
          IconResolution: oneOf('custom', '16x16', '20x20', '24x24', '30x30', '32x32', '36x36', '40x40',
            '48x48', '60x60', '64x64', '72x72', '80x80', '96x96', '256x256'),
          IconTheme: oneOf('default', 'light', 'dark', 'highContrast'),
          IconSha256: sha256,
        },
        ['IconUrl', 'IconFileType'],
      ),
      { max: 1024 },
    ),
    ManifestType: oneOf('defaultLocale'),
    ManifestVersion: manifestVersion,
  },
  ['PackageIdentifier', 'PackageVersion', 'PackageLocale', 'Publisher', 'PackageName', 'License',
    'ShortDescription', 'ManifestType', 'ManifestVersion'],
);

const installerType = ['msix', 'msi', 'appx', 'exe', 'zip', 'inno', 'nullsoft', 'wix', 'burn', 'pwa', 'portable', 'font'];
const returnCode = { type: 'integer', min: -2147483648, max: 4294967295, not: 0 };
const productCode = text(1, 255);
const marketArray = list(string({ pattern: /^[A-Z]{2}$/ }), { max: 256, unique: true });
const smallList = list(text(1, 128), { max: 16, unique: true });
// What may stand either at the top of the installer manifest or in one installer.
const installerFields = {
  InstallerLocale: locale,
  Platform: list(oneOf('Windows.Desktop', 'Windows.Universal'), { max: 2, unique: true }),
  MinimumOSVersion: string({ pattern: new RegExp(`^${PART}(\\.${PART}){0,3}$`) }),
  InstallerType: oneOf(...installerType),
  NestedInstallerType: oneOf(...installerType.filter(type => type !== 'zip' && type !== 'pwa')),
  NestedInstallerFiles: list(object({ RelativeFilePath: text(1, 512), PortableCommandAlias: text(1, 40) },
    ['RelativeFilePath']), { max: 1024 }),
  Scope: oneOf('user', 'machine'),
  InstallModes: list(oneOf('interactive', 'silent', 'silentWithProgress'), { max: 3, unique: true }),
  InstallerSwitches: object({
    Silent: text(1, 512),
    SilentWithProgress: text(1, 512),
    Interactive: text(1, 512),
    InstallLocation: text(1, 512),
    Log: text(1, 512),
    Upgrade: text(1, 512),
    Custom: text(1, 2048),
    Repair: text(1, 512),
  }),
  InstallerSuccessCodes: list(returnCode, { max: 16, unique: true }),
  ExpectedReturnCodes: list(
    object(
      {
        InstallerReturnCode: returnCode,
        ReturnResponse: oneOf('packageInUse', 'packageInUseByApplication', 'installInProgress', 'fileInUse',
          'missingDependency', 'diskFull', 'insufficientMemory', 'invalidParameter', 'noNetwork', 'contactSupport',
          'rebootRequiredToFinish', 'rebootRequiredForInstall', 'rebootInitiated', 'cancelledByUser',
          'alreadyInstalled', 'downgrade', 'blockedByPolicy', 'systemNotSupported', 'custom'),
        ReturnResponseUrl: url,
      },
      ['InstallerReturnCode', 'ReturnResponse'],
    ),
    { max: 128 },
  ),
  UpgradeBehavior: oneOf('install', 'uninstallPrevious', 'deny'),
  Commands: list(text(1, 40), { max: 16, unique: true }),
  Protocols: list(string({ max: 2048 }), { max: 64, unique: true }),
  FileExtensions: list(string({ max: 64, pattern: /^[^\\/:*?"<>|\x01-\x1f]+$/u }), { max: 512, unique: true }),
  Dependencies: object({
    WindowsFeatures: smallList,
    WindowsLibraries: smallList,
    PackageDependencies: list(object({ PackageIdentifier: packageIdentifier, MinimumVersion: packageVersion },
      ['PackageIdentifier']), { max: 16, unique: true }),
    ExternalDependencies: smallList,
  }),
  PackageFamilyName: string({ max: 255, pattern: /^[A-Za-z0-9][-.A-Za-z0-9]+_[A-Za-z0-9]{13}$/ }),
  ProductCode: productCode,
  Capabilities: list(text(1, 40), { max: 1000, unique: true }),
  RestrictedCapabilities: list(text(1, 40), { max: 1000, unique: true }),
  Markets: object({ AllowedMarkets: marketArray, ExcludedMarkets: marketArray }, [], {
    oneOf: ['AllowedMarkets', 'ExcludedMarkets'],
  }),
  InstallerAbortsTerminal: boolean,
  ReleaseDate: date,
  InstallLocationRequired: boolean,
  RequireExplicitUpgrade: boolean,
  DisplayInstallWarnings: boolean,
  UnsupportedOSArchitectures: list(oneOf('x86', 'x64', 'arm', 'arm64'), { unique: true }),
  UnsupportedArguments: list(oneOf('log', 'location'), { unique: true }),
  AppsAndFeaturesEntries: list(
    object({
      DisplayName: text(1, 256),
      Publisher: text(1, 256),
      DisplayVersion: text(1, 128),
      ProductCode: productCode,
      UpgradeCode: productCode,
      InstallerType: oneOf(...installerType),
    }),
    { max: 128, unique: true },
  ),
  ElevationRequirement: oneOf('elevationRequired', 'elevationProhibited', 'elevatesSelf'),
  InstallationMetadata: object({
    DefaultInstallLocation: text(1, 2048),
    Files: list(
      object(
        {
          RelativeFilePath: text(1, 2048),
          FileSha256: sha256,
          FileType: oneOf('launch', 'uninstall', 'other'),
          InvocationParameter: text(1, 2048),
          DisplayName: text(1, 256),
        },
        ['RelativeFilePath'],
      ),
      { max: 2048, unique: true },
    ),
  }),
  DownloadCommandProhibited: boolean,
  RepairBehavior: oneOf('modify', 'uninstaller', 'installer'),
  ArchiveBinariesDependOnPath: boolean,
  Authentication: object(
    {
      AuthenticationType: oneOf('none', 'microsoftEntraId', 'microsoftEntraIdForAzureBlobStorage'),
      MicrosoftEntraIdAuthenticationInfo: object({ Resource: text(1, 512), Scope: text(1, 512) }),
    },
    ['AuthenticationType'],
  ),
};

const installerSchema = object(
  {
    PackageIdentifier: packageIdentifier,
    PackageVersion: packageVersion,
    Channel: text(1, 16),
    ...installerFields,
    Installers: list(
      object(
        {
          ...installerFields,
          Architecture: oneOf('x86', 'x64', 'arm', 'arm64', 'neutral'),
          InstallerUrl: url,
          InstallerSha256: sha256,
          SignatureSha256: sha256,
        },
        ['Architecture', 'InstallerUrl', 'InstallerSha256'],
      ),
      { min: 1, max: 1024 },
    ),
    ManifestType: oneOf('installer'),
    ManifestVersion: manifestVersion,
  },
  ['PackageIdentifier', 'PackageVersion', 'Installers', 'ManifestType', 'ManifestVersion'],
);

function canonical(value) {
  if (value instanceof Scalar) return JSON.stringify(value.text);
  if (Array.isArray(value)) return `[${value.map(canonical).join(',')}]`;
  return `{${[...value].map(([key, v]) => `${key}:${canonical(v)}`).sort().join(',')}}`;
}

const at = (path, key) => (path === '' ? key : `${path}.${key}`);

function validate(value, rule, path, problem) {
  if (rule.type === 'object') {
    if (!(value instanceof Map)) return problem(`${path}: should be a mapping`);
    for (const key of rule.required) {
      if (!value.has(key)) problem(`${at(path, key)}: missing, winget requires it`);
    }
    for (const [key, item] of value) {
      if (Object.hasOwn(rule.properties, key)) validate(item, rule.properties[key], at(path, key), problem);
      else problem(`${at(path, key)}: unknown key, which winget rejects`);
    }
    if (rule.oneOf && rule.oneOf.filter(key => value.has(key)).length !== 1) {
      problem(`${path}: needs exactly one of ${rule.oneOf.join(', ')}`);
    }
    return undefined;
  }
  if (rule.type === 'array') {
    if (!Array.isArray(value)) return problem(`${path}: should be a list`);
    if (value.length < (rule.min ?? 0)) problem(`${path}: ${value.length} items, at least ${rule.min}`);
    if (value.length > (rule.max ?? Infinity)) problem(`${path}: ${value.length} items, at most ${rule.max}`);
    if (rule.unique && new Set(value.map(canonical)).size < value.length) problem(`${path}: an item appears twice`);
    value.forEach((item, n) => validate(item, rule.items, `${path}[${n}]`, problem));
    return undefined;
  }
  if (!(value instanceof Scalar)) return problem(`${path}: should be a single value`);
  const { text: s, plain } = value;
  switch (rule.type) {
    case 'integer': {
      if (!plain || !/^-?(0|[1-9][0-9]*)$/.test(s)) return problem(`${path}: "${s}" is not a whole number`);
      const n = Number(s);
      if (n < rule.min || n > rule.max || n === rule.not) problem(`${path}: ${s} is not a return code winget takes`);
      return undefined;
    }
    case 'boolean':
      if (!plain || !/^(true|false)$/.test(s)) problem(`${path}: "${s}" is not true or false`);
      return undefined;
    case 'date': {
      const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(s);
      const day = m && new Date(Date.UTC(+m[1], +m[2] - 1, +m[3]));
      if (!day || day.toISOString().slice(0, 10) !== s) problem(`${path}: "${s}" is not a date YYYY-MM-DD`);
      return undefined;
    }
    default: {
      if (plain && /^(null|Null|NULL|~)$/.test(s)) return problem(`${path}: is null`);
      if (rule.enum && !rule.enum.includes(s)) {
        const allowed = rule.enum.length === 1 ? rule.enum[0] : `one of ${rule.enum.join(', ')}`;
        return problem(`${path}: "${s}" is not ${allowed}`);
      }
      const length = [...s].length;
      if (length < (rule.min ?? 0)) problem(`${path}: ${length} characters, at least ${rule.min}`);
      if (length > (rule.max ?? Infinity)) problem(`${path}: ${length} characters, at most ${rule.max}`);
      if (rule.pattern && !rule.pattern.test(s)) problem(`${path}: "${s}" does not match ${rule.pattern.source}`);
      return undefined;
    }
  }
}

// ---- The set ----

const kinds = [
  { type: 'version', schema: versionSchema, name: /^(.+)\.yaml$/, expected: id => `${id}.yaml` },
  { type: 'installer', schema: installerSchema, name: /^(.+)\.installer\.yaml$/, expected: id => `${id}.installer.yaml` },
  {
    type: 'defaultLocale',
    schema: defaultLocaleSchema,
    name: /^(.+)\.locale\.([^.]+)\.yaml$/,
    expected: (id, packageLocale = '<PackageLocale>') => `${id}.locale.${packageLocale}.yaml`,
  },
];

function valueOf(map, key) {
  const value = map?.get(key);
  return value instanceof Scalar ? value.text : undefined;
}

export function check(dir, installer) {
  const problems = [];
  const problem = (file, message) => problems.push(`winget-manifest: ${file}: ${message}`);
  const files = new Map(); // type -> { name, doc, kind }

  let names;
  try {
    names = readdirSync(dir).sort();
  } catch (error) {
    problem(dir, `cannot be read: ${error.message}`);
    return { problems };
  }
  for (const name of names) {
    // The more particular names first: every manifest's name ends in .yaml.
    const kind = [...kinds].reverse().find(k => k.name.test(name));
    if (!kind) {
      problem(name, 'not a manifest; the folder holds only the three .yaml files');
      continue;
    }
    if (files.has(kind.type)) {
      problem(name, `a second ${kind.type} manifest, beside ${files.get(kind.type).name}`);
      continue;
    }
    let source;
    try {
      source = new TextDecoder('utf-8', { fatal: true }).decode(readFileSync(join(dir, name)));
    } catch (error) {
      problem(name, `cannot be read as UTF-8: ${error.message}`);
      continue;
    }
    let doc;
    try {
      doc = parseYaml(source);
    } catch (error) {
      if (!(error instanceof YamlError)) throw error;
      problem(name, error.message);
      continue;
    }
    files.set(kind.type, { name, doc, kind });
    validate(doc, kind.schema, '', message => problem(name, message));
    const header = `# yaml-language-server: $schema=https://aka.ms/winget-manifest.${kind.type}.${valueOf(doc, 'ManifestVersion')}.schema.json`;
    if (source.replace(/^\uFEFF/, '').split(/\r?\n/, 1)[0] !== header) problem(name, `the first line is not "${header}"`);
  }
  for (const kind of kinds) {
    if (!files.has(kind.type)) problem(dir, `no ${kind.type} manifest (${kind.expected('<PackageIdentifier>')})`);
  }
  if (files.size !== kinds.length) return { problems };

  const version = files.get('version');
  const installerFile = files.get('installer');
  const localeFile = files.get('defaultLocale');
  for (const { name, doc, kind } of files.values()) {
    const manifestVersionHere = valueOf(doc, 'ManifestVersion');
    if (manifestVersionHere !== MANIFEST_VERSION) {
      problem(name, `ManifestVersion ${manifestVersionHere}, where this set is written for ${MANIFEST_VERSION}`);
    }
    // winget reads the three as one manifest: what they share must agree.
    if (doc !== version.doc) {
      for (const key of ['ManifestVersion', 'PackageIdentifier', 'PackageVersion']) {
        if (valueOf(doc, key) !== valueOf(version.doc, key)) {
          problem(name, `${key} ${valueOf(doc, key)} differs from ${version.name}'s ${valueOf(version.doc, key)}`);
        }
      }
    }
    const expected = kind.expected(valueOf(doc, 'PackageIdentifier'), valueOf(doc, 'PackageLocale'));
    if (doc.has('PackageIdentifier') && name !== expected) problem(name, `should be named ${expected}, after its PackageIdentifier and PackageLocale`);
  }
  if (valueOf(version.doc, 'DefaultLocale') !== valueOf(localeFile.doc, 'PackageLocale')) {
    problem(version.name, `DefaultLocale ${valueOf(version.doc, 'DefaultLocale')} is not ${localeFile.name}'s PackageLocale ${valueOf(localeFile.doc, 'PackageLocale')}`);
  }

  // The installer: one entry, whose own fields win over the top-level ones.
  const root = installerFile.doc;
  const fail = message => problem(installerFile.name, message);
  const installers = Array.isArray(root.get('Installers')) ? root.get('Installers') : [];
  if (installers.length !== 1 || !(installers[0] instanceof Map)) {
    fail(`Installers: ${installers.length} entries, where Quarnel has one installer`);
    return { problems };
  }
  const entry = installers[0];
  const field = key => (entry.has(key) ? entry.get(key) : root.get(key));
  const scalar = (key, from = field(key)) => (from instanceof Scalar ? from.text : undefined);

  if (scalar('InstallerType') === undefined) fail('InstallerType: missing, winget requires it here or in Installers[0]');
  const sha = scalar('InstallerSha256');
  let actual;
  try {
    actual = createHash('sha256').update(readFileSync(installer)).digest('hex').toUpperCase();
  } catch (error) {
    problem(installer, `cannot be read: ${error.message}`);
  }
  if (actual && sha !== undefined && sha.toUpperCase() !== actual) {
    fail(`Installers[0].InstallerSha256: ${sha} is not the sha256 of ${installer}, ${actual}`);
  }
  const installerUrl = scalar('InstallerUrl');
  if (installerUrl !== undefined && !/^https:\/\//i.test(installerUrl)) {
    fail(`Installers[0].InstallerUrl: ${installerUrl} is not an https address`);
  }

  const switchOf = key => scalar(key, entry.get('InstallerSwitches')?.get?.(key) ?? root.get('InstallerSwitches')?.get?.(key));
  const returnCodes = Array.isArray(field('ExpectedReturnCodes')) ? field('ExpectedReturnCodes') : [];
  const codes = returnCodes.filter(item => item instanceof Map).map(item => valueOf(item, 'InstallerReturnCode'));
  const successCodes = (Array.isArray(field('InstallerSuccessCodes')) ? field('InstallerSuccessCodes') : []).map(c => c.text);
  for (const code of new Set(codes)) {
    if (codes.filter(c => c === code).length > 1) fail(`ExpectedReturnCodes: ${code} more than once`);
    if (successCodes.includes(code)) fail(`ExpectedReturnCodes: ${code} is also among InstallerSuccessCodes`);
  }
  const codeFor = response => {
    const item = returnCodes.find(c => c instanceof Map && valueOf(c, 'ReturnResponse') === response);
    return valueOf(item, 'InstallerReturnCode');
  };

  const entries = Array.isArray(field('AppsAndFeaturesEntries')) ? field('AppsAndFeaturesEntries') : [];
  const apps = entries.length === 1 && entries[0] instanceof Map ? entries[0] : undefined;
  if (!apps) fail(`AppsAndFeaturesEntries: ${entries.length} entries, where Quarnel's installer writes one`);
  const packageVersion = valueOf(version.doc, 'PackageVersion');
  // The version winget finds installed is the uninstall entry's, whatever folder the set is in.
  if (apps && valueOf(apps, 'DisplayVersion') !== packageVersion) {
    fail(`AppsAndFeaturesEntries[0].DisplayVersion ${valueOf(apps, 'DisplayVersion')} is not PackageVersion ${packageVersion}`);
  }
  if (apps?.has('ProductCode') && valueOf(apps, 'ProductCode') !== scalar('ProductCode')) {
    fail(`AppsAndFeaturesEntries[0].ProductCode ${valueOf(apps, 'ProductCode')} is not ProductCode ${scalar('ProductCode')}`);
  }

  const facts = [
    ['identifier', valueOf(version.doc, 'PackageIdentifier')],
    ['version', packageVersion],
    ['product_code', scalar('ProductCode')],
    ['display_version', valueOf(apps, 'DisplayVersion')],
    ['silent', switchOf('Silent')],
    ['silent_with_progress', switchOf('SilentWithProgress')],
    ['scope', scalar('Scope')],
    ['sha256', actual],
    ['code_in_use', codeFor('packageInUse')],
    ['code_downgrade', codeFor('downgrade')],
  ];
  for (const [name, value] of facts) {
    if (value === undefined && name !== 'sha256') fail(`nothing gives ${name}, which the install test needs`);
  }
  return { problems, facts };
}

function main(args) {
  if (args.length !== 2) {
    console.error('usage: node tests/winget_manifest_check.mjs MANIFEST-DIR INSTALLER');
    return 2;
  }
  const { problems, facts } = check(args[0], args[1]);
  if (problems.length > 0) {
    process.stderr.write(`${problems.join('\n')}\n`);
    return 1;
  }
  process.stdout.write(facts.map(([name, value]) => `${name}=${value}\n`).join(''));
  return 0;
}

if (process.argv[1] && import.meta.url === pathToFileURL(realpathSync(process.argv[1])).href) {
  process.exitCode = main(process.argv.slice(2));
}
