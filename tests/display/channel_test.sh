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
printf '<NewDataSet></NewDataSet>' >"$work/shortcuts.xml"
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
echo "PASS: the channel never held up the window"
