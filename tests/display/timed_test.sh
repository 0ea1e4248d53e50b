#!/usr/bin/env bash
# A timed run due every minute starts its target within a minute of start-up,
# on a real display; a run-once record starts once and is written as spent.
# The user is typing in the search box meanwhile: the runs leave the window up
# with the keyboard.
# Usage: timed_test.sh BUILD_DIR
build=$1
source "$(dirname "$0")/lib.sh"

prepare "$work"
make_script "$work/every.sh" every
make_script "$work/once.sh" once
all() { seq -s_ 0 $(($1 - 1)); }
record() { # mode command title
  printf '<timeExecute><commandOrApplication>%s</commandOrApplication><title>%s</title><workMode>%s</workMode><workMonth>%s</workMonth><workDay>%s</workDay><workHour>%s</workHour><workMinute>%s</workMinute><description/></timeExecute>' \
    "$2" "$3" "$1" "$(all 12)" "$(all 31)" "$(all 24)" "$(all 60)"
}
{ printf '<TIMEEXECUTES>'; record 0 "$work/every.sh" 每分钟; record 1 "$work/once.sh" 一次; printf '</TIMEEXECUTES>'; } > "$work/timeExecutes.xml"
"$build/varnholm-files" dump-timed "$work/timeExecutes.xml" | holds '每分钟' || fail "the fixture is not a timed-run file"
printf '<NewDataSet/>' > "$work/shortcuts.xml"
start "$work"
wait_for eval '[ "$(active_window)" = "$wid" ]' || fail "the window has not the keyboard"
xdotool key Tab
sleep 0.2
xdotool type --delay 40 abc
for _ in $(seq 70); do has_run "every 0" && break; sleep 1; done
has_run "every 0" || fail "the record due every minute did not start within a minute"
wait_for has_run "once 0" || fail "the run-once record did not start in its first due minute"
wait_for eval '"$build/varnholm-files" dump-timed "$work/timeExecutes.xml" | holds "\"workMode\":2"' ||
  fail "the spent run-once record was not written as spent: $("$build/varnholm-files" dump-timed "$work/timeExecutes.xml")"
[ "$(grep -c '^once' "$work/ran.txt")" = 1 ] || fail "the run-once record ran more than once"
sleep 0.5
viewable "$wid" && [ "$(active_window)" = "$wid" ] || fail "a timed run put away the window the user was typing in"

echo "PASS: timed runs start on time, and leave the window the user types in up with the keyboard"
