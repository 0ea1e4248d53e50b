#!/usr/bin/env bash
# The single-instance channel never holds up the window: while a heartbeat
# pings the main window, hostile callers of the same user hold idle
# connections, send malformed and oversized lines, then flood it with
# requests. Every ping is answered within 100 ms, every well-formed request is
# answered, and `--show` between them still calls the window up.
# Usage: channel_test.sh BUILD_DIR
build=$1
source "$(dirname "$0")/lib.sh"
# A display of its own, whose window manager is the heartbeat: answers to pings go to the window manager alone.
fifo="$work/displayfd"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
pids+=($!)
read -r -t 30 n <"$fifo" || fail "Xvfb did not start"
export DISPLAY=":$n"
"$build/tests/ping_heartbeat" 10 100 >"$work/pings.txt" &
heartbeat=$!
prepare "$work"
{ printf '<NewDataSet>'; rec 1 0 0 /nonexistent/gone.txt FILE gone; printf '</NewDataSet>'; } >"$work/shortcuts.xml"
start "$work"
/usr/bin/python3 "$(dirname "$0")/channel_client.py" "$work" 5 >"$work/client.txt" 2>&1 || client_failed=1
XDG_CONFIG_HOME="$work/config" timeout 5 "$work/varnholm" --show || fail "--show among the hostile callers was not answered"
wait "$heartbeat" || heartbeat_failed=1
echo "heartbeat: $(cat "$work/pings.txt")"
echo "callers: $(cat "$work/client.txt")"
[ -z "${client_failed:-}" ] || fail "well-formed requests went unanswered: $(cat "$work/client.txt")"
[ -z "${heartbeat_failed:-}" ] || fail "the window did not answer a ping within a second: $(cat "$work/pings.txt")"
worst=$(sed -n 's/.*worst \([0-9.]*\) ms.*/\1/p' "$work/pings.txt")
awk -v w="$worst" 'BEGIN { exit !(w < 100) }' || fail "the window was held up for $worst ms"
ended "$pid" && fail "the launcher ended"

# Fifty --open of a cell whose file is gone: each is answered at once (the box
# comes after the answer), and the boxes do not stack one inside another.
boxes() { xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$wid" | wc -l; }
opens=()
for i in $(seq 50); do XDG_CONFIG_HOME="$work/config" timeout 3 "$work/varnholm" --open F1 >/dev/null 2>&1 & opens+=($!); done
opens_failed=0
for job in "${opens[@]}"; do wait "$job" || opens_failed=$((opens_failed + 1)); done
[ "$opens_failed" = 0 ] || fail "$opens_failed of 50 --open calls were not answered while the launcher's box showed"
shown=0
for _ in $(seq 10); do
  wait_for eval '[ "$(boxes)" -ge 1 ]' || break
  [ "$(boxes)" -le 1 ] || fail "$(boxes) boxes at once: one request's box opened inside another's"
  shown=$((shown + 1))
  xdotool key Return 2>/dev/null || true  # the box has the keyboard: the heartbeat focuses what it maps
  sleep 0.3
done
[ "$shown" -ge 1 ] && [ "$shown" -le 2 ] || fail "$shown boxes for fifty requests of the same missing file"
ended "$pid" && fail "the launcher ended under the stacked requests"
echo "PASS: the channel never held up the window"
