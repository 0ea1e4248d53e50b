#!/usr/bin/env bash
# Find as you type on a real display: a cell on page 7 and an application on no
# page are each found by a few letters and opened with Down and Enter; Esc
# closes the list only; Enter with nothing chosen searches the web for the
# whole text, form-encoded.
# Usage: find_test.sh BUILD_DIR
build=$1
source "$(dirname "$0")/lib.sh"

prepare "$work"
make_script "$work/notes.sh" notes
make_script "$work/app.sh" app
{ printf '<NewDataSet>'; rec 2 7 12 "$work/notes.sh" FILE 文档笔记 ; printf '</NewDataSet>'; } > "$work/shortcuts.xml"
mkdir -p "$work/data/applications"
printf '[Desktop Entry]\nType=Application\nName=Zephyr Tool\nName[zh_CN]=和风工具\nExec=%s\nIcon=zephyr-red\n' "$work/app.sh" \
  > "$work/data/applications/zephyr-test.desktop"
# Its icon: a red square in the user's own hicolor folder, drawn beside the launcher for the list.
mkdir -p "$work/data/icons/hicolor/scalable/apps"
printf '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect width="16" height="16" fill="#ff0000"/></svg>\n' \
  > "$work/data/icons/hicolor/scalable/apps/zephyr-red.svg"
# The web search's default handler writes down what it was given.
printf '#!/bin/sh\necho "$1" >> "%s/opened.txt"\n' "$work" > "$work/recorder.sh"
chmod +x "$work/recorder.sh"
printf '[Desktop Entry]\nType=Application\nName=recorder\nExec=%s %%u\nMimeType=x-scheme-handler/https;\n' \
  "$work/recorder.sh" > "$work/data/applications/recorder.desktop"
printf '[Default Applications]\nx-scheme-handler/https=recorder.desktop\n' > "$work/config/mimeapps.list"

VARNHOLM_TRACE=1 start "$work"
# The applications are read in the background after start-up, then their icons drawn.
wait_for eval 'grep -q "installed applications indexed: .*, icons drawn: " "$work/log.txt"' ||
  fail "the applications' icons were not drawn beside the launcher: $(grep 'applications indexed' "$work/log.txt")"
search() { # text: into the search box of a called-up, focused window
  viewable "$wid" || xdotool key ctrl+grave
  wait_for viewable "$wid" || fail "no window"
  xdotool windowactivate --sync "$wid" 2>/dev/null || true
  wait_for eval '[ "$(active_window)" = "$wid" ]' || fail "no focus"
  xdotool key Tab
  xdotool key ctrl+a BackSpace
  xdotool type --delay 30 "$1"
  sleep 0.4
}

search wdbj      # pinyin initials of 文档笔记, on page 7
xdotool key Down Return
wait_for has_run "notes 0" || fail "the cell on page 7 was not found and opened (ran: $(ran_lines))"

search zeph      # an application on no page, its row showing its icon
red=$(import -window root png:- | convert png:- -fill black +opaque '#ff0000' -fill white -opaque '#ff0000' -format '%[fx:int(mean*w*h)]' info:)
[ "$red" -ge 300 ] || fail "the application's row does not show its red icon ($red red pixels)"
xdotool key Down Return
wait_for has_run "app 0" || fail "the application was not found and opened (ran: $(ran_lines))"

# Esc with the list open closes the list and nothing else; the launcher goes on.
search wdbj
xdotool key Down Escape
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "Esc with the find list open ended the launcher"
viewable "$wid" || fail "Esc with the find list open put the window away"
xdotool key shift+Tab  # out of the search box to the logo before it, from where Tab goes back in

search "c++ & 50%"    # nothing chosen: Enter searches the web, the text form-encoded
xdotool key Return
wait_for eval 'grep -qxF "https://www.baidu.com/s?wd=c%2B%2B+%26+50%25" "$work/opened.txt" 2>/dev/null' ||
  fail "Enter without a choice did not search the web for the whole text: $(cat "$work/opened.txt" 2>/dev/null)"
echo "PASS: find as you type on a real display"
