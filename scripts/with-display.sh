#!/usr/bin/env bash
# Runs a command on a private Xvfb display with the openbox window manager,
# then stops both. Used by the tests that need a real X server.
# VARNHOLM_WM=xfwm4 runs XFCE's window manager instead (for the benchmarks).
set -euo pipefail

fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 30 display_number <"$fifo" || { echo "Xvfb did not start" >&2; exit 1; }
rm -f "$fifo"
export DISPLAY=":$display_number"

case ${VARNHOLM_WM:-openbox} in
  openbox) openbox >/dev/null 2>&1 & ;;
  xfwm4) dbus-run-session -- xfwm4 --compositor=off >/dev/null 2>&1 & ;;
  *) echo "no recipe for the window manager $VARNHOLM_WM" >&2; exit 2 ;;
esac
wm_pid=$!
cleanup() {
  kill "$wm_pid" "$xvfb_pid" 2>/dev/null || true
  wait "$wm_pid" "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
# wait for the window manager to take the root window
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
[ "${VARNHOLM_WM:-openbox}" = openbox ] || sleep 1  # xfwm4 takes a moment more before it manages windows

"$@"
