# shellcheck shell=bash
# Sourced by the scripts that show a real window, which keep in pids what
# their cleanup kills:
#
#   start_private_display SIZE LOG   an Xvfb of SIZE (1280x1024) of its own,
#       whichever display number is free (-displayfd says which); points
#       DISPLAY at it and returns once X answers.
#   start_window_manager LOG         openbox on that display, its output
#       added to LOG; sets wm to its pid and returns once it manages
#       windows. Called again, as when the last one has gone, it starts
#       another.
#   wait_for_window [--pid PID] [--not ID] NAME SECONDS
#       prints the id of the first visible window whose name matches NAME
#       (xdotool's regular expression), of process PID, other than window
#       ID; after SECONDS without one, says so and returns 1.
#
# Each gives up after a bounded time, saying what it waited for, so a
# window that never comes fails the caller instead of hanging it.

start_private_display() {
  local size=$1 log=$2 fd number
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 "${size}x24" -nolisten tcp >"$log" 2>&1 &
  pids+=($!)
  read -r -t 10 number <&"$fd" || { echo "Xvfb did not start" >&2; cat "$log" >&2; exit 1; }
  exec {fd}>&-
  export DISPLAY=":$number"
  unset WAYLAND_DISPLAY
  for _ in $(seq 100); do xprop -root >/dev/null 2>&1 && return; sleep 0.1; done
  echo "X did not answer on $DISPLAY" >&2
  exit 1
}

# Openbox has taken the root window's redirection by the time it names its
# check window there, so every window mapped from then on is framed. A
# loaded machine sometimes keeps it from coming up: up to three tries of
# 10 s each.
start_window_manager() {
  local log=$1 check
  for _ in 1 2 3; do
    openbox --sm-disable >>"$log" 2>&1 &
    wm=$!
    pids+=("$wm")
    for _ in $(seq 100); do
      kill -0 "$wm" 2>/dev/null || break
      # The check window must exist too: one left by an openbox that has
      # gone names a window no longer there.
      check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # *//p')
      [ -n "$check" ] && xprop -id "$check" _NET_WM_NAME >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    kill "$wm" 2>/dev/null || true
  done
  echo "openbox did not start on $DISPLAY; it said:" >&2
  cat "$log" >&2
  exit 1
}

wait_for_window() {
  local pid=() except=none
  while (($# > 2)); do
    case "$1" in
      --pid) pid=(--pid "$2") ;;
      --not) except=$2 ;;
      *) break ;;
    esac
    shift 2
  done
  local name=$1 seconds=$2 found
  local deadline=$((SECONDS + seconds))
  while ((SECONDS < deadline)); do
    found=$(xdotool search --onlyvisible "${pid[@]}" --name "$name" 2>/dev/null |
      grep -vx "$except" | head -n 1) || true
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  echo "no window named \"$name\"${pid:+ of process ${pid[1]}} appeared on $DISPLAY in $seconds s" >&2
  return 1
}
