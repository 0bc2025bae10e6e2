#!/usr/bin/env bash
# Makes a throwaway code-signing certificate in DIR, as a maintainer's real
# one would be handed over: quarnel.pfx (PKCS#12), password.txt, and
# certificate.pem for checking the signatures it makes. Self-signed, valid
# for two days, of no use to anyone once the tests end.
#
#   tests/make_signing_certificate.sh DIR
set -euo pipefail
dir=${1:?usage: tests/make_signing_certificate.sh DIR}
mkdir -p "$dir"
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=Quarnel test signing" \
  -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
  -keyout "$dir/key.pem" -out "$dir/certificate.pem" 2>/dev/null
head -c 18 /dev/urandom | base64 >"$dir/password.txt"
openssl pkcs12 -export -inkey "$dir/key.pem" -in "$dir/certificate.pem" -out "$dir/quarnel.pfx" \
  -passout "file:$dir/password.txt"
rm "$dir/key.pem"
