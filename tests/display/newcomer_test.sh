#!/usr/bin/env bash
# A newcomer's first minute, on a real display, by the keyboard and by what the
# window says alone: the first start with no board tells in one line how the
# board works and offers the desktop's everyday programs for page 1; the script
# takes them, reads the cells as a screen reader does and opens the text editor
# by the key of its cell (the time from the start to that first launch is
# printed); then it fills an empty cell with 添加应用程序 from the cell's menu,
# typing part of the application's name, and opens it by its key.
# Usage: newcomer_test.sh BUILD_DIR
build=$1
accessible=1
source "$(dirname "$0")/lib.sh"

prepare "$work"
rm -f "$work/.welcomed"  # a first start
export HOME=$work/home XDG_DATA_DIRS=$work/data:/usr/share
mkdir -p "$HOME" "$work/data/applications"
# The desktop's text editor and one more application, each a script that says it ran.
for name in editor calculator; do make_script "$work/$name.sh" "$name"; done
printf '[Desktop Entry]\nType=Application\nName=Notes Editor\nName[zh_CN]=记事本\nExec=%s %%F\nMimeType=text/plain;\n' \
  "$work/editor.sh" > "$work/data/applications/notes-editor.desktop"
printf '[Desktop Entry]\nType=Application\nName=Pocket Calculator\nName[zh_CN]=计算器\nExec=%s\n' \
  "$work/calculator.sh" > "$work/data/applications/pocket-calculator.desktop"
printf '[Default Applications]\ntext/plain=notes-editor.desktop\n' > "$work/config/mimeapps.list"

started=$(date +%s%N)
start "$work"
# Waits for a shown box whose text (its description, as a screen reader reads it) holds WORDS.
box_saying() { # words
  for _ in $(seq 50); do
    for title in varnholm "询问——Ombrel"; do
      text=$(a11y describe "$title" 2>/dev/null) && [[ $text == *"$1"* ]] && return 0
    done
    sleep 0.2
  done
  fail "no box said '$1'"
}
box_saying "右键单击单元格填入程序"
xdotool key Return
box_saying "常用程序"
[[ $text == *记事本* ]] || fail "the offer does not name the desktop's text editor: $text"
a11y press "是" || fail "the offer has no 是"

# The cells as a screen reader hears them: the one that holds the editor names its key.
cell=
for _ in $(seq 30); do
  # The offer's box may still be closing: a failed read is tried again.
  cell=$(a11y fields "Ombrel Varnholm" 2>/dev/null | sed -n 's/^push button: \(.\) 记事本$/\1/p' | head -1 || true)
  [ -n "$cell" ] && break
  sleep 0.2
done
[ -n "$cell" ] || fail "no cell holds the text editor: $(a11y fields 'Ombrel Varnholm' 2>&1 | tr '\n' '|')"
xdotool key "$(tr 'A-Z' 'a-z' <<<"$cell")"
wait_for eval 'grep -q "^editor" "$work/ran.txt" 2>/dev/null' || fail "the key $cell did not open the text editor (ran: $(ran_lines))"
first_launch_ms=$((($(date +%s%N) - started) / 1000000))

# 添加应用程序 on an empty cell, by the keyboard: the window back, Tab to the search box,
# Shift+Tab back to the cells, arrows to an empty one, its menu, the picker.
xdotool key ctrl+grave
wait_for eval '[ "$(active_window)" = "$wid" ]' || fail "the call-up did not bring the window back with the keyboard"
fields=$(a11y fields "Ombrel Varnholm" 2>&1) || fail "the window's controls could not be read: $fields"
empty=$(sed -n 's/^push button: \(.\) 空$/\1/p' <<<"$fields" | grep -x '[A-Z]' | tail -1 || true)
[ -n "$empty" ] || fail "no empty letter cell is left on page 1: $(tr '\n' '|' <<<"$fields")"
xdotool key Tab
for _ in $(seq 60); do
  [ "$(a11y focused)" = "push button: $empty 空" ] && break
  xdotool key shift+Tab
  sleep 0.1
done
[ "$(a11y focused)" = "push button: $empty 空" ] || fail "Shift+Tab never reached the empty cell $empty"
# An empty cell's menu, nothing taken yet: 修改资料和热键, then (cut, copy, paste and clear greyed
# out and passed by) 关联文件, 关联目录, 关联网址 and 添加应用程序, the fourth step down.
a11y watch-focus 4 > "$work/menu-focus.txt" &
watcher=$!
sleep 0.8
xdotool key shift+F10
sleep 0.5
for _ in 1 2 3 4; do xdotool key Down; sleep 0.15; done
wait "$watcher" || true
tail -1 "$work/menu-focus.txt" | holds -x "menu item: 添加应用程序" || fail "the menu's item was $(tail -1 "$work/menu-focus.txt")"
xdotool key Return
wait_for eval 'xdotool search --all --onlyvisible --pid $pid --name "^添加应用程序$" >/dev/null 2>&1' || fail "添加应用程序 did not open"
sleep 0.3
xdotool type --delay 50 jsq  # the pinyin initials of 计算器
sleep 0.3
xdotool key Return
wait_for eval 'grep -q "pocket-calculator.desktop</path><path>FILE</path><text>计算器</text>" "$work/shortcuts.xml"' ||
  fail "the chosen application was not put on $empty"
sleep 0.3
[ "$(active_window)" = "$wid" ] || xdotool key ctrl+grave  # the call-up hotkey toggles
wait_for eval '[ "$(active_window)" = "$wid" ]' || fail "the window has not the keyboard after the picker"
xdotool key "$(tr 'A-Z' 'a-z' <<<"$empty")"
wait_for eval 'grep -q "^calculator" "$work/ran.txt" 2>/dev/null' || fail "the key $empty did not open 计算器 (ran: $(ran_lines))"
echo "PASS: from the first start to the first launch by what the window says: ${first_launch_ms} ms (the welcome, the offer, the cell's key); 添加应用程序 put 计算器 on $empty by the keyboard"
