#!/usr/bin/env bash
# Global hotkeys and the window's behaviour on a real X display, with keys
# pressed through XTEST (xdotool): call-up shows, focuses and hides the
# window; a cell hotkey works while another program has the focus; letter
# and digit keys act on the window; losing activation hides it unless drag
# mode is on; a drag moves a cell; a combination another client holds fails;
# a second start brings up the running window, with the keyboard and the
# time of the launch when the desktop started it with a startup id.
# Usage: hotkeys_test.sh BUILD_DIR
build=$1
accessible=1  # check boxes and cells are found by their names
source "$(dirname "$0")/lib.sh"

prepare "$work"
for name in f1 f2 q page2q e; do make_script "$work/$name.sh" "$name"; done
{
  printf '<NewDataSet>'
  rec 1 1 0 "$work/f1.sh" FILE F1脚本 6 78 1000     # Ctrl+Alt+N
  rec 1 1 1 "$work/f2.sh" FILE F2脚本 3 112 1001    # Ctrl+Shift+F1
  rec 2 1 0 "$work/q.sh" FILE Q脚本
  rec 2 1 2 "$work/e.sh" FILE E脚本
  rec 2 1 3 "$work/gone.txt" FILE 已删除
  rec 2 2 0 "$work/page2q.sh" FILE 第二页
  option optionsAtMainForm CheckBoxMinimizeInTaskbar false
  printf '</NewDataSet>'
} > "$work/shortcuts.xml"
start "$work"
main_pid=$pid
main=$wid
wait_for eval '[ "$(active_window)" = "$main" ]' || fail "the window does not have the focus after start-up"

# A cell whose file is gone says so, and the window stays for the user to mend it.
xdotool key r
box=
wait_for eval 'box=$(xdotool search --all --onlyvisible --pid $pid --name "^varnholm$" 2>/dev/null | head -1); [ -n "$box" ]' ||
  fail "no word for a cell whose file is gone"
viewable "$main" || fail "the window went away for a cell whose file is gone"
xdotool key Return
wait_for eval '[ "$(active_window)" = "$main" ]' || fail "the window does not have the focus after the message"

# A letter key opens the cell in its slot and the window goes away.
xdotool key q
wait_for has_run "q 0" || fail "the Q key did not open its cell"
wait_for eval '! viewable $main' || fail "the window stayed after a launch"

# The call-up hotkey brings the window back with the keyboard focus: the next keys act on it.
xdotool key ctrl+grave
wait_for viewable "$main" || fail "the call-up hotkey did not show the window"
wait_for eval '[ "$(active_window)" = "$main" ]' || fail "the called-up window did not get the focus"
xdotool key 2 q
wait_for has_run "page2q 0" || fail "digit 2 then Q did not open page 2's Q cell"

# ... and hides it again.
xdotool key ctrl+grave
wait_for viewable "$main" || fail "the call-up hotkey did not show the window"
wait_for eval '[ "$(active_window)" = "$main" ]' || fail "no focus after the second call-up"
xdotool key ctrl+grave
wait_for eval '! viewable $main' || fail "the call-up hotkey did not hide the window"

# A cell hotkey pressed while the launcher itself has the keyboard opens its cell, not the N key's slot.
xdotool key ctrl+grave
wait_for viewable "$main" || fail "the call-up hotkey did not show the window"
wait_for eval '[ "$(active_window)" = "$main" ]' || fail "no focus after call-up"
xdotool key ctrl+alt+n
wait_for has_run "f1 0" || fail "the cell hotkey did not work while the launcher had the focus"
: > "$work/ran.txt"

# A cell hotkey works while another program has the focus.
xmessage "another program" &
xmessage_pid=$!
pids+=("$xmessage_pid")
other=
wait_for eval 'other=$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -1); [ -n "$other" ]' || fail "xmessage did not start"
xdotool windowactivate --sync "$other" 2>/dev/null || true
wait_for eval '[ "$(active_window)" = "$other" ]' || fail "could not focus the other program"
xdotool key ctrl+alt+n
wait_for has_run "f1 0" || fail "the cell hotkey Ctrl+Alt+N did not open its cell"

call_up() {
  xdotool key ctrl+grave
  wait_for viewable "$main" || fail "no window on call-up"
  sleep 0.3
  measure
}
click_box() { xdotool mousemove $(a11y centre "check box" "$1") click 1; }

