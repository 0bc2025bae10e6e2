#!/usr/bin/env bash
# Upgrades in place under Wine, in a prefix of its own, silently as winget
# installs. Besides the release's installer it makes two of its own from
# the same staged folder: 0.1's (with 0.1's installer script, and a file
# the release no longer ships) and a newer one (99.0.0). In turn:
#   - 0.1 installed and running: the release's installer, told to wait 2 s,
#     ends with status 3 and leaves the folder and the list of apps as they
#     were, and so it does run by hand when its question is answered Cancel;
#     told nothing, it waits, and goes on once the window is closed;
#   - then one Apps entry, the release's version, the settings the closed
#     window wrote kept, 0.1's extra file gone;
#   - 99.0.0 over it upgrades; the release's installer over 99.0.0 ends with
#     status 4 and changes nothing, unless given /ALLOWDOWNGRADE.
# Run by scripts/check-windows-installer, which sets up Wine.
#
#   tests/wine_upgrade_test.sh INSTALLER STAGE VERSION SAMPLE-EXTRACT [SILENT-SWITCH]
#
# STAGE is the folder the installer was made from and VERSION its version;
# SILENT-SWITCH defaults to /S (the winget manifest's, when the caller has one).
set -euo pipefail
installer=$(realpath "$1")
stage=$(realpath "$2")
version=$3
sample=$(realpath "$4")
silent=${5:-/S}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
: "${wine:?set by scripts/windows-env}" "${wineserver:?}"
for tool in Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "missing $tool (Debian: xvfb xdotool x11-utils)" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# The two other versions, unsigned: only the release's signatures matter.
cp -r "$stage" "$work/stage-0.1"
echo "shipped by 0.1 only" >"$work/stage-0.1/obsolete-0.1.txt"
(unset QUARNEL_SIGN_PFX
  "$root/scripts/make-windows-installer" --script "$here/data/quarnel-0.1.nsi" \
    "$work/stage-0.1" 0.1 https://quarnel.example.org "$work/quarnel-0.1-setup.exe"
  "$root/scripts/make-windows-installer" "$stage" 99.0.0 https://quarnel.example.org \
    "$work/quarnel-99.0.0-setup.exe")

