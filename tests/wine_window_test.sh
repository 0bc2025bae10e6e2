#!/usr/bin/env bash
# The Windows program's real window, through Wine's own display driver on a
# private Xvfb: on the sample, named by a Windows path with blanks and a
# non-ASCII letter, it shows the caption, "Create Js" writes the same bytes
# the Linux build writes beside it, and Exit writes quarnel.ini in the
# prefix's AppData with the window where it opened; a download renamed over
# the extract is loaded again, as the next "Create Js" shows. Run by
# scripts/test-windows and tests/wine_install_test.sh, which set up Wine.
#
#   tests/wine_window_test.sh QUARNEL-EXE SAMPLE-EXTRACT EXPECTED-SCRIPT
set -euo pipefail
exe=$(realpath "$1")
sample=$(realpath "$2")
expected=$(realpath "$3")
: "${wine:?set by scripts/windows-env}" "${WINEPREFIX:?}"
for tool in Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "missing $tool (Debian: xvfb xdotool x11-utils)" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  "${wineserver:-wineserver}" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
folder="$work/Downloads ü"
mkdir "$folder"
cp "$sample" "$folder/spotdesk (1).txt"
extract=$("$wine" winepath -w "$folder/spotdesk (1).txt" 2>/dev/null | tr -d '\r')
settings="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/quarnel.ini"
mkdir -p "$(dirname "$settings")"
printf '[GENERAL]\r\nBoxtop=40\r\nBoxleft=60\r\n' >"$settings"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# Wine's desktop process keeps the display of the program that started it:
# one left from programs run without a display would keep this one off X.
"${wineserver:-wineserver}" -k 2>/dev/null || true
"${wineserver:-wineserver}" -w 2>/dev/null || true

source "$(dirname "$0")/private_display.sh"
start_private_display 1280x1024 "$work/xvfb.log"

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

(cd "$work" && exec "$wine" "$exe" "$extract") >"$work/app.log" 2>&1 &
app=$!
pids+=("$app")
window=$(wait_for_window "Quarnel from Spotdesk Extract" 30) ||
  { echo "the program said:" >&2; cat "$work/app.log" >&2; exit 1; }

# The start-up runs on activation: wait for the reference in the caption.
caption=
for _ in $(seq 100); do
  caption=$(xdotool getwindowname "$window")
  [[ "$caption" == *"Reference :- "* ]] && break
  sleep 0.1
done
[[ "$caption" == "Quarnel from Spotdesk Extract  -  Version : "*"    -:-    Reference :- VK3XYZ in  QF91id" ]] ||
  fail "caption: '$caption'"

# The buttons at their design places, in the window's client area.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
click 736 48  # Create Js
for _ in $(seq 100); do [ -s "$folder/spotdeskdata.js" ] && break; sleep 0.1; done
cmp "$folder/spotdeskdata.js" "$expected" || fail "spotdeskdata.js differs from the Linux build's"

# A finished download renamed over the extract, one callsign changed.
sed 's/^VK8ZRG\t/VK8RLD\t/' "$sample" >"$folder/spotdesk.txt.part"
mv -f "$folder/spotdesk.txt.part" "$folder/spotdesk (1).txt"
reloaded=
for _ in $(seq 30); do
  sleep 1
  click 736 48  # Create Js, from the list the window has now
  sleep 0.5
  grep -q '"VK8RLD"' "$folder/spotdeskdata.js" && { reloaded=1; break; }
done
[ -n "$reloaded" ] || fail "the extract renamed over was not loaded again in 45 s"

click 748 428  # Exit
timeout 30 tail --pid="$app" -f /dev/null || fail "the program did not end on Exit"
if [ -f "$settings" ]; then
  for key in Autosearch AssumeVK Boxtop Boxleft SourceCall; do
    grep -q "^$key=" "$settings" || fail "quarnel.ini has no $key"
  done
  grep -q "^SourceCall=VK3XYZ" "$settings" || fail "SourceCall is not the sample's reference"
  # Where it opened, the frame's corner: no title bar's height gained or lost.
  grep -q $'^Boxtop=40\r$' "$settings" && grep -q $'^Boxleft=60\r$' "$settings" ||
    fail "the window closed elsewhere than it opened: $(grep ^Box "$settings" | tr -d '\r' | tr '\n' ' ')"
else
  fail "Exit wrote no $settings"
fi

[ "$failed" -eq 0 ] || { echo "the program said:" >&2; cat "$work/app.log" >&2; exit 1; }
echo "the Windows window on Wine: started on a path with blanks and ü, caption, Create Js and Exit as on Linux, reloaded after a rename-over, closed where it opened"