# Activating another window hides the launcher ...
call_up
xdotool windowactivate "$other" 2>/dev/null || true
wait_for eval '! viewable $main' || fail "the window stayed when another window was activated"

# Moving the window by its title bar is no change of the active window: it stays up.
call_up
top=$(xprop -id "$main" _NET_FRAME_EXTENTS | awk -F', ' '{print $3}')
xdotool mousemove $((wx + ww / 3)) $((wy - top / 2)) mousedown 1
sleep 0.2
xdotool mousemove $((wx + ww / 3 + 20)) $((wy - top / 2 + 20))
sleep 0.2
xdotool mousemove $((wx + ww / 3 + 40)) $((wy - top / 2 + 40))
sleep 0.3
viewable "$main" || { xdotool mouseup 1; fail "moving the window by its title bar put it aside"; }
xdotool mouseup 1
sleep 0.3
viewable "$main" || fail "the window went away after a move by its title bar"
moved_x=$wx
measure
[ "$wx" -ne "$moved_x" ] || fail "the title-bar drag did not move the window"
# Put aside by activating another window, the moved window comes back where it was with the
# call-up, not where the window manager places a new window.
away_x=$wx; away_y=$wy
xdotool windowactivate "$other" 2>/dev/null || true
wait_for eval '! viewable $main' || fail "the window stayed when another window was activated"
call_up
[ "$wx" = "$away_x" ] && [ "$wy" = "$away_y" ] || fail "the window came back at $wx,$wy, not where it was ($away_x,$away_y)"

# Minimised from the title bar with no taskbar entry (the taskbar box off): one call-up brings it back.
xdotool windowminimize "$main"
wait_for eval '! viewable $main' || fail "the window manager did not minimise the window"
xdotool key ctrl+grave
wait_for viewable "$main" || fail "one press of the call-up hotkey did not bring back a window minimised by its title bar"
xdotool key ctrl+grave
wait_for eval '! viewable $main' || fail "the call-up hotkey did not hide the window"

# Keep-centred: a window moved away comes back to the centre of the screen.
call_up
click_box 保持在屏幕中央
sleep 0.5
measure
centre_x=$((wx + ww / 2))
xdotool windowmove "$main" 5 5
sleep 0.8
measure
[ $((wx + ww / 2)) -eq "$centre_x" ] && [ "$wx" -gt 5 ] || fail "the window did not return to the centre (x=$wx)"
click_box 保持在屏幕中央   # off again
sleep 0.3
xdotool key ctrl+grave
wait_for eval '! viewable $main' || fail "the call-up hotkey did not hide the window"

# ... but not while drag mode is on.
call_up
click_box 拖拽模式
sleep 0.3
xdotool windowactivate "$other" 2>/dev/null || true
sleep 1
viewable "$main" || fail "the window hid although drag mode is on"

# Dragging the Q cell of page 1 onto the empty W button moves it and saves the board.
xdotool windowactivate --sync "$main" 2>/dev/null || true
sleep 0.3
xdotool key 1
sleep 0.3
read -r qx qy < <(cell_at 0)
xdotool mousemove "$qx" "$qy" mousedown 1
sleep 0.2
xdotool mousemove $((qx + 20)) "$qy"
sleep 0.1
xdotool mousemove $(cell_at 1)
sleep 0.2
xdotool mouseup 1
sleep 0.5
dump=$("$build/varnholm-files" dump-board "$work/shortcuts.xml")
echo "$dump" | holds "\"page\":1,\"slot\":1,\"path\":\"$work/q.sh\"" || fail "the drag did not move Q to W: $dump"
echo "$dump" | holds "\"page\":1,\"slot\":0," && fail "the drag left the Q cell behind: $dump"
xdotool key w
wait_for has_run "q 0" || fail "the moved cell does not open from W"
sleep 0.3

# A new keyboard mapping: F1 moves to another key, the grabs follow it.
xdotool windowactivate "$other" 2>/dev/null || true
sleep 0.2
# The display is shared with the tests after this one: the mapping is put back whatever happens.
trap 'xmodmap -e "keycode 67 = F1" -e "keycode 75 = F9" 2>/dev/null || true; cleanup' EXIT
xmodmap -e "keycode 67 = NoSymbol" -e "keycode 75 = F1"
sleep 0.5
xdotool key ctrl+shift+F1
wait_for has_run "f2 0" || fail "the cell hotkey Ctrl+Shift+F1 did not follow F1 to its new key"
xmodmap -e "keycode 67 = F1" -e "keycode 75 = F9"
trap cleanup EXIT
sleep 0.3

