#!/usr/bin/env bash
# The launcher on a real X display (Xvfb + openbox), driven with xdotool:
# start in a folder with a prepared board, check the caption and the icon
# cache, click a tab, click a cell whose target is a script and see it run.
# Usage: main_window_test.sh BUILD_DIR
set -euo pipefail
build=$1
[ -n "${DISPLAY:-}" ] || { echo "FAIL: this test needs an X display (run it through scripts/with-display.sh)"; exit 1; }

work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

cp "$build/varnholm" "$work/"
mkdir -p "$work/config/autostart" "$work/target dir"
printf '[Desktop Entry]\nType=Application\nExec=true\n' > "$work/config/autostart/Varnholm.desktop"
script="$work/target dir/run me.sh"
printf '#!/bin/sh\necho "ran $#" >> "%s/ran.txt"\n' "$work" > "$script"
chmod +x "$script"

rec() { # group page index path kind title
  if [ "$1" = 1 ]; then
    printf '<shortcuts><type>1</type><index>%s</index>' "$3"
  else
    printf '<shortcuts><type>2</type><activatedTabPageIndex>%s</activatedTabPageIndex><index>%s</index>' "$(($2 - 1))" "$3"
  fi
  printf '<path>%s</path><path>%s</path><text>%s</text><modifier>0</modifier><virtualKeyCode>0</virtualKeyCode><hotkeyId>0</hotkeyId></shortcuts>' "$4" "$5" "$6"
}
{
  printf '<NewDataSet>'
  rec 1 1 0 /etc/hosts FILE hosts
  rec 2 1 3 "$script" FILE 脚本
  rec 2 1 4 /tmp FOLDER 临时
  rec 2 2 0 /etc/passwd FILE 第二页
  printf '<hotkey><name>hotkey_virtualKeyCode</name><value>192</value></hotkey><hotkey><name>hotkey_modifiers</name><value>2</value></hotkey>'
  printf '<tabPageTitle><index>1</index><title>工作</title></tabPageTitle></NewDataSet>'
} > "$work/shortcuts.xml"

XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" "$work/varnholm" >"$work/log.txt" 2>&1 &
pid=$!
wid=
for _ in $(seq 100); do
  wid=$(xdotool search --pid "$pid" --name 'Ombrel' 2>/dev/null | head -1 || true)
  [ -n "$wid" ] && xwininfo -id "$wid" 2>/dev/null | grep -q 'IsViewable' && break
  sleep 0.1
done
[ -n "$wid" ] || { cat "$work/log.txt"; fail "the main window did not appear"; }
sleep 0.5

caption=$(xdotool getwindowname "$wid")
[ "$caption" = "Ombrel Varnholm V1.6——界面呼出热键: CTRL+~" ] || fail "caption is '$caption'"

check_icon() {
  local f="$work/icons/$1"
  [ -f "$f" ] || fail "no cache file $1"
  [ "$(stat -c %s "$f")" = 4286 ] || fail "$1 is $(stat -c %s "$f") bytes"
  [ "$(od -An -tu1 -j6 -N8 "$f" | tr -s ' ')" = " 32 32 32 0 0 0 0 0" ] || fail "$1 directory entry: $(od -An -tu1 -j6 -N8 "$f")"
  [ "$(od -An -tu4 -j18 -N4 "$f" | tr -d ' ')" = 22 ] || fail "$1 image offset"
}
check_icon fIcon_0.ico
check_icon Icon_1_3.ico
[ ! -e "$work/icons/Icon_1_4.ico" ] || fail "a folder cell was cached"
[ ! -e "$work/icons/Icon_2_0.ico" ] || fail "page 2 was shown before its tab was clicked"

# Geometry of the client area: buttons and tabs sit at fixed places from its bottom.
eval "$(xwininfo -id "$wid" | awk '/Absolute upper-left X/{print "wx="$NF} /Absolute upper-left Y/{print "wy="$NF} /Width:/{print "ww="$NF} /Height:/{print "wh="$NF}')"
client_h=$((wh - 20))                 # below the menu bar
tab_h=$((client_h * 127 / 197))
bottom=$((wy + wh))
tab_y=$((bottom - tab_h + 11))
row0_y=$((bottom - tab_h + 25 + (tab_h - 25) / 6))
cell_w=$((ww / 12))

xdotool mousemove $((wx + ww / 10 + ww / 20)) $tab_y click 1
for _ in $(seq 30); do [ -e "$work/icons/Icon_2_0.ico" ] && break; sleep 0.1; done
[ -e "$work/icons/Icon_2_0.ico" ] || fail "clicking tab 2 did not show page 2"

xdotool mousemove $((wx + ww / 20)) $tab_y click 1
sleep 0.3
xdotool mousemove $((wx + 3 * cell_w + cell_w / 2)) $row0_y click 1
for _ in $(seq 50); do [ -s "$work/ran.txt" ] && break; sleep 0.1; done
[ "$(cat "$work/ran.txt" 2>/dev/null)" = "ran 0" ] || fail "clicking the cell did not run its script (got '$(cat "$work/ran.txt" 2>/dev/null)')"
xprop -id "$wid" WM_STATE | grep -q Iconic || fail "the window was not put aside after the launch"
ps -o stat= --ppid "$pid" | grep -q Z && fail "a launched process was left as a zombie"

echo "PASS: main window on a real display"
