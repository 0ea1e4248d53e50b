#!/usr/bin/env bash
# The settings files as people treat them, on a real display: edited by hand
# while the launcher runs (the edit is picked up and survives the next save),
# a GBK board with its declaration, stale new files from killed saves, and a
# board beside a copy in a read-only folder.
# Usage: files_test.sh BUILD_DIR
build=$1
accessible=1  # cells are found by their names
source "$(dirname "$0")/lib.sh"

prepare "$work"
for name in q edited w; do make_script "$work/$name.sh" "$name"; done
{ printf '<NewDataSet>'; rec 2 1 0 "$work/q.sh" FILE Q脚本
  option optionsAtMainForm CheckBoxMinimizeInTaskbar false; printf '</NewDataSet>'; } > "$work/shortcuts.xml"
: > "$work/shortcuts.xml.new-4242-7"   # what a save killed part-way leaves
start "$work"
[ ! -e "$work/shortcuts.xml.new-4242-7" ] || fail "the stale new file of a killed save was left behind"

# An edit by hand, in place, while the launcher runs.
{ printf '<NewDataSet>'; rec 2 1 0 "$work/edited.sh" FILE 手改 ; rec 2 1 1 "$work/w.sh" FILE W脚本
  option optionsAtMainForm CheckBoxMinimizeInTaskbar false; printf '</NewDataSet>'; } > "$work/edit.tmp"
cat "$work/edit.tmp" > "$work/shortcuts.xml"
sleep 0.6
xdotool windowactivate --sync "$wid" 2>/dev/null || true
xdotool key q
wait_for has_run "edited 0" || fail "the Q key did not open the target edited in by hand (ran: $(ran_lines))"

# A click on a cell saves the board (as every click does): the edit must survive it.
xdotool key ctrl+grave
wait_for viewable "$wid" || fail "no window on call-up"
sleep 0.3
xdotool mousemove $(cell_at 1) click 1
wait_for has_run "w 0" || fail "clicking the W cell added by hand did not open it"
sleep 0.3
dump=$("$build/varnholm-files" dump-board "$work/shortcuts.xml")
echo "$dump" | holds "\"path\":\"$work/edited.sh\"" || fail "the save threw the hand edit away: $dump"
echo "$dump" | holds "\"path\":\"$work/w.sh\"" || fail "the save lost the added cell: $dump"
xmllint --noout "$work/shortcuts.xml" || fail "what the launcher wrote is not well-formed XML"
kill "$pid"; wait "$pid" 2>/dev/null || true  # it holds the call-up hotkey the next one wants

# A GBK board that says so is read, and saved back as UTF-8 that xmllint takes.
gbk="$work/gbk"
mkdir -p "$gbk"
prepare "$gbk"
make_script "$gbk/g.sh" gbk
{ printf '<?xml version="1.0" encoding="GBK"?>\n<NewDataSet>'; rec 2 1 0 "$gbk/g.sh" FILE 记事本
  printf '<tabPageTitle><index>0</index><title>工作</title></tabPageTitle></NewDataSet>'; } | iconv -f UTF-8 -t GBK > "$gbk/shortcuts.xml"
xmllint --noout "$gbk/shortcuts.xml" || fail "the GBK fixture itself is not well-formed"
start "$gbk"
xdotool key q
wait_for has_run "gbk 0" || fail "the GBK board's cell did not open"
xdotool key ctrl+grave
wait_for viewable "$wid" || fail "no window on call-up"
sleep 0.3
xdotool mousemove $(cell_at 0) click 1   # a click saves
sleep 0.5
xmllint --noout "$gbk/shortcuts.xml" || fail "the saved GBK board is not well-formed"
"$build/varnholm-files" dump-board "$gbk/shortcuts.xml" | holds '"title":"记事本"' || fail "the title was garbled on the way"
kill "$pid"; wait "$pid" 2>/dev/null || true  # it holds the call-up hotkey the next one wants