# A second start on the same files brings up the running window and ends.
xdotool key ctrl+grave 2>/dev/null; sleep 0.3
viewable "$main" && { xdotool key ctrl+grave; sleep 0.3; }
XDG_CONFIG_HOME="$work/config" timeout 10 "$work/varnholm" >>"$work/log.txt" 2>&1 || fail "the second start did not end by itself"
wait_for viewable "$main" || fail "the second start did not bring up the running window"
kill -0 "$main_pid" || fail "the running launcher ended"

# Started by a desktop with a startup id, as a shortcut's command is: the
# running window takes the keyboard with the time of that launch, and the
# launch's busy feedback is ended ("remove" on the root window).
xev -root -event property > "$work/root-events.txt" 2>&1 &
pids+=($!)
sleep 0.3
xdotool windowactivate --sync "$other" 2>/dev/null || true
wait_for eval 'grep -q "time [0-9]" "$work/root-events.txt"' || fail "no time seen on the root window"
launch_time=$(grep -o "time [0-9]*" "$work/root-events.txt" | tail -1 | cut -d" " -f2)
DESKTOP_STARTUP_ID="hotkeys-test-7_TIME$launch_time" XDG_CONFIG_HOME="$work/config" "$work/varnholm" --show ||
  fail "--show with a startup id failed"
wait_for eval '[ "$(active_window)" = "$main" ]' || fail "--show with a startup id did not give the window the keyboard"
xprop -id "$main" _NET_WM_USER_TIME | holds "= $launch_time\$" ||
  fail "the window was not activated with the launch's time $launch_time: $(xprop -id "$main" _NET_WM_USER_TIME)"
wait_for eval 'grep -q _NET_STARTUP_INFO_BEGIN "$work/root-events.txt"' || fail "the launch's busy feedback was not ended"
# A launch that puts the window away ends its busy feedback too.
DESKTOP_STARTUP_ID="hotkeys-test-8_TIME$launch_time" XDG_CONFIG_HOME="$work/config" "$work/varnholm" --hide ||
  fail "--hide with a startup id failed"
wait_for eval '[ "$(grep -c _NET_STARTUP_INFO_BEGIN "$work/root-events.txt")" -ge 2 ]' ||
  fail "the busy feedback of a launch that put the window away was not ended"
XDG_CONFIG_HOME="$work/config" "$work/varnholm" --show || fail "--show failed"
wait_for viewable "$main" || fail "--show did not bring the window back"

# A folder held by something that does not answer: the second start says so and fails.
locked="$work/locked"
mkdir -p "$locked"
prepare "$locked"
exec 9>"$locked/.varnholm.lock"
flock -n 9 || fail "could not take the folder's lock for the test"
if XDG_CONFIG_HOME="$locked/config" timeout 10 "$locked/varnholm" 9>&- 2>"$work/locked.err"; then
  fail "a start that could not call up the running launcher reported success"
fi
exec 9>&-
grep -q "did not answer" "$work/locked.err" || fail "no word on the unanswered call-up: $(cat "$work/locked.err")"

# Esc in the search box puts the window away as Esc anywhere in it; the launcher, its tray and hotkeys live on.
xdotool windowactivate --sync "$main" 2>/dev/null || true
wait_for eval '[ "$(active_window)" = "$main" ]' || fail "no focus before Esc in the search box"
xdotool key Tab
sleep 0.2
xdotool key Escape
wait_for eval '! viewable "$main" || xprop -id "$main" WM_STATE | holds Iconic' || fail "Esc in the search box left the window on screen"
sleep 0.5
ended "$main_pid" && fail "Esc in the search box ended the program"
kill "$main_pid"; wait "$main_pid" 2>/dev/null || true