# The display first: Wine's desktop process keeps the one the first program had.
source "$here/private_display.sh"
start_private_display 1280x1024 "$work/xvfb.log"
export WINEPREFIX="$work/wine"
"$wine" wineboot --init >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; exit 1; }
"$wineserver" -w
unset WINEPATH QT_PLUGIN_PATH WAYLAND_DISPLAY QT_QPA_PLATFORM
user="$WINEPREFIX/drive_c/users/$(id -un)"
folder="$user/AppData/Local/Programs/Quarnel"
settings="$user/AppData/Roaming/quarnel.ini"
uninstall_keys='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# Runs an installer with the silent switch and more; its status on stdout,
# 124 when it hangs. Wine returns once the installer has ended (waiting for
# the server would wait for a running Quarnel too).
install() {
  local status=0
  timeout 120 "$wine" "$@" >/dev/null 2>&1 || status=$?
  echo "$status"
}
# The DisplayVersion of every Apps entry named Quarnel, one per line.
entries() {
  "$wine" reg query "$uninstall_keys" /s 2>/dev/null | tr -d '\r' | awk '
    /^HKEY/ { name = ""; version = "" }
    $1 == "DisplayName" { name = $3 }
    $1 == "DisplayVersion" { version = $3 }
    name == "Quarnel" && version != "" { print version; name = "" }'
}
# Every file of the installed folder with its hash, to tell it unchanged.
snapshot() { (cd "$folder" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }

status=$(install "$work/quarnel-0.1-setup.exe" /S)
[ "$status" -eq 0 ] && [ "$(entries)" = 0.1 ] || { echo "0.1 did not install (status $status)" >&2; exit 1; }

# 0.1 running, as an operator leaves it, on the sample.
mkdir "$work/extract"
cp "$sample" "$work/extract/spotdesk.txt"
(cd "$work/extract" && exec "$wine" "$folder/quarnel.exe") >"$work/app.log" 2>&1 &
app=$!
pids+=("$app")
window=$(wait_for_window "Quarnel from Spotdesk Extract" 30) ||
  { echo "0.1's window did not appear; it said:" >&2; cat "$work/app.log" >&2; exit 1; }

before=$(snapshot)
status=$(install "$installer" "$silent" /WAIT=2)
[ "$status" -eq 3 ] || fail "the installer run while Quarnel runs ended with status $status, not 3"
[ "$(snapshot)" = "$before" ] || fail "the installer changed the folder while Quarnel was running"
[ "$(entries)" = 0.1 ] || fail "the installer changed the Apps entry while Quarnel was running: $(entries)"

# By hand: Install on the folder page (an upgrade's cannot change the
# folder), then Cancel in the question that Quarnel is running. The places
# are those of NSIS's page and Wine's two-button box, from their corners.
"$wine" "$installer" >/dev/null 2>&1 &
asking=$!
pids+=("$asking")
if setup=$(wait_for_window "^Quarnel Setup *\$" 30); then
  eval "$(xdotool getwindowgeometry --shell "$setup")"
  xdotool mousemove --window "$setup" $((WIDTH - 138)) $((HEIGHT - 20)) click 1
  if question=$(wait_for_window --not "$setup" "^Quarnel Setup *\$" 30); then
    eval "$(xdotool getwindowgeometry --shell "$question")"
    xdotool mousemove --window "$question" $((WIDTH / 2 + 47)) $((HEIGHT - 20)) click 1  # Cancel
  else
    fail "Install while Quarnel runs asked nothing"
  fi
else
  fail "the installer showed no window"
fi
for _ in $(seq 150); do kill -0 "$asking" 2>/dev/null || break; sleep 0.2; done
kill "$asking" 2>/dev/null && fail "the installer did not end on Cancel"
status=0
wait "$asking" || status=$?
[ "$status" -eq 3 ] || fail "the installer cancelled while Quarnel runs ended with status $status, not 3"
[ "$(snapshot)" = "$before" ] && [ "$(entries)" = 0.1 ] || fail "the cancelled installer changed the install"

# Told nothing, it waits; Exit closes the window meanwhile, writing the settings.
"$wine" "$installer" "$silent" >/dev/null 2>&1 &
waiting=$!
pids+=("$waiting")
sleep 3
kill -0 "$waiting" 2>/dev/null || fail "the installer did not wait for Quarnel to be closed"
xdotool mousemove --window "$window" 748 428 click 1  # Exit
timeout 30 tail --pid="$app" -f /dev/null || fail "Quarnel did not end on Exit"
for _ in $(seq 600); do kill -0 "$waiting" 2>/dev/null || break; sleep 0.1; done
kill -0 "$waiting" 2>/dev/null && fail "the installer did not go on within a minute of Quarnel closing"
status=0
wait "$waiting" || status=$?
[ "$status" -eq 0 ] || fail "the waiting installer ended with status $status"
[ -f "$settings" ] || fail "closing Quarnel wrote no settings"
saved=$(cat "$settings" 2>/dev/null || true)

[ "$(entries)" = "$version" ] || fail "Apps entries after the upgrade: '$(entries | tr '\n' ' ')', not one of $version"
[ ! -e "$folder/obsolete-0.1.txt" ] || fail "the file only 0.1 shipped was left"
(cd "$stage" && find . -type f) | while read -r file; do
  cmp -s "$stage/$file" "$folder/$file" || echo "$file"
done >"$work/differing"
[ ! -s "$work/differing" ] || fail "not the release's files after the upgrade: $(head -n 5 "$work/differing" | tr '\n' ' ')"
[ -f "$folder/uninstall.exe" ] || fail "no uninstaller after the upgrade"
[ "$(cat "$settings" 2>/dev/null)" = "$saved" ] || fail "the settings changed in the upgrade"

status=$(install "$work/quarnel-99.0.0-setup.exe" "$silent")
[ "$status" -eq 0 ] && [ "$(entries)" = 99.0.0 ] ||
  fail "99.0.0 over $version: status $status, entries '$(entries | tr '\n' ' ')'"
before=$(snapshot)
status=$(install "$installer" "$silent")
[ "$status" -eq 4 ] || fail "$version over 99.0.0 ended with status $status, not 4"
[ "$(entries)" = 99.0.0 ] && [ "$(snapshot)" = "$before" ] || fail "the refused downgrade changed the install"
status=$(install "$installer" "$silent" /ALLOWDOWNGRADE)
[ "$status" -eq 0 ] && [ "$(entries)" = "$version" ] ||
  fail "a forced downgrade: status $status, entries '$(entries | tr '\n' ' ')'"
[ "$(cat "$settings" 2>/dev/null)" = "$saved" ] || fail "the settings changed in the up- and downgrades"

[ "$failed" -eq 0 ] || exit 1
echo "upgrades under Wine: 0.1 to $version asked or waited for the running window, one Apps entry," \
  "settings kept, 0.1's extra file gone; a downgrade refused (status 4) unless forced"
