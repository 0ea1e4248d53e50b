#!/usr/bin/env bash
# The cell menu and the tab menu on a real display, driven as a person would:
# a right click, the arrow keys and Enter. Copy and paste a cell, clear one,
# name a page; each is checked in shortcuts.xml.
# Usage: cells_test.sh BUILD_DIR
build=$1
accessible=1  # cells and tabs are found by their names
source "$(dirname "$0")/lib.sh"

prepare "$work"
make_script "$work/q.sh" q
make_script "$work/r.sh" r
{ printf '<NewDataSet>'; rec 2 1 0 "$work/q.sh" FILE Q脚本 6 81 2000; rec 2 1 2 /etc/hosts FILE hosts
  rec 2 1 3 "$work/r.sh" FILE R脚本
  option optionsAtMainForm CheckBoxDragDropMode true; printf '</NewDataSet>'; } > "$work/shortcuts.xml"
# An installed application for 添加应用程序 (the index is read a moment after the start).
mkdir -p "$work/data/applications"
printf '[Desktop Entry]\nType=Application\nName=Text Editor\nName[zh_CN]=文本编辑器\nExec=%s\n' "$work/r.sh" \
  > "$work/data/applications/editor.desktop"
start "$work"
dump() { "$build/varnholm-files" dump-board "$work/shortcuts.xml"; }
menu_pick() { # slot downs: right click on the cell, then the item that many steps down
  xdotool mousemove $(cell_at "$1") click 3
  sleep 0.4
  for _ in $(seq "$2"); do xdotool key Down; done
  xdotool key Return
  sleep 0.4
}

# Copy Q (third item), paste onto W: on an empty cell cut, copy and clear are
# greyed out and the keys pass them by, so paste is the second.
menu_pick 0 3
menu_pick 1 2
dump | holds "\"page\":1,\"slot\":1,\"path\":\"$work/q.sh\",\"kind\":\"FILE\",\"title\":\"Q脚本\",\"modifiers\":6,\"virtualKeyCode\":81,\"hotkeyId\":2000" ||
  fail "copy and paste did not put Q's cell on W: $(dump)"

# Clear E (fifth item).
menu_pick 2 5
dump | holds '"path":"/etc/hosts"' && fail "clear left the cell: $(dump)"

# The copy's hotkey opens a cell; clearing Q leaves the copy's hotkey working.
menu_pick 0 5
xdotool key ctrl+alt+q
wait_for has_run "q 0" || fail "the copied cell's hotkey died with the cleared original"

# Name page 3 from the tab menu.
xdotool windowactivate --sync "$wid" 2>/dev/null || true
sleep 0.3
xdotool mousemove $(tab_at 3) click 3
sleep 0.4
xdotool key Down Return
sleep 0.6
xdotool type --delay 20 "tools"
xdotool key Return
sleep 0.5
dump | holds '"pageTitles":\["","","tools"' || fail "the page title was not saved for page 3: $(dump)"

# Cut W, then copy R, then paste on T: the copy decides, W stays where it is.
menu_pick 1 2
menu_pick 3 3
menu_pick 4 2
dump | holds "\"page\":1,\"slot\":4,\"path\":\"$work/r.sh\"" || fail "the paste after a copy did not copy R to T: $(dump)"
dump | holds "\"page\":1,\"slot\":1,\"path\":\"$work/q.sh\"" || fail "the copy after a cut moved W: $(dump)"
dump | holds "\"page\":1,\"slot\":3,\"path\":\"$work/r.sh\"" || fail "the copy emptied R: $(dump)"

# Cut T, clear T, paste on R and say yes: R stays and the user is told why nothing came.
menu_pick 4 2
menu_pick 4 5
xdotool mousemove $(cell_at 3) click 3
sleep 0.4
xdotool key Down Down Down Down Return
box=
wait_for eval 'box=$(xdotool search --all --onlyvisible --pid $pid --name "^varnholm$" 2>/dev/null | head -1); [ -n "$box" ]' ||
  fail "no word when pasting a cut cell that was cleared since"
xdotool key Return
sleep 0.4
dump | holds "\"page\":1,\"slot\":3,\"path\":\"$work/r.sh\"" || fail "pasting a cleared cut emptied R: $(dump)"

# The modify dialog's hotkey field takes the launcher's own call-up combination as typed keys:
# the window stays, and OK reports the combination taken.
xdotool windowactivate --sync "$wid" 2>/dev/null || true
menu_pick 3 1
dialog=
wait_for eval 'dialog=$(xdotool search --all --onlyvisible --pid $pid --name "^修改快捷方式$" 2>/dev/null | head -1); [ -n "$dialog" ]' ||
  fail "the modify dialog did not open"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
sleep 0.3
xdotool key Tab Tab   # title, target, then the hotkey field
sleep 0.2
xdotool key ctrl+grave
sleep 0.6
viewable "$wid" || fail "the call-up combination typed into the hotkey field hid the window"
viewable "$dialog" || fail "the call-up combination typed into the hotkey field closed the dialog"
xdotool key Return
wait_for eval 'box=$(xdotool search --all --onlyvisible --pid $pid --name "^varnholm$" 2>/dev/null | head -1); [ -n "$box" ]' ||
  fail "no word that the call-up combination is taken"
xdotool key Return
sleep 0.3
dump | holds "\"slot\":3,\"path\":\"$work/r.sh\",\"kind\":\"FILE\",\"title\":\"R脚本\",\"modifiers\":0" || fail "R took a combination that is taken: $(dump)"

# 添加应用程序 on an empty cell (the sixth item there: cut, copy and clear are
# greyed out, paste is not, as a cell was copied above): the list narrows by
# pinyin initials, Enter puts the application on the cell.
menu_pick 10 6
picker=
wait_for eval 'picker=$(xdotool search --all --onlyvisible --pid $pid --name "^添加应用程序$" 2>/dev/null | head -1); [ -n "$picker" ]' ||
  fail "添加应用程序 did not open"
xdotool windowactivate --sync "$picker" 2>/dev/null || true
sleep 0.3
xdotool type --delay 40 wbbjq
sleep 0.4
xdotool key Return
wait_for eval 'dump | holds "\"slot\":10,\"path\":\"$work/data/applications/editor.desktop\",\"kind\":\"FILE\",\"title\":\"文本编辑器\""' ||
  fail "the application did not reach the cell: $(dump)"

echo "PASS: cell and tab menus on a real display"