# A combination that another client already holds fails with a message.
holder="$work/holder"; taker="$work/taker"
mkdir -p "$holder" "$taker"
prepare "$holder"; prepare "$taker"
callup_key=122   # each copy its own call-up: Ctrl+F11, then Ctrl+F12
for dir in "$holder" "$taker"; do
  { printf '<NewDataSet>'; rec 1 1 0 /etc/hosts FILE hosts 6 84 1000   # Ctrl+Alt+T
    option hotkey hotkey_virtualKeyCode $callup_key; option hotkey hotkey_modifiers 2; printf '</NewDataSet>'; } > "$dir/shortcuts.xml"
  callup_key=123
done
start "$holder"
sleep 0.5
xdotool search --all --onlyvisible --pid "$pid" --name "^varnholm$" >/dev/null 2>&1 && fail "the first holder of Ctrl+Alt+T reported a failure"
XDG_CONFIG_HOME="$taker/config" "$taker/varnholm" >>"$work/log.txt" 2>&1 &
taker_pid=$!
pids+=("$taker_pid")
wait_for eval 'xdotool search --all --onlyvisible --pid $taker_pid --name "^varnholm$" >/dev/null 2>&1' ||
  fail "no message when Ctrl+Alt+T was already held by another program"

# While the call-up field records, it takes the whole keyboard: Ctrl+Alt+T, held by the first
# launcher, reaches the field and OK says it is taken (it used to go to its holder, leaving
# "CTRL+ALT" in the field and OK saying nothing).
recorder="$work/recorder"
mkdir -p "$recorder"
prepare "$recorder"
{ printf '<NewDataSet>'; option hotkey hotkey_virtualKeyCode 120; option hotkey hotkey_modifiers 2; printf '</NewDataSet>'; } > "$recorder/shortcuts.xml"
start "$recorder"
recorder_pid=$pid
xdotool windowactivate --sync "$wid" 2>/dev/null || true
xdotool key alt
sleep 0.3
xdotool key Right Down Return
wait_for eval 'xdotool search --all --onlyvisible --pid $recorder_pid --name "^快捷键设置$" >/dev/null 2>&1' ||
  fail "the call-up hotkey dialog did not open"
sleep 0.3
xdotool key ctrl+alt+t
sleep 0.3
xdotool key Return
wait_for eval 'xdotool search --all --onlyvisible --pid $recorder_pid --name "^varnholm$" >/dev/null 2>&1' ||
  fail "Ctrl+Alt+T, held by another program, did not reach the hotkey field (OK said nothing)"
# The refused change leaves the old call-up (Ctrl+F9) working: the box and the dialog closed,
# it puts the window away and brings it back.
xdotool key Return
sleep 0.3
xdotool search --all --onlyvisible --pid $recorder_pid --name "^快捷键设置$" >/dev/null 2>&1 && xdotool key Escape
wait_for eval '! xdotool search --all --onlyvisible --pid $recorder_pid --name "^快捷键设置$" >/dev/null 2>&1' ||
  fail "the call-up hotkey dialog did not close"
sleep 0.3
xdotool key ctrl+F9
wait_for eval '! viewable "$wid"' || fail "after a refused change the old call-up hotkey no longer puts the window away"
xdotool key ctrl+F9
wait_for viewable "$wid" || fail "after a refused change the old call-up hotkey no longer brings the window back"
grep -q "<name>hotkey_virtualKeyCode</name><value>120</value>" "$recorder/shortcuts.xml" ||
  fail "the refused change was written: $(cat "$recorder/shortcuts.xml")"
kill "$recorder_pid"; wait "$recorder_pid" 2>/dev/null || true

# Ctrl+Alt+F3 belongs to the server (it switches consoles): refused with the message, like a taken one.
console="$work/console"
mkdir -p "$console"
prepare "$console"
{ printf '<NewDataSet>'; rec 1 1 0 /etc/hosts FILE hosts 6 114 1000
  option hotkey hotkey_virtualKeyCode 121; option hotkey hotkey_modifiers 2; printf '</NewDataSet>'; } > "$console/shortcuts.xml"
XDG_CONFIG_HOME="$console/config" "$console/varnholm" >>"$work/log.txt" 2>&1 &
console_pid=$!
pids+=("$console_pid")
wait_for eval 'xdotool search --all --onlyvisible --pid $console_pid --name "^varnholm$" >/dev/null 2>&1' ||
  fail "no message for Ctrl+Alt+F3, which the server keeps for switching consoles"

echo "PASS: global hotkeys and window behaviour on a real display"
