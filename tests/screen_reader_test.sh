#!/usr/bin/env bash
# What a screen reader hears of the real program on Linux: started on a
# private X display with a D-Bus session and the AT-SPI bus, its grid's
# shaded date cells are read through AT-SPI, as Orca reads them, for the
# meaning of their shade; then the find box, used from the keyboard, for
# what it found.
#
#   tests/screen_reader_test.sh QUARNEL-BINARY SAMPLE-EXTRACT
set -euo pipefail
binary=$(realpath "$1")
sample=$(realpath "$2")
# Debian's python3 has the gi bindings; another python3 earlier on PATH
# may not.
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3 || true)
missing() {
  # 77: skipped, where the project's scripts have not installed them.
  echo "missing $1 (Debian: xvfb x11-utils xdotool dbus at-spi2-core python3-gi gir1.2-atspi-2.0)" >&2
  exit 77
}
for tool in Xvfb xprop xdotool dbus-daemon setsid timeout; do
  command -v "$tool" >/dev/null || missing "$tool"
done
[ -n "$python" ] || missing python3
"$python" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' \
  2>/dev/null || missing "python3's Atspi bindings"
# What the session bus starts for the AT-SPI bus.
[ -n "$(ls /usr/share/dbus-1/services/*a11y* 2>/dev/null)" ] || missing "the AT-SPI bus launcher"

work=$(mktemp -d)
pids=()
groups=()
cleanup() {
  # The session bus leads a process group of its own, with what it
  # started: the AT-SPI bus launcher, its bus and the registry.
  for group in "${groups[@]}"; do kill -- "-$group" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/config"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
chmod 700 "$work"

# The sample with dates the shading judges the same whatever the day:
# the first three entries updated today, the fourth long ago.
today=$(LC_ALL=C date +%d-%b-%Y)
awk -F'\t' -v OFS='\t' -v today="$today" '
  $1 == "Callsign" { heading = NR }
  heading && NR > heading && NR <= heading + 3 { $6 = today " 06:00" }
  heading && NR == heading + 4 { $6 = "01-Jan-2000 06:00" }
  { print }' "$sample" >"$work/spotdesk.txt"

source "$(dirname "$0")/private_display.sh"
start_private_display 1280x1024 "$work/xvfb.log"

# A session bus of its own, in a process group of its own.
setsid dbus-daemon --session --nofork --print-address=3 3>"$work/bus-address" \
  >"$work/dbus.log" 2>&1 &
pids+=($!)
groups+=($!)
for _ in $(seq 100); do [ -s "$work/bus-address" ] && break; sleep 0.1; done
[ -s "$work/bus-address" ] || { echo "no session bus:" >&2; cat "$work/dbus.log" >&2; exit 1; }
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus-address")
export DBUS_SESSION_BUS_ADDRESS

# Qt speaks to the AT-SPI bus whether or not a screen reader asked for it.
(cd "$work" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$binary") >"$work/app.log" 2>&1 &
app=$!
pids+=("$app")

# Reads row, column's description of the grid named Stations; waits (up to
# 60 s on a loaded machine) for the program to register and load.
cat >"$work/read.py" <<'PY'
import sys, time
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi

pid, cells = int(sys.argv[1]), [tuple(map(int, c.split(","))) for c in sys.argv[2:]]

def find_grid(node, depth=0):
    if node is None or depth > 8:
        return None
    if node.get_role() == Atspi.Role.TABLE and node.get_name() == "Stations":
        return node
    for i in range(node.get_child_count()):
        found = find_grid(node.get_child_at_index(i), depth + 1)
        if found:
            return found
    return None

deadline = time.monotonic() + 60
last = "the program never showed on the AT-SPI bus"
while time.monotonic() < deadline:
    try:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is None or app.get_process_id() != pid:
                continue
            grid = find_grid(app)
            if grid is None:
                last = "no grid named Stations"
                continue
            rows = Atspi.Table.get_n_rows(grid)
            if rows < 5:
                last = "the grid has %d rows" % rows
                continue
            for row, column in cells:
                cell = Atspi.Table.get_accessible_at(grid, row, column)
                print("%d,%d\t%s\t%s" % (row, column, cell.get_name(), cell.get_description()))
            sys.exit(0)
    except Exception as error:  # the program may be part-way up
        last = str(error)
    time.sleep(0.5)
print(last, file=sys.stderr)
sys.exit(1)
PY
if ! told=$(timeout 90 "$python" "$work/read.py" "$app" 2,4 4,4 1,4 2,3); then
  echo "AT-SPI could not read the grid; the program said:" >&2
  cat "$work/app.log" >&2
  exit 1
fi
echo "$told"

failed=0
expect() {
  local cell=$1 want=$2 got
  got=$(awk -F'\t' -v cell="$cell" '$1 == cell { print $3 }' <<<"$told")
  [ "$got" = "$want" ] || { echo "FAIL: cell $cell is described as \"$got\", not \"$want\"" >&2; failed=1; }
}
expect 2,4 "Updated within 6 months"
expect 4,4 "Not updated within 6 months"
expect 1,4 ""  # row 1 is left unshaded
expect 2,3 ""  # a locator

# Waits (up to 20 s) for the program's control named NAME to be focused, or
# to be described as DESCRIPTION; says what it last was where it never is.
cat >"$work/await.py" <<'PY'
import sys, time
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi

pid, name, want = int(sys.argv[1]), sys.argv[2], sys.argv[3]

def find(node, depth=0):
    if node is None or depth > 10:
        return None
    if node.get_name() == name:
        return node
    if node.get_role() == Atspi.Role.TABLE:
        return None  # the grid's thousand cells hold no control
    for i in range(node.get_child_count()):
        found = find(node.get_child_at_index(i), depth + 1)
        if found:
            return found
    return None

def told(node):
    if want == "focused":
        return "focused" if node.get_state_set().contains(Atspi.StateType.FOCUSED) else "not focused"
    return node.get_description()

deadline = time.monotonic() + 20
last = "never found"
while time.monotonic() < deadline:
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_process_id() != pid:
            continue
        app.clear_cache()  # read afresh, not what an earlier look kept
        node = find(app)
        if node is not None:
            last = told(node)
            if last == want:
                sys.exit(0)
    time.sleep(0.2)
print(last)
sys.exit(1)
PY
awaits() {
  local name=$1 want=$2 got
  got=$(timeout 40 "$python" "$work/await.py" "$app" "$name" "$want") ||
    { echo "FAIL: \"$name\" is \"$got\", not \"$want\"" >&2; failed=1; }
}

# The find box from the keyboard, as a user opens and uses it. There is no
# window manager: the window is given the keyboard directly.
window=$(wait_for_window --pid "$app" "Quarnel from Spotdesk" 30) ||
  { echo "the program said:" >&2; cat "$work/app.log" >&2; exit 1; }
timeout 30 xdotool windowfocus --sync "$window" key ctrl+f ||
  { echo "the window never took the keyboard" >&2; exit 1; }
awaits Find focused
# A name the extract holds once, far from the top: its entry's row.
xdotool type "Nikos Edwards"
xdotool key Return
awaits Find "Row 124"
awaits "Find result" "Row 124"
xdotool key ctrl+f type xqzv
xdotool key Return
awaits Find "Not found"
awaits "Find result" "Not found"

[ "$failed" -eq 0 ] && echo "screen reader: shaded dates are described by what their shade means;" \
  "the find box tells the row found, or that nothing was"
exit "$failed"
