#!/usr/bin/env bash
# The Windows installer under Wine, in a prefix of its own: /S installs
# per user into %LOCALAPPDATA%\Programs\Quarnel with its Start-menu entry,
# its uninstall entry and "Open with" for .txt; the installed program shows
# its window on the sample; /S uninstalls, leaving only the user's settings.
# Run by scripts/test-windows, which sets up Wine.
#
#   tests/wine_install_test.sh INSTALLER SAMPLE-EXTRACT EXPECTED-SCRIPT
set -euo pipefail
installer=$(realpath "$1")
sample=$(realpath "$2")
expected=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
: "${wine:?set by scripts/windows-env}" "${wineserver:?}"

prefix=$(mktemp -d)
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
export WINEPREFIX="$prefix/wine"
"$wine" wineboot --init >"$prefix/wineboot.log" 2>&1 || { cat "$prefix/wineboot.log" >&2; exit 1; }
"$wineserver" -w

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}
user="$WINEPREFIX/drive_c/users/$(id -un)"
folder="$user/AppData/Local/Programs/Quarnel"
menu="$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Quarnel.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quarnel'
open_with_key='HKCU\Software\Classes\Applications\quarnel.exe\shell\open\command'

"$wine" "$installer" /S
"$wineserver" -w
[ -f "$folder/quarnel.exe" ] || fail "nothing installed in $folder"
[ -f "$folder/platforms/qwindows.dll" ] || fail "no platform plugin installed"
[ -f "$menu" ] || fail "no Start-menu entry"
"$wine" reg query "$uninstall_key" /v QuietUninstallString 2>/dev/null | grep -q 'uninstall.exe" /S' ||
  fail "no uninstall entry"
"$wine" reg query "$open_with_key" 2>/dev/null | grep -q 'quarnel.exe" "%1"' ||
  fail "no \"Open with\" entry for .txt"

# Nothing but the system's DLLs and those installed beside it is needed.
if [ -f "$folder/quarnel.exe" ]; then
  (unset WINEPATH QT_PLUGIN_PATH
    bash "$here/wine_window_test.sh" "$folder/quarnel.exe" "$sample" "$expected") ||
    fail "the installed program's window"
fi

settings="$user/AppData/Roaming/quarnel.ini"
"$wine" "$folder/uninstall.exe" /S
"$wineserver" -w
[ ! -e "$folder" ] || fail "left behind: $(cd "$folder" && find . | head -n 5 | tr '\n' ' ')"
[ ! -e "$menu" ] || fail "the Start-menu entry was left"
! "$wine" reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstall entry was left"
! "$wine" reg query "$open_with_key" >/dev/null 2>&1 || fail "the \"Open with\" entry was left"
[ -f "$settings" ] || fail "the user's settings went with the program"

[ "$failed" -eq 0 ] || exit 1
echo "the installer under Wine: installed, ran, uninstalled, settings kept"
