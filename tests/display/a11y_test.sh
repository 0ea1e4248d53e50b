#!/usr/bin/env bash
# The keyboard alone and a screen reader's view, on a real display: a cell
# opened by its accessible action; Tab to a cell of page 3, an arrow to its
# neighbour, its menu by Shift+F10 to copy it and paste it on another cell;
# the search service changed from the keyboard and a search made; the
# options and the timed-run editor opened from the menu bar by the keyboard
# and every field of them, of the modify dialog and of the window named.
# No pointer event is sent.
# Usage: a11y_test.sh BUILD_DIR
build=$1
accessible=1
source "$(dirname "$0")/lib.sh"

prepare "$work"
for name in r1 q3 w3; do make_script "$work/$name.sh" "$name"; done
{ printf '<NewDataSet>'
  rec 2 1 3 "$work/r1.sh" FILE r1
  rec 2 3 0 "$work/q3.sh" FILE q3
  rec 2 3 1 "$work/w3.sh" FILE w3
  printf '</NewDataSet>'; } > "$work/shortcuts.xml"
printf '#!/bin/sh\necho "$1" >> "%s/opened.txt"\n' "$work" > "$work/recorder.sh"
chmod +x "$work/recorder.sh"
mkdir -p "$work/data/applications"
printf '[Desktop Entry]\nType=Application\nName=recorder\nExec=%s %%u\nMimeType=x-scheme-handler/https;\n' \
  "$work/recorder.sh" > "$work/data/applications/recorder.desktop"
printf '[Default Applications]\nx-scheme-handler/https=recorder.desktop\n' > "$work/config/mimeapps.list"

start "$work"
for _ in $(seq 50); do a11y focused >/dev/null 2>&1 && break; sleep 0.2; done
call_up() {
  viewable "$wid" || xdotool key ctrl+grave
  wait_for viewable "$wid" || fail "the call-up hotkey did not bring the window back"
  wait_for eval '[ "$(active_window)" = "$wid" ]' || fail "the called-up window has no keyboard"
}
# Presses KEY until NAME has the keyboard, writing down every stop; at most 60 presses.
tab_to() { # name key
  for _ in $(seq 60); do
    a11y focused >> "$work/focus-order.txt"
    [ "$(tail -1 "$work/focus-order.txt")" = "push button: $1" ] && return 0
    xdotool key "$2"
    sleep 0.1
  done
  fail "$2 never reached $1; the stops were: $(tr '\n' '|' < "$work/focus-order.txt")"
}
# Opens the menu of what has the keyboard by KEYS and chooses its Nth item by Down: opened by
# the keyboard, a menu starts on its first item, which a screen reader hears at once.
menu_choose() { # n expected-item keys...
  local n=$1 item=$2
  shift 2
  a11y watch-focus 4 > "$work/menu-focus.txt" &
  local watcher=$!
  sleep 0.8
  xdotool key "$@"
  sleep 0.4
  for _ in $(seq $((n - 1))); do xdotool key Down; sleep 0.1; done
  wait "$watcher" || true
  [ "$(grep -c . "$work/menu-focus.txt")" -ge "$n" ] || fail "the menu's items were not announced: $(cat "$work/menu-focus.txt")"
  tail -1 "$work/menu-focus.txt" | holds -x "menu item: $item" || fail "Down $n times chose $(tail -1 "$work/menu-focus.txt"), not $item"
  xdotool key Return
}

# A cell opens by its accessible press, as by a click.
a11y press "R r1" || fail "no press action on the cell R"
wait_for has_run "r1 0" || fail "the accessible press did not open the cell (ran: $(ran_lines))"

# Tab from the window to a cell of page 3, then the arrow to its neighbour.
call_up
xdotool key 3
sleep 0.3
xdotool key Tab
a11y wait-focus "搜索内容" || fail "Tab from the window did not go to the search box"
a11y exists "回车即可启动搜索" || fail "the search hint, shown now, is not offered to a screen reader"
tab_to "Q q3" shift+Tab  # Tab from a control comes back to the search box; Shift+Tab walks every control
xdotool key Right
a11y wait-focus "W w3" || fail "Right from Q did not reach W"

# Copy W from its menu (Shift+F10), paste it on S (Down from W) the same way.
menu_choose 3 "复制" shift+F10
sleep 0.3
xdotool key Down
a11y wait-focus "S 空" || fail "Down from W did not reach S"
menu_choose 2 "粘贴" shift+F10  # an empty cell's cut, copy and clear are greyed out, passed by
a11y wait-focus "S w3" || fail "the paste did not reach S"
grep -q "<index>13</index><path>$work/w3.sh</path>" "$work/shortcuts.xml" || fail "the paste on S was not saved"
xdotool key s
wait_for has_run "w3 0" || fail "the key S did not open the pasted cell (ran: $(ran_lines))"

