#!/usr/bin/env bash
# scripts/sign-windows-file on copies of one Windows program or DLL, with a
# throwaway certificate and a throwaway time-stamping authority
# (tests/timestamp_server.mjs) on 127.0.0.1. With QUARNEL_SIGN_TIMESTAMP_URL
# the signature carries an RFC 3161 timestamp that osslsigncode verifies
# against that authority's certificate; without it, none. A timestamp URL
# nothing answers, or a wrong password, fails the signing and leaves the
# file byte for byte as it was, with nothing beside it.
#
#   tests/signing_test.sh WINDOWS-PE-FILE
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
original=$(realpath "${1:?usage: tests/signing_test.sh WINDOWS-PE-FILE}")
# Node for the time-stamping authority, osslsigncode and openssl for the rest.
"$root/scripts/install-deps" --map --package-windows >&2

work=$(mktemp -d)
tsa_pid=""
trap '[ -z "$tsa_pid" ] || kill "$tsa_pid" 2>/dev/null || true; rm -rf "$work"' EXIT

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

bash "$root/tests/make_signing_certificate.sh" "$work/certificate"
export QUARNEL_SIGN_PFX="$work/certificate/quarnel.pfx"
export QUARNEL_SIGN_PASSWORD_FILE="$work/certificate/password.txt"
# Only where a case sets it.
unset QUARNEL_SIGN_TIMESTAMP_URL
name=$(basename "$original")

# Its stdin held open here, so it ends with this script however it ends.
coproc node "$root/tests/timestamp_server.mjs" "$work/tsa.pem"
tsa_pid=$COPROC_PID tsa_in=${COPROC[1]}
read -r url <&"${COPROC[0]}" || { echo "FAIL: the timestamp server did not start" >&2; exit 1; }

# Signs a fresh copy in its own folder CASE (the environment as the caller
# sets it), leaving sign-windows-file's output in CASE.log.
sign() {
  mkdir "$work/$1"
  cp "$original" "$work/$1/$name"
  "$root/scripts/sign-windows-file" "$work/$1/$name" >"$work/$1.log" 2>&1
}
# osslsigncode's verdict on CASE's copy, against the signing certificate
# and the authority's, in CASE.verify; it exits 0 even when the timestamp
# fails to verify, so that is read from what it prints.
verify() {
  osslsigncode verify -CAfile "$work/certificate/certificate.pem" -TSA-CAfile "$work/tsa.pem" \
    -in "$work/$1/$name" >"$work/$1.verify" 2>&1 ||
    fail "$1: no valid signature: $(grep -iE 'fail|error' "$work/$1.verify" | head -n 3)"
}
# A failed signing: nonzero, said so, and the copy untouched and alone.
refused() {
  grep -q "^sign-windows-file: signing .* failed" "$work/$1.log" ||
    fail "$1: no 'signing ... failed' from sign-windows-file: $(head -n 3 "$work/$1.log")"
  cmp -s "$original" "$work/$1/$name" || fail "$1: the file was changed by the failed signing"
  local left
  left=$(find "$work/$1" -mindepth 1 -printf '%f ')
  [ "$left" = "$name " ] || fail "$1: left beside the file: $left"
}

# The line both osslsigncode 2.5 (Debian 12) and 2.9 (its backports) print
# for a timestamp that verifies, and the one for a signature without any.
stamped='Timestamp Server Signature verification: ok'
unstamped='Timestamp is not available'

if QUARNEL_SIGN_TIMESTAMP_URL=$url sign timestamped; then
  verify timestamped
  grep -qxF "$stamped" "$work/timestamped.verify" || fail "timestamped: no verified timestamp:" \
    "$(grep -E '^Timestamp (Server|is)|rror' "$work/timestamped.verify" | head -n 3)"
else
  fail "timestamped: signing failed: $(cat "$work/timestamped.log")"
fi

# With the authority still there to answer, had it been asked.
if sign untimestamped; then
  verify untimestamped
  if ! grep -qxF "$unstamped" "$work/untimestamped.verify" ||
    grep -qF "Timestamp Server" "$work/untimestamped.verify"; then
    fail "untimestamped: a timestamp without QUARNEL_SIGN_TIMESTAMP_URL"
  fi
else
  fail "untimestamped: signing failed: $(cat "$work/untimestamped.log")"
fi

# The authority gone, its port closed.
exec {tsa_in}>&-
wait "$tsa_pid" || true
tsa_pid=""
if QUARNEL_SIGN_TIMESTAMP_URL=$url sign unreachable; then
  fail "unreachable: signed though $url does not answer"
else
  refused unreachable
fi

echo "not the password" >"$work/wrong-password.txt"
if QUARNEL_SIGN_PASSWORD_FILE="$work/wrong-password.txt" sign wrong-password; then
  fail "wrong-password: signed with the wrong password"
else
  refused wrong-password
fi

[ "$failed" -eq 0 ] || exit 1
echo "signing: $name timestamped by $url and verified; without a timestamp URL none;" \
  "an unanswered one or a wrong password fails, the file unchanged"
