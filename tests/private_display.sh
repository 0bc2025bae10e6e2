# Sourced by the scripts that show a real window: start_private_display
# SIZE LOG starts an Xvfb of SIZE (1280x1024) of its own, whichever display
# number is free (-displayfd says which), adds it to the caller's pids to
# kill, points DISPLAY at it and returns once X answers.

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
