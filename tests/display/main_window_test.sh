#!/usr/bin/env bash
# The launcher on a real X display (Xvfb + openbox), driven with xdotool:
# start in a folder with a prepared board, check the caption and the icon
# cache, click a tab, click a cell whose target is a script and see it run.
# Usage: main_window_test.sh BUILD_DIR
build=$1
accessible=1  # tabs and cells are found by their names
source "$(dirname "$0")/lib.sh"

prepare "$work"
mkdir -p "$work/target dir"
script="$work/target dir/run me.sh"
make_script "$script" clicked
{
  printf '<NewDataSet>'
  rec 1 1 0 /etc/hosts FILE hosts
  rec 2 1 3 "$script" FILE 脚本
  rec 2 1 4 /tmp FOLDER 临时
  rec 2 1 5 "$work/calc.desktop" FILE 计算器
  rec 2 2 0 /etc/passwd FILE 第二页
  printf '<tabPageTitle><index>1</index><title>工作</title></tabPageTitle></NewDataSet>'
} > "$work/shortcuts.xml"
# A desktop entry whose theme icon exists only as SVG, as many themes ship them.
mkdir -p "$work/data/icons/hicolor/scalable/apps"
printf '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><rect x="4" y="4" width="56" height="56" fill="#d01010"/></svg>' \
  > "$work/data/icons/hicolor/scalable/apps/org.example.Calc.svg"
printf '[Desktop Entry]\nType=Application\nName=Calculator\nIcon=org.example.Calc\nExec=/bin/true\n' > "$work/calc.desktop"
start "$work"

# The page shows with no input to ask for it (the window was painted before the server exposed it,
# and the expose put the image): the SVG icon's red is on the screen.
red=$(import -window "$wid" png:- | convert png:- -fill black +opaque '#d01010' -fill white -opaque '#d01010' -format '%[fx:int(mean*w*h)]' info:)
[ "$red" -ge 500 ] || fail "the page does not show: $red pixels of the cell icon's red"

caption=$(xdotool getwindowname "$wid")
title=$("$build/varnholm" --version | sed -n 's/.*(\(.*\))$/\1/p')  # "Ombrel Varnholm V…"
[ "$caption" = "$title——界面呼出热键: CTRL+~" ] || fail "caption is '$caption', not $title's"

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
check_icon Icon_1_5.ico
# The middle pixel of the cached 32 x 32 picture (BGRA) is the SVG's red, not a generic document.
[ "$(od -An -tu1 -j$((62 + (16 * 32 + 16) * 4)) -N4 "$work/icons/Icon_1_5.ico" | tr -s ' ')" = " 16 16 208 255" ] ||
  fail "the desktop entry's SVG theme icon was not drawn: $(od -An -tu1 -j2174 -N4 "$work/icons/Icon_1_5.ico")"
[ ! -e "$work/icons/Icon_2_0.ico" ] || fail "page 2 was shown before its tab was clicked"

xdotool mousemove $(tab_at 2) click 1
wait_for test -e "$work/icons/Icon_2_0.ico" || fail "clicking tab 2 did not show page 2"

xdotool mousemove $(tab_at 1) click 1
sleep 0.3
xdotool mousemove $(cell_at 3) click 1
wait_for has_run "clicked 0" || fail "clicking the cell did not run its script (got '$(ran_lines)')"
wait_for eval 'xprop -id "$wid" WM_STATE | holds Iconic' || fail "the window was not put aside after the launch"
wait_for eval '! ps -o stat= --ppid "$pid" | holds Z' || fail "a launched process was left as a zombie"

# A page titled "R&D" shows the text as typed and takes no Alt+D: the keys still act on page 1.
kill "$pid"; wait "$pid" 2>/dev/null || true  # it holds the call-up hotkey the next one wants
amp="$work/amp"
mkdir -p "$amp"
prepare "$amp"
make_script "$amp/one.sh" one
make_script "$amp/two.sh" two
{ printf '<NewDataSet>'; rec 2 1 0 "$amp/one.sh" FILE one; rec 2 2 0 "$amp/two.sh" FILE two
  option optionsAtMainForm CheckBoxDragDropMode true
  printf '<tabPageTitle><index>1</index><title>R&amp;D</title></tabPageTitle></NewDataSet>'; } > "$amp/shortcuts.xml"
start "$amp"
xdotool windowactivate --sync "$wid" 2>/dev/null || true
sleep 0.3
xdotool key alt+d
sleep 0.3
xdotool key q
wait_for eval 'has_run "one 0" || has_run "two 0"' || fail "Q opened nothing after Alt+D"
has_run "two 0" && fail "Alt+D switched to the page titled R&D"

# At a scale of 1.5 the window is 1.5 times as large; at 2 it would not fit the 1280 x 800 screen and
# is made smaller until it does, frame and all. The icon cache keeps its 32 x 32 files either way.
kill "$pid"; wait "$pid" 2>/dev/null || true
cached=$(md5sum < "$work/icons/Icon_1_5.ico")
start "$work"; measure; standard_w=$ww
kill "$pid"; wait "$pid" 2>/dev/null || true
for scale in 1.5 2; do
  QT_SCALE_FACTOR=$scale start "$work"
  measure
  eval "$(xwininfo -frame -id "$wid" | awk '/Absolute upper-left X/{print "fx="$NF} /Absolute upper-left Y/{print "fy="$NF} /Width:/{print "fw="$NF} /Height:/{print "fh="$NF}')"
  [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le 1280 ] && [ $((fy + fh)) -le 800 ] ||
    fail "at scale $scale the window (${fw}x${fh}+${fx}+${fy} with its frame) does not fit the 1280x800 screen"
  if [ "$scale" = 1.5 ]; then
    [ $((ww * 2 - standard_w * 3)) -le 6 ] && [ $((standard_w * 3 - ww * 2)) -le 6 ] ||
      fail "at scale 1.5 the window is $ww wide, not 1.5 x $standard_w"
  fi
  kill "$pid"; wait "$pid" 2>/dev/null || true
done
[ "$(md5sum < "$work/icons/Icon_1_5.ico")" = "$cached" ] || fail "a scaled window rewrote the icon cache"

# A display that cannot be reached is said plainly, with an error code and no core dump.
status=0
DISPLAY=:4093 timeout 10 "$work/varnholm" >"$work/nodisplay.out" 2>&1 || status=$?
[ "$status" = 1 ] || fail "an unreachable display gave exit code $status: $(cat "$work/nodisplay.out")"
grep -q "无法连接到显示 :4093" "$work/nodisplay.out" || fail "no plain word on the unreachable display: $(cat "$work/nodisplay.out")"

echo "PASS: main window on a real display"
