#!/usr/bin/env bash
# scripts/release as a maintainer meets it. In clones of the committed tree
# it refuses, making nothing, a tree with an uncommitted change and a
# version whose CHANGELOG.md section is missing. Then, from this tree, the
# release folder holds the .deb, the Windows installer and zip, the source
# tarball (exactly the committed files), the notes (the changelog's
# section) and the winget manifests, all of them in SHA256SUMS, which
# sha256sum -c accepts, and the manifests' installer hash is the
# installer's. That last part needs this tree committed: with uncommitted
# changes it is skipped, saying so (CI's clone never has any).
#
#   tests/release_test.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# Runs scripts/release in a clone that CHANGE (shell code) has changed; it
# must fail, saying WORDS, and leave no release folder.
refused() {
  local words=$1 change=$2 clone="$work/clone" status=0
  rm -rf "$clone"
  git clone -q "$root" "$clone"
  (cd "$clone" && git config user.name test && git config user.email test@example.org && eval "$change")
  (cd "$clone" && bash scripts/release) >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -eq 0 ]; then
    fail "a release after '$change' was not refused"
  elif ! grep -q "refused: .*$words" "$work/err"; then
    fail "a release after '$change' did not say '$words': $(tail -n 3 "$work/err")"
  fi
  [ ! -e "$clone/release" ] || fail "the refused release after '$change' made $clone/release"
}
refused "uncommitted changes" 'echo "local note" >>README.md'
refused "uncommitted changes" 'touch new-file.txt'
# The newest version's heading renamed, committed: the version has no notes.
refused "CHANGELOG.md's newest section is 0.0.0" \
  'sed -i "0,/^## \[[0-9]/s/^## \[[0-9][^]]*\]/## [0.0.0]/" CHANGELOG.md && git commit -qam "No notes"'
[ "$failed" -eq 0 ] || exit 1
echo "release: refuses uncommitted changes and a version without its changelog section"

if [ -n "$(git -C "$root" status --porcelain)" ]; then
  echo "release: skipped making the release itself: this tree has uncommitted changes"
  exit 0
fi
out=$(cd "$root" && bash scripts/release | tail -n 1)
version=$(basename "$out")
[ "$out" = "$root/release/$version" ] || fail "the last line is not release/<version>: $out"
deb=$(cd "$out" && ls quarnel_"$version"_*.deb 2>/dev/null || true)
for file in "$deb" "quarnel-$version-setup.exe" "quarnel-$version-windows.zip" \
  "quarnel-$version.tar.gz" RELEASE-NOTES.md SHA256SUMS; do
  [ -n "$file" ] && [ -s "$out/$file" ] || fail "release/$version has no ${file:-.deb}"
done
(cd "$out" && sha256sum --quiet -c SHA256SUMS) || fail "sha256sum -c SHA256SUMS failed"
(cd "$out" && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | sort) >"$work/files"
sed 's/^[0-9a-f]*  //' "$out/SHA256SUMS" | sort >"$work/summed"
cmp -s "$work/files" "$work/summed" || fail "SHA256SUMS does not list exactly the folder's files"

# The tarball is the committed tree, under quarnel-<version>/.
tar -tzf "$out/quarnel-$version.tar.gz" | grep -v '/$' | sed "s|^quarnel-$version/||" | sort >"$work/tarred"
git -C "$root" ls-files | sort >"$work/committed"
cmp -s "$work/tarred" "$work/committed" || fail "the source tarball is not the committed tree"

# The notes are the changelog's section for the version, word for word.
trimmed() { sed '/./,$!d' | tac | sed '/./,$!d' | tac; }  # without blank lines around
awk -v v="$version" '/^## \[/ { inside = index($0, "## [" v "]") == 1; next } inside' \
  "$root/CHANGELOG.md" | trimmed >"$work/section"
sed '1d' "$out/RELEASE-NOTES.md" | trimmed >"$work/notes"
cmp -s "$work/section" "$work/notes" || fail "RELEASE-NOTES.md is not CHANGELOG.md's section for $version"

installer_hash=$(sha256sum "$out/quarnel-$version-setup.exe" | cut -d' ' -f1)
grep -qi "InstallerSha256: $installer_hash" "$out/winget/Quarnel.Quarnel.installer.yaml" ||
  fail "the winget manifest's InstallerSha256 is not the installer's"
node "$root/tests/winget_manifest_check.mjs" "$out/winget" "$out/quarnel-$version-setup.exe" >/dev/null ||
  fail "the winget manifests break winget's rules"
[ "$(dpkg-deb -f "$out/$deb" Version)" = "$version" ] || fail "the .deb is not version $version"

[ "$failed" -eq 0 ] || exit 1
echo "release: $out holds the .deb, the installer, the zip, the sources, the notes and the" \
  "winget manifests, all in SHA256SUMS"
