#!/usr/bin/env bash
# The Windows program at 150 % display scale, through Wine's own display
# driver on a private Xvfb, in a Wine prefix of its own. Wine 8 takes the
# scale from LogPixels under HKCU\Control Panel\Desktop, or where that is
# missing from the one under HKLM\System\CurrentControlSet\Hardware
# Profiles\Current\Software\Fonts. At 100 % and then at 150 %: the real
# window on the sample, measured by Windows, and window_tests'
# everyCaptionShowsWhole on the real Windows platform. The window at 150 %
# must be 1.5 times its size at 100 %, give or take a pixel of rounding, and
# no caption may be cut at either scale. Run by scripts/test-windows.
#
#   tests/wine_scale_test.sh BUILD-DIR SAMPLE-EXTRACT
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build=$(realpath "$1")
sample=$(realpath "$2")
source "$root/scripts/windows-env"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
windows_prefix "$work/prefix"
cp "$sample" "$work/spotdesk.txt"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
source "$(dirname "$0")/private_display.sh"
start_private_display 1920x1200 "$work/xvfb.log"

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# Wine's desktop process keeps the scale and the display it started with:
# the programs at each scale, and on this display, get one started afresh.
set_scale() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    >"$work/reg.log" 2>&1 || { cat "$work/reg.log" >&2; exit 1; }
  "$wineserver" -w
}

# Sets window_w, window_h, client_w, client_h, top and dpi to the sizes
# Windows gives the program's window on the sample once its start-up is done
# and its size has settled, then ends the program.
measure_window() {
  local app window='' caption='' sizes='' last=''
  (cd "$work" && exec "$wine" "$build/quarnel.exe") >"$work/app.log" 2>&1 &
  app=$!
  pids+=("$app")
  window=$(wait_for_window "Quarnel from Spotdesk Extract" 30) ||
    { echo "the program said:" >&2; cat "$work/app.log" >&2; exit 1; }
  for _ in $(seq 100); do
    caption=$(xdotool getwindowname "$window")
    [[ "$caption" == *"Reference :- "* ]] && break
    sleep 0.1
  done
  for _ in $(seq 20); do
    sizes=$("$wine" "$build/tests/window_size.exe" "Quarnel from Spotdesk Extract" | tr -d '\r')
    [ "$sizes" = "$last" ] && break
    last=$sizes
  done
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  # window 818x515 client 810x488 top 23 dpi 96
  read -r _ window_w window_h _ client_w client_h _ top _ dpi <<<"${sizes//x/ }"
  [ -n "$dpi" ] || { echo "window_size said '$sizes'" >&2; exit 1; }
}

# Whether $1 is 1.5 times $2, give or take a pixel.
half_again() {
  local twice=$((2 * $1 - 3 * $2))
  ((twice >= -2 && twice <= 2))
}

declare -A sizes
for scale in 96 144; do
  set_scale "$scale"
  measure_window
  [ "$dpi" = "$scale" ] || fail "Windows gave the window $dpi DPI, not the $scale LogPixels set"
  sizes[$scale]="$client_w $client_h $top"
  echo "at $scale DPI: window ${window_w}x$window_h with Wine's resize borders," \
    "client area ${client_w}x$client_h under a frame $top px high"

  ratio=$([ "$scale" = 144 ] && echo 1.5 || echo 1)
  report="$work/captions-$scale.txt"
  if ! "$wine" "$build/tests/window_tests.exe" -platform windows everyCaptionShowsWhole \
    -o "$report,txt" >/dev/null 2>&1; then
    fail "captions cut at $scale DPI:"
    grep -vE '^(PASS|QDEBUG|QINFO) ' "$report" >&2 || true
  fi
  grep -qE "^QINFO  : WindowTest::everyCaptionShowsWhole\(\) devicePixelRatio $ratio"$'\r?$' \
    "$report" || fail "the captions' test did not run at $ratio times the size at $scale DPI"
done

# The window as the program keeps it: its client area and the frame above
# it. Wine draws resize borders around that too, which Windows 10 keeps
# invisible and Qt leaves out of the window's frame. The frame is Wine's,
# scaled its own way: its 23 px above the client area at 100 % are 33, not
# 34.5, at 150 % (and the borders' 4 px are 5), so the client area's height
# is what the window's leaves below it, not 1.5 times its own at 100 %.
read -r client_w client_h top <<<"${sizes[96]}"
read -r scaled_w scaled_h scaled_top <<<"${sizes[144]}"
half_again "$scaled_w" "$client_w" ||
  fail "the window and its client area are $scaled_w px wide at 150 %, $client_w at 100 %"
half_again $((scaled_top + scaled_h)) $((top + client_h)) ||
  fail "the window is $((scaled_top + scaled_h)) px high at 150 %, $((top + client_h)) at 100 %"

if [ "$failed" -ne 0 ]; then
  [ ! -s "$work/app.log" ] || { echo "the program said:" >&2; cat "$work/app.log" >&2; }
  exit 1
fi
echo "the Windows window on Wine at 150 %: $scaled_w x $((scaled_top + scaled_h)) for" \
  "$client_w x $((top + client_h)) at 100 %, and every caption whole at both scales"
