# Shared by the real-display tests: a scratch folder holding a copy of the
# launcher, a board written from records, and helpers to start and look at it.
# A test that sets accessible=1 before sourcing this finds the window's controls
# by their accessible names, as a screen reader does: it runs on a private session
# bus with the accessibility bus on it, as a desktop session has.
set -euo pipefail
[ -n "${DISPLAY:-}" ] || { echo "FAIL: this test needs an X display (run it through scripts/with-display.sh)"; exit 1; }
if [ "${accessible:-}" = 1 ] && [ -z "${VARNHOLM_A11Y_SESSION:-}" ]; then
  exec env VARNHOLM_A11Y_SESSION=1 dbus-run-session -- "$0" "$@"
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
a11y() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/a11y.py" "$@"; }
if [ -n "${VARNHOLM_A11Y_SESSION:-}" ]; then
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  pids+=($!)
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
fi
# grep -q leaves as soon as it matches; under pipefail a writer that is still
# writing then dies of SIGPIPE and the whole check reads as "not found" (or, in
# an "&& fail" check, hides what it looks for). Read everything, then match.
holds() { local text; text=$(cat); grep -q "$@" <<<"$text"; }
fail() { echo "FAIL: $*"; [ -f "$work/log.txt" ] && cat "$work/log.txt"; exit 1; }

# A folder with a launcher copy and an autostart entry, so no question is asked
# (nor the word, on a display without a tray, of how the window comes back).
prepare() { # dir
  mkdir -p "$1/config/autostart"
  cp "$build/varnholm" "$1/"
  printf '[Desktop Entry]\nType=Application\nExec=true\n' > "$1/config/autostart/Varnholm.desktop"
  touch "$1/.no-tray-told" "$1/.welcomed"
}

# A script that appends "NAME <argument count>" to $work/ran.txt.
make_script() { # path name
  printf '#!/bin/sh\necho "%s $#" >> "%s/ran.txt"\n' "$2" "$work" > "$1"
  chmod +x "$1"
}

rec() { # group page index path kind title [modifiers key id]
  if [ "$1" = 1 ]; then
    printf '<shortcuts><type>1</type><index>%s</index>' "$3"
  else
    printf '<shortcuts><type>2</type><activatedTabPageIndex>%s</activatedTabPageIndex><index>%s</index>' "$(($2 - 1))" "$3"
  fi
  printf '<path>%s</path><path>%s</path><text>%s</text><modifier>%s</modifier><virtualKeyCode>%s</virtualKeyCode><hotkeyId>%s</hotkeyId></shortcuts>' \
    "$4" "$5" "$6" "${7:-0}" "${8:-0}" "${9:-0}"
}

option() { # element name value
  printf '<%s><name>%s</name><value>%s</value></%s>' "$1" "$2" "$3" "$1"
}

# Starts the launcher of a folder and sets $pid and $wid once its window is viewable.
start() { # dir
  XDG_CONFIG_HOME="$1/config" XDG_DATA_HOME="$1/data" "$1/varnholm" >>"$work/log.txt" 2>&1 &
  pid=$!
  pids+=("$pid")
  wid=
  for _ in $(seq 100); do
    wid=$(xdotool search --all --pid "$pid" --name '^Ombrel Varnholm' 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && xwininfo -id "$wid" 2>/dev/null | holds 'IsViewable' && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "the main window did not appear"
  sleep 0.3
}

# True once the process is gone (or only its zombie is left).
ended() { ! ps -o stat= -p "$1" 2>/dev/null | holds -v Z; }
viewable() { xwininfo -id "$1" 2>/dev/null | holds 'IsViewable'; }
active_window() { xdotool getactivewindow 2>/dev/null || echo none; }

wait_for() { # command... ; up to 5 s
  for _ in $(seq 50); do "$@" && return 0; sleep 0.1; done
  return 1
}
# For a program's first start on a busy machine; up to 15 s.
long_wait_for() { # command...
  for _ in $(seq 150); do "$@" && return 0; sleep 0.1; done
  return 1
}

ran_lines() { cat "$work/ran.txt" 2>/dev/null || true; }
has_run() { grep -qx "$1" "$work/ran.txt" 2>/dev/null; }

# The window's place and size on the screen: wx, wy, ww, wh.
measure() {
  eval "$(xwininfo -id "$wid" | awk '/Absolute upper-left X/{print "wx="$NF} /Absolute upper-left Y/{print "wy="$NF} /Width:/{print "ww="$NF} /Height:/{print "wh="$NF}')"
}

# Where a control is, by its accessible name (with accessible=1): "X Y" for xdotool mousemove.
slot_keys=(Q W E R T Y U I O P '[' ']' A S D F G H J K L ';' "'" '\' Z X C V B N M , . /)
cell_at() { a11y centre "push button" "${slot_keys[$1]}"; }  # a grid cell by its slot, 0 = Q
tab_at() { a11y centre "page tab" "$(($1 % 10))"; }           # a page tab, 1..10
