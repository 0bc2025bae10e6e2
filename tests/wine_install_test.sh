#!/usr/bin/env bash
# The Windows installer under Wine, in a prefix of its own, as winget runs
# it: the winget manifest's silent switch installs per user into
# %LOCALAPPDATA%\Programs\Quarnel with its Start-menu entry, "Open with" for
# .txt and the uninstall entry the manifest names (ProductCode), holding its
# DisplayVersion; the installed program shows its window on the sample; the
# entry's QuietUninstallString uninstalls, leaving only the user's settings.
# Given the certificate the installer was signed with, every program and
# DLL it installed, and the installer, must carry a valid signature by it.
# Run by scripts/check-windows-installer; sets up Wine with
# scripts/windows-env, the prefix as every Windows test's.
#
#   tests/wine_install_test.sh INSTALLER SAMPLE-EXTRACT EXPECTED-SCRIPT WINGET-FACTS [CERTIFICATE]
#
# WINGET-FACTS: what tests/winget_manifest_check.mjs printed of the manifest.
set -euo pipefail
installer=$(realpath "$1")
sample=$(realpath "$2")
expected=$(realpath "$3")
facts=$(realpath "$4")
fact() { sed -n "s/^$1=//p" "$facts"; }
silent=$(fact silent)
product_code=$(fact product_code)
display_version=$(fact display_version)
certificate=${5:+$(realpath "$5")}
[ -n "$silent" ] && [ -n "$product_code" ] && [ -n "$display_version" ] ||
  { echo "no silent switch, product code or version in $4" >&2; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
source "$root/scripts/windows-env"

prefix=$(mktemp -d)
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
windows_prefix "$prefix/wine"
"$wineserver" -w

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}
user="$WINEPREFIX/drive_c/users/$(id -un)"
folder="$user/AppData/Local/Programs/Quarnel"
menu="$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Quarnel.lnk"
uninstall_key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product_code"
open_with_key='HKCU\Software\Classes\Applications\quarnel.exe\shell\open\command'

"$wine" "$installer" "$silent"
"$wineserver" -w
[ -f "$folder/quarnel.exe" ] || fail "nothing installed in $folder"
[ -f "$folder/platforms/qwindows.dll" ] || fail "no platform plugin installed"
[ -f "$menu" ] || fail "no Start-menu entry"
value() { "$wine" reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p"; }
[ "$(value DisplayVersion)" = "$display_version" ] ||
  fail "the uninstall entry $uninstall_key has DisplayVersion '$(value DisplayVersion)', not $display_version"
quiet_uninstall=$(value QuietUninstallString)
[ -n "$quiet_uninstall" ] || fail "the uninstall entry has no QuietUninstallString"
"$wine" reg query "$open_with_key" 2>/dev/null | grep -q 'quarnel.exe" "%1"' ||
  fail "no \"Open with\" entry for .txt"

# Nothing but the system's DLLs and those installed beside it is needed.
if [ -f "$folder/quarnel.exe" ]; then
  (unset WINEPATH QT_PLUGIN_PATH
    wine=$wine wineserver=$wineserver bash "$here/wine_window_test.sh" "$folder/quarnel.exe" "$sample" "$expected") ||
    fail "the installed program's window"
fi

if [ -n "$certificate" ]; then
  while IFS= read -r -d '' file; do
    osslsigncode verify -CAfile "$certificate" -in "$file" >"$prefix/verify.log" 2>&1 ||
      fail "no valid signature on ${file#"$folder"/}: $(grep -iE 'fail|error' "$prefix/verify.log" | head -n 2)"
  done < <(find "$folder" "$installer" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)
fi

settings="$user/AppData/Roaming/quarnel.ini"
# As the list of apps runs it: the entry's "program" and its switches.
if [[ "$quiet_uninstall" =~ ^\"([^\"]+)\"\ (.*)$ ]]; then
  read -r -a switches <<<"${BASH_REMATCH[2]}"
  "$wine" "${BASH_REMATCH[1]}" "${switches[@]}"
  "$wineserver" -w
else
  fail "QuietUninstallString is not a quoted program and its switches: $quiet_uninstall"
fi
[ ! -e "$folder" ] || fail "left behind: $(cd "$folder" && find . | head -n 5 | tr '\n' ' ')"
[ ! -e "$menu" ] || fail "the Start-menu entry was left"
! "$wine" reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstall entry was left"
! "$wine" reg query "$open_with_key" >/dev/null 2>&1 || fail "the \"Open with\" entry was left"
[ -f "$settings" ] || fail "the user's settings went with the program"

[ "$failed" -eq 0 ] || exit 1
echo "the installer under Wine: installed with $silent as $product_code $display_version, ran," \
  "uninstalled by its QuietUninstallString, settings kept${certificate:+, every program and DLL signed}"