# Pasting on a cell in use asks first, and the box's text is its description.
call_up
a11y wait-focus "S w3" || fail "the called-up window did not give the keyboard back to S"
xdotool key Up
a11y wait-focus "W w3" || fail "Up from S did not reach W"
menu_choose 4 "粘贴" Menu
[ "$(a11y describe "注意！")" = "是否覆盖？" ] || fail "the question's description is not its text"
xdotool key Escape
sleep 0.3

# The search service from the keyboard: Tab round to the logo, Space opens its menu.
tab_to "选择搜索引擎" shift+Tab
menu_choose 2 "Google" space
xdotool key Tab
a11y wait-focus "搜索内容" || fail "Tab from the logo did not reach the search box"
xdotool type --delay 30 "abc"
xdotool key Return
wait_for eval 'grep -qxF "https://www.google.com/search?q=abc" "$work/opened.txt" 2>/dev/null' ||
  fail "the search did not go to the chosen service: $(cat "$work/opened.txt" 2>/dev/null)"

# The window's own controls, and the dialogs reached from the menu bar by Alt and the arrows.
call_up
a11y fields "Ombrel" > "$work/window-fields.txt" || fail "$(tail -1 "$work/window-fields.txt")"
for hidden in "总在最上(后来发现没用，所以隐藏掉了！)" "Moving......" "回车即可启动搜索"; do
  a11y exists "$hidden" && fail "the hidden \"$hidden\" is exposed"
done
xdotool key alt
sleep 0.3
xdotool key Right Down Down Return
a11y fields "选项" > "$work/options-fields.txt" || fail "the options: $(tail -1 "$work/options-fields.txt")"
xdotool key Escape
sleep 0.3
xdotool key alt
sleep 0.3
xdotool key Right Right Down Return
a11y fields "定时运行列表" > "$work/list-fields.txt" || fail "the timed-run list: $(tail -1 "$work/list-fields.txt")"
a11y press "新建"
a11y fields "设置定时运行" > "$work/editor-fields.txt" || fail "the timed-run editor: $(tail -1 "$work/editor-fields.txt")"
for name in "text: 命令/程序：" "text: 标题：" "check box: 月份 12" "check box: 日期 31" "check box: 小时 00" "check box: 分钟 05"; do
  grep -qxF "$name" "$work/editor-fields.txt" || fail "the timed-run editor has no \"$name\": $(tr '\n' '|' < "$work/editor-fields.txt")"
done
xdotool key Escape
sleep 0.3
xdotool key Escape
sleep 0.3
tab_to "Q q3" shift+Tab  # Tab from a control comes back to the search box; Shift+Tab walks every control
menu_choose 1 "修改资料和热键" shift+F10
a11y fields "修改快捷方式" > "$work/modify-fields.txt" || fail "the modify dialog: $(tail -1 "$work/modify-fields.txt")"
grep -qxF "text: 热键：" "$work/modify-fields.txt" || fail "the hotkey field is not named by its label"
xdotool key Escape
sleep 0.3
menu_choose 8 "关联网址" shift+F10
a11y fields "关联网址" > "$work/site-fields.txt" || fail "the link dialog: $(tail -1 "$work/site-fields.txt")"
xdotool key Escape
sleep 0.3
xdotool key shift+Tab
a11y wait-focus "3" || fail "Shift+Tab from Q did not reach the tabs"
menu_choose 1 "修改标题" shift+F10
a11y fields "修改标题" > "$work/title-fields.txt" || fail "the page title dialog: $(tail -1 "$work/title-fields.txt")"
xdotool key Escape
sleep 0.3
for keys in "Right Down Return:快捷键设置" "Left Down Return:使用说明" "Left Down Down Down Down Return:关于Ombrel"; do
  xdotool key alt
  sleep 0.3
  xdotool key ${keys%%:*}
  a11y fields "${keys#*:}" > "$work/dialog-fields.txt" || fail "${keys#*:}: $(tail -1 "$work/dialog-fields.txt")"
  if [ "${keys#*:}" = 快捷键设置 ]; then
    # What the hotkey field records is heard: the focused field's name says it.
    a11y watch-names 3 > "$work/names.txt" &
    watcher=$!
    sleep 0.8
    xdotool key ctrl+alt+k
    wait "$watcher" || true
    holds -xF "text: 热键： CTRL+ALT+K" <"$work/names.txt" ||
      fail "recording a hotkey was not announced: $(tr '\n' '|' < "$work/names.txt")"
  fi
  xdotool key Escape
  sleep 0.3
done
kill -0 "$pid" || fail "the launcher ended"
echo "focus order: $(awk '!seen[$0]++' "$work/focus-order.txt" | tr '\n' '|')"
echo "PASS: keyboard alone and a screen reader's view on a real display"
