// A throwaway RFC 3161 time-stamping authority for tests/signing_test.sh, as
// a real one answers osslsigncode's -ts: a POSTed timestamp query answered
// by `openssl ts -reply`, signed with a self-signed TSA certificate made at
// start and copied to CERTIFICATE (PEM) for checking what it stamps.
// Listens on 127.0.0.1 on a free port and prints its URL as the first line
// of stdout; ends when stdin closes (its caller gone) or on SIGTERM.
//
//   node tests/timestamp_server.mjs CERTIFICATE
import { execFile, execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

if (process.argv.length !== 3) {
  console.error('usage: node tests/timestamp_server.mjs CERTIFICATE');
  process.exit(2);
}
const dir = mkdtempSync(join(tmpdir(), 'quarnel-tsa-'));
const file = (name) => join(dir, name);
// openssl ts signs only with a certificate whose sole, critical extended
// key usage is timeStamping.
execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-sha256', '-days', '2', '-nodes',
  '-subj', '/CN=Quarnel test timestamps', '-addext', 'keyUsage=critical,digitalSignature',
  '-addext', 'extendedKeyUsage=critical,timeStamping', '-keyout', file('key.pem'),
  '-out', file('certificate.pem')], { stdio: 'ignore' });
copyFileSync(file('certificate.pem'), process.argv[2]);
writeFileSync(file('serial'), '01\n');
// The policy is any OID: the query names none, so the reply takes this one.
writeFileSync(file('openssl.cnf'), `[ tsa ]
default_tsa = quarnel
[ quarnel ]
serial = ${file('serial')}
signer_cert = ${file('certificate.pem')}
signer_key = ${file('key.pem')}
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256, sha384, sha512
ess_cert_id_alg = sha256
`);

// One reply at a time, as each bumps the serial file and reads query.tsq.
let queue = Promise.resolve();
function reply(query) {
  const next = queue.then(() => new Promise((resolve, reject) => {
    writeFileSync(file('query.tsq'), query);
    const args = ['ts', '-reply', '-config', file('openssl.cnf'), '-queryfile', file('query.tsq')];
    execFile('openssl', args, { encoding: 'buffer' }, (error, stdout, stderr) =>
      error ? reject(new Error(stderr.toString() || error.message)) : resolve(stdout));
  }));
  queue = next.catch(() => {});
  return next;
}

const server = createServer((request, response) => {
  const chunks = [];
  request.on('data', (chunk) => chunks.push(chunk));
  request.on('end', () => {
    if (request.method !== 'POST' || request.headers['content-type'] !== 'application/timestamp-query') {
      response.writeHead(400).end();
      return;
    }
    reply(Buffer.concat(chunks)).then(
      (body) => response.writeHead(200, { 'Content-Type': 'application/timestamp-reply' }).end(body),
      (error) => {
        console.error(`timestamp_server: ${error.message}`);
        response.writeHead(500).end();
      });
  });
});

function stop() {
  rmSync(dir, { recursive: true, force: true });
  process.exit(0);
}
process.on('SIGTERM', stop);
process.stdin.on('end', stop).on('error', stop).resume();
server.listen(0, '127.0.0.1', () => console.log(`http://127.0.0.1:${server.address().port}/`));
