#!/usr/bin/env bash
# The window under a real window manager (openbox on Xvfb): its outer size,
# frame included, is the design's 810 x 511, and it comes back exactly where
# it was closed, also after the user moved it.
#
#   tests/window_manager_test.sh QUARNEL-BINARY SAMPLE-EXTRACT
set -euo pipefail
binary=$(realpath "$1")
sample=$(realpath "$2")
for tool in Xvfb openbox xdotool xwininfo xprop; do
  # 77: skipped, where the project's scripts have not installed them.
  command -v "$tool" >/dev/null || { echo "missing $tool (Debian: xvfb openbox xdotool x11-utils)" >&2; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/config"
cp "$sample" "$work/spotdesk.txt"
export XDG_CONFIG_HOME="$work/config"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# X first, then openbox.
source "$(dirname "$0")/private_display.sh"
start_private_display 1280x1024 "$work/xvfb.log"
start_window_manager "$work/openbox.log"

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# Starts the program and waits for its window to be framed; sets window.
start() {
  (cd "$work" && exec "$binary") >"$work/app.log" 2>&1 &
  app=$!
  window=$(wait_for_window --pid "$app" "Quarnel from Spotdesk" 30) ||
    { echo "the program said:" >&2; cat "$work/app.log" "$work/openbox.log" >&2; exit 1; }
  for _ in $(seq 100); do
    measure && return 0
    # A window manager that has gone frames nothing: another takes over.
    kill -0 "$wm" 2>/dev/null || start_window_manager "$work/openbox.log"
    sleep 0.2
  done
  echo "the window was never framed; the program, the window manager and X said:" >&2
  cat "$work/app.log" "$work/openbox.log" >&2
  xwininfo -root -children >&2 || true
  exit 1
}

# Waits up to 20 s, as a loaded machine may take that long, for the frame
# to be at x,y with size w x h; fails with what it last was.
expect_frame() {
  local want="$1" what="$2"
  for _ in $(seq 100); do
    measure && [ "$frame_x,$frame_y $frame_w x $frame_h" = "$want" ] && return 0
    sleep 0.2
  done
  fail "$what: frame at $frame_x,$frame_y $frame_w x $frame_h, not $want"
}

# Sets frame_x, frame_y, frame_w and frame_h; fails until the window manager
# has framed the window.
measure() {
  local info extents left right top bottom
  info=$(xwininfo -id "$window") || return 1
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS) || return 1
  [[ "$extents" == *=* ]] || return 1
  read -r left right top bottom <<<"$(sed 's/.*= //; s/,//g' <<<"$extents")"
  local x y w h
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  h=$(sed -n 's/.*Height: *//p' <<<"$info")
  frame_x=$((x - left)) frame_y=$((y - top))
  frame_w=$((w + left + right)) frame_h=$((h + top + bottom))
}

# Closes it with the window manager's close key, as a user would, and as a
# user would, presses it again when a loaded machine seems to have lost it.
close() {
  for _ in 1 2 3; do
    xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null || true
    # A sanitizer build on a loaded machine may take a while to save and end.
    timeout 10 tail --pid="$app" -f /dev/null && return 0
  done
  fail "the program did not end on Alt+F4"
  echo "the program, the window manager and X said:" >&2
  cat "$work/app.log" "$work/openbox.log" >&2
  xwininfo -root -children >&2 || true
  kill "$app" 2>/dev/null || true
}

saved() {
  sed -n "s/^$1=//p" "$work/config/quarnel.ini" 2>/dev/null || true
}

start
expect_frame "100,100 810 x 511" "first start"
xdotool windowmove "$window" 300 200
for _ in $(seq 100); do
  measure && [ "$frame_x,$frame_y" != "100,100" ] && break
  sleep 0.2
done
sleep 0.5  # for the program to hear of it too
close
moved_to="$(saved Boxleft),$(saved Boxtop)"

for run in 2 3 4; do
  start
  expect_frame "$moved_to 810 x 511" "start $run"
  close
  [ "$(saved Boxleft),$(saved Boxtop)" = "$moved_to" ] ||
    fail "start $run saved $(saved Boxleft),$(saved Boxtop), not $moved_to"
done
[ "$moved_to" != "100,100" ] || fail "the move by the user was not saved"

[ "$failed" -eq 0 ] && echo "window manager: 810 x 511 frame, reopened at $moved_to four times"
exit "$failed"