# A board beside a copy in a read-only folder becomes the user's own, once.
ro_src="$work/ro-src"; ro="$work/ro"; home_cfg="$work/home-config"
mkdir -p "$ro_src" "$ro" "$home_cfg/autostart"
cp "$build/varnholm" "$ro_src/"
printf '[Desktop Entry]\nType=Application\nExec=true\n' > "$home_cfg/autostart/Varnholm.desktop"
mkdir -p "$home_cfg/Varnholm" && touch "$home_cfg/Varnholm/.no-tray-told" "$home_cfg/Varnholm/.welcomed"
{ printf '<NewDataSet>'; rec 2 1 0 /etc/hosts FILE 只读 ; printf '</NewDataSet>'; } > "$ro_src/shortcuts.xml"
if mount --bind "$ro_src" "$ro" 2>/dev/null && mount -o remount,bind,ro "$ro" 2>/dev/null; then
  XDG_CONFIG_HOME="$home_cfg" "$ro/varnholm" >>"$work/log.txt" 2>&1 &
  ro_pid=$!
  pids+=("$ro_pid")
  wait_for eval 'xdotool search --all --onlyvisible --pid $ro_pid --name "^varnholm$" >/dev/null 2>&1' ||
    { umount "$ro"; fail "no word on where the files of a read-only copy now live"; }
  xdotool key Return
  wait_for eval 'xdotool search --all --onlyvisible --pid $ro_pid --name Ombrel >/dev/null 2>&1' ||
    { umount "$ro"; fail "the read-only copy did not show its window"; }
  cmp -s "$ro_src/shortcuts.xml" "$home_cfg/Varnholm/shortcuts.xml" || { umount "$ro"; fail "the board was not copied"; }
  kill "$ro_pid"; wait "$ro_pid" 2>/dev/null || true
  umount "$ro"
else
  echo "note: no read-only bind mount here; the read-only folder part was not run"
fi

# A request from another start while a box of the start-up is open (here: an unreadable board)
# waits for the window; the launcher does not fall over.
broken="$work/broken"
mkdir -p "$broken"
prepare "$broken"
printf '<NewDataSet><shortcuts>' > "$broken/shortcuts.xml"
XDG_CONFIG_HOME="$broken/config" "$broken/varnholm" >>"$work/log.txt" 2>&1 &
broken_pid=$!
pids+=("$broken_pid")
wait_for eval 'xdotool search --all --onlyvisible --pid $broken_pid --name "^错误$" >/dev/null 2>&1' ||
  fail "no word on the unreadable board"
for request in --hide --toggle --show; do
  XDG_CONFIG_HOME="$broken/config" timeout 10 "$broken/varnholm" "$request" >>"$work/log.txt" 2>&1 ||
    fail "varnholm $request during the start-up box failed"
done
sleep 0.5
kill -0 "$broken_pid" 2>/dev/null || fail "a request during the start-up box ended the launcher"
xdotool key Return
main_broken=
wait_for eval 'main_broken=$(xdotool search --all --onlyvisible --pid $broken_pid --name "^Ombrel Varnholm" 2>/dev/null | head -1); [ -n "$main_broken" ]' ||
  fail "after the box, the window did not show as the last request (--show) asked"
kill -0 "$broken_pid" 2>/dev/null || fail "the launcher ended after the box"

# A lock file that cannot be taken (here a folder in its place) stops the start, with a word, so
# two launchers never share one folder.
nolock="$work/nolock"
mkdir -p "$nolock/.varnholm.lock"
prepare "$nolock"
XDG_CONFIG_HOME="$nolock/config" "$nolock/varnholm" >"$work/nolock.out" 2>&1 &
nolock_pid=$!
pids+=("$nolock_pid")
wait_for eval 'xdotool search --all --onlyvisible --pid $nolock_pid --name "^varnholm$" >/dev/null 2>&1' ||
  fail "no word on a lock file that cannot be taken: $(cat "$work/nolock.out")"
xdotool key Return
status=0
wait "$nolock_pid" || status=$?
[ "$status" = 1 ] || fail "a start without its lock ended with $status"
grep -q '.varnholm.lock' "$work/nolock.out" || fail "the refusal does not name the lock file: $(cat "$work/nolock.out")"
xdotool search --all --pid "$nolock_pid" --name Ombrel >/dev/null 2>&1 && fail "the launcher showed its window without its lock"

echo "PASS: settings files edited, encoded and placed as people do"
